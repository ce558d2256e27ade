/*
 * Drives two healing effects that emit particles from Update and end by returning false. CHealing
 * lays crosses along a double helix, bursts once when helix_time is reached, and then counts
 * sparkle pairs on a second clock, burstClock_, while elapsed runs on. Its crosses all come from
 * new_cross, and helix or burst then adds the motion and the twinkle. CPointCure emits swirls
 * until swirl_time, waits, and makes everything else in one flash at flash_time. Positions are
 * read when a particle is made, so moving the target affects only later ones.
 */
#include "effect/classes/healing_helix.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/glaciation.h"
#include "effect/classes/sparkles.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t particle_group = 5;

float u() {
    return velmora::random_range(0, 1);
}

math::vec3_t random_direction() {
    const float a = 2 * pi * u();
    const float b = 2 * pi * u();
    return DirectionFromAngles(a, b);
}

} // namespace

// The cross size grows with the radius only beyond 3: a radius of 3 or less gives 1 times
// size_factor, and a radius of 9 gives (9 - 3) / 6 + 1 = 2 times.
CHealing::CHealing(const math::vec3_t& position, float size_factor, std::uint32_t colour, std::int32_t burst_count,
                   float flash_size, float radius, float height)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), radius_(radius), height_(height),
      crossSize_((std::max(0.0f, radius - 3) / 6 + 1) * size_factor), rgb_(colour & 0x00FFFFFFu),
      crossAlpha_(static_cast<std::int32_t>(colour >> 24)), burstCount_(burst_count), flashSize_(flash_size) {
    for (const char16_t* name : {u"cross_00", u"cross_01", u"circle_01"}) {
        (void)textures_.PreloadTexture(name);
    }
    PlaySoundEffect("ef071", 100, 0);
}

void CHealing::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

void CHealing::Show(std::int32_t level) {
    // The level is both the brightness of later crosses and the sign to stop, as Update ends on 0.
    // A colour passed to the constructor with zero alpha therefore ends the effect at its first
    // update.
    crossAlpha_ = std::clamp(level, 0, 255);
}

// Returns null when the cross could not be registered, which both callers test before adding
// tracks. The colour carries no alpha, so it is twinkle that makes the cross visible.
CBillboard* CHealing::new_cross(const math::vec3_t& at) {
    const double lifetime = (0.5 + 0.3 * u()) * 2;
    const float z = (0.4f + 0.6f * u()) * crossSize_;
    const float rotation = 2 * pi * u();
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"cross_00",
        new CBillboard(ParticleParam::Init(at, {z, z}, rgb_, {0, 0, 1, 1}, rotation), particle_group, lifetime));
    if (made != nullptr) {
        made->depthTest = true;
        made->timeScale = 1.5;
    }
    return made;
}

// Ten humps between nothing and a level of half to all of the crosses' alpha, drawn afresh for each cross.
void CHealing::twinkle(CBillboard& made) {
    const std::uint32_t h = velmora::xorshift128_next();
    // Multiplied before dividing to keep the precision of the integers: with crossAlpha_ 200 the
    // level runs from 100 / 255 to 199 / 255.
    const auto level = static_cast<float>((static_cast<std::int32_t>(h % 127) + 128) * crossAlpha_ / 255) / 255;
    made.animAlpha.set(TrackLerp<float>, EaseSinFiveAbs, level);
}

void CHealing::helix(double t) {
    // Held at 1 at most, because an update may place crosses past helix_time and the root below
    // needs a base that is not negative.
    const double e = std::min(t, helix_time) / helix_time;
    const auto a = static_cast<float>(4 * std::numbers::pi * e);
    const float w = radius_ * static_cast<float>(std::pow(1 - e, 0.25));
    const math::vec3_t centre{pos_.x, pos_.y + static_cast<float>(e) * height_, pos_.z};
    const math::vec3_t offset{w * std::cos(a), 0, w * std::sin(a)};
    // Both strands share one angle and lie on opposite sides of the axis.
    for (const math::vec3_t& at : {centre - offset, centre + offset}) {
        CBillboard* made = new_cross(at);
        if (made == nullptr) {
            continue;
        }
        // The end point is absolute, 1 to 2 units below where the cross was made.
        made->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, at + math::vec3_t{0, -1 - u(), 0});
        const float turn = (velmora::xorshift128_next() & 1u) != 0 ? -1.0f : 1.0f;
        // new_cross draws the rotation itself, so it is read back here to make the turn start from
        // it.
        const float rotation = made->initial.rotation;
        made->animRotation.set(TrackLerp<float>, EaseLinear, rotation + turn * (2 * pi - u() * pi));
        twinkle(*made);
    }
}

