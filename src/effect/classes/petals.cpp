/*
 * Puts up petal showers and healing areas, mostly through invisible controllers that emit
 * particles over time. CSakura emits petals until its quota is used up. CAreaHealing runs through
 * phases, first rising crosses, then one closing flash, then bursts, and its Update picks the
 * phase from the clock before and after the step. The spawn functions at the end combine these
 * with CHealing. Many draws come from one shared random stream, so their number and order matter:
 * adding or moving one changes what follows.
 */
#include "effect/classes/petals.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/glaciation.h"
#include "effect/classes/healing_helix.h"
#include "effect/classes/sparkles.h"
#include "effect/easing.h"
#include "effect/engine/recipe_kit.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/tracks.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t cross_group = 5;
/// Far more petals than any shower asks for, few enough that a damaged scale cannot stall a frame.
constexpr std::int32_t max_leaf_petals = 4096;

float u() {
    return velmora::random_range(0, 1);
}

// A petal that keeps falling: quick until a quarter of its life, then slowing to the end.
bool falling_petal(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, ease_fn,
                   const math::vec3_t& a, const math::vec3_t& b) {
    out = track_detail::petal_fall(initial, a, b, static_cast<float>(track_detail::ratio(age, lifetime)), 0.25f, 1.0f);
    return true;
}

// A settling petal's flutter: it turns until 60 % of its life and then lies at its own size.
bool settling_flutter(math::vec2_t& out, const math::vec2_t& initial, double age, double lifetime, ease_fn,
                      const math::vec2_t& a, const math::vec2_t& b) {
    out = track_detail::flutter(initial, a, b, static_cast<float>(track_detail::ratio(age, lifetime)), 0.15f, 0.6f);
    return true;
}

} // namespace

// The delay becomes a negative start time: a delay of 0.4 s sets the clock to -0.4.
CSakura::CSakura(std::u16string_view texture, const math::vec3_t& position, float petal_size, std::uint32_t colour,
                 float spread, std::int32_t max_petals, float ground_y, std::int32_t petal_group, bool settle,
                 double lifetime, double delay)
    : CEffect(never_drawn_group, 1, 1, -delay, newest_free_slot), texture_(texture), lifetime_(lifetime),
      pos_(position), petalSize_(petal_size), color_(colour), spread_(spread), maxPetals_(max_petals),
      groundY_(ground_y), petalGroup_(petal_group), settle_(settle) {}

bool CSakura::Update(double seconds) {
    const std::int32_t marks = emission_count(elapsed, seconds, period);
    // The quota is tested after each petal, so a long step stops in the middle of its batch as
    // soon as the quota is reached.
    for (std::int32_t n = 0; n < marks * petals_per_period; ++n) {
        petal();
        // A refused petal counts too, so the shower always ends.
        if (++emitted_ >= maxPetals_) {
            return false;
        }
    }
    return true;
}

