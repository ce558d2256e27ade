/*
 * Drives large attacks from timed emitters that put short-lived glows, flat rings, smoke, models
 * and lightning into the scene. Their Update methods either count the period marks passed in a
 * frame or keep a counter of the parts already made, create what fell due, and return false when
 * the effect is over. Opening work sits behind a flag so that it runs once, and a closing flash or
 * blast comes just before that false. Parts due later are created at once with a negative age or a
 * delay. The energy ball and the magma pool differ: a holder owns them, moves them and hides them.
 */
#include "effect/classes/large_attacks.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/bombs.h"
#include "effect/classes/emission.h"
#include "effect/classes/fire_rain.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/particles.h"
#include "effect/classes/puffs.h"
#include "effect/classes/rays.h"
#include "effect/classes/smoke.h"
#include "effect/easing.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/screen_fade.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t glow_group = 5;
// Also holds the dark sphere of CDarkMagic, not only smoke.
constexpr std::int32_t smoke_group = 2;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// A point of the disc of `radius` round `centre`, evenly over its area.
math::vec3_t disc_point(const math::vec3_t& centre, float radius) {
    const float angle = two_pi * unit_draw();
    // The root is what makes it even: the inner half of the radius covers a quarter of the area,
    // and just the draws below 0.25 land there. A plain draw would crowd the centre.
    const float reach = radius * std::sqrt(unit_draw());
    return centre + math::vec3_t{reach * std::cos(angle), 0, reach * std::sin(angle)};
}

// Makes a square billboard; callers that want it to grow pass a size of 0 and set animSize. The
// result can be null, so they test it before touching the tracks.
CBillboard* glow_at(std::u16string_view texture, const math::vec3_t& at, float size, std::uint32_t colour,
                    std::int32_t group, double lifetime) {
    return CVertexMgr::RegisterTextured(texture,
                                        new CBillboard(ParticleParam::Init(at, {size, size}, colour), group, lifetime));
}

} // namespace

// A positive delay becomes a negative start time. A negative or NaN delay fails the comparison and
// counts as none.
CCurseRain::CCurseRain(const math::vec3_t& centre, float size, double delay)
    : CEffect(never_drawn_group, 1, 1, delay > 0 ? -delay : 0, back_for_layered), centre_(centre), size_(size) {
    textures_.PreloadTexture(u"ball_02");
    textures_.PreloadTexture(u"circle_11");
}

bool CCurseRain::Update(double seconds) {
    // A long frame can pass several marks; each still gets its own drop, at its own random place.
    const std::int32_t drops = emission_count(elapsed, seconds, period);
    for (std::int32_t i = 0; i < drops; ++i) {
        drop();
    }
    // Only the emitting stops here. Drops and splashes already made have lifetimes of their own
    // and play on after it.
    return elapsed < run_time;
}

// Makes the falling drop and its splash together. Both are built from the same ground point and
// the same fall_time, which is what keeps the splash under the drop and in time with it.
void CCurseRain::drop() {
    const math::vec3_t ground = disc_point(centre_, 2 * size_);
    const math::vec3_t top = ground + math::vec3_t{0, 6 * size_, 0};
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"ball_02",
        new CBillboard(ParticleParam::Init(top, {0.1f * size_, 0.5f * size_}, drop_colour), glow_group, fall_time));
    if (made != nullptr) {
        // The square curve starts slowly and speeds up, as a fall does.
        made->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, ground);
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
    }
    const math::vec3_t up{0, 1, 0};
    // Lies flat, with `up` as its axis, and 0.05 above the ground point: it is depth-tested, and
    // in the plane of a floor it would flicker against it. The cast holds because the object
    // handed over is a CPrimitive.
    auto* splash = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"circle_11", new CPrimitive(ParticleParam::Init(ground + math::vec3_t{0, 0.05f, 0}, {0, 0}, splash_colour),
                                     glow_group, 0.4, true, &up)));
    if (splash != nullptr) {
        // It opens when the drop lands.
        splash->age = -fall_time;
        splash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {0.6f * size_, 0.6f * size_});
        splash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.3f);
        splash->depthTest = true;
    }
}

CCatastrophe::CCatastrophe(const math::vec3_t& centre, float size, float spread)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size), spread_(spread) {
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"circle_11");
    textures_.PreloadTexture(u"smoke_00");
}

// Opens with the fade and the warning ring, launches stones until launch_time, then waits until
// run_time so that the last ones can land.
bool CCatastrophe::Update(double /*seconds*/) {
    if (!started_) {
        started_ = true;
        // Paired with the fade to 1.0f at the end. A new early return between the two would skip
        // the second one.
        SpawnFieldFade(1.0, 0.0f, 0);
        PlaySoundEffect("ef077b", 100, 0);
        const math::vec3_t up{0, 1, 0};
        auto* warning = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
            u"circle_11", new CPrimitive(ParticleParam::Init(centre_ + math::vec3_t{0, 0.05f, 0}, {0, 0}, 0x96C83232),
                                         glow_group, run_time, true, &up)));
        if (warning != nullptr) {
            // Stones land up to spread_ from the centre and are at most size_ in scale, so the
            // ring marks the outermost one with its own width added.
            warning->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {spread_ + size_, spread_ + size_});
            warning->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
            warning->depthTest = true;
        }
    }
    // Stone n falls due at n periods; a long frame launches every stone that fell due in it.
    while (stones_ * stone_period < launch_time && elapsed >= stones_ * stone_period) {
        // stone() reads stones_ to choose its model, so the counter goes up after the call.
        stone();
        ++stones_;
    }
    if (elapsed < run_time) {
        return true;
    }
    SpawnFieldFade(1.0, 1.0f, 0);
    return false;
}