void CHealing::burst() {
    const math::vec3_t top = pos_ + math::vec3_t{0, height_, 0};
    for (std::int32_t i = 0; i < burst_crosses; ++i) {
        CBillboard* made = new_cross(top);
        if (made == nullptr) {
            continue;
        }
        const float a = 2 * pi * u();
        // The sideways speed is drawn from 0 up to the radius, so a wider heal throws its crosses
        // further out.
        const float q = u() * radius_;
        const float rise = 5 + 3 * u();
        made->animPos.set(TrackBallistic, EaseLinear, {q * std::cos(a), rise, q * std::sin(a)}, {0, -10, 0});
        twinkle(*made);
    }
}

bool CHealing::Update(double seconds) {
    if (crossAlpha_ == 0) {
        return false;
    }
    // The step's starting time; each helix pair is placed one period after the last, which keeps
    // the strands even when one update covers several periods.
    const double before = elapsed - seconds;
    if (!burst_) {
        const std::int32_t periods = emission_count(elapsed, seconds, helix_period);
        for (std::int32_t k = 0; k < periods; ++k) {
            helix(before + k * helix_period);
        }
    }
    if (!burst_ && elapsed >= helix_time) {
        // Set before anything else so that the helix stops and the burst cannot happen twice.
        burst_ = true;
        burst();
        // Without sparkle pairs the effect ends here, before the large flash and either of the two
        // sounds.
        if (burstCount_ <= 0) {
            return false;
        }
        if (flashSize_ > 0) {
            SpawnCrossFlash(middle(), rgb_ | 0xFF000000u, 5.0 / 6, flashSize_, pi / 4, 0);
            if (playSound_) {
                PlaySoundEffect("ef112", 100, 0);
            }
        } else if (playSound_) {
            PlaySoundEffect("ef108", 100, 0);
        }
    }
    if (burstCount_ > 0 && elapsed >= helix_time) {
        // The pairs need a clock that starts at the burst: helix_time is not a whole number of
        // sparkle periods (7/15 / 0.05 is about 9.3), so elapsed would put the first pair off the
        // beat.
        burstClock_ += seconds;
        for (std::int32_t n = emission_count(burstClock_, seconds, sparkle_period); n > 0; --n) {
            // One small and one large flash make a pair; with the random factor they measure 2.08
            // to 3.12 and 3.2 to 4.8 times the cross size.
            for (const float size : {2.6f, 4.0f}) {
                const math::vec3_t d = random_direction();
                const math::vec3_t at = middle() + d * ((0.7f + 0.8f * u()) * radius_);
                const double lifetime = (1 + 0.5 * RandomUnit()) / 1.5;
                const float z = size * (0.8f + 0.4f * u()) * crossSize_;
                SpawnCrossFlash(at, rgb_ | 0xFF000000u, lifetime, z, pi / 4, 0);
            }
            // Counts pairs, not single flashes, and ends the effect within the same update as the
            // last one.
            if (++bursts_ >= burstCount_) {
                return false;
            }
        }
    }
    return true;
}

CPointCure::CPointCure(const math::vec3_t& position, std::uint32_t colour, bool with_ring, float flash_scale,
                       float scale)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), pos_(position), scale_(scale), color_(colour),
      withRing_(with_ring), flashScale_(flash_scale) {
    PlaySoundEffect("ef70z", 100, 0);
}

void CPointCure::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