// Makes one petal that flies up and outwards from the centre to a turning point and then comes
// down to the ground height. The draws are finished before the null test, so a refused petal uses
// up as many as an accepted one.
void CSakura::petal() {
    const double lifetime = UniformReal(0.9, 1.1) * lifetime_;
    const float t = u() * 2 * pi;
    // A direction from two angles, of which only the height counts: the azimuth is drawn and not used.
    (void)u();
    const float elevation = u() * 2 * pi;
    // The absolute value keeps the direction from pointing down. Since it is normalised, the petal
    // starts exactly one unit from the centre.
    const math::vec3_t v =
        normalize(math::vec3_t{0.7f * std::cos(t), std::fabs(std::sin(elevation)), 0.7f * std::sin(t)});
    const math::vec3_t s = pos_ + v;
    const float w = petalSize_ * (0.75f + 0.5f * u());
    const float spin = u() * 2 * pi;
    auto* quad = new CPrimitive(ParticleParam::Init(s, {w, w}, color_, {0, 0, 1, 1}, spin), petalGroup_, lifetime);
    auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(texture_, quad));
    const float n = spread_ * (0.6f + 0.3f * u());
    const math::vec3_t landing{s.x + 1.3f * n * v.x, groundY_, s.z + 1.3f * n * v.z};
    // The turning point lies at 0.7 of the way to the landing point, as 0.91 is 0.7 * 1.3. With n
    // = 7.5 and v = (0.6, 0.8, 0), the petal lands 5.85 away in x and turns at 4.095 away and 4.2
    // up.
    const math::vec3_t turning{s.x + 0.91f * n * v.x, s.y + 0.7f * n * v.y, s.z + 0.91f * n * v.z};
    // The fall has no use for a curve; the draw that once went into its slot is kept so the stream stays in step.
    (void)velmora::xorshift128_next();
    // Braces evaluate from left to right, so the first draw is the small angle, within 0.3 * pi,
    // and the second the large one, up to four turns either way. Ordinary parentheses would not
    // fix that order.
    const math::vec2_t angles{(0.6f * u() - 0.3f) * pi, (16 * u() - 8) * pi};
    if (made == nullptr) {
        return;
    }
    // Position and size tracks have to be chosen as a pair: a settling petal stops fluttering when
    // it lies down, while a falling one moves until its life ends.
    if (settle_) {
        made->animPos.set(TrackPetalFall, nullptr, turning, landing);
        made->animSize.set(settling_flutter, nullptr, {0, w}, angles);
    } else {
        made->animPos.set(falling_petal, nullptr, turning, landing);
        made->animSize.set(TrackFlutter, nullptr, {0, w}, angles);
    }
    made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.9f);
}

CSakura* SpawnSakura(std::u16string_view texture, const math::vec3_t& position, float petal_size, std::uint32_t colour,
                     float spread, std::int32_t max_petals, float ground_y, std::int32_t petal_group, double lifetime,
                     double delay) {
    // Passes false for settling, so these petals keep falling to the end.
    return new CSakura(texture, position, petal_size, colour, spread, max_petals, ground_y, petal_group, false,
                       lifetime, delay);
}

// The three unnamed parameters have no effect. Crosses keep the size factor up to a radius of 3
// and grow beyond it: a radius of 9 with a factor of 1 gives (9 - 3) / 6 + 1 = 2.
CAreaHealing::CAreaHealing(const math::vec3_t& position, float factor, std::uint32_t, std::int32_t, std::int32_t,
                           float flash_size, float radius, float height)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), radius_(radius), height_(height),
      crossSize_((std::max(0.0f, radius - 3) / 6 + 1) * factor), flashSize_(flash_size) {
    for (const char16_t* name : {u"cross_00", u"cross_01", u"circle_01"}) {
        textures_.PreloadTexture(name);
    }
    PlaySoundEffect("ef071", 100, 0);
}

void CAreaHealing::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

// Sets how strong the rising crosses will be, not whether the effect runs. Level 0 does not end
// it, and crosses already out keep the strength they were given.
void CAreaHealing::Show(std::int32_t level) {
    crossAlpha_ = std::clamp(level, 0, 255);
}