// Creates the whole life of one stone in a single call. What belongs to the impact waits for
// fall_time, as a negative age for the flash and the ring and as a delay for the smoke and the
// sound. Changing the fall for one part alone would pull the impact apart.
void CCatastrophe::stone() {
    const math::vec3_t ground = disc_point(centre_, spread_);
    const float height = 20 * size_;
    const math::vec3_t top = ground + math::vec3_t{0, height, 0};
    // Between half and the full size_. The glow, flash, ring and smoke are scaled from this same
    // s, so a small stone also has a small impact.
    const float s = (0.5f + 0.5f * unit_draw()) * size_;
    // Even and odd stones take different models. The drop is negative and as long as the height of
    // `top`, so it leads back to `ground`.
    new CCatasStone(stones_ % 2 == 0 ? u"effect\\space_stone01" : u"effect\\space_stone02", {s, s, s}, top, -height,
                    two_pi, fall_time);
    if (CBillboard* glow = glow_at(u"ball_03", top, 1.5f * s, 0xC8FF7832, glow_group, fall_time)) {
        // The stone falls on a square curve; its glow keeps with it.
        glow->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, ground);
    }
    // Raised by s so that the flash is centred above the ground point. The falling glow lives for
    // exactly fall_time, so it goes out as this one opens.
    if (CBillboard* flash = glow_at(u"ball_03", ground + math::vec3_t{0, s, 0}, 0, 0xDCFFC864, glow_group, 0.4)) {
        flash->age = -fall_time;
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {3 * s, 3 * s});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.3f);
    }
    if (CBillboard* ring = glow_at(u"circle_11", ground + math::vec3_t{0, s, 0}, 0, 0xB4FFA050, glow_group, 0.5)) {
        ring->age = -fall_time;
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {4 * s, 4 * s});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.3f);
    }
    SpawnBlastSmoke(ground, s, fall_time, 0.8);
    PlaySoundEffect("ef803", 100, fall_time);
}

// Without orbiting the mote count is forced to 0, whatever was passed; otherwise it is held
// between 0 and max_motes. The sounds start with the construction, not with the first Update.
CDarkMagic::CDarkMagic(const math::vec3_t& centre, float size, bool orbiting, std::int32_t motes, bool burst,
                       double speed)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size), orbiting_(orbiting),
      motes_(orbiting ? std::clamp(motes, 0, max_motes) : 0), burst_(burst), speed_(speed) {
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"ball_02");
    textures_.PreloadTexture(u"circle_11");
    PlaySoundEffect("ef075", 100, 0);
    PlaySoundEffect("ef109", 100, 0);
    PlaySoundEffect("ef104", 100, 0);
}

bool CDarkMagic::Update(double /*seconds*/) {
    // A speed of 0 would never end; NaN neither.
    if (!(speed_ > 0)) {
        return false;
    }
    // Runs after the speed test, because open() and close() divide by speed_.
    if (!started_) {
        started_ = true;
        open();
    }
    // speed_ scales the effect's clock: at a speed of 2 it is over after half of run_time.
    if (elapsed * speed_ < run_time) {
        return true;
    }
    close();
    return false;
}

void CDarkMagic::open() {
    // The same span as the end test in Update, so the sphere, the ring and the motes run out just
    // as close() makes the burst.
    const double life = run_time / speed_;
    if (CBillboard* sphere = glow_at(u"ball_03", centre_, 0, 0xC8281432, smoke_group, life)) {
        // Swells over the first half, then collapses.
        sphere->animSize.set(TrackLerp<math::vec2_t>, EaseAbsSinHalf, {size_, size_});
    }
    if (CBillboard* ring = glow_at(u"circle_11", centre_, 0, 0x96643296, glow_group, life)) {
        // Uses the sphere's curve, so the ring swells and collapses with it at one and a half
        // times its size.
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseAbsSinHalf, {1.5f * size_, 1.5f * size_});
        ring->animRotation.set(TrackSpin, EaseLinear, 2.0f);
    }
    for (std::int32_t i = 0; i < motes_; ++i) {
        // Spreads the motes evenly: 8 of them start 45 degrees apart. With no motes the loop body,
        // and so the division, is never reached.
        const float start = static_cast<float>(i) * (two_pi / static_cast<float>(motes_));
        // From -0.3 to 0.3. The same tilt goes into both ends of the orbit, so a mote keeps it all
        // the way in.
        const float tilt = 0.6f * (unit_draw() - 0.5f);
        CBillboard* mote = glow_at(u"ball_02", centre_, 0.12f * size_, 0xC8A050DC, glow_group, life);
        if (mote == nullptr) {
            continue;
        }
        // Two turns round the sphere while the orbit closes onto its centre.
        mote->animPos.set(TrackOrbit, EaseSquare, {start, tilt, 1.2f * size_}, {start + 2 * two_pi, tilt, 0});
    }
}

// Without burst_ the effect simply stops, since the parts made by open() run out at the same
// moment.
void CDarkMagic::close() {
    if (!burst_) {
        return;
    }
    // Shortened by the speed like the rest: 0.2 s at a speed of 2.
    const double life = 0.4 / speed_;
    if (CBillboard* flash = glow_at(u"ball_03", centre_, 0, 0xDCB478FF, glow_group, life)) {
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.5f * size_, 1.5f * size_});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.3f);
    }
    if (CBillboard* ring = glow_at(u"circle_11", centre_, 0, 0xC8A050DC, glow_group, life)) {
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {2 * size_, 2 * size_});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.3f);
    }
}

CReppa::CReppa(const math::vec3_t& centre, float size, double delay)
    : CEffect(never_drawn_group, 1, 1, delay > 0 ? -delay : 0, newest_free_slot), centre_(centre), size_(size) {
    textures_.PreloadTexture(u"circle_11");
    textures_.PreloadTexture(u"circle_04");
    textures_.PreloadTexture(u"smoke_00");
}

