/*
 * Flies a model, a sprite or both along a curved path and handles what happens on arrival. Update
 * turns elapsed time into a path fraction p from 0 to 1, and place() turns p into `world_`, the
 * matrix that both Draw and trail() read; place() must therefore run before either. Kinds 0 to 5
 * load a model, kind 1 adds a glow and a trail, and kinds 6 to 9 show an item from a sprite sheet.
 * Kinds 2 and 7 end in an impact, while the others stay at the end point for `rest_time`.
 */
#include "effect/classes/projectile.h"

#include "data/random/draws.h"
#include "device/d3d/app.h"
#include "device/model/object.h"
#include "effect/billboard.h"
#include "effect/classes/arrow.h"
#include "effect/classes/emission.h"
#include "effect/classes/explosion.h"
#include "effect/classes/particles.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/savers.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr math::vec3_t up{0, 1, 0};
constexpr std::int32_t glow_group = 5;
constexpr std::int32_t model_group = 0;
constexpr double sound_time = 0.01;
/// A fraction of an arc ahead, where the flight direction is read.
constexpr float direction_step = 0.1f;

// `shaftOffset` is the distance, in model units before scaling, by which the model is shifted
// along its own y axis at the start of the flight.
struct kind_t {
    const char16_t* model;
    float shaftOffset;
};

// Indexed directly by kind, so the order of the entries matters.
constexpr std::array<kind_t, 6> model_kinds{kind_t{u"arrow01", 3.0f},  kind_t{u"arrow01", 3.0f},
                                            kind_t{u"arrow01", 3.0f},  kind_t{u"kunai", 3.0f},
                                            kind_t{u"syuriken", 0.0f}, kind_t{u"rock01", 2.5f}};

// Pixel rectangles of the 128 x 128 "throw" sheet and the width each item is shown at, in sizes.
struct item_t {
    float left, top, right, bottom;
    float width;
};

// Indexed by kind - 6.
constexpr std::array<item_t, 4> items{item_t{4, 6, 28, 33, 0.6f}, item_t{36, 4, 61, 37, 0.8f},
                                      item_t{3, 55, 54, 93, 1.4f}, item_t{60, 44, 100, 95, 0.8f}};
constexpr float sheet_pixels = 128;

float u() {
    return velmora::random_range(0, 1);
}

// A quadratic Bezier curve from a to b with control point c, multiplied out by powers of s. It
// also accepts s above 1 and continues the curve, which PathDirection relies on.
math::vec3_t quadratic(const math::vec3_t& a, const math::vec3_t& c, const math::vec3_t& b, float s) {
    return a + (c - a) * (2 * s) + (b - c * 2 + a) * (s * s);
}

} // namespace

CProjectile::CProjectile(std::int32_t kind, const math::vec3_t& start, const math::vec3_t& middle,
                         const math::vec3_t& end, float size, double flight_time)
    : CEffect(kind == 1 ? glow_group : model_group, 1, 1, 0, newest_free_slot), kind_(kind), flightTime_(flight_time),
      start_(start), middle_(middle), end_(end), size_(size) {
    if (kind >= 0 && kind < static_cast<std::int32_t>(model_kinds.size())) {
        const kind_t& k = model_kinds[static_cast<std::size_t>(kind)];
        const std::u16string key = k.model;
        // A failed load leaves no model, and Draw then skips that part while the flight goes on.
        if (!LoadEffectObject(model_, k.model, &key)) {
            model_.reset();
        }
        shaftOffset_ = k.shaftOffset;
    }
    if (kind == 1) {
        sprite_ = std::make_unique<CBillboard>(ParticleParam::Init(start, {1.5f * size, 1.5f * size}, 0xFF6464C8),
                                               glow_group, flight_time);
        (void)LoadEffectTexture(sprite_->texture, u"ball_02");
    } else if (kind >= 6 && kind <= 9) {
        const item_t& item = items[static_cast<std::size_t>(kind - 6)];
        const float w = item.width * size;
        // The height follows from the pixel rectangle so the picture keeps its proportions: the
        // first item is 24 by 27 pixels, so at size 1 it is 0.6 wide and 0.675 high.
        const float h = w * (item.bottom - item.top) / (item.right - item.left);
        ParticleParam param = ParticleParam::Init(
            start, {w, h}, 0xFFFFFFFF,
            {item.left / sheet_pixels, item.top / sheet_pixels, item.right / sheet_pixels, item.bottom / sheet_pixels});
        param.pivot = {0, 0.8f};
        sprite_ = std::make_unique<CBillboard>(param, model_group, flight_time);
        (void)LoadEffectTexture(sprite_->texture, u"throw");
    }
    // Gives `world_` a valid value before the first Update. It comes last because it uses the
    // shaft offset set above.
    place(0);
}

