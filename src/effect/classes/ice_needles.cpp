/*
 * Raises ice needles in timed groups and stacks single groups into a pillar. A needle row works
 * out on each update how many groups are due, and each group makes crystals, glows and wind discs
 * to which no pointer is kept here, plus one rectangle that the row owns and ages itself. The
 * pillar effect holds just such a rectangle, while its spawn function makes the needles around it.
 * Both effects age their rectangles before adding a new one, so a new rectangle is not stepped in
 * the update that makes it.
 */
#include "effect/classes/ice_needles.h"

#include "effect/billboard.h"
#include "effect/classes/blow_kit.h"
#include "effect/classes/emission.h"
#include "effect/classes/ice_needle_row.h"
#include "effect/classes/puffs.h"
#include "effect/engine/recipe_kit.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/textures.h"

#include <algorithm>
#include <cmath>

namespace efEffect {
namespace {

using namespace blow;

constexpr std::int32_t wind_group = 2;

// Rises as a square root and holds 1 from t = 0.2 on: t = 0.05 gives sqrt(0.25) = 0.5. The max
// keeps a negative t out of the square root, which would give NaN.
float EaseRiseFifth(double t) {
    return t < 0.2 ? static_cast<float>(std::sqrt(std::max(0.0, t) / 0.2)) : 1.0f;
}

// The same rise spread over the first 0.4 of t, so t = 0.1 gives 0.5.
float EaseRiseTwoFifths(double t) {
    return t < 0.4 ? static_cast<float>(std::sqrt(std::max(0.0, t) / 0.4)) : 1.0f;
}

// With the update bit off the time passed counts as 0, so the rectangles stop ageing.
double masked(const CEffect& effect, double seconds) {
    return (effect.updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
}

// Ages the rectangles that no batcher holds, dropping those that ran out.
void step_rects(std::vector<std::unique_ptr<CBillboard>>& rects, double d) {
    for (auto& rect : rects) {
        if (rect) {
            rect->age += d;
            if (!rect->Update(d)) {
                // The slot stays in the vector as a null pointer: append skips it, and CIceSpecial
                // relies on the vector not becoming empty again.
                rect.reset();
            }
        }
    }
}

void append(const std::vector<std::unique_ptr<CBillboard>>& from, std::vector<math::rectf_t>& rects) {
    for (const auto& rect : from) {
        if (rect) {
            rects.push_back(rect->ScreenRect());
        }
    }
}

math::vec3_t turned_about_z(const math::vec3_t& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

} // namespace

// The count is held to at least 1 because GroupSize divides by it. A tilt of 1 gives an axis of
// about (0.32, 0.95, 0).
CIceNeedle::CIceNeedle(const math::vec3_t& position, std::int32_t count, bool enter, double start_time, float tilt,
                       float size)
    : CEffect(particle_group, 1, 1, 0, no_registration), position_(position), tilt_(tilt),
      axis_(normalize(math::vec3_t{tilt, 3, 0})), size_(size), count_(std::clamp(count, 1, max_groups)) {
    elapsed = start_time;
    for (const char16_t* name : {u"ice_00", u"cross_00", u"wind_00"}) {
        (void)textures_.PreloadTexture(name);
    }
    if (enter) {
        Register(5);
    }
}

// Defined here because the header only declares CBillboard, and unique_ptr needs the complete type
// to delete it.
CIceNeedle::~CIceNeedle() = default;

// With 4 groups the sizes are 5/8, 6/8, 7/8 and 8/8 of size_; a single group has the whole size.
float CIceNeedle::GroupSize(std::int32_t i) const {
    return size_ * static_cast<float>(i + 1 + count_) / static_cast<float>(2 * count_);
}

// The offset grows with the group's own size: at size 1, tilt 1 and 4 groups, x lies 0, 1.125,
// 2.625 and 4.5 from the position.
math::vec3_t CIceNeedle::GroupAt(std::int32_t i) const {
    return position_ + math::vec3_t{1.5f * GroupSize(i) * tilt_ * static_cast<float>(i), 0.3f, 0};
}

void CIceNeedle::start_group(double e) {
    const std::int32_t i = counter_;
    const float s = GroupSize(i);
    const float h = 3 * s;
    const math::vec3_t p = GroupAt(i);
    // Time since this group was due, so a late frame does not set it back: group 2 is due at 0.36
    // s, and made at 0.40 s it starts at age 0.04.
    const double age = e - i * interval;
    const math::vec3_t rect_at = tilt_ != 0 ? p + math::vec3_t{0.8f * s * tilt_, 0, 0} : p;
    auto rect =
        std::make_unique<CBillboard>(ParticleParam::Init(rect_at, {s, 0}, 0xFFFFFFFF), particle_group, lifetime);
    set_pivot(*rect, {0, 1});
    rect->animSize.set(TrackLerp<math::vec2_t>, EaseRiseFifth, {(tilt_ != 0 ? 2.1f : 1.5f) * s, 1.15f * h});
    rect->age = age;
    rects_.push_back(std::move(rect));
    struct slant_t {
        float x;
        float height;
    };
    // x multiplies the sideways part of the axis and height multiplies h, so the middle crystal
    // grows to 6.9 times s and the outer pair to 3 times s.
    constexpr slant_t slants[5] = {{0, 2.3f}, {-1, 1.5f}, {1, 1.5f}, {-2, 1}, {2, 1}};
    for (const slant_t& slant : slants) {
        CEffectModel* crystal = IceCrystal(p, {s, 0, s}, lifetime);
        if (crystal == nullptr) {
            continue;
        }
        // The first stands on the row's axis, the others lean out to either side.
        math::vec3_t axis = axis_;
        axis.x = slant.x == 0 ? 0 : axis.x * slant.x;
        // Turns the whole fan towards the side of the tilt, by 0.3 radians for a tilt of 1.
        crystal->axis = turned_about_z(axis, -0.3f * tilt_);
        crystal->animScale.set(TrackLerp<math::vec3_t>, EaseRiseFifth, {s, slant.height * h, s});
        crystal->elapsed = age;
    }
    for (const std::uint32_t colour : {0xA0643296u, 0xA06464C8u}) {
        if (CBillboard* glow = quad(u"ball_02", lifetime, p, {1.4f * s, 1.4f * s}, colour)) {
            glow->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
            glow->depthTest = false;
        }
    }
    const float w = (0.8f + 0.4f * unit()) * 2.8f * s;
    (void)SpawnWind(p, 0xB4FFFFFF, lifetime, 0.4f * w, w, wind_group);
    (void)SpawnWind(p, 0xB4FFFFFF, lifetime, 0.2f * w, 0.7f * w, wind_group);
    PlaySoundEffect("ef051", 100, 0);
    // Goes up last, since the size, place and age above all come from the group's index.
    ++counter_;
}

bool CIceNeedle::Update(double seconds) {
    const double d = masked(*this, seconds);
    step_rects(rects_, d);
    const double e = elapsed;
    if (counter_ < count_) {
        // The first group rises at once, even on an update of no time.
        std::int32_t due = std::max(emission_count(e, d, interval), counter_ == 0 ? 1 : 0);
        // A long frame can raise several groups at once, but none past count_.
        for (; due > 0 && counter_ < count_; --due) {
            start_group(e);
        }
    }
    if (e >= lifetime) {
        PlaySoundEffect("ef095", 100, 0);
    }
    // Four groups last 3 * 0.18 + 0.8 = 1.34 s.
    return e < (count_ - 1) * interval + lifetime;
}

void CIceNeedle::AppendRects(std::vector<math::rectf_t>& rects) {
    append(rects_, rects);
}

std::unique_ptr<CIceNeedle> SpawnIceNeedle(const EffectParam& param) {
    // The whole number of groups; its sign turns the row round.
    const float groups = std::trunc(param.first());
    const std::int32_t count = recipes::repeat_count(std::abs(groups), CIceNeedle::max_groups);
    // A first value of -3.7 gives 3 groups and a reversed tilt; -0.5 truncates to zero and
    // reverses nothing.
    const float tilt = groups < 0 ? -param.rotation.x : param.rotation.x;
    return std::make_unique<CIceNeedle>(param.position, count, false, param.start_time, tilt, param.scale.x);
}

CIceSpecial::CIceSpecial(const math::vec3_t& position, float height, float size, double start_time)
    : CEffect(particle_group, 1, 1, 0, no_registration), position_(position), height_(height), size_(size) {
    elapsed = start_time;
}

CIceSpecial::~CIceSpecial() = default;

bool CIceSpecial::Update(double seconds) {
    step_rects(rects_, masked(*this, seconds));
    // True on the first update only, so the rectangle is made once, even after it has run out.
    if (rects_.empty()) {
        auto rect = std::make_unique<CBillboard>(
            ParticleParam::Init(position_ + math::vec3_t{0, 0.3f, 0}, {1.5f * size_, 0}, 0xFFFFFFFF), particle_group,
            lifetime);
        set_pivot(*rect, {0, -1});
        rect->animSize.set(TrackLerp<math::vec2_t>, EaseRiseTwoFifths, {3 * size_, height_ / 2});
        rects_.push_back(std::move(rect));
    }
    return elapsed < lifetime;
}

void CIceSpecial::AppendRects(std::vector<math::rectf_t>& rects) {
    append(rects_, rects);
}

// At scale 1, s is 1.5, s2 is 2.25 and h is 30, so the levels stand 6 apart and the rectangle is
// placed 52.5 above the position.
std::unique_ptr<CIceSpecial> SpawnIceSpecial(const EffectParam& param) {
    const float s = 1.5f * param.scale.x;
    const float s2 = 1.5f * s;
    const float h = 20 * s;
    const math::vec3_t& p = param.position;
    for (int i = 0; i < 6; ++i) {
        const float y = p.y + h * static_cast<float>(5 - i) / 5;
        struct needle_t {
            float dx;
            float tilt;
            float size;
        };
        // Each needle is a row of one group, so it has its full size and no offset along x. It
        // enters the table itself, which is why the pointer can be dropped.
        for (const needle_t& n : {needle_t{s2, 1, s}, needle_t{-s2, -1, s}, needle_t{0, 0, s2}}) {
            (void)new CIceNeedle({p.x + n.dx, y, p.z}, 1, true, -0.04 * i, n.tilt, n.size);
        }
    }
    return std::make_unique<CIceSpecial>(p + math::vec3_t{0, h + 15 * s, 0}, h + 15 * s, s2, param.start_time);
}

} // namespace efEffect