// Makes everything on the first run. After that it only waits for run_time, which keeps the effect
// and its textures_ alive while the parts play.
bool CReppa::Update(double /*seconds*/) {
    if (!started_) {
        started_ = true;
        const math::vec3_t at = centre_ + math::vec3_t{0, 0.5f * size_, 0};
        SpawnBillboardGrow(u"circle_11", 0.4, at, size_, 0xC8FFFFFF, glow_group);
        SpawnBillboardGrow(u"circle_04", run_time, at, 2 * size_, 0x64FFFFFF, glow_group);
        for (int i = 0; i < 8; ++i) {
            // Eight directions 45 degrees apart. The angle serves twice: as the way the dust
            // drifts and as the turn of its picture, so the puffs don't all look alike.
            const float angle = static_cast<float>(i) * (two_pi / 8);
            CBillboard* dust = CVertexMgr::RegisterTextured(
                u"smoke_00", new CBillboard(ParticleParam::Init(centre_, {0.3f * size_, 0.3f * size_}, 0x78C8C8C8,
                                                                {0, 0, 1, 1}, angle),
                                            smoke_group, run_time));
            if (dust == nullptr) {
                continue;
            }
            // From the centre out to a circle of radius size_, rising by 0.2 of it. The root curve
            // makes the dust burst out fast and then slow down.
            dust->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt,
                              centre_ + math::vec3_t{size_ * std::cos(angle), 0.2f * size_, size_ * std::sin(angle)});
            dust->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0.6f * size_, 0.6f * size_});
            dust->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.4f);
        }
    }
    return elapsed < run_time;
}

// The alpha bytes of both colours are dropped, because Update puts in its own with an or.
// 0xFF3264FF becomes 0x003264FF and then 0xC83264FF; with its alpha left in, it would stay at
// 0xFF.
CWorldEnd::CWorldEnd(const math::vec3_t& centre, double duration, std::uint32_t light, std::uint32_t ring)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), duration_(duration),
      light_(light & 0x00ffffffu), ring_(ring & 0x00ffffffu) {
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"circle_11");
    PlaySoundEffect("ef075", 100, 0);
    PlaySoundEffect("ef104", 100, 0);
}

bool CWorldEnd::Update(double /*seconds*/) {
    // A duration that is not a number of seconds would never end.
    if (!(duration_ > 0)) {
        return false;
    }
    if (!started_) {
        started_ = true;
        // Comes after the duration test, so an effect that ends at once changes nothing on the
        // field. The fade to 1.0f at the end is its counterpart.
        SpawnFieldFade(1.0, 0.0f, 0);
        // The light and the flat ring both live for duration_, so they are gone when the closing
        // fades start. Their final sizes, 60 and 40, are fixed and follow no scale.
        if (CBillboard* light = glow_at(u"ball_03", centre_, 0, 0xC8000000 | light_, glow_group, duration_)) {
            light->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {60, 60});
            light->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
        }
        const math::vec3_t up{0, 1, 0};
        auto* ring = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
            u"circle_11",
            new CPrimitive(ParticleParam::Init(centre_ + math::vec3_t{0, 0.05f, 0}, {0, 0}, 0xC8000000 | ring_),
                           glow_group, duration_, true, &up)));
        if (ring != nullptr) {
            ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {40, 40});
            ring->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
            ring->depthTest = true;
        }
    }
    if (elapsed < duration_) {
        return true;
    }
    // The white flash over the screen starts in the same frame as the fade that brings the field
    // back.
    SpawnScreenFade(0xC8FFFFFF, 0.5, 0.1, 0.2);
    SpawnFieldFade(1.0, 1.0f, 0);
    return false;
}

CFatalHit::CFatalHit(const math::vec3_t& centre, float size, std::uint32_t flash_colour, std::uint32_t ring_colour)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size), flash_(flash_colour),
      ring_(ring_colour) {
    textures_.PreloadTexture(u"hit2");
    textures_.PreloadTexture(u"hit1");
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"circle_11");
}

// Creates the whole hit on the first run, then waits for run_time.
bool CFatalHit::Update(double /*seconds*/) {
    if (!started_) {
        started_ = true;
        // The slashes and flashes sit size_ above the centre; only the flat ring further down uses
        // centre_ itself.
        const math::vec3_t at = centre_ + math::vec3_t{0, size_, 0};
        // An eighth of a turn either way, so the two slashes cross at a right angle.
        for (const float turn : {0.785398f, -0.785398f}) {
            CBillboard* slash = CVertexMgr::RegisterTextured(
                u"hit2", new CBillboard(ParticleParam::Init(at, {0.2f * size_, 0}, 0xF0FFFFFF, {0, 0, 1, 1}, turn),
                                        glow_group, 0.3));
            if (slash == nullptr) {
                continue;
            }
            // Only the second component grows, from 0 to 3 sizes; the width stays at 0.2, so the
            // slash shoots out along its own line.
            slash->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {0.2f * size_, 3 * size_});
            slash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.5f);
        }
        SpawnBillboardGrow(u"hit1", 0.3, at, 2 * size_, flash_, glow_group);
        SpawnBillboard(u"ball_03", run_time, at, 2.5f * size_, flash_, glow_group);
        SpawnBillboardGrow(u"circle_11", 0.4, at, 3 * size_, ring_, glow_group);
        SpawnPrimitiveFlat(u"circle_11", run_time, centre_, 3 * size_, ring_, glow_group);
    }
    return elapsed < run_time;
}

// The blast has a fixed size of 5 and no delay. Both effects are created with new and no pointer
// is kept: the blast ends itself from its Update.
void SpawnReppa(const math::vec3_t& position) {
    new CReppa(position, 5, 0);
    new CSmokeBall(position, 1.5);
    PlaySoundEffect("ef072", 100, 0);
}

void SpawnFatalHit(const math::vec3_t& position, float scale, std::uint32_t flash_colour, std::uint32_t ring_colour) {
    new CFatalHit(position, scale, flash_colour, ring_colour);
    PlaySoundEffect("sb021", 100, 0);
    PlaySoundEffect("sb023", 100, 0);
}

