/*
 * Draws a trap's floor mark as a series of short-lived particles, not as one lasting object.
 * Update makes a pulse, a ring with a disc under it, at once when the mark appears and then on
 * each pulse_period; a glowing trap also sends up motes. Position, size, colour and level are read
 * when a particle is made, so the setters act from the next pulse on. The effect does not end
 * itself.
 */
#include "effect/classes/traps.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/easing.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t glow_group = 5;
constexpr std::int32_t ground_group = 2;
// Rings overlap by half a period, so that the mark never goes out between two pulses.
constexpr double ring_lifetime = 1.5 * CTrap::pulse_period;
// With one mote every 0.1 s, about eight are in the air at a time.
constexpr double mote_lifetime = 0.8;
// Just above the floor, so that the floor does not hide the ring.
constexpr float lift = 0.05f;

float unit_draw() {
    return velmora::random_range(0, 1);
}

std::uint32_t with_alpha(std::uint32_t colour, std::uint32_t alpha) {
    return (alpha << 24) | (colour & 0x00ffffffu);
}

} // namespace

CTrap::CTrap(const math::vec3_t& position, float size, std::uint32_t colour, bool glowing, bool turning)
    : CEffect(never_drawn_group, 1, 1, 0, no_registration), pos_(position), size_(size), color_(colour),
      glowing_(glowing), turning_(turning) {
    textures_.PreloadTexture(u"circle_11");
    textures_.PreloadTexture(u"ball_02");
}

void CTrap::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

void CTrap::SetParam(float size) {
    size_ = size;
}

void CTrap::SetColor(std::uint32_t colour) {
    color_ = colour;
}

void CTrap::Show(std::int32_t level) {
    // Clamping here lets shown_colour cast the level to unsigned without a negative value wrapping
    // round.
    level_ = std::clamp(level, 0, 255);
}

std::uint32_t CTrap::shown_colour() const {
    // Alpha 200 at level 128 gives 25600 / 255 = 100. The product is taken before the division,
    // since dividing first would truncate to 0 for any level below 255.
    return with_alpha(color_, ((color_ >> 24) * static_cast<std::uint32_t>(level_)) / 255);
}

std::int32_t CTrap::particle_group() const {
    return glowing_ ? glow_group : ground_group;
}

bool CTrap::Update(double seconds) {
    if (level_ == 0) {
        // Rearmed while hidden, so that the mark returns in the first frame it is shown again. The
        // regular pulses keep to the clock: a trap shown at 1.0 s pulses then and next at 1.6 s,
        // not at 1.8 s.
        first_pulse_ = true;
        return true;
    }
    if (first_pulse_) {
        first_pulse_ = false;
        pulse();
    }
    const std::int32_t pulses = emission_count(elapsed, seconds, pulse_period);
    for (std::int32_t i = 0; i < pulses; ++i) {
        pulse();
    }
    if (glowing_) {
        const std::int32_t motes = emission_count(elapsed, seconds, mote_period);
        for (std::int32_t i = 0; i < motes; ++i) {
            mote();
        }
    }
    // Its holder ends it.
    return true;
}

void CTrap::pulse() {
    const math::vec3_t up{0, 1, 0};
    const math::vec3_t at = pos_ + math::vec3_t{0, lift, 0};
    const std::uint32_t colour = shown_colour();
    // A random start angle keeps overlapping rings from lining up.
    const float start_turn = two_pi * unit_draw();
    auto* ring = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"circle_11",
        new CPrimitive(ParticleParam::Init(at, {0.5f * size_, 0.5f * size_}, colour, {0, 0, 1, 1}, start_turn),
                       particle_group(), ring_lifetime, true, &up)));
    if (ring != nullptr) {
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {size_, size_});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.5f);
        if (turning_) {
            // Over the ring's life of 1.2 s this comes to 1.8 radians.
            ring->animRotation.set(TrackSpin, EaseLinear, turn_speed);
        }
    }
    const float disc_size = 0.8f * size_;
    auto* disc = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"ball_02",
        new CPrimitive(ParticleParam::Init(at, {disc_size, disc_size}, with_alpha(colour, (colour >> 24) / 2)),
                       particle_group(), ring_lifetime, true, &up)));
    if (disc != nullptr) {
        disc->animAlpha.set(TrackFade, EaseLinear, 1.0f / 3, 2.0f / 3);
    }
}

void CTrap::mote() {
    const float angle = two_pi * unit_draw();
    const float radius = 0.8f * size_;
    const math::vec3_t at = pos_ + math::vec3_t{radius * std::cos(angle), lift, radius * std::sin(angle)};
    const float mote_size = 0.15f * size_;
    // The group is fixed because Update calls this only for a glowing trap, for which
    // particle_group() gives the same one.
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"ball_02",
        new CBillboard(ParticleParam::Init(at, {mote_size, mote_size}, shown_colour()), glow_group, mote_lifetime));
    if (made == nullptr) {
        return;
    }
    const float rise = (1.5f + unit_draw()) * size_;
    // The track takes a speed, so the height is divided by the life: for size 1 and a rise of 2, 2
    // / 0.8 = 2.5 units a second.
    made->animPos.set(TrackLinearMove<math::vec3_t>, EaseLinear, {0, rise / static_cast<float>(mote_lifetime), 0});
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.5f);
}

std::unique_ptr<CTrap> SpawnTrap(const math::vec3_t& position, float size, std::uint32_t colour, bool glowing,
                                 bool turning) {
    return std::make_unique<CTrap>(position, size, colour, glowing, turning);
}

} // namespace efEffect