CProjectile::~CProjectile() {
    ReleaseEffectObject(model_);
}

// Two curves meet at the middle point when p is 0.5. Their control points lie k before and k after
// it, so direction and speed match at the join and there is no kink. From 0 to 4 with the middle
// at 2, k is 1 and p = 0.25 gives 1.
math::vec3_t CProjectile::PathPoint(double p) const {
    const math::vec3_t k = (end_ - start_) / 4;
    const auto f = static_cast<float>(p);
    if (f < 0.5f) {
        return quadratic(start_, middle_ - k, middle_, 2 * f);
    }
    return quadratic(middle_, middle_ + k, end_, 2 * f - 1);
}

math::vec3_t CProjectile::PathDirection(double p) const {
    const math::vec3_t k = (end_ - start_) / 4;
    const auto f = static_cast<float>(p);
    const bool first = f < 0.5f;
    const math::vec3_t a = first ? start_ : middle_;
    const math::vec3_t c = first ? middle_ - k : middle_ + k;
    const math::vec3_t b = first ? middle_ : end_;
    const float s = first ? 2 * f : 2 * f - 1;
    // The direction is that of a short chord ahead. Near the end of an arc s + 0.1 passes 1, and
    // the same arc is extended instead of switching to the next, so p = 1 still yields a
    // direction.
    return normalize(quadratic(a, c, b, s + direction_step) - quadratic(a, c, b, s));
}

// Truncating to a whole number makes the spin finish on an exact half turn at p = 1. A shuriken
// flying 0.33 s gets 16 * 0.33 = 5.28, so 5 half turns; a negative flight time gives 0.
float CProjectile::half_turns() const {
    const double rate = kind_ == 4 ? 16 : 64;
    return static_cast<float>(std::trunc(std::clamp(flightTime_ * rate, 0.0, 1e6)));
}

void CProjectile::place(double p) {
    const math::vec3_t f = PathDirection(p);
    math::matrix_t turn;
    if (kind_ == 4) {
        // The shuriken lies across its flight and tumbles about the line across it.
        turn = BuildAxisFrame({0, 0, 1}, up, f, normalize(cross(up, f)));
    } else {
        turn = ArcRotation(ShortestArc(up, f));
    }
    const auto pf = static_cast<float>(p);
    const math::matrix_t spin = math::matrix_t::rotation_y(half_turns() * pi * pf);
    // The factors apply from left to right: offset, scale, spin about the model's y axis, turn
    // onto the flight, then move to the path point. The offset shrinks to a fifth on the way, so
    // an arrow of size 1 starts 3 units ahead of the path point and ends 0.6 ahead.
    world_ = math::matrix_t::translation({0, (1 - 0.8f * pf) * shaftOffset_, 0}) *
             math::matrix_t::scaling({size_, size_, size_}) * spin * turn * math::matrix_t::translation(PathPoint(p));
}

// Update returns false straight after this call, so the impact happens once.
void CProjectile::arrive() {
    const float s = size_;
    const math::vec3_t above = end_ + math::vec3_t{0, s, 0};
    if (kind_ == 2) {
        SpawnArrowImpact(end_, 0xC8C86432, 4 * s);
        new CExplode(above, 0, false, 0xC8C85032, 1, true, 0.1, 2.5f * s, 0);
        SpawnPrimitiveFlat(u"circle_04", 0.6, end_, 15 * s, 0xC86464C8, glow_group);
        PlaySoundEffect("ef803", 100, 0);
    } else {
        // The colour's alpha of 0 keeps these flames unseen; the burst is heard.
        new CExplode(above, 4.4f * s, false, 0x00C85032, 0xFFFFFFFF, true, 0.8, 2 * s, 1.6f * s);
        PlaySoundEffect("ef060", 100, 0);
        PlaySoundEffect("ef061", 100, 0);
    }
}

