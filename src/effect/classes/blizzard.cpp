/*
 * Makes snowstorms and a snow vortex out of many short-lived billboards. CBlizzard emits streaks
 * and flakes by the time each frame covers, and whether it has a rect_ tells its two forms apart
 * in clock, shape and end. SpawnBlizzard and its variants only choose sizes, rings and sounds and
 * leave the storms to run by themselves. SpawnSnowVortex makes its parts in one call and uses
 * negative ages to bring them in one after another, with TrackVortex moving the smoke.
 */
#include "effect/classes/blizzard.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/rays.h"
#include "effect/color.h"
#include "effect/easing.h"
#include "effect/model.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
// An angle in radians, about 110 degrees, shared by streaks and flakes so that they run along one
// line.
constexpr float slant = 1.919862f;
constexpr std::int32_t storm_group = 5;

float unit_draw() {
    return velmora::random_range(0, 1);
}

std::uint32_t snow_white() {
    // Alpha runs from 160 to 239, which still fits the top byte; the rest is plain white.
    return ((160 + velmora::xorshift128_next() % 80) << 24) | 0x00ffffffu;
}

void ring(const math::vec3_t& position, double duration, float size) {
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"circle_11", new CBillboard(ParticleParam::Init(position, {0, 0}, 0x786464C8), storm_group, duration));
    if (made == nullptr) {
        return;
    }
    made->animSize.set(TrackLerp<math::vec2_t>, EaseRoot16, {size, size});
    made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.8f);
    made->depthTest = false;
}

void storms(const math::vec3_t& position, float scale, bool large, bool rings) {
    for (int i = 0; i < 2; ++i) {
        // The second storm keeps the size, and so the ring, but has 1.3 times the radius: at scale
        // 1 that is 12 and 15.6, and 16.5 and 21.45 for the large pair. The pointers can be
        // dropped because the registered form needs no holder.
        const float k = (1 + 0.3f * static_cast<float>(i)) * scale;
        new CBlizzard(position, true, !rings, 3.0, 0, 8 * scale, 12 * k);
        if (large) {
            new CBlizzard(position, true, !rings, 3.0, 0, 11 * scale, 16.5f * k);
        }
    }
}

} // namespace

bool TrackVortex(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, float (*ease)(double),
                 const math::vec3_t& a, const math::vec3_t&) {
    // A lifetime of 0 counts as finished. At e = 0.5 the point has turned by pi, its radius is
    // down to 0.16 of the start and its height is an eighth of the full climb: it closes in early
    // and rises late.
    const float e = Ease(ease, lifetime != 0 ? age / lifetime : 1.0);
    const float phi = a.x + 4 * pi * e * e;
    const float r = a.y * (1 - std::pow(e, 0.25f));
    out = initial + math::vec3_t{r * std::sin(phi), a.z * e * e * e, r * std::cos(phi)};
    return true;
}

CBlizzard::CBlizzard(const math::vec3_t& position, bool registered_form, bool no_ring, double duration,
                     double start_time, float size, float radius)
    : CEffect(registered_form ? never_drawn_group : storm_group, 1, 1, 0,
              registered_form ? back_for_layered : no_registration),
      // A duration from a damaged row that is no time at all would keep the storm and its ring for ever.
      duration_(std::isfinite(duration) && duration > 0 ? duration : 0), position_(position), size_(size),
      radius_(radius) {
    elapsed = start_time;
    if (!registered_form) {
        rect_ = std::make_unique<CBillboard>(ParticleParam::Init(position, {0, 0}, 0xFFFFFFFF), storm_group, duration_);
        rect_->animSize.set(TrackLerp<math::vec2_t>, EaseRoot16, {size, size});
    }
    if (!no_ring) {
        ring(position, duration_, size);
    }
}

CBlizzard::~CBlizzard() = default;

