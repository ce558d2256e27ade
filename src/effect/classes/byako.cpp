/*
 * Sends an unseen head along an arc from a start to an end point, marks its path with motes and
 * glints, and sets off an explosion where it lands. Update works out the head's place from the
 * elapsed time alone, so the path does not depend on the frame rate, and it ends the effect in the
 * frame of arrival. The two spawn functions choose colour, timing and start point for a leap at a
 * target or a fall from the sky.
 */
#include "effect/classes/byako.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/fire_hits.h"
#include "effect/classes/particles.h"
#include "effect/color.h"
#include "effect/easing.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <array>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t particle_group = 5;
constexpr double default_flight = 0.5;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// A skill colour with the explosion type that goes with it.
struct hue_t {
    std::uint32_t colour;
    std::int32_t explosion;
};

// The six hues of the skills by variant, and the explosion of each; white bursts blue.
constexpr std::array<hue_t, 7> hues{{{0xC8FFFFFF, 7},
                                     {0xC8C85032, 1},
                                     {0xC86464C8, 7},
                                     {0xC832C832, 3},
                                     {0xC8969632, 4},
                                     {0xC8643296, 5},
                                     {0xC8C86432, 1}}};

} // namespace

CByako::CByako(const math::vec3_t& start, const math::vec3_t& end, std::uint32_t colour, double flight_time, float size,
               std::int32_t explosion_type)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), start_(start), end_(end), color_(colour),
      // NaN and negative times have arrived, as 0 has.
      flightTime_(flight_time > 0 ? flight_time : 0), size_(size), explosionType_(explosion_type) {
    (void)textures_.PreloadTexture(u"shine_00");
    (void)textures_.PreloadTexture(u"ball_03");
    (void)textures_.PreloadTexture(u"hit2");
}

// A straight line plus half a sine wave of height. From (0, 0, 0) to (10, 0, 0) in 0.5 s with size
// 2, the head is at (5, 2, 0) after 0.25 s. The first test keeps a flight time of zero from the
// division, and times past either end give the end points exactly.
math::vec3_t CByako::HeadAt(double t) const {
    if (!(flightTime_ > 0) || t >= flightTime_) {
        return end_;
    }
    const float f = t > 0 ? static_cast<float>(t / flightTime_) : 0.0f;
    math::vec3_t at = start_ + (end_ - start_) * f;
    at.y += size_ * std::sin(pi * f);
    return at;
}

void CByako::mote(const math::vec3_t& at) {
    const float r = 0.3f * size_;
    // Up to 0.15 sizes from the path along each axis.
    const math::vec3_t scatter{r * (unit_draw() - 0.5f), r * (unit_draw() - 0.5f), r * (unit_draw() - 0.5f)};
    CBillboard* made = SpawnBillboard(u"ball_03", 0.3, at + scatter, 0.25f * size_, color_, particle_group);
    if (made != nullptr) {
        made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0, 0});
        // Drifts to three times its first offset and a little upward, so the trail widens as the
        // motes shrink to nothing.
        made->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, at + scatter * 3.0f + math::vec3_t{0, 0.3f * size_, 0});
    }
    // Counted even when the quad was refused.
    ++motes_;
}

void CByako::glint(const math::vec3_t& at) const {
    (void)SpawnBillboard(u"shine_00", 0.15, at, 1.2f * size_, color_, particle_group);
    if (CBillboard* claw = SpawnBillboard(u"hit2", 0.1, at, 0.8f * size_, 0xC8FFFFFF, particle_group)) {
        // Both values are set because the quad already exists: changing one alone would leave its
        // starting and present turn at odds.
        claw->initial.rotation = 2 * pi * unit_draw();
        claw->current.rotation = claw->initial.rotation;
    }
}

void CByako::arrive() {
    // Marks the landing so that Update cannot set it off twice.
    arrived_ = true;
    new CExplosion(end_, true, 1, explosionType_, size_);
    (void)SpawnPrimitive(u"circle_11", 0.4, end_, 3 * size_, gfx::with_alpha(color_, 0x64), nullptr);
    (void)SpawnPrimitive(u"circle_04", 0.4, end_, 5 * size_, 0x64FFFFFF, nullptr);
    PlaySoundEffect("ef082", 100, 0);
}

bool CByako::Update(double seconds) {
    // The elapsed time already includes this frame, so this is the time at which the frame began.
    const double before = elapsed - seconds;
    const std::int32_t motes = emission_count(elapsed, seconds, mote_period);
    for (std::int32_t i = 0; i < motes && !arrived_; ++i) {
        // Spaces the motes along the path within a long frame instead of piling them up at its
        // end. With a period of 0.02 s, three motes in a frame from 0.10 s stand at 0.12, 0.14 and
        // 0.16 s.
        const double t = before + mote_period * (i + 1);
        mote(HeadAt(t));
    }
    // At most one glint a frame, however many periods passed; a step of zero also gives one.
    if (emission_count(elapsed, seconds, glint_period) > 0 || seconds == 0) {
        glint(HeadAt(elapsed));
    }
    // Tested last, so the landing frame still draws its trail.
    if (!arrived_ && elapsed >= flightTime_) {
        arrive();
    }
    return !arrived_;
}

CByako* SpawnByakoLeap(const math::vec3_t& position, const math::vec3_t& target, float scale, std::int32_t variant,
                       double flight_time) {
    // Variants outside 1 to 6 take the white entry, which also keeps the index inside the table.
    const hue_t& hue = variant >= 1 && variant <= 6 ? hues[static_cast<std::size_t>(variant)] : hues[0];
    PlaySoundEffect("ef044", 100, 0);
    PlaySoundEffect("ef933", 100, 0);
    // A flight time that is not positive becomes 0.5 s here; the constructor would take it as an
    // immediate arrival.
    return new CByako(position, target, hue.colour, flight_time > 0 ? flight_time : default_flight, scale,
                      hue.explosion);
}

CByako* SpawnByakoDescent(const math::vec3_t& position, float scale) {
    constexpr double fall_time = 0.6;
    // The pillar stands on the point, as tall as the fall is high.
    const float height = 4 * scale;
    CBillboard* pillar = SpawnBillboard(u"ball_05", fall_time + 0.4, position + math::vec3_t{0, height, 0},
                                        1.5f * scale, 0x96FFFFFF, particle_group);
    if (pillar != nullptr) {
        // The spawn call takes one size for both sides, so the tall shape is set afterwards. The
        // pillar then narrows to nothing at full height, outlasting the fall by 0.4 s.
        pillar->initial.size = {1.5f * scale, height};
        pillar->current.size = pillar->initial.size;
        pillar->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {0, height});
    }
    for (const char* sound : {"ef044", "ef933", "ef077", "ef147"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    // Delayed by the fall time so that these two sound on landing.
    PlaySoundEffect("ef148", 100, fall_time);
    PlaySoundEffect("ef104", 100, fall_time);
    // The arc of HeadAt is added to this slanting fall: halfway down the head is 8 scales up, 6
    // from the line and 2 from the arc.
    const math::vec3_t sky = position + math::vec3_t{0, 12 * scale, -6 * scale};
    return new CByako(sky, position, 0xC8FFFFFF, fall_time, 2 * scale, 7);
}

} // namespace efEffect