void CProjectile::trail() const {
    const float s = size_;
    // The origin taken through `world_` includes the shaft offset, so the trail comes from where
    // the model is drawn, not from the bare path point.
    const math::vec3_t q = transform_coord(math::vec3_t{}, world_);
    const math::vec3_t f = PathDirection(std::min(1.0, flightTime_ > 0 ? elapsed / flightTime_ : 1.0));
    if (CBillboard* glow = CVertexMgr::RegisterTextured(
            u"ball_02", new CBillboard(ParticleParam::Init(q, {1.2f * s, 1.2f * s}, 0xC86464C8), glow_group, 0.7))) {
        glow->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0, 0});
        glow->depthTest = false;
    }
    for (int i = 0; i < 2; ++i) {
        const float g = (0.3f + 0.3f * u()) * s;
        const double lifetime = 0.8 + 0.2 * u();
        CBillboard* spark = CVertexMgr::RegisterTextured(
            u"cross_00", new CBillboard(ParticleParam::Init(q, {g, g}, 0xC86464C8), glow_group, lifetime));
        // These values are drawn before the null check, so a failed registration does not shift
        // the random sequence for later sparks.
        const float out = 8 - 4 * u();
        const float a = u() * 2 * pi;
        const float rise = 8 * u() - 4;
        if (spark == nullptr) {
            continue;
        }
        // The speeds scale with the size: 6 forward, 4 to 8 outward and up to 4 up or down. The
        // downward pull of 30 does not, so larger projectiles throw sparks relatively farther.
        const math::vec3_t velocity =
            (f * 6 + math::vec3_t{std::cos(a), 0, std::sin(a)} * out + math::vec3_t{0, rise, 0}) * s;
        spark->animPos.set(TrackBallistic, EaseLinear, velocity, {0, -30, 0});
        spark->animAlpha.set(TrackLerp<float>, EaseFlicker, 0.0f);
        spark->depthTest = false;
    }
}

bool CProjectile::Update(double seconds) {
    const double e = elapsed;
    const double t = flightTime_;
    // True only in the step that crosses 0.01 s, since e - seconds is the time before this step.
    // With steps of 0.02 s the first goes from 0 to 0.02 and plays the sounds; the next starts at
    // 0.02 and does not.
    if (e >= sound_time && sound_time > e - seconds && (kind_ == 1 || kind_ == 2)) {
        PlaySoundEffect(kind_ == 1 ? "ef933" : "ef044", 100, 0);
        PlaySoundEffect("ef037", 100, 0);
    }
    // A flight time of 0 (or less) has arrived at once.
    const bool arrived = !(t > 0) || e >= t;
    if (arrived && (kind_ == 2 || kind_ == 7)) {
        arrive();
        return false;
    }
    if (arrived && e >= (t > 0 ? t : 0) + rest_time) {
        return false;
    }
    // Clamped so that a resting projectile stays at the end point; the test on t avoids a division
    // by zero.
    place(t > 0 ? std::min(1.0, e / t) : 1.0);
    if (kind_ == 1) {
        // The position is updated once per step, so several trail pieces due in one long step
        // start from the same place.
        for (std::int32_t k = emission_count(e, seconds, trail_period); k > 0; --k) {
            trail();
        }
    }
    return true;
}

bool CProjectile::Draw() {
    if (!D3D_HasDevice()) {
        return true;
    }
    if (model_) {
        model_->SetWorldMatrix(world_);
        model_->Update(0);
        // Lives to the end of this block, so the lighting change does not reach the sprite below.
        RenderStateSaver lighting(D3DRS_LIGHTING, 0);
        (void)model_->Render();
    }
    if (sprite_) {
        // Only the position is taken from the matrix; the spin and turn affect the model alone.
        sprite_->current.pos = transform_coord(math::vec3_t{}, world_);
        // True for the thrown items of kinds 6 to 9, which are drawn without a depth test and so
        // are not hidden by the scene already drawn.
        if (sprite_->group == model_group) {
            RenderStateSaver depth(D3DRS_ZENABLE, 0);
            (void)sprite_->DrawSelf();
        } else {
            (void)sprite_->DrawSelf();
        }
    }
    return true;
}

// With the middle at the exact midpoint both curves become straight lines covered at an even
// speed.
CProjectile* SpawnGlowArrow(const math::vec3_t& start, const math::vec3_t& end, float size, double flight_time) {
    return new CProjectile(1, start, (start + end) / 2, end, 1.5f * size, flight_time);
}

} // namespace efEffect