void CPointCure::Show(std::int32_t level) {
    // Only the alpha byte is replaced. Unlike in CHealing, level 0 does not end the effect, since
    // Update never looks at the colour.
    color_ = (color_ & 0x00FFFFFFu) | (static_cast<std::uint32_t>(std::clamp(level, 0, 255)) << 24);
}

void CPointCure::swirl() {
    const float s = scale_;
    auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"wind_00", new CPrimitive(ParticleParam::Init(pos_, {0, 0}, color_), particle_group, 0.5)));
    if (made == nullptr) {
        return;
    }
    // The swirl is made with size 0 and opens to 1.4 times the scale while it makes one full turn.
    made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {1.4f * s, 1.4f * s});
    made->animRotation.set(TrackLerp<float>, EaseLinear, 2 * pi);
    made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
    // Every swirl turns in a plane of its own.
    made->normal = random_direction();
    made->useNormal = true;
}

void CPointCure::flash() {
    const float s = scale_;
    // Halves the alpha byte alone and keeps the colour: 0xC8 becomes 0x64.
    const std::uint32_t half = ((color_ >> 24) / 2) << 24 | (color_ & 0x00FFFFFFu);
    for (int i = 0; i < 32; ++i) {
        const double lifetime = 0.6 + 0.1 * u();
        const float z = (0.03f + 0.07f * u()) * s;
        CBillboard* spark = CVertexMgr::RegisterTextured(
            u"ball_03", new CBillboard(ParticleParam::Init(pos_, {z, z}, half), particle_group, lifetime));
        if (spark == nullptr) {
            continue;
        }
        const math::vec3_t d = random_direction();
        // The sparks stop 0.7 to 1.5 scales from the centre, which leaves a hollow middle for the
        // cross.
        spark->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, pos_ + d * (1.5f * s - 0.8f * s * u()));
        spark->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    }
    const float opened = 2 * s * flashScale_;
    const auto cross = [&](float rotation) {
        CBillboard* made = CVertexMgr::RegisterTextured(
            u"cross_01", new CBillboard(ParticleParam::Init(pos_, {0, 0}, color_ | 0xFF000000u, {0, 0, 1, 1}, rotation),
                                        particle_group, 0.7));
        // This return leaves only the lambda, so a cross that fails does not keep the ring or the
        // sound from following.
        if (made == nullptr) {
            return;
        }
        made->animSize.set(TrackLerp<math::vec2_t>, EaseSinHalf, {opened, opened});
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
        made->depthTest = false;
    };
    cross(pi / 4);
    if (!withRing_) {
        PlaySoundEffect("ef228", 100, 0.1);
        return;
    }
    // The second cross is turned an eighth of a turn from the first, so their arms do not
    // coincide.
    cross(0);
    if (CBillboard* ring = CVertexMgr::RegisterTextured(
            u"circle_30", new CBillboard(ParticleParam::Init(pos_, {0, 0}, color_), particle_group, 0.7))) {
        const float wide = 2.5f * s * flashScale_;
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {wide, wide});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        ring->depthTest = false;
    }
    PlaySoundEffect("ef014", 100, 0.1);
}

bool CPointCure::Update(double seconds) {
    // Both times are compared with the clock after the step, so swirls stop at 0.3 s and nothing
    // is made until 0.4 s. A single step that reaches 0.4 s goes straight to the flash.
    if (elapsed < swirl_time) {
        for (std::int32_t n = emission_count(elapsed, seconds, swirl_period); n > 0; --n) {
            swirl();
        }
    }
    if (elapsed >= flash_time) {
        flash();
        // Ending at once is what limits the flash to one.
        return false;
    }
    return true;
}

CHealing* SpawnHealingBurst(const math::vec3_t& position, float scale) {
    // The colour's top byte 0xC8 sets the crosses' level to 200. With a size factor of 1 the
    // crosses themselves grow only for scales above 3, while flash, radius and height follow the
    // scale throughout.
    return new CHealing(position, 1.0f, 0xC8643296, 6, 3.6f * scale, scale, 2 * scale);
}

} // namespace efEffect
