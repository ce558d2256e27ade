/*
 * Makes thin streaks of light, either as a steady burst of rays from one point or as single
 * streaks and sparks. The emitter turns elapsed time into a number of rays per update and
 * registers each with CVertexMgr under its own lifetime, keeping no pointer to it. The free
 * functions do the same for one particle and return it, or null when registration fails.
 * Screen-facing rays and sparks leave their position alone and travel by their pivot, while the
 * world streak moves its position.
 */
#include "effect/classes/rays.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/easing.h"
#include "effect/vertex_mgr.h"

namespace efEffect {
namespace {

constexpr float full_turn = 6.2831855f;
constexpr std::int32_t streak_group = 2;
constexpr std::int32_t spark_group = 5;
constexpr math::vec4_t first_quarter{0, 0, 0.25f, 1};
// The same strip with top and bottom swapped, so a spark sliding inward is mirrored against one
// flying out.
constexpr math::vec4_t first_quarter_upside_down{0, 1, 0.25f, 0};

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

CConcentrate::CConcentrate(const math::vec3_t& center, std::uint32_t colour, std::int32_t ray_group, double duration,
                           double interval, float ray_length, float ray_width)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), duration_(duration), interval_(interval), center_(center),
      ray_length_(ray_length), ray_width_(ray_width), color_(colour), ray_group_(ray_group) {
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"ball_05");
}

bool CConcentrate::Update(double seconds) {
    // A long frame may owe several rays, so they are sent in a loop. This happens before the
    // duration test, so the last update can still emit; rays already sent live on for up to 0.9 s.
    const std::int32_t rays = emission_count(elapsed, seconds, interval_);
    for (std::int32_t i = 0; i < rays; ++i) {
        emit_ray();
    }
    return duration_ > elapsed;
}

void CConcentrate::emit_ray() {
    const double lifetime = 0.5 + 0.4 * unit_draw();
    const float angle = full_turn * unit_draw();
    const std::uint32_t boost = 200 + velmora::xorshift128_next() % 55;
    // The boost runs from 200 to 254, so the alpha can only drop and the shift below cannot
    // overflow. An alpha of 128 with a boost of 200 gives 25600 / 255, truncated to 100.
    const std::uint32_t alpha = (color_ >> 24) * boost / 255;
    const std::uint32_t colour = (alpha << 24) | (color_ & 0x00ffffffu);
    const float push = 1.1f + 0.6999999f * unit_draw();
    const float width = (0.5f + 0.5f * unit_draw()) * ray_width_;
    const float start_width = width * unit_draw();
    ParticleParam param = ParticleParam::Init(center_, {start_width, 0}, colour, {0, 0, 1, 1}, angle);
    // The pivot counts in half-lengths, so anything above 1 keeps the inner end clear of the
    // centre. It stays fixed while the length grows from 0, and that growth is what drives the ray
    // outward.
    param.pivot = {0, push};
    const bool second_texture = (velmora::xorshift128_next() & 1) != 0;
    CBillboard* ray = CVertexMgr::RegisterTextured(second_texture ? u"ball_05" : u"ball_03",
                                                   new CBillboard(param, ray_group_, lifetime));
    if (ray == nullptr) {
        return;
    }
    const float length = (0.5f + 0.5f * unit_draw()) * ray_length_;
    ray->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {width, length});
    ray->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.6f);
    ray->depthTest = false;
}

CPrimitive* SpawnBallStreak(const math::vec3_t& position, std::uint32_t colour, float width, float length,
                            const math::vec3_t& direction, float distance, double lifetime) {
    // The length comes first here, while the sparks below put the width first.
    auto* made =
        new CPrimitive(ParticleParam::Init(position, {0.7f * length, 0.7f * width}, colour), streak_group, lifetime);
    made->normal = direction;
    made->faceAxis = true;
    auto* streak = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(u"ball_03", made));
    if (streak == nullptr) {
        return nullptr;
    }
    streak->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {length, width});
    // `direction` is not normalised, so it must have unit length for `distance` to hold: a length
    // of 2 with a distance of 3 travels 6.
    streak->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, position + direction * distance);
    streak->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
    return streak;
}

CBillboard* SpawnSparkFly(const math::vec3_t& position, std::uint32_t colour, double lifetime, float length,
                          float width, float angle, float travel) {
    CBillboard* spark = CVertexMgr::RegisterTextured(
        u"spark_ball",
        new CBillboard(ParticleParam::Init(position, {0.7f * width, 0.7f * length}, colour, first_quarter, angle),
                       spark_group, lifetime));
    if (spark == nullptr) {
        return nullptr;
    }
    spark->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {width, length});
    // The offset is in half-lengths of the current size, which is growing too: travel 2 with
    // length 3 ends 6 units out.
    spark->animPivot.set(TrackLerp<math::vec2_t>, EaseSqrt, {0, travel});
    spark->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
    spark->depthTest = false;
    return spark;
}

// `lifetime` comes last here but third in SpawnSparkFly. The neighbouring arguments are plain
// numbers, so a mixed-up order still compiles.
CBillboard* SpawnSparkGather(const math::vec3_t& position, std::uint32_t colour, float length, float width, float angle,
                             float start_offset, double lifetime) {
    ParticleParam param = ParticleParam::Init(position, {width, length}, colour, first_quarter_upside_down, angle);
    param.pivot = {0, start_offset};
    CBillboard* spark = CVertexMgr::RegisterTextured(u"spark_ball", new CBillboard(param, spark_group, lifetime));
    if (spark == nullptr) {
        return nullptr;
    }
    spark->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {0.4f * width, 0.4f * length});
    // The spark stops just short of the point: 0.4 half-lengths of a spark shrunk to 0.4 is 0.16
    // of `length`. With length 1 and start_offset 3 it slides from 3 to 0.16.
    spark->animPivot.set(TrackLerp<math::vec2_t>, EaseSquare, {0, 0.4f});
    spark->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.9f);
    spark->depthTest = false;
    return spark;
}

} // namespace efEffect
