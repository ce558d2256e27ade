/*
 * Draws floor marks as a steady stream of short-lived quads: the effects themselves stay
 * invisible, and each update works out from the elapsed time, the step and a period how many quads
 * of a kind are due. The helpers register one quad each and keep no pointer to it, so a quad lives
 * out its own lifetime after its mark has moved or ended. Steerable marks share a base whose
 * Update decides whether to emit and leaves the rest to Emit. The yin-yang sign has an Update of
 * its own and keeps three toggles from one update to the next.
 */
#include "effect/classes/floor_emitters.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/easing.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t bright_group = 5;
constexpr std::int32_t dark_group = 2;
constexpr std::int32_t premultiplied_group = 6;

float u() {
    return velmora::random_range(0, 1);
}

// The alpha already in `rgb` is dropped, so callers may pass a full colour; `alpha` must stay
// within 0 to 255. alpha_over(120, 0) gives 0x78000000, a half-transparent black.
std::uint32_t alpha_over(std::uint32_t alpha, std::uint32_t rgb) {
    return (alpha << 24) | (rgb & 0x00FFFFFFu);
}

// Passes null through, so callers can test the result before they add tracks of their own.
CBillboard* fading(CBillboard* made, float in = 0.1f, float out = 0.7f) {
    if (made != nullptr) {
        made->depthTest = true;
        made->animAlpha.set(TrackFade, EaseLinear, in, out);
    }
    return made;
}

// A quad lying on the floor.
CBillboard* flat(std::u16string_view texture, const math::vec3_t& at, float size, std::uint32_t colour, double lifetime,
                 std::int32_t group, float rotation = 0) {
    return CVertexMgr::RegisterTextured(
        texture,
        new CPrimitive(ParticleParam::Init(at, {size, size}, colour, {0, 0, 1, 1}, rotation), group, lifetime));
}

CBillboard* facing(std::u16string_view texture, const math::vec3_t& at, float size, std::uint32_t colour,
                   double lifetime, std::int32_t group) {
    return CVertexMgr::RegisterTextured(texture,
                                        new CBillboard(ParticleParam::Init(at, {size, size}, colour), group, lifetime));
}

// A square or circle that grows from nothing over its 2.4 s.
void growing(CBillboard* made, float size) {
    // The growth starts from the size the quad was registered with, which is why the callers pass
    // 0 to flat() and facing().
    if (fading(made) != nullptr) {
        made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {size, size});
    }
}

// A streak that leans outwards as it rises, turned to the viewer.
void rising_streak(const math::vec3_t& p, float s, std::uint32_t colour, std::int32_t group) {
    // At scale 1 a streak starts 0.81 to 0.9 from the centre and ends 0.91 to 1.01 from it, 0.9 to
    // 1.35 higher; the factor 1.125 on the radius gives the outward lean.
    const float w = (0.2f + 0.2f * u()) * s;
    const float q = (0.9f + 0.1f * u()) * 0.9f * s;
    const float a = 2 * pi * u();
    const math::vec3_t start = p + math::vec3_t{std::cos(a), 0, std::sin(a)} * q;
    auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"ball_03", new CPrimitive(ParticleParam::Init(start, {0.1f * w, 2 * w}, colour), group, 1.2)));
    // Worked out before the null check, so a call uses the same number of random draws whether or
    // not the quad was made.
    const math::vec3_t target{p.x + 1.125f * q * std::cos(a), p.y + (1.8f + 0.9f * u()) * s / 2,
                              p.z + 1.125f * q * std::sin(a)};
    if (made == nullptr) {
        return;
    }
    made->depthTest = true;
    made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, target);
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    // The quad's normal follows the line of flight, so the long side of the streak must be read
    // together with useNormal and faceAxis; changing `target` changes the lean too.
    made->normal = normalize(target - start);
    made->useNormal = true;
    made->faceAxis = true;
}

void rising_spark(const math::vec3_t& p, float s, std::u16string_view texture, std::uint32_t colour,
                  std::int32_t group) {
    const float a = 2 * pi * u();
    // The radius is drawn evenly from 0 to `s`, not evenly over the area, so sparks crowd towards
    // the centre.
    const float q = u() * s;
    const float w = (0.2f + 0.2f * u()) * s;
    const math::vec3_t at = p + math::vec3_t{std::cos(a), 0, std::sin(a)} * q;
    CBillboard* made =
        CVertexMgr::RegisterTextured(texture, new CBillboard(ParticleParam::Init(at, {w, 2 * w}, colour), group, 1.4));
    const float rise = (2 + 0.5f * u()) * s;
    if (fading(made) != nullptr) {
        made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, at + math::vec3_t{0, rise, 0});
    }
}

} // namespace

CHeldFloorMark::CHeldFloorMark(std::int32_t slot, const math::vec3_t& position, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, slot), pos_(position), scale_(scale) {}

void CHeldFloorMark::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

void CHeldFloorMark::SetParam(float scale) {
    scale_ = scale;
}

void CHeldFloorMark::Show(std::int32_t level) {
    // Any other level clears the flag again, so a Show(1) that comes before the next update takes
    // back a Show(0).
    ending_ = level == 0;
}

void CHeldFloorMark::SetFlag(bool on, std::int32_t) {
    active_ = on;
}

bool CHeldFloorMark::Update(double seconds) {
    // Tested before the pause flag, so a paused mark can still be ended, and an ending mark emits
    // nothing more.
    if (ending_) {
        return false;
    }
    if (active_) {
        Emit(seconds);
    }
    return true;
}

