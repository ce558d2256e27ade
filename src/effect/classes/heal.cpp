/*
 * Runs two healing effects as emitters: each Update asks emission_count how many periods the last
 * step covered and registers that many textured billboards, which then move, turn and fade by
 * their own tracks. CHeal goes through stages in Update: motes along the spiral, one burst, then
 * flashes, with phase_ and a reset of elapsed marking the change. CSimpleHeal keeps a single clock
 * and emits crosses and flashes side by side. In both, false from Update means the effect is over,
 * and Show only sets a flag that the next Update reads first.
 */
#include "effect/classes/heal.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/glaciation.h"
#include "effect/classes/sparkles.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t mote_group = 5;

float u() {
    return velmora::random_range(0, 1);
}

float u_angle() {
    // The upper bound just under 1 keeps the angle below a full turn, so 0 and 2 pi do not both
    // occur.
    return 2 * pi * velmora::random_range(0, 0.9999999f);
}

CBillboard* mote(const math::vec3_t& at, double lifetime, float size, float rotation, std::uint32_t colour,
                 std::u16string_view texture) {
    return CVertexMgr::RegisterTextured(
        texture,
        new CBillboard(ParticleParam::Init(at, {size, size}, colour, {0, 0, 1, 1}, rotation), mote_group, lifetime));
}

// Five flickers between nothing and a level of half to all of the alpha, drawn afresh for each particle.
void twinkle(CBillboard& made, std::int32_t alpha) {
    const std::uint32_t r = velmora::xorshift128_next();
    // The product is taken before the integer division, since dividing first would cut nearly
    // every level to 0. With alpha 200 the draw gives 128 * 200 / 255 = 100 up to 254 * 200 / 255
    // = 199, so a level of about 0.39 to 0.78.
    const auto level = static_cast<float>((static_cast<std::int32_t>(r % 127) + 128) * alpha / 255) / 255;
    made.animAlpha.set(TrackLerp<float>, EaseSinFiveAbs, level);
}

// A pair of cross flashes round a point, the second twice as large.
void flash_pair(const math::vec3_t& centre, float radius, float scale, std::uint32_t rgb) {
    for (int i = 0; i < 2; ++i) {
        const double lifetime = 1 + 0.5 * u();
        const float a = u_angle();
        const float b = u_angle();
        const math::vec3_t direction = DirectionFromAngles(a, b);
        // The distance is 0.7 to 1.5 times the radius, so with radius 3 a flash lies 2.1 to 4.5
        // from the centre.
        const math::vec3_t at = centre + direction * (radius * (0.7f + 0.8f * u()));
        const float size = (0.8f + 0.4f * u()) * (i == 0 ? 2.0f : 4.0f) * scale;
        // The colour arrives without alpha, so full alpha is put in here.
        SpawnCrossFlash(at, rgb | 0xFF000000u, lifetime, size, pi / 4, 0);
    }
}

} // namespace

// The colour is kept in three forms: whole for plain motes, without alpha for sparkling ones,
// whose alpha comes from twinkle, and the alpha alone as that twinkle's ceiling. For example
// 0xC8643296 gives 0x643296 and 200.
CHeal::CHeal(const math::vec3_t& position, std::uint32_t colour, float height, std::int32_t flash_count, bool sparkle,
             float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), height_(height), scale_(scale),
      color_(colour), colorRGB_(colour & 0x00FFFFFFu), alpha_(static_cast<std::int32_t>(colour >> 24)),
      flashCount_(flash_count), sparkle_(sparkle) {
    for (const char16_t* name : {u"cross_00", u"cross_01", u"circle_01"}) {
        textures_.PreloadTexture(name);
    }
    PlaySoundEffect("ef071", 100, 0);
}

void CHeal::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

void CHeal::Show(std::int32_t level) {
    // A later call with a level other than 0 withdraws the ending if no update has come between.
    ending_ = level == 0;
}

float CHeal::Radius(double t) const {
    // Capping the time keeps the base of the power at 0 or above; a negative one would give NaN.
    const double p = std::min(t, spiral_time) / spiral_time;
    // The fourth root keeps the spiral wide for long and closes it sharply: halfway through it is
    // still 0.84 of the full radius.
    return 3 * height_ * static_cast<float>(std::pow(1 - p, 0.25));
}

void CHeal::motes(double t) {
    const double p = std::min(t, spiral_time) / spiral_time;
    // Two full turns over the spiral, while the height grows evenly: at 0.35 s one turn is done
    // and the motes are 2.5 heights up.
    const auto theta = static_cast<float>(4 * std::numbers::pi * p);
    const float radius = Radius(t);
    const float y = pos_.y + 5 * height_ * static_cast<float>(p);
    const math::vec3_t offset{radius * std::cos(theta), 0, radius * std::sin(theta)};
    const std::u16string_view texture = sparkle_ ? u"cross_00" : u"ball_05";
    const std::uint32_t colour = sparkle_ ? colorRGB_ : color_;
    // The same offset with opposite signs puts the two strands half a turn apart.
    for (const float side : {-1.0f, 1.0f}) {
        const double lifetime = (0.5 + 0.3 * u()) * (sparkle_ ? 2.2 : 1.0);
        const float size = (0.4f + 0.6f * u()) * scale_;
        const float rotation = 2 * pi * u();
        const math::vec3_t at = math::vec3_t{pos_.x, y, pos_.z} + offset * side;
        CBillboard* made = mote(at, lifetime, size, rotation, colour, texture);
        const float sink = -0.5f - 0.5f * u();
        if (made == nullptr) {
            continue;
        }
        // This track is given an offset, whereas the TrackLerp in CSimpleHeal::Update is given an
        // end position.
        made->animPos.set(TrackLinearMove<math::vec3_t>, EaseSquare, {0, sink, 0});
        if (sparkle_) {
            const float turn = (velmora::xorshift128_next() & 1u) != 0 ? -1.0f : 1.0f;
            // The target is an absolute angle, so the starting rotation is added to a half to
            // whole turn either way.
            made->animRotation.set(TrackLerp<float>, EaseLinear, rotation + turn * (2 * pi - pi * u()));
            twinkle(*made, alpha_);
        } else {
            made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        }
    }
}