// Lays a flat streak that slides from `from` to `to`, and a swirl that waits at the far end until
// the streak arrives.
void SpawnWindRun(const math::vec3_t& from, const math::vec3_t& to, float size, std::uint32_t colour, double travel,
                  double delay) {
    // A travel time of 0 or below, or NaN, becomes half a second. The swirl's wait uses this
    // corrected value too.
    const double time = travel > 0 ? travel : 0.5;
    const math::vec3_t up{0, 1, 0};
    const math::vec3_t way = to - from;
    const float length = math::length(way);
    // Measured from +z towards +x: a way along +z gives 0 and one along +x a quarter turn. Equal
    // end points give no way at all, and the heading falls back to 0.
    const float heading = length > 0 ? std::atan2(way.x, way.z) : 0;
    auto* streak = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"wind_00", new CPrimitive(ParticleParam::Init(from + math::vec3_t{0, 0.05f, 0}, {size, size}, colour,
                                                       {0, 0, 1, 1}, heading),
                                   glow_group, time, true, &up)));
    if (streak != nullptr) {
        streak->age = -delay;
        // The end is raised by the same 0.05 as the start, so the streak doesn't sink into the
        // ground on its way.
        streak->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, to + math::vec3_t{0, 0.05f, 0});
        streak->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
        streak->depthTest = true;
    }
    if (CPrimitive* swirl = SpawnWind(to, colour, 0.5, size, 2 * size, glow_group)) {
        // With a delay of 0.2 and a travel of 0.5 the swirl starts at an age of -0.7 and opens as
        // the streak gets there.
        swirl->age = -delay - time;
    }
}

CIceberg::CIceberg(const math::vec3_t& start, const math::vec3_t& target, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), start_(start), target_(target), size_(size) {
    textures_.PreloadTexture(u"ice_00");
    PlaySoundEffect("ef077b", 100, 0);
}

// Raises a row of spires from start_ to target_, then shatters it: the blast comes once, at the
// target, when run_time is reached.
bool CIceberg::Update(double /*seconds*/) {
    // Spire n shoots up at n periods; a long frame raises every spire that fell due in it.
    while (spires_ < spire_count && elapsed >= spires_ * spire_period) {
        // spire() takes its place and its lifetime from spires_, so the counter goes up only
        // afterwards.
        spire();
        ++spires_;
    }
    if (elapsed < run_time) {
        return true;
    }
    SpawnIceBlast(target_, 1.5f * size_, 0);
    return false;
}

void CIceberg::spire() {
    // Runs from 0 for the first spire to 1 for the last, so the row begins exactly at start_ and
    // ends exactly at target_. The divisor needs a spire_count above 1.
    const float along = static_cast<float>(spires_) / static_cast<float>(spire_count - 1);
    const math::vec3_t foot = start_ + (target_ - start_) * along;
    // A later spire lives shorter by the time it started late, so the whole row vanishes together
    // at run_time, when the blast goes off.
    const double life = run_time - spires_ * spire_period;
    // Between 0.4 and 0.6 of size_, and constant: only the height is animated.
    const float width = (0.4f + 0.2f * unit_draw()) * size_;
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"ice_00", new CBillboard(ParticleParam::Init(foot, {width, 0}, 0xDCC8F0FF), glow_group, life));
    if (made == nullptr) {
        return;
    }
    // It shoots up from its foot: its centre rises by as much as it grows.
    made->animPos.set(TrackLerp<math::vec3_t>, EaseRoot4, foot + math::vec3_t{0, 1.5f * size_, 0});
    made->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {width, 1.5f * size_});
    made->animAlpha.set(TrackFade, EaseLinear, 0.05f, 0.8f);
}

CTempest::CTempest(const math::vec3_t& centre, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size) {
    textures_.PreloadTexture(u"wind_00");
    textures_.PreloadTexture(u"smoke_00");
    for (const char* sound : {"ef077b", "ef117b", "ef940b"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

// Three emitters share one clock, each with its own period: gusts circling the centre, dark clouds
// overhead and bolts from the clouds to the ground. None depends on another having been made.
bool CTempest::Update(double seconds) {
    const float reach = 3 * size_;
    for (std::int32_t i = emission_count(elapsed, seconds, gust_period); i > 0; --i) {
        const float start = two_pi * unit_draw();
        CBillboard* gust = glow_at(u"wind_00", centre_, size_, 0x96DCE6F0, glow_group, 0.8);
        if (gust == nullptr) {
            continue;
        }
        // One full turn at a constant radius, from a random start angle, while the tilt rises from
        // 0 to 0.5.
        gust->animPos.set(TrackOrbit, EaseLinear, {start, 0, reach}, {start + two_pi, 0.5f, reach});
        gust->animRotation.set(TrackSpin, EaseLinear, 6.0f);
        gust->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
    }
    for (std::int32_t i = emission_count(elapsed, seconds, cloud_period); i > 0; --i) {
        // The same height as the upper end of the bolts below, so the lightning seems to come out
        // of the clouds.
        const math::vec3_t at = disc_point(centre_, reach) + math::vec3_t{0, 5 * size_, 0};
        CBillboard* cloud = CVertexMgr::RegisterTextured(
            u"smoke_00", new CBillboard(ParticleParam::Init(at, {2 * size_, 2 * size_}, 0x96323246, {0, 0, 1, 1},
                                                            two_pi * unit_draw()),
                                        smoke_group, 1.0));
        if (cloud != nullptr) {
            cloud->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.6f);
        }
    }
    for (std::int32_t i = emission_count(elapsed, seconds, bolt_period); i > 0; --i) {
        const math::vec3_t ground = disc_point(centre_, reach);
        const math::vec3_t sky = ground + math::vec3_t{0, 5 * size_, 0};
        // The middle point is halfway between sky and ground, so the bolt has no bend of its own.
        // The result of loading the texture is ignored: the bolt stays whether or not that works.
        if (CLightningVolt* bolt =
                SpawnLightningVolt(sky, (sky + ground) * 0.5f, ground, 0.2f * size_, size_, 12, 0.3)) {
            (void)LoadEffectTexture(bolt->texture, u"thunder_04");
        }
    }
    return elapsed < run_time;
}

CFortune::CFortune(const math::vec3_t& centre, float size)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size) {
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"cross_00");
}

