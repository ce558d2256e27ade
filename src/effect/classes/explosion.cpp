/*
 * Emits short-lived flame billboards over time and combines them with rings, smoke and sounds into
 * a full explosion. CExplode::Update converts the time passed into interval marks, picks a radius
 * and a direction for each flame and hands the point to SpawnFlame. That method also keeps the
 * count by which Update decides whether the effect may end. The flames run on their own once made,
 * so they can outlast the CExplode.
 */
#include "effect/classes/explosion.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/classes/smoke.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t flame_group = 5;
constexpr std::int32_t flames_per_mark = 4;

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

CExplode::CExplode(const math::vec3_t& center, float end_radius, bool spherical, std::uint32_t colour,
                   std::uint32_t mask, bool depth_test, double duration, float flame_size, float start_radius)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), duration_(duration), center_(center),
      flame_size_(flame_size), radius_start_(start_radius), radius_end_(end_radius), spherical_(spherical),
      color_(colour), mask_(mask), interval_(spherical ? 0.05 : 0.1), depth_test_(depth_test) {
    textures_.PreloadTexture(u"explo_00");
}

math::vec3_t CExplode::direction() {
    const float a = two_pi * unit_draw();
    if (!spherical_) {
        return {std::cos(a), 0, std::sin(a)};
    }
    // Taking b as the turn and a as the elevation gives a vector of length 1, so callers can scale
    // it straight to a radius.
    const float b = two_pi * unit_draw();
    return {std::cos(a) * std::cos(b), std::sin(a), std::cos(a) * std::sin(b)};
}

bool CExplode::Update(double seconds) {
    // A zero duration has to leave before the division by duration_ below.
    if (duration_ == 0) {
        return false;
    }
    const std::int32_t marks = emission_count(elapsed, seconds, interval_);
    // The exact comparison works because the marker value is stored unchanged by the constructor.
    if (radius_end_ == scattered) {
        for (std::int32_t i = 0; i < flames_per_mark * marks; ++i) {
            const float d = std::sqrt(unit_draw()) * radius_start_;
            SpawnFlame(center_ + direction() * d);
        }
    } else {
        for (std::int32_t i = 0; i < marks; ++i) {
            // Time counts from the start of this update. With elapsed 0.25, seconds 0.1, duration
            // 0.5 and radii 0 to 10, t is 0.3 and the radius 3; k then scatters the flames between
            // 2.4 and 3.6.
            const auto t = static_cast<float>(((elapsed - seconds) + i * interval_) / duration_);
            const float radius = radius_start_ + (radius_end_ - radius_start_) * t;
            for (std::int32_t j = 0; j < flames_per_mark; ++j) {
                const float k = 1.2f - 0.4f * unit_draw();
                SpawnFlame(center_ + direction() * (k * radius));
            }
        }
    }
    // An explosion shorter than its interval stays alive until its first mark: with duration 0.05
    // and interval 0.1 it would otherwise end without a flame.
    return flame_count_ == 0 || duration_ > elapsed;
}

void CExplode::SpawnFlame(const math::vec3_t& position) {
    const std::uint32_t boost = 100 + velmora::xorshift128_next() % 100;
    // The boost runs from 100 to 199, so a colour alpha of 200 becomes 78 to 156.
    const std::uint32_t alpha = (color_ >> 24) * boost / 255;
    const std::uint32_t colour = (alpha << 24) | (color_ & 0x00ffffffu);
    const float rotation = two_pi * unit_draw();
    const double lifetime = 0.6 + 0.3 * unit_draw();
    // Counting comes before registration, so refused flames cannot keep Update waiting for a first
    // one.
    ++flame_count_;
    CBillboard* flame = CVertexMgr::RegisterTextured(
        u"explo_00",
        new CBillboard(ParticleParam::Init(position, {0, 0}, colour, {0, 0, 1, 1}, rotation), flame_group, lifetime));
    if (flame == nullptr) {
        return;
    }
    const float rise = 0.4f * flame_size_ * unit_draw();
    const float grown = (0.7f + 0.7f * unit_draw()) * flame_size_;
    flame->animPos.set(TrackLinearMove<math::vec3_t>, EaseLinear, {0, rise, 0});
    flame->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {grown, grown});
    flame->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.6f);
    // The current colour starts with alpha 0, so the flame is not seen at full strength before its
    // fade track sets in.
    flame->current.color = colour & 0x00ffffffu;
    // What a stage effect makes belongs to the stage too.
    flame->updateMask = CEffect::StageFlag ? 2 : mask_;
    flame->drawMask = mask_;
    flame->depthTest = depth_test_;
}

void SpawnExplosion(const math::vec3_t& position, std::uint32_t colour, float size) {
    SpawnMeshRing2(position, 0x506464C8, 2.4f * size, 0x64C85032, 1.0f, 0.6);
    if (CEffectModel* later = SpawnMeshRing2(position, 0x506464C8, 2.4f * size, 0x64C85032, 1.0f, 0.6)) {
        // The negative time holds the second ring back by 0.07 s.
        later->elapsed = -0.07;
    }
    const math::vec3_t smoke_at = position + math::vec3_t{0, 0.125f * size, 0};
    for (int i = 0; i < 2; ++i) {
        auto* smoke = new CSmoke(smoke_at, 1.2f * size, 0x78F0F0F0, nullptr, 0.012, 1.0f, 0);
        smoke->elapsed = 0.2;
    }
    // Size 5 burns for 0.5 s, and 8 or more for 0.8 s. Size 0 gives duration 0, which ends the
    // CExplode without flames.
    const double duration = std::min(0.8, 0.1 * size);
    // The flame size stays within 3.8 and 6.5: size 5 would give 3.5 and is raised to 3.8, size 8
    // gives 5.6, and size 10 is held at 6.5.
    const float flame_size = std::max(3.8f, std::min(6.5f, 0.7f * size));
    new CExplode(position, size, false, colour, 0xffffffffu, false, duration, flame_size, 0);
    PlaySoundEffect("ef060", 100, 0);
    PlaySoundEffect("ef061", 100, 0);
}

} // namespace efEffect