// Sends one cross up from a random spot in the area. The billboard is registered at the centre,
// and its real start is drawn only afterwards, in a fixed order that does not depend on whether it
// was accepted.
void CAreaHealing::rising_cross() {
    const double lifetime = (0.5 + 0.3 * u()) * 2;
    const float z = (0.4f + 0.6f * u()) * crossSize_;
    const float r = u() * 2 * pi;
    auto* cross = new CBillboard(ParticleParam::Init(pos_, {z, z}, rgb, {0, 0, 1, 1}, r), cross_group, lifetime);
    CBillboard* made = CVertexMgr::RegisterTextured(u"cross_00", cross);
    const float a = u() * 2 * pi;
    // The square root spreads the crosses evenly over the disc. Without it they would crowd the
    // middle; a draw of 0.25 gives half the radius, which encloses a quarter of the area.
    const float d = std::sqrt(u()) * radius_;
    const math::vec3_t q = pos_ + math::vec3_t{d * std::sin(a), u() * height_ / 2, d * std::cos(a)};
    // With both draws at 0.5 the cross starts at a quarter of the height, climbs three quarters
    // and ends at the full height.
    const math::vec3_t top = q + math::vec3_t{0, height_ / 2 + u() * height_ / 2, 0};
    const float turn = 2 * pi - u() * pi;
    const std::uint32_t h = velmora::xorshift128_next();
    if (made == nullptr) {
        return;
    }
    // Both values must be replaced: the track starts from the initial position, and the current
    // one would otherwise still hold the centre.
    made->initial.pos = q;
    made->current.pos = q;
    made->depthTest = true;
    made->timeScale = 1.5;
    made->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, top);
    const float sign = (h & 1u) != 0 ? -1.0f : 1.0f;
    made->animRotation.set(TrackLerp<float>, EaseLinear, r + sign * turn);
    // One raw draw serves twice: its lowest bit picks the turning direction and its remainder by
    // 127 the strength, from 128 to 254. A remainder of 72 gives 200; with crossAlpha_ at 128 the
    // whole-number division makes that 100, so the level is about 0.39.
    const auto level = static_cast<float>((static_cast<std::int32_t>(h % 127) + 128) * crossAlpha_ / 255) / 255;
    made->animAlpha.set(TrackLerp<float>, EaseSinFiveAbs, level);
}

// Throws two flashes round the given centre, the second larger than the first. With the draws at
// 0.5 they stand 0.95 of the radius away and measure 2.6 and 4 times the cross size.
void CAreaHealing::burst(const math::vec3_t& centre) {
    for (int i = 0; i < 2; ++i) {
        const double lifetime = (1 + 0.5 * RandomUnit()) / 1.5;
        const float b = u() * 2 * pi;
        const math::vec3_t direction{std::cos(b), 0, std::sin(b)};
        const math::vec3_t at = centre + direction * ((0.6f + 0.7f * u()) * radius_);
        const float size = (i == 0 ? 2.6f : 4.0f) * (0.8f + 0.4f * u()) * crossSize_;
        SpawnCrossFlash(at, rgb | 0xFF000000u, lifetime, size, pi / 4, 0);
    }
}

bool CAreaHealing::Update(double seconds) {
    const double e = elapsed;
    // The clock at the start of this step; together with e it tells which phases the step touches.
    // The step that crosses rise_time can still emit crosses before it flashes.
    const double before = e - seconds;
    const math::vec3_t centre = pos_ + math::vec3_t{0, height_ / 2, 0};
    if (before < rise_time) {
        const std::int32_t crosses = 2 * emission_count(e, seconds, 1 / crosses_per_second);
        for (std::int32_t i = 0; i < crosses; ++i) {
            rising_cross();
        }
    }
    // True only for a step that starts before rise_time and ends at or after it, so the flash and
    // its sound are not repeated. A step of 0 s cannot pass, since both times are then equal.
    if (e >= rise_time && rise_time > before) {
        if (burstCount_ == 0) {
            return false;
        }
        if (flashSize_ > 0) {
            SpawnCrossFlash(centre, rgb | 0xFF000000u, 5.0 / 6, flashSize_, pi / 4, 0);
            if (playSound_) {
                PlaySoundEffect("ef112", 100, 0);
            }
        } else if (playSound_) {
            PlaySoundEffect("ef108", 100, 0);
        }
    }
    if (e >= rise_time) {
        // The bursts run on a clock of their own, which takes in the whole of the crossing step
        // and not just the part after rise_time.
        burstClock_ += seconds;
        for (std::int32_t k = emission_count(burstClock_, seconds, burst_period); k > 0; --k) {
            burst(centre);
            // Ends the effect as soon as the last burst is out, even if this step asked for more.
            if (++bursts_ >= burstCount_) {
                return false;
            }
        }
    }
    return true;
}

CAreaHealing* SpawnAreaHealing(const math::vec3_t& position, float radius, float height) {
    return new CAreaHealing(position, 1.0f, 0, 0, 0, 1.2f * radius, radius, height);
}