CSquareTrap::CSquareTrap(const math::vec3_t& position, std::uint32_t colour, float scale)
    : CHeldFloorMark(newest_free_slot, position, scale), color_(colour) {}

void CSquareTrap::Emit(double seconds) {
    const double e = elapsed;
    const float s = scale_;
    // The colour's own alpha scales all three layers: 255 gives 120 for the dark square, 76 for
    // the pulsing one and 178 for the growing one. The multiplication comes first because integer
    // division would otherwise round the share down to 0.
    const std::uint32_t a = color_ >> 24;
    for (std::int32_t n = emission_count(e, seconds, 0.2); n > 0; --n) {
        (void)fading(flat(u"square01", pos_, 1.2f * s, alpha_over(a * 120 / 255, 0), 0.5, dark_group));
    }
    for (std::int32_t n = emission_count(e, seconds, 0.1); n > 0; --n) {
        (void)fading(flat(u"square03", pos_, 0.9f * s, alpha_over(a * 3 / 10, color_), 0.5, bright_group));
    }
    for (std::int32_t n = emission_count(e, seconds, 0.9); n > 0; --n) {
        growing(flat(u"square02", pos_, 0, alpha_over(a * 7 / 10, color_), 2.4, bright_group), s);
    }
}

CFlowerLight::CFlowerLight(const math::vec3_t& position, float scale)
    : CHeldFloorMark(back_for_layered, position, scale) {}

void CFlowerLight::Emit(double seconds) {
    const double e = elapsed;
    const float s = scale_;
    // Each circle is made twice, once lying on the floor and once facing the viewer, so the light
    // keeps its width when the floor is seen at a low angle.
    for (std::int32_t n = emission_count(e, seconds, 0.1); n > 0; --n) {
        (void)fading(flat(u"circle_02", pos_, 0.9f * s, 0x28969632, 0.5, bright_group));
        (void)fading(facing(u"circle_02", pos_, 0.9f * s, 0x28969632, 0.5, bright_group));
    }
    for (std::int32_t n = emission_count(e, seconds, 0.9); n > 0; --n) {
        growing(flat(u"circle_11", pos_, 0, 0x3C969632, 2.4, bright_group), 1.2f * s);
        growing(facing(u"circle_11", pos_, 0, 0x3C969632, 2.4, bright_group), 1.2f * s);
    }
    for (std::int32_t n = emission_count(e, seconds, 0.1); n > 0; --n) {
        rising_streak(pos_, s, 0x78969632, bright_group);
    }
    for (std::int32_t n = emission_count(e, seconds, 0.1); n > 0; --n) {
        rising_spark(pos_, s, u"ball_02", 0x5D969632, bright_group);
    }
}

CYinyang::CYinyang(const math::vec3_t& position, float scale)
    : CEffect(never_drawn_group, 1, 1, 0, back_for_layered), pos_(position), scale_(scale) {}

bool CYinyang::Update(double seconds) {
    const double e = elapsed;
    const float s = scale_;
    const std::int32_t signs = emission_count(e, seconds, 0.03);
    for (std::int32_t j = 0; j < signs; ++j) {
        // Several signs due in one step get angles 0.03 s apart, counted from the start of the
        // step, so the turn of half a radian per second stays even at a low frame rate. With e = 1
        // and a step of 0.06, two signs get 0.47 and 0.485.
        const auto r = static_cast<float>(0.5 * (0.03 * j + e - seconds));
        CBillboard* sign = flat(u"yinyang", pos_, 0.9f * s, 0x24FFFFFF, 0.5, dark_group, r);
        if (fading(sign, 0.3f, 0.7f) != nullptr) {
            sign->animRotation.set(TrackLerp<float>, EaseLinear, r + 0.1f);
        }
    }
    for (std::int32_t n = emission_count(e, seconds, 0.7); n > 0; --n) {
        // Alpha and group must both be read before the toggle flips: the first ring is
        // premultiplied at 224, the next bright at 112.
        const std::uint32_t colour = alpha_over(ringToggle_ ? 112 : 224, 0x808080);
        const std::int32_t group = ringToggle_ ? bright_group : premultiplied_group;
        CBillboard* ring = flat(u"circle_04", pos_, 0.8f * s, colour, 2.4, group);
        ringToggle_ = !ringToggle_;
        if (fading(ring) != nullptr) {
            ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.2f * s, 1.2f * s});
        }
    }
    for (std::int32_t n = emission_count(e, seconds, 0.05); n > 0; --n) {
        rising_streak(pos_, s, alpha_over(streakToggle_ ? 96 : 240, 0x808080),
                      streakToggle_ ? bright_group : premultiplied_group);
        streakToggle_ = !streakToggle_;
    }
    for (std::int32_t n = emission_count(e, seconds, 0.05); n > 0; --n) {
        const std::uint32_t colour = alpha_over(sparkToggle_ ? 60 : 90, 0x808080);
        // Flips between the choice of alpha and that of texture and group, so the pairs are 90
        // with "ball_03" premultiplied, then 60 with "ball_02" bright. Moving the flip would mix
        // these pairs.
        sparkToggle_ = !sparkToggle_;
        rising_spark(pos_, s, sparkToggle_ ? u"ball_03" : u"ball_02", colour,
                     sparkToggle_ ? premultiplied_group : bright_group);
    }
    return true;
}

} // namespace efEffect
