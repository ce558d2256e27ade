/*
 * Builds a whirlwind from many independent blades and one carrier billboard that stands for the
 * whole. The constructor does the visible work: it sends out the blades and plays the sounds. From
 * then on Update only ages the carrier, and AppendRects reads its rectangle. The blades run on
 * TrackOrbitDrift with tracks of their own, so they do not follow later changes to the carrier.
 */
#include "effect/classes/moving_tornado.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/easing.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t blade_group = 2;
constexpr std::int32_t blades = 120;

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

bool TrackOrbitDrift(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, float (*ease)(double),
                     const math::vec3_t& a, const math::vec3_t& b) {
    // A lifetime of 0 counts as finished, which avoids the division and puts the point at its end
    // values.
    const float k = Ease(ease, lifetime != 0 ? age / lifetime : 1.0);
    const float angle = a.x + (b.x - a.x) * k;
    const float drift = a.y + (b.y - a.y) * k;
    const float radius = a.z + (b.z - a.z) * k;
    out = initial + math::vec3_t{radius * std::cos(angle) + drift, 0, radius * std::sin(angle)};
    return true;
}

// Leaves the carrier null when the speed is not above 0; Update and AppendRects both test for
// that. The lifetime is 15 divided by the speed, so a speed of 5 gives 3 s, but the distance stays
// 15 times the travel whatever the speed.
CMoveTornado::CMoveTornado(const math::vec3_t& position, double speed, double start_time, float travel, float radius)
    : CEffect(5, 1, 1, 0, newest_free_slot), radius_(radius) {
    elapsed = start_time;
    if (!(speed > 0)) {
        return;
    }
    const double lifetime = 15 / speed;
    const math::vec3_t at{position.x, position.y, position.z - 1};
    ParticleParam param = ParticleParam::Init(at, {1.2f * radius, 2.4f * radius}, color_);
    param.pivot = {0, 0.5f};
    carrier_ = std::make_unique<CBillboard>(param, 5, lifetime);
    carrier_->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, {at.x + 15 * travel, at.y, at.z});
    carrier_->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {0.6f * radius, 2.4f * radius});
    for (std::int32_t i = 0; i < blades; ++i) {
        const float t = static_cast<float>(i) / blades;
        const float e = EaseSinHalf(t);
        // Blades shrink with height. For a radius of 1 and a draw of 0.5, e = 0 gives a width of
        // 1.2 and e = 1 gives 0.6. Each then halves over its life, as the carrier's width does.
        const float w = 0.5f * 1.2f * radius * (0.9f + 0.2f * unit_draw()) * (2 - e);
        const double blade_life = (0.9 + 0.2 * unit_draw()) * lifetime;
        // The start angle 4 * pi * t winds the column twice round its axis, so 60 blades make one
        // turn.
        SpawnWindBlade({at.x, at.y + 2.4f * radius * t, at.z}, w, w / 2, 0.24f * radius * e, 4 * pi * t, 15 * travel,
                       blade_life);
    }
    for (const char* sound : {"ef940", "ef077b", "ef048", "ef064"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

CMoveTornado::~CMoveTornado() = default;

bool CMoveTornado::Update(double seconds) {
    if (!carrier_) {
        return false;
    }
    // A frozen mask gives a step of 0, so the carrier neither ages nor moves and the effect's end
    // is put off as well.
    const double d = (updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
    carrier_->age += d;
    return carrier_->Update(d);
}

void CMoveTornado::AppendRects(std::vector<math::rectf_t>& rects) {
    if (!carrier_) {
        return;
    }
    math::rectf_t r = carrier_->ScreenRect();
    // Both sizes are taken before the edges move, so each side loses the same fifth: 100 wide
    // leaves the middle 60.
    const float w = r.right - r.left;
    const float h = r.bottom - r.top;
    r.left += 0.2f * w;
    r.right -= 0.2f * w;
    r.top += 0.2f * h;
    r.bottom -= 0.2f * h;
    rects.push_back(r);
}

bool SpawnWindBlade(const math::vec3_t& position, float start_size, float end_size, float orbit_radius,
                    float start_angle, float drift, double lifetime) {
    const float rot0 = 2 * pi * unit_draw();
    // Each random bit mirrors the texture on one axis: a = 1 makes the first coordinate run from 1
    // to 0.
    const auto a = static_cast<float>(velmora::xorshift128_next() & 1);
    const auto b = static_cast<float>(velmora::xorshift128_next() & 1);
    auto* blade = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"wind_00",
        new CPrimitive(ParticleParam::Init(position, {start_size, start_size}, 0xA0FFFFFF, {a, b, 1 - a, 1 - b}, rot0),
                       blade_group, lifetime)));
    if (blade == nullptr) {
        return false;
    }
    // One full turn per second of life, so 3 s gives about 18.85 radians. The blade's own rotation
    // below uses twice that.
    const auto turns = static_cast<float>(2 * pi * lifetime);
    blade->animPos.set(TrackOrbitDrift, EaseLinear, {start_angle, 0, orbit_radius},
                       {start_angle + turns, drift, orbit_radius});
    blade->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {end_size, end_size});
    blade->animRotation.set(TrackLerp<float>, EaseLinear, rot0 + 2 * turns);
    blade->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    // Starts the blade fully clear, so it cannot show at full strength before its fade track first
    // runs.
    blade->current.color = 0x00FFFFFF;
    blade->normal = normalize(math::vec3_t{0, 1, -0.2f});
    blade->useNormal = true;
    blade->depthTest = false;
    return true;
}

} // namespace efEffect