// One glow rises slowly for the whole run while glints fall through it.
bool CFortune::Update(double seconds) {
    if (!started_) {
        started_ = true;
        // Made once and given run_time as its lifetime, so it needs no further care from Update.
        if (CBillboard* glow = glow_at(u"ball_03", centre_, 2 * size_, 0xA0FFD250, glow_group, run_time)) {
            glow->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, centre_ + math::vec3_t{0, 2 * size_, 0});
            glow->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
        }
    }
    for (std::int32_t i = emission_count(elapsed, seconds, glint_period); i > 0; --i) {
        // Each glint gets its own point in a disc of 1.5 sizes and drops straight down onto it
        // from 3 sizes above.
        const math::vec3_t ground = disc_point(centre_, 1.5f * size_);
        const math::vec3_t top = ground + math::vec3_t{0, 3 * size_, 0};
        CBillboard* glint = glow_at(u"cross_00", top, 0.3f * size_, 0xDCFFE678, glow_group, 0.7);
        if (glint == nullptr) {
            continue;
        }
        glint->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, ground);
        glint->animRotation.set(TrackSpin, EaseLinear, 4.0f);
        glint->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    }
    // Glints made shortly before the end still finish their 0.7 s fall.
    return elapsed < run_time;
}

// Bad input is made harmless here once, so that Update can add up the times: a negative or NaN
// flight, hold or fade becomes 0, and the trail is held between 0 and max_trail.
CFireSpear::CFireSpear(std::u16string_view texture, const math::vec3_t& start, const math::vec3_t& control,
                       const math::vec3_t& target, float length, double delay, std::int32_t trail, double flight,
                       double hold, double fade, float heading)
    : CEffect(never_drawn_group, 1, 1, delay > 0 ? -delay : 0, newest_free_slot), texture_(texture), start_(start),
      control_(control), target_(target), length_(length), trail_(std::clamp(trail, 0, max_trail)),
      // A flight of no time (or NaN) has arrived at once.
      flight_(flight > 0 ? flight : 0), hold_(hold > 0 ? hold : 0), fade_(fade > 0 ? fade : 0), heading_(heading) {
    textures_.PreloadTexture(texture_);
    textures_.PreloadTexture(u"hit2");
    textures_.PreloadTexture(u"circle_11");
}

// A quadratic Bezier curve: it starts at start_, ends at target_ and is only pulled towards
// control_. At t = 0.5 the weights are 1/4, 1/2 and 1/4.
math::vec3_t CFireSpear::point_at(float t) const {
    const float u = 1 - t;
    return start_ * (u * u) + control_ * (2 * u * t) + target_ * (t * t);
}

math::vec3_t CFireSpear::direction_at(float t) const {
    // The derivative of the curve in point_at. At t = 0 it points from the start to the control
    // point, at t = 1 from the control point to the target.
    const math::vec3_t tangent = (control_ - start_) * (2 * (1 - t)) + (target_ - control_) * (2 * t);
    const float length = math::length(tangent);
    // Without a way to go it has no direction: it stands upright.
    const math::vec3_t way = length > 0 ? tangent / length : math::vec3_t{0, 1, 0};
    // Only a heading of exactly -1 turns the spear round; any other value leaves it. The path
    // stays the same, because point_at doesn't look at the heading.
    return heading_ == -1 ? way * -1.0f : way;
}

// Goes through three phases on one clock: copies of the spear along the curve during the flight,
// one strike at the target, then a wait until the stuck spear has held and faded.
bool CFireSpear::Update(double seconds) {
    if (elapsed < flight_) {
        // One copy each trail period that passed, where the spear was then; at least the one where it is now.
        const std::int32_t copies = std::clamp(emission_count(elapsed, seconds, trail_period), 1, 1 + trail_);
        // From the oldest place to the newest, so the copy at the spear's present place is
        // registered last.
        for (std::int32_t i = copies - 1; i >= 0; --i) {
            // Goes back one trail period per copy. The lower bound keeps a copy dated before the
            // launch at the start of the curve.
            const double at = std::max(0.0, elapsed - i * trail_period);
            // Each copy lives for one period more than the trail has copies: with a trail of 3,
            // four periods, so about four copies are visible at a time.
            copy_at(static_cast<float>(at / flight_), trail_period * (1 + trail_));
        }
        return true;
    }
    // The flag is needed because Update keeps coming here through the hold and the fade. A spear
    // without flight time strikes on its first run.
    if (!struck_) {
        struck_ = true;
        strike();
    }
    return elapsed < flight_ + hold_ + fade_;
}

void CFireSpear::copy_at(float t, double lifetime) {
    const math::vec3_t axis = direction_at(t);
    // Built round the direction of flight at t, so each copy points the way the spear was going
    // there and the trail bends with the curve.
    auto* copy = new CPrimitive(ParticleParam::Init(point_at(t), {0.15f * length_, 0.5f * length_}, 0xF0FFFFFF),
                                glow_group, lifetime, false, &axis);
    copy->faceAxis = true;
    auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(texture_, copy));
    if (made != nullptr) {
        // With both shares at 0 the copy starts to fade at once. Older copies are therefore
        // fainter, which makes the row look like a trail.
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.0f);
    }
}

// Leaves one last spear stuck in the target for the hold and the fade, and adds a flash and a flat
// ring there.
void CFireSpear::strike() {
    const math::vec3_t axis = direction_at(1);
    // Sizes are half extents, so the spear is length_ long. Its centre lies a quarter of that
    // short of the target, which puts the tip a quarter beyond it: 1 unit deep for a length of 4.
    // The 0.01 avoids a lifetime of 0 when there is neither hold nor fade.
    auto* stuck = new CPrimitive(
        ParticleParam::Init(target_ - axis * (0.25f * length_), {0.15f * length_, 0.5f * length_}, 0xF0FFFFFF),
        glow_group, hold_ + fade_ > 0 ? hold_ + fade_ : 0.01, false, &axis);
    stuck->faceAxis = true;
    if (auto* made = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(texture_, stuck))) {
        // The share of the lifetime before the fade begins: a hold of 0.5 and a fade of 0.25 give
        // two thirds. The test avoids dividing 0 by 0.
        const auto hold_share = static_cast<float>(hold_ + fade_ > 0 ? hold_ / (hold_ + fade_) : 0);
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, hold_share);
    }
    SpawnBillboardGrow(u"hit2", 0.3, target_, 0.6f * length_, 0xDCFFC878, glow_group);
    SpawnPrimitiveFlat(u"circle_11", 0.4, target_, 0.8f * length_, 0xC8FFC878, glow_group);
}

