/*
 * Raises a whirlwind by feeding two particle streams to the vertex manager. The constructor fixes
 * how many swirls the column needs; each Update then adds the ones that fell due, from the base
 * upward, until ring_index_ reaches ring_count_. A second stream of shrinking billboards at the
 * middle runs for as long as the effect is updated. The two spawn functions register one particle
 * each and hand it its tracks, so a particle's motion needs nothing more from the effect.
 */
#include "effect/classes/tornado.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/easing.h"
#include "effect/engine/recipe_kit.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t wind_group = 2;
constexpr float pi = std::numbers::pi_v<float>;
// The most swirls a column holds, far above the 216 of the factory's whirlwind.
constexpr std::int32_t max_swirls = 4096;

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

CTornado::CTornado(const math::vec3_t& position, float radius, float height)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), base_(position),
      center_(position + math::vec3_t{0, height / 2, 0}), radius_(radius), height_(height),
      ring_count_(recipes::repeat_count(6.0 * height, max_swirls)) {
    textures_.PreloadTexture(u"wind_00");
    textures_.PreloadTexture(u"wind_03");
    PlaySoundEffect("ef077", 100, 0);
    PlaySoundEffect("ef121", 100, 0);
}

bool CTornado::Update(double seconds) {
    if (ring_index_ != ring_count_) {
        // Five swirls come every 0.02 / 1.5 = 0.0133 s, so 216 of them take 44 steps, about 0.59
        // s. The loop tests the count again because the last five may be cut short.
        const std::int32_t swirls = 5 * emission_count(elapsed, seconds, 0.02 / speed);
        for (std::int32_t i = 0; i < swirls && ring_index_ != ring_count_; ++i) {
            const float t = static_cast<float>(ring_index_) / static_cast<float>(ring_count_);
            const float s = std::sin(pi * t);
            // s is 0 at both ends and 1 halfway up, which gives the column a waist: for a radius
            // of 10 the size is about 10 at the foot and 5 in the middle, where the orbit is
            // widest at 2.
            const float size = 0.5f * radius_ * (0.9f + 0.2f * unit_draw()) * (2 - s);
            const double lifetime = (2.0 + 0.4 * unit_draw()) / speed;
            SpawnWindSwirl(radius_ / 5 * s, 4 * pi * t, wind_group, lifetime, base_ + math::vec3_t{0, height_ * t, 0},
                           0xA0FFFFFF, size, size);
            ++ring_index_;
        }
    }
    const std::int32_t cores = emission_count(elapsed, seconds, 0.2 / speed);
    for (std::int32_t i = 0; i < cores; ++i) {
        SpawnSpinningWind(center_, 3 * radius_, 0, 0x64FFFFFF, wind_group, (1.6 + 0.4 * unit_draw()) / speed);
    }
    // A short column is full early but stays until 0.67 s; a tall one stays until its last swirl
    // is made.
    return !(ring_index_ == ring_count_ && elapsed > 1 / speed);
}

bool SpawnWindSwirl(float orbit_radius, float start_angle, std::int32_t group, double lifetime,
                    const math::vec3_t& position, std::uint32_t colour, float start_size, float end_size) {
    const float rot0 = 2 * pi * unit_draw();
    // Each bit mirrors the texture along one axis: a = 1 and b = 0 give the corners {1, 0, 0, 1}.
    const auto a = static_cast<float>(velmora::xorshift128_next() & 1);
    const auto b = static_cast<float>(velmora::xorshift128_next() & 1);
    auto* swirl = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"wind_00",
        new CPrimitive(ParticleParam::Init(position, {start_size, start_size}, colour, {a, b, 1 - a, 1 - b}, rot0),
                       group, lifetime)));
    if (swirl == nullptr) {
        return false;
    }
    // Radians of half a turn a second over the whole life: 1.5 s gives 4.71, three quarters of a
    // turn of orbit. The spin below takes twice that.
    const auto half_turns = static_cast<float>(pi * lifetime);
    swirl->animPos.set(TrackOrbit, EaseLinear, {start_angle, 0, orbit_radius},
                       {start_angle + half_turns, 0, orbit_radius});
    swirl->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {end_size, end_size});
    swirl->animRotation.set(TrackLerp<float>, EaseLinear, rot0 + 2 * half_turns);
    swirl->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    swirl->current.color = colour & 0x00ffffffu;
    return true;
}

CBillboard* SpawnSpinningWind(const math::vec3_t& position, float start_size, float end_size, std::uint32_t colour,
                              std::int32_t group, double lifetime) {
    const float rot0 = 2 * pi * unit_draw();
    CBillboard* wind = CVertexMgr::RegisterTextured(
        u"wind_03", new CBillboard(ParticleParam::Init(position, {start_size, start_size}, colour, {0, 0, 1, 1}, rot0),
                                   group, lifetime));
    if (wind == nullptr) {
        return nullptr;
    }
    wind->animSize.set(TrackLerp<math::vec2_t>, end_size > start_size ? EaseSqrt : EaseSquare, {end_size, end_size});
    wind->animRotation.set(TrackLerp<float>, EaseLinear, static_cast<float>(rot0 + 6.2831854820251465 * lifetime));
    wind->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.7f);
    wind->depthTest = false;
    return wind;
}

} // namespace efEffect