// Joins an area heal with three leaf showers that start 0.2 s apart and settle at the height of
// the given position. Each shower's quota is based on 9 petals per unit of scale, so a scale of 2
// asks for 18.
void SpawnLeafHealing(const math::vec3_t& position, float scale, float height) {
    const float s = scale;
    // The pointer is dropped on purpose: this function neither keeps nor deletes the effect.
    new CAreaHealing(position, 1.0f, 0, 0, 0, 1.2f * s, s, height);
    const std::int32_t petals = recipes::repeat_count(9.0 * s, max_leaf_petals);
    for (int i = 0; i < 3; ++i) {
        new CSakura(u"leaf00", position + math::vec3_t{0, 0.7f * height, 0}, 0.5f, 0xD2FFFFFF, 1.26f * s, petals,
                    position.y, 2, true, 3.0, 0.2 * i);
    }
}

namespace {

void spiral_heal(const math::vec3_t& position, std::uint32_t colour, float radius, float height, double delay) {
    auto* heal = new CHealing(position, 0.9f, colour, 0, 0, radius, height);
    // Moves the clock back after construction, so a delay of 0.3 s starts the heal at -0.3.
    heal->elapsed = -delay;
}

} // namespace

void SpawnHealingPresetA(const math::vec3_t& position, float radius, float height) {
    spiral_heal(position, 0xC86464C8, radius, height, 0);
}

void SpawnHealingPresetB(const math::vec3_t& position, float radius, float height) {
    spiral_heal(position, 0xC8A050F0, radius, height, 0);
}

// Layers three things: forty streaks that fall to the ground, forty short sparkles at heights of
// their own, and a healing spiral 0.3 s later. Streaks and sparkles draw their places separately,
// so a sparkle does not mark where a particular streak fell.
void SpawnHealingRain(const math::vec3_t& position, float radius, float height) {
    const float r = radius;
    const float h = height;
    for (int i = 0; i < 40; ++i) {
        const float len = 1.3f * std::sqrt(u()) * r;
        const float a = u() * 2 * pi;
        const math::vec3_t q = position + math::vec3_t{std::cos(a), 0, std::sin(a)} * len;
        const float drop = (1.4f + 0.35f * u()) * h;
        const float w = 3 * (0.02f + 0.02f * u()) * r;
        const math::vec3_t up{0, 1, 0};
        auto* streak = new CPrimitive(ParticleParam::Init(q + math::vec3_t{0, drop, 0}, {w, w}, 0xC8FFFFFF),
                                      cross_group, 1.6, true, &up);
        streak->faceAxis = true;
        auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(u"ball_02", streak));
        if (made == nullptr) {
            continue;
        }
        made->depthTest = true;
        made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, q);
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
        // A negative age is a start delay. The last streak begins at 0.78 s and, with a life of
        // 1.6 s, reaches the ground at 2.38 s.
        made->age = -0.02 * i;
    }
    for (int i = 0; i < 40; ++i) {
        const float a = 2 * pi * u();
        const float len = 1.3f * std::sqrt(u()) * r;
        const math::vec3_t q = position + math::vec3_t{std::cos(a), 0, std::sin(a)} * len;
        const float k = 1.4f + 0.35f * u();
        // Later sparkles sit lower, so the glitter sinks along with the rain. With both draws at
        // 0.5 the first appears at 1.575 times the height and the one at i = 20 at about 1.10
        // times.
        const float lift = (0.8f - 0.6f * static_cast<float>(i) / 40 + 0.4f * u()) * k * h;
        const float c = (0.15f + 0.15f * u()) * r;
        auto* sparkle =
            new CBillboard(ParticleParam::Init(q + math::vec3_t{0, lift, 0}, {c, c}, 0xFFFFFFFF, {0, 0, 1, 1}, pi / 4),
                           cross_group, 0.3);
        CBillboard* made = CVertexMgr::RegisterTextured(u"cross_01", sparkle);
        if (made == nullptr) {
            continue;
        }
        made->animAlpha.set(TrackFade, EaseLinear, 0.4f, 0.6f);
        made->depthTest = false;
        made->age = -0.02 * i;
    }
    spiral_heal(position, 0xC8A050F0, r, h, 0.3);
}

} // namespace efEffect