// Only the sign of `direction` is kept; 0 counts as positive.
CHokaku::CHokaku(const math::vec3_t& centre, float size, std::uint32_t colour, float direction, double speed)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size), colour_(colour),
      direction_(direction < 0 ? -1.0f : 1.0f), speed_(speed) {
    textures_.PreloadTexture(u"circle_11");
    textures_.PreloadTexture(u"hit2");
}

bool CHokaku::Update(double /*seconds*/) {
    // A speed of 0 would never end; NaN neither.
    if (!(speed_ > 0)) {
        return false;
    }
    // Ring n is due at 0.1 n on the effect's own clock: at a speed of 2 the rings come every 0.05
    // s. A long frame makes all those that are due.
    while (rings_ < ring_count && elapsed * speed_ >= 0.1 * rings_) {
        CBillboard* ring = glow_at(u"circle_11", centre_, 2 * size_, colour_, glow_group, 0.4 / speed_);
        if (ring != nullptr) {
            // The rings shrink, from 2 sizes to 0.2, so they seem to draw in towards the centre
            // until the flash at the end.
            ring->animSize.set(TrackLerp<math::vec2_t>, EaseSquare, {0.2f * size_, 0.2f * size_});
            // The spin is multiplied by the speed because the ring's lifetime was divided by it.
            ring->animRotation.set(TrackSpin, EaseLinear, 4.0f * direction_ * static_cast<float>(speed_));
            ring->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
        }
        // Goes up even when no ring was made. Otherwise the loop condition would stay true and the
        // loop would never end.
        ++rings_;
    }
    if (elapsed * speed_ < run_time) {
        return true;
    }
    SpawnBillboardGrow(u"hit2", 0.3, centre_, 1.5f * size_, 0xDCFFFFFF, glow_group);
    return false;
}

CMorningShot::CMorningShot(const math::vec3_t& centre, double duration)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre),
      // A run time that is not a number of seconds ends it at once.
      duration_(duration > 0 ? duration : 0) {
    textures_.PreloadTexture(u"ball_03");
}

// Sends up shafts of light for duration_, then closes with one large flash and a sound. With a
// duration of 0 it goes straight to the flash.
bool CMorningShot::Update(double seconds) {
    if (!started_) {
        started_ = true;
        // Its lifetime is duration_, so without one there is nothing to gather.
        if (duration_ > 0) {
            new CConcentrate(centre_, 0x96FFDC78, glow_group, duration_, 0.02, 6, 0.3f);
        }
    }
    if (elapsed < duration_) {
        std::int32_t shafts = emission_count(elapsed, seconds, shaft_period);
        // A frame of no length passes no mark; it gets one shaft all the same, so light shows from
        // the start.
        for (std::int32_t i = std::max(shafts, seconds == 0 ? 1 : 0); i > 0; --i) {
            const math::vec3_t foot = disc_point(centre_, 0.5f);
            CBillboard* shaft = glow_at(u"ball_03", foot, 0, 0xA0FFE68C, glow_group, 0.4);
            if (shaft == nullptr) {
                continue;
            }
            // glow_at makes squares only, so the starting size is replaced here: full width, no
            // height.
            shaft->initial.size = {0.6f, 0};
            // The centre rises by 6 while the half height grows to 6 on the same curve, so the
            // foot of the shaft stays on the ground.
            shaft->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, foot + math::vec3_t{0, 6, 0});
            shaft->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {0.6f, 6});
            shaft->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.5f);
        }
        return true;
    }
    SpawnBillboardGrow(u"ball_03", 0.4, centre_ + math::vec3_t{0, 3, 0}, 6, 0xDCFFF0C8, glow_group);
    PlaySoundEffect("ef109", 100, 0);
    return false;
}

CGalaxyBall::CGalaxyBall(const math::vec3_t& centre, float size, double duration)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size),
      // A run time that is not a number of seconds bursts at once.
      duration_(duration > 0 ? duration : 0) {
    textures_.PreloadTexture(u"ball_05");
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"thunder_04");
}

// Opens the core once, throws out stars while duration_ lasts, and bursts in the first frame after
// it. A duration of 0 gives only the burst.
bool CGalaxyBall::Update(double seconds) {
    if (!started_) {
        started_ = true;
        open();
    }
    if (elapsed < duration_) {
        for (std::int32_t i = emission_count(elapsed, seconds, star_period); i > 0; --i) {
            // The arms take turns, half a turn apart; each star circles out from the core.
            const auto turn = static_cast<float>(two_pi * elapsed / 1.5) + (arm_ ? std::numbers::pi_v<float> : 0);
            // Switched before the null test, so the arms keep taking turns even when a star could
            // not be made.
            arm_ = !arm_;
            CBillboard* star = glow_at(u"ball_03", centre_, 0.15f * size_, 0xC8C8B4FF, glow_group, 1.0);
            if (star == nullptr) {
                continue;
            }
            // One full turn from the arm's present angle while the radius goes from 0.3 to 1.5
            // sizes. The arms themselves turn once in 1.5 s of the effect's time, which winds the
            // stars into a spiral.
            star->animPos.set(TrackOrbit, EaseSqrt, {turn, 0, 0.3f * size_}, {turn + two_pi, 0.1f, 1.5f * size_});
            star->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
        }
        return true;
    }
    burst();
    return false;
}