void CHeal::burst() {
    const math::vec3_t top{pos_.x, pos_.y + 5 * height_, pos_.z};
    for (std::int32_t i = 0; i < burst_crosses; ++i) {
        const double lifetime = (0.5 + 0.3 * u()) * 2.2;
        const float size = (0.4f + 0.6f * u()) * scale_;
        const float rotation = 2 * pi * u();
        CBillboard* made = mote(top, lifetime, size, rotation, colorRGB_, u"cross_00");
        // These draws come before the null test, so a cross that could not be registered still
        // uses them up.
        const float a = u_angle();
        const float w = 3 * u();
        const float rise = 5 + 3 * u();
        if (made == nullptr) {
            continue;
        }
        made->animPos.set(TrackBallistic, EaseLinear, {w * std::cos(a), rise, w * std::sin(a)}, {0, -10, 0});
        twinkle(*made, alpha_);
    }
}

bool CHeal::flashes(double seconds) {
    // A long update can cover several periods, so the count of finished pairs is tested on each
    // pass as well.
    for (std::int32_t k = emission_count(elapsed, seconds, flash_period); k > 0 && flashesDone_ < flashCount_; --k) {
        flash_pair(pos_ + math::vec3_t{0, 2.5f * height_, 0}, 3 * height_, scale_, colorRGB_);
        if (++flashesDone_ == flashCount_) {
            return false;
        }
    }
    return true;
}

bool CHeal::Update(double seconds) {
    if (ending_) {
        return false;
    }
    if (phase_ == 1) {
        return flashes(seconds);
    }
    // elapsed already includes this step, so this is the time at which the step began.
    const double e0 = elapsed - seconds;
    const std::int32_t ticks = emission_count(elapsed, seconds, mote_period);
    for (std::int32_t g = 0; g < ticks; ++g) {
        // Each mote pair gets its own time within the step, so a slow frame still spreads its
        // motes along the curve instead of piling them on one point.
        motes(e0 + mote_period * g);
    }
    if (elapsed < spiral_time) {
        return true;
    }
    if (!sparkle_) {
        return false;
    }
    burst();
    if (flashCount_ <= 0) {
        return false;
    }
    phase_ = 1;
    // The flash periods are counted from the burst, so the clock starts again; phase_ keeps later
    // updates from reaching the burst a second time.
    elapsed = 0;
    if (withSound_) {
        PlaySoundEffect("ef108", 100, 0);
    }
    return true;
}

CSimpleHeal::CSimpleHeal(const math::vec3_t& position, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, no_registration), pos_(position), scale_(scale) {}

void CSimpleHeal::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

void CSimpleHeal::Show(std::int32_t level) {
    ending_ = level == 0;
}

bool CSimpleHeal::Update(double seconds) {
    if (ending_) {
        return false;
    }
    const math::vec3_t centre = pos_ + math::vec3_t{0, 2.5f, 0};
    for (std::int32_t k = emission_count(elapsed, seconds, cross_period); k > 0; --k) {
        const float a = u_angle();
        const float b = u_angle();
        const math::vec3_t direction = DirectionFromAngles(a, b);
        // The radius is 1.5 to 3.6 whatever scale_ is; the scale changes only the sizes of crosses
        // and flashes.
        const float r = 3 * (0.5f + 0.7f * u());
        const math::vec3_t start = centre + direction * r + math::vec3_t{0, 2, 0};
        const double lifetime = (0.5 + 0.3 * u()) * 2.2;
        const float size = (0.4f + 0.6f * u()) * scale_;
        const float rotation = 2 * pi * u();
        CBillboard* made = mote(start, lifetime, size, rotation, colorRGB_, u"cross_00");
        const float fall = 3 + 2 * u();
        if (made == nullptr) {
            continue;
        }
        made->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, start - math::vec3_t{0, fall, 0});
        twinkle(*made, alpha_);
    }
    // The cap on pairs, not the duration, stops the flashes: 0.4 s has room for more periods of
    // 0.1 s than the two pairs wanted.
    for (std::int32_t k = emission_count(elapsed, seconds, flash_period); k > 0 && flashesDone_ < flashCount_; --k) {
        flash_pair(centre, 3, scale_, colorRGB_);
        ++flashesDone_;
    }
    // Tested last, so the step that reaches the duration still emits its particles.
    return elapsed < duration;
}

} // namespace efEffect