bool CBlizzard::Update(double seconds) {
    double d = seconds;
    if (rect_) {
        // The held form passes no time while its update bit is off, and it returns before emitting
        // anything once its billboard has ended.
        d = (updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
        rect_->age += d;
        if (!rect_->Update(d)) {
            return false;
        }
    }
    const float r = radius_;
    const std::int32_t marks = emission_count(elapsed, d, 0.01);
    for (std::int32_t k = 0; k < 4 * marks; ++k) {
        const double lifetime = 0.3 + 0.1 * RandomUnit();
        const float q = (0.2f + 0.2f * unit_draw()) * r;
        const float width = (0.002f + 0.018f * unit_draw()) * q;
        const std::uint32_t colour = snow_white();
        const float w = 2 * unit_draw() - 1;
        // w is the height, from -1 to 1. A registered storm is twice as wide at mid-height (w = 0)
        // as at its top and bottom, and its streaks lengthen by the same factor.
        const float f = rect_ ? 1.0f : 2 - std::abs(w);
        // Even streaks start left of the centre and 0.3 r lower, odd ones right of it and 0.3 r
        // higher. Their angles are half a turn apart, so the two streams run against each other.
        const bool even = k % 2 == 0;
        const float angle = even ? pi - slant : -slant;
        const float x = even ? position_.x - unit_draw() * r * f : position_.x + unit_draw() * r * f;
        const float y = position_.y + r * (even ? w - 0.3f : w + 0.3f);
        const float travel = 2.7f + 0.5f * unit_draw();
        SpawnSparkFly({x, y, position_.z}, colour, lifetime, f * q, width, angle, travel);
    }
    for (std::int32_t i = 0; i < marks; ++i) {
        const double lifetime = 0.6 + 0.2 * RandomUnit();
        const float b = (0.05f + 0.05f * unit_draw()) * r;
        const std::uint32_t colour = snow_white();
        const float w = 2 * unit_draw() - 1;
        // In the registered form the side offset peaks at 1.5 r for w = 0.4 and falls to about 0.7
        // r at w = -1.
        const float c1 = rect_ ? 1.0f : 1 + 0.5f * std::cos((0.5f * w - 0.2f) * pi);
        const float c2 = rect_ ? 1.0f : 1.2f;
        const math::vec3_t start = position_ + math::vec3_t{r * c1, r * w * c2 + 0.3f * r, 0};
        CBillboard* flake = CVertexMgr::RegisterTextured(
            u"ball_02", new CBillboard(ParticleParam::Init(start, {b, 0.5f * b}, colour, {0, 0, 1, 1}, -slant),
                                       storm_group, lifetime));
        if (flake == nullptr) {
            continue;
        }
        // The path is 2 r c1 long, so a flake crosses the centre line: with r = 10 and c1 = 1 it
        // goes from x = 10 to about -8.8 and drops 6.8.
        flake->animPos.set(TrackLerp<math::vec3_t>, EaseSinHalf,
                           start + math::vec3_t{std::sin(-slant), std::cos(-slant), 0} * (2 * r * c1));
        flake->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
        flake->depthTest = false;
    }
    return rect_ ? true : duration_ > elapsed;
}

void CBlizzard::AppendRects(std::vector<math::rectf_t>& rects) {
    if (rect_) {
        rects.push_back(rect_->ScreenRect());
    }
}

void SpawnBlizzard(const math::vec3_t& position, float scale) {
    storms(position, scale, false, true);
    for (const char* sound : {"ef077b", "ef117c", "ef121"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void SpawnBlizzardLarge(const math::vec3_t& position, float scale) {
    storms(position, scale, true, true);
    for (const char* sound : {"ef077b", "ef117c", "ef121", "ef075"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void SpawnBlizzardNoRing(const math::vec3_t& position, float scale) {
    storms(position, scale, true, false);
}

void SpawnSnowVortex(const math::vec3_t& position, float scale) {
    for (int i = 0; i < 10; ++i) {
        ModelParam param;
        param.pos = position;
        // A height scale of 0 presses the cylinder flat, and its unequal top and bottom radii then
        // leave a flat ring.
        param.scale = {4 * scale, 0, 4 * scale};
        param.colorA = 0x506464C8;
        param.colorB = 0x783232C8;
        param.uv = {0, 0, 8, 1};
        auto* ring_model = new CEffectModel(param, storm_group, 0.7);
        ring_model->elapsed = -0.1 * i;
        if (!ring_model->model.BuildCylinder(32, {.top = 0.5f, .bottom = 1.0f})) {
            continue;
        }
        LoadEffectTexture(ring_model->texture, u"effect06");
        ring_model->animScale.set(TrackLerp<math::vec3_t>, EaseLinear, {0, 0, 0});
        ring_model->animAlpha.set(TrackFade, EaseLinear, 0.4f, 0.9f);
        ring_model->model.SetColorRamp(FloatsFromColor(0x506464C8), FloatsFromColor(0x783232C8), EaseLinear);
    }
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 50; ++i) {
            const float b = (0.3f + 0.15f * unit_draw()) * scale;
            const float rotation = 2 * pi * unit_draw();
            CBillboard* puff = CVertexMgr::RegisterTextured(
                u"smoke",
                new CBillboard(ParticleParam::Init(position, {b, b}, 0x78F0F0F0, {0, 0, 1, 1}, rotation), 2, 0.8));
            if (puff == nullptr) {
                continue;
            }
            // Six arms start 60 degrees apart, and each sends a puff every 0.02 s, the last one at
            // 0.98 s.
            puff->animPos.set(TrackVortex, EaseLinear, {static_cast<float>(j) * pi / 3, 6 * scale, 5 * scale});
            puff->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.5f * b, 1.5f * b});
            puff->animAlpha.set(TrackFade, EaseLinear, 0.15f, 0.7f);
            // The track takes colours from 0 to 1: the target is 0.7 to 1 times the starting grey
            // of 240/255, and the alpha of 120/255 (0x78) stays as it was.
            const float g = (0.7f + 0.3f * unit_draw()) * 240 / 255;
            puff->animColor.set(TrackLerp<math::vec4_t>, EaseSquare, {g, g, g, 120.0f / 255});
            puff->age = -0.02 * i;
        }
    }
    for (int k = 0; k < 25; ++k) {
        const float h = static_cast<float>(k) / 25;
        const float a = 2 * pi * velmora::random_range(0, 0.9999999f);
        const float g = 0.9f + 0.2f * unit_draw();
        // The radius shrinks and the height grows with h, and each sparkle starts 0.04 s after the
        // one before, so they follow the smoke inward and up: the first comes at 0.4 s, the last
        // at 1.36 s.
        const float rho = (1 - EaseRoot4(h)) * 6 * scale * g;
        const float y = (0.7f + 0.6f * unit_draw()) * 5 * scale * h;
        const float b = (0.15f + 0.15f * unit_draw()) * scale;
        CBillboard* sparkle = CVertexMgr::RegisterTextured(
            u"cross_01",
            new CBillboard(ParticleParam::Init(position + math::vec3_t{rho * std::cos(a), y, rho * std::sin(a)}, {b, b},
                                               0xFFFFFFFF, {0, 0, 1, 1}, pi / 4),
                           storm_group, 0.3));
        if (sparkle == nullptr) {
            continue;
        }
        sparkle->animAlpha.set(TrackFade, EaseLinear, 0.4f, 0.6f);
        sparkle->depthTest = false;
        sparkle->age = -(0.4 + 0.04 * k);
    }
    for (const char* sound : {"ef048", "ef075", "ef098", "ef112", "ef077"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

} // namespace efEffect