void CGalaxyBall::open() {
    // Everything made below takes duration_ as its lifetime, so with none there is nothing to
    // open.
    if (duration_ <= 0) {
        return;
    }
    // The core, the model ring, the thunder ball and the gathering glow all end with duration_,
    // the moment burst() takes over.
    if (CBillboard* core = glow_at(u"ball_05", centre_, 0, 0xDCB4A0FF, glow_group, duration_)) {
        core->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {size_, size_});
        core->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
    }
    if (CEffectModel* ring = SpawnMeshRing2(centre_ - math::vec3_t{0, 0.5f * size_, 0}, 0x96A078FF, 2 * size_,
                                            0x006450C8, 2, duration_)) {
        ring->animAngle.set(TrackSpin, EaseLinear, 1.5f);
    }
    SpawnThunderBall(centre_, 0.6f * size_, 0.5f, true, duration_);
    new CConcentrate(centre_, 0x64A078FF, glow_group, duration_, 0.03, 2.5f * size_, 0.1f * size_);
}

// Bolts shoot from the centre to random points 3 sizes away, under two flashes that grow from the
// same centre. The middle of each bolt is the plain midpoint of its ends.
void CGalaxyBall::burst() {
    for (std::int32_t i = 0; i < bolts; ++i) {
        const float pitch = two_pi * unit_draw();
        const float yaw = two_pi * unit_draw();
        const math::vec3_t end = centre_ + DirectionFromAngles(pitch, yaw) * (3 * size_);
        if (CLightningVolt* bolt =
                SpawnLightningVolt(centre_, (centre_ + end) * 0.5f, end, 0.2f * size_, 0.5f * size_, 10, 0.4)) {
            (void)LoadEffectTexture(bolt->texture, u"thunder_04");
        }
    }
    SpawnBillboardGrow(u"ball_05", 0.4, centre_, 3 * size_, 0xDCFFFFFF, glow_group);
    SpawnBillboardGrow(u"circle_11", 0.5, centre_, 4 * size_, 0xC8A078FF, glow_group);
}

CResonance::CResonance(const math::vec3_t& centre, float size, double delay)
    : CEffect(never_drawn_group, 1, 1, delay > 0 ? -delay : 0, back_for_layered), centre_(centre), size_(size) {
    textures_.PreloadTexture(u"ball_02");
    textures_.PreloadTexture(u"circle_11");
}

bool CResonance::Update(double /*seconds*/) {
    // rings_ doubles as the first-run flag. The loop below makes ring 0 and raises it, so the core
    // has to come first.
    if (rings_ == 0) {
        if (CBillboard* core = glow_at(u"ball_02", centre_ + math::vec3_t{0, size_, 0}, 1.5f * size_, 0xA0C8DCFF,
                                       glow_group, run_time)) {
            core->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
        }
    }
    // Ring n falls due at n periods; a long frame makes every ring that fell due in it.
    while (rings_ * period < run_time && elapsed >= rings_ * period) {
        ring();
        ++rings_;
    }
    return elapsed < run_time;
}

// Even rings are white and odd ones bluish, going by rings_, which Update raises after this call.
// Each opens from nothing at the height of the core.
void CResonance::ring() {
    const std::uint32_t colour = rings_ % 2 == 0 ? 0xB4FFFFFF : 0xB4A0C8FF;
    CBillboard* made = glow_at(u"circle_11", centre_ + math::vec3_t{0, size_, 0}, 0, colour, glow_group, 0.5);
    if (made == nullptr) {
        return;
    }
    made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {3 * size_, 3 * size_});
    made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.3f);
}

// Not registered: SpawnEnergyBall hands it to its caller in a unique_ptr. Of the colours for the
// kind only two are asked for; null is passed for the others.
CEnergyBall::CEnergyBall(const math::vec3_t& centre, float size, std::int32_t kind)
    : CEffect(glow_group, 1, 1, 0, no_registration), centre_(centre), size_(size) {
    ElementColorSetC(kind, nullptr, &core_, nullptr, &spark_);
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"ball_02");
}

// A null leaves the ball where it is. Parts already made keep the place they were given; only new
// ones follow the move.
void CEnergyBall::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        centre_ = *position;
    }
}

void CEnergyBall::SetParam(float size) {
    size_ = size;
}

// Any level other than 0 shows the ball; the amount makes no difference.
void CEnergyBall::Show(std::int32_t level) {
    shown_ = level != 0;
}

bool CEnergyBall::Update(double seconds) {
    // Hiding stops new parts, while those in flight run out by themselves. Clearing started_ makes
    // the next Show begin with a core at once instead of waiting for a mark.
    if (!shown_) {
        started_ = false;
        return true;
    }
    std::int32_t cores = emission_count(elapsed, seconds, core_period);
    if (!started_) {
        started_ = true;
        ++cores;
    }
    // One core is enough however long the frame: they would lie on top of each other.
    if (cores > 0) {
        core();
    }
    const std::int32_t sparks = emission_count(elapsed, seconds, spark_period);
    for (std::int32_t i = 0; i < sparks; ++i) {
        spark();
    }
    // Its holder ends it.
    return true;
}

void CEnergyBall::core() {
    const float size = (0.9f + 0.2f * unit_draw()) * size_;
    // A core lives for two periods, so it overlaps with the next. It starts to fade at 1.5
    // periods, and by then the next, born at 1, has finished fading in, so the glow doesn't dip.
    // The random size, 0.9 to 1.1, makes it flicker.
    if (CBillboard* made = glow_at(u"ball_03", centre_, size, core_, glow_group, 2 * core_period)) {
        made->animAlpha.set(TrackFade, EaseLinear, 0.25f, 0.75f);
    }
}

void CEnergyBall::spark() {
    const float pitch = two_pi * unit_draw();
    const float yaw = two_pi * unit_draw();
    // Born 2 sizes from the centre in a random direction; the square curve then draws the spark in
    // faster and faster.
    const math::vec3_t from = centre_ + DirectionFromAngles(pitch, yaw) * (2 * size_);
    CBillboard* made = glow_at(u"ball_02", from, 0.15f * size_, spark_, glow_group, 0.3);
    if (made == nullptr) {
        return;
    }
    made->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, centre_);
    made->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.8f);
}

