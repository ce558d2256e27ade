/*
 * Runs a smoke emitter that stays in place and releases puffs for as long as its level is not 0.
 * Update turns the time passed into a number of bursts, and emit draws a start point and velocity
 * for each and hands them to SpawnSmokeBurst. The setters change what later bursts use, not the
 * puffs already out.
 */
#include "effect/classes/standing_emitters.h"

#include "data/random/draws.h"
#include "effect/classes/emission.h"
#include "effect/classes/smoke.h"
#include "effect/orientation.h"

#include <algorithm>
#include <numbers>

namespace efEffect {
namespace {

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

CSmokeTest::CSmokeTest(const math::vec3_t& position, float size)
    : CEffect(never_drawn_group, 1, 1, 0, no_registration), pos_(position), size_(size) {
    textures_.PreloadTexture(u"smoke_00");
}

void CSmokeTest::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

void CSmokeTest::SetParam(float size) {
    size_ = size;
}

void CSmokeTest::SetColor(std::uint32_t colour) {
    color_ = colour;
}

void CSmokeTest::Show(std::int32_t level) {
    level_ = level;
}

bool CSmokeTest::Update(double seconds) {
    const double d = (updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
    if (level_ != 0) {
        // `rate_` shortens the time between bursts and, passed on by emit, also divides the life
        // of their puffs, so the amount of smoke in the air stays about the same.
        const std::int32_t count = emission_count(elapsed, d, period / rate_);
        for (std::int32_t i = 0; i < count; ++i) {
            emit();
        }
    }
    return run_time <= 0 || elapsed < run_time;
}

void CSmokeTest::emit() {
    constexpr float two_pi = 2 * std::numbers::pi_v<float>;
    const float reach = 3 * size_;
    const float pitch = unit_draw() * two_pi;
    const float yaw = unit_draw() * two_pi;
    const math::vec3_t direction = DirectionFromAngles(pitch, yaw);
    // A draw of 0 gives 3 sizes and a draw of 1 gives 1 unit, so for size 0.1 the distance lies
    // between 0.3 and 1.
    const float distance = reach + unit_draw() * (1 - reach);
    const math::vec3_t start = pos_ + direction * distance;
    const float puff_size = (1 + unit_draw()) * size_;
    const float rise = 3 + 2 * unit_draw();
    // The sideways part takes back half of the offset each second, which draws the smoke in over
    // the centre while it rises.
    const math::vec3_t velocity{-0.5f * distance * direction.x, rise, -0.5f * distance * direction.z};
    // The clamp comes before the cast, because a negative level would turn into a huge unsigned
    // factor. Alpha 200 at level 128 gives 100.
    const std::uint32_t alpha = ((color_ >> 24) * static_cast<std::uint32_t>(std::clamp(level_, 0, 255))) / 255;
    const std::uint32_t colour = (alpha << 24) | (color_ & 0x00ffffffu);
    SpawnSmokeBurst(start, colour, puff_size, &velocity, 0, rate_);
}

// The caller owns the emitter, which is built with no_registration; dropping the pointer destroys
// it.
std::unique_ptr<CSmokeTest> SpawnSmokeTest(const math::vec3_t& position, float size) {
    return std::make_unique<CSmokeTest>(position, size);
}

} // namespace efEffect