// Held by its owner like the energy ball, and not registered.
CMagma::CMagma(const math::vec3_t& centre, float size)
    : CEffect(glow_group, 1, 1, 0, no_registration), centre_(centre), size_(size) {
    textures_.PreloadTexture(u"ball_02");
    textures_.PreloadTexture(u"smoke_00");
}

void CMagma::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        centre_ = *position;
    }
}

void CMagma::SetParam(float size) {
    size_ = size;
}

void CMagma::Show(std::int32_t level) {
    shown_ = level != 0;
}

// Runs three emitters on one clock: the pool of light, leaping embers and smoke. Hidden, it makes
// nothing but stays alive, and the pool comes back in the first frame after it is shown.
bool CMagma::Update(double seconds) {
    if (!shown_) {
        started_ = false;
        return true;
    }
    std::int32_t glows = emission_count(elapsed, seconds, glow_period);
    if (!started_) {
        started_ = true;
        ++glows;
    }
    // One pool a frame is enough, as with the ball's cores: several made at once would cover each
    // other.
    if (glows > 0) {
        glow();
    }
    const std::int32_t embers = emission_count(elapsed, seconds, ember_period);
    for (std::int32_t i = 0; i < embers; ++i) {
        ember();
    }
    const std::int32_t puffs = emission_count(elapsed, seconds, smoke_period);
    for (std::int32_t i = 0; i < puffs; ++i) {
        smoke();
    }
    // Its holder ends it.
    return true;
}

void CMagma::glow() {
    const math::vec3_t up{0, 1, 0};
    auto* pool = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"ball_02",
        new CPrimitive(ParticleParam::Init(centre_ + math::vec3_t{0, 0.05f, 0}, {2 * size_, 2 * size_}, 0xC8FF6414),
                       glow_group, 2 * glow_period, true, &up)));
    if (pool != nullptr) {
        // Fades in over the first half and out over the second. With a lifetime of two periods,
        // each pool rises while the one before it sinks, so the light stays even.
        pool->animAlpha.set(TrackFade, EaseLinear, 0.5f, 0.5f);
        pool->depthTest = true;
    }
}

void CMagma::ember() {
    const math::vec3_t from = disc_point(centre_, 1.5f * size_);
    CBillboard* made = glow_at(u"ball_02", from, (0.1f + 0.1f * unit_draw()) * size_, 0xDCFFA032, glow_group, 0.6);
    if (made == nullptr) {
        return;
    }
    // A leap: up and out, then down again.
    const math::vec3_t velocity{(unit_draw() - 0.5f) * size_, (3 + 2 * unit_draw()) * size_,
                                (unit_draw() - 0.5f) * size_};
    // The upward speed, 3 to 5 sizes, and the pull of 12 sizes both scale with size_, so a larger
    // pool throws its embers higher but in the same time.
    made->animPos.set(TrackBallistic, EaseLinear, velocity, {0, -12 * size_, 0});
    made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
}

void CMagma::smoke() {
    // Smoke rises from a disc of one size, inside the 1.5 sizes the embers leap from. It climbs 4
    // sizes while it doubles in size.
    const math::vec3_t from = disc_point(centre_, size_);
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"smoke_00",
        new CBillboard(ParticleParam::Init(from, {size_, size_}, 0x78281E1E, {0, 0, 1, 1}, two_pi * unit_draw()),
                       smoke_group, 1.5));
    if (made == nullptr) {
        return;
    }
    made->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, from + math::vec3_t{0, 4 * size_, 0});
    made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2 * size_, 2 * size_});
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.5f);
}

void SpawnFireSpear(std::u16string_view texture, const math::vec3_t& position, const math::vec3_t& target,
                    float length) {
    // The control point lies 3 above the midpoint, and the curve reaches half of that: 1.5 above
    // the straight line at its middle. The rise is fixed and doesn't grow with the distance.
    const math::vec3_t control = (position + target) * 0.5f + math::vec3_t{0, 3, 0};
    new CFireSpear(texture, position, control, target, length, 0, 3, 0.5, 0.5, 0.25, 1);
}

void SpawnSpearRain(const math::vec3_t& position, float scale) {
    for (int i = 0; i < 5; ++i) {
        const math::vec3_t ground = disc_point(position, 2 * scale);
        // Up to half the scale to either side along x, so the spears come down at slightly
        // different slants.
        const math::vec3_t sky = ground + math::vec3_t{scale * (unit_draw() - 0.5f), 15 * scale, 0};
        // With the control point at the midpoint the curve is a straight line flown at an even
        // speed. Spear i starts at 0.1 i and flies 0.3 s, so the last strikes at 0.7 s.
        new CFireSpear(i % 2 == 0 ? u"spear_n" : u"sword_n", sky, (sky + ground) * 0.5f, ground, 2.5f * scale, 0.1 * i,
                       3, 0.3, 0.4, 0.2, 1);
    }
}

void SpawnGalaxyBall(const math::vec3_t& position, float scale) {
    constexpr double duration = 3;
    new CGalaxyBall(position + math::vec3_t{0, 1.5f * scale, 0}, scale, duration);
    for (const char* sound : {"ef075", "ef104", "ef077", "ef940"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    // A fixed time, half of the present duration; it doesn't move when `duration` is changed.
    PlaySoundEffect("ef146b", 100, 1.5);
    for (const char* sound : {"ef930", "ef931", "ef933"}) {
        // Delayed by the duration given to the ball, so these sounds meet its burst.
        PlaySoundEffect(sound, 100, duration);
    }
}

// The caller owns the result. Update always returns true, so the ball lasts until the pointer is
// dropped; glows already made still finish on their own.
std::unique_ptr<CEnergyBall> SpawnEnergyBall(const math::vec3_t& centre, float size, std::int32_t kind) {
    return std::make_unique<CEnergyBall>(centre, size, kind);
}

// Ownership works as in SpawnEnergyBall: the pool goes on until its holder lets go of it.
std::unique_ptr<CMagma> SpawnMagma(const math::vec3_t& centre, float size) {
    return std::make_unique<CMagma>(centre, size);
}

} // namespace efEffect
