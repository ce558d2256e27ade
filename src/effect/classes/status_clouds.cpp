/*
 * Turns the running time of an emitter into bursts of short-lived billboards. Update works out how
 * many bursts have fallen due, makes them round the centre and returns whether more are to come;
 * the billboards then move, grow and fade by their own tracks and can outlive their emitter. The
 * emitters share the base's elapsed clock, which some Spawn functions set below zero so that an
 * emitter starts later. Billboards get their tracks through the pointer that registration returns;
 * where that is null, the piece is left out and the rest go on.
 */
#include "effect/classes/status_clouds.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/puffs.h"
#include "effect/color.h"
#include "effect/easing.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t cloud_group = 2;
constexpr std::int32_t glow_group = 5;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// Angles come from just below 1, so that a full turn is never drawn.
float angle_draw() {
    return two_pi * velmora::random_range(0, 0.9999999f);
}

// Takes a packed colour apart, because the colour track of cloud_puff interpolates four floats
// rather than one integer.
math::vec4_t colour_floats(std::uint32_t colour) {
    const color4_t c = FloatsFromColor(colour);
    return {c.r, c.g, c.b, c.a};
}

// The bursts an emitter makes in one update: one at once on its first, then one each period.
std::int32_t bursts_due(bool& started, double elapsed, double seconds, double period) {
    // The first burst is added to whatever emission_count reports, so a first call with two
    // periods due returns three. The call also sets the caller's flag: code that must run only
    // before the first burst has to test the flag before calling this.
    std::int32_t count = emission_count(elapsed, seconds, period);
    if (!started) {
        started = true;
        ++count;
    }
    return count;
}

// A puff that moves from where it starts to `to` by the curve, doubles and turns to `end_colour` as it fades.
void cloud_puff(const math::vec3_t& from, const math::vec3_t& to, float size, std::uint32_t colour,
                std::uint32_t end_colour, double lifetime) {
    // The random rotation keeps puffs that share one texture from looking alike.
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"smoke_00", new CBillboard(ParticleParam::Init(from, {size, size}, colour, {0, 0, 1, 1}, angle_draw()),
                                    cloud_group, lifetime));
    if (made == nullptr) {
        return;
    }
    made->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, to);
    made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2 * size, 2 * size});
    made->animColor.set(TrackLerp<math::vec4_t>, EaseLinear, colour_floats(end_colour));
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.5f);
}

} // namespace

// The clamp bounds the billboards one burst can make: 200 puffs become 64, and a negative count
// becomes 0, with which the emitter runs its time without making any.
CBatPoison::CBatPoison(const math::vec3_t& centre, float size, double duration, std::uint32_t colour,
                       std::uint32_t end_colour, std::int32_t puffs)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size), duration_(duration),
      colour_(colour), end_colour_(end_colour), puffs_(std::clamp(puffs, 0, max_puffs)) {
    textures_.PreloadTexture(u"smoke_00");
}

bool CBatPoison::Update(double seconds) {
    // A run time that is not a number of seconds makes one burst and ends.
    const std::int32_t bursts = bursts_due(started_, elapsed, seconds, period);
    for (std::int32_t b = 0; b < bursts; ++b) {
        for (std::int32_t i = 0; i < puffs_; ++i) {
            puff();
        }
    }
    // Only the making of puffs stops here. A puff made just before the end still has its whole
    // puff_lifetime, so the cloud stays in view about a second longer than duration_.
    return elapsed < duration_;
}

void CBatPoison::puff() {
    const float angle = angle_draw();
    // The square root spreads the puffs evenly over the disc's area; a plain draw would crowd them
    // at the centre. A draw of 0.25 gives half the full reach, and a quarter of the area does lie
    // within half the radius.
    const float reach = 1.5f * size_ * std::sqrt(unit_draw());
    const float height = size_ * unit_draw();
    const math::vec3_t from = centre_ + math::vec3_t{reach * std::cos(angle), height, reach * std::sin(angle)};
    const math::vec3_t to = from + math::vec3_t{0, 4 * size_, 0};
    // Puffs start at 1 to 1.5 sizes, which the doubling in cloud_puff takes to 2 to 3.
    const float size = (1.0f + 0.5f * unit_draw()) * size_;
    cloud_puff(from, to, size, colour_, end_colour_, puff_lifetime);
}

CBatFailItem::CBatFailItem(const math::vec3_t& centre, float size, double duration, std::uint32_t colour,
                           std::uint32_t end_colour)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size), duration_(duration),
      colour_(colour), end_colour_(end_colour) {
    textures_.PreloadTexture(u"smoke_00");
}

// Paced like CBatPoison::Update, but with a fixed number of puffs in a burst. After a long frame
// several bursts may be due; their puffs still differ, since each draws its own angle and reach.
bool CBatFailItem::Update(double seconds) {
    const std::int32_t bursts = bursts_due(started_, elapsed, seconds, period);
    for (std::int32_t b = 0; b < bursts; ++b) {
        for (std::int32_t i = 0; i < puffs_per_burst; ++i) {
            puff();
        }
    }
    return elapsed < duration_;
}

void CBatFailItem::puff() {
    const float angle = angle_draw();
    const float reach = size_ * std::sqrt(unit_draw());
    const math::vec3_t from = centre_ + math::vec3_t{reach * std::cos(angle), 3 * size_, reach * std::sin(angle)};
    const float spread = 2 * size_;
    // The same angle serves start and end, so a puff moves straight outward while it sinks to the
    // centre's height. With a size of 2 it starts up to 2 out at height 6 and ends 4 to 6 out at
    // height 0.
    const math::vec3_t to = from + math::vec3_t{spread * std::cos(angle), -3 * size_, spread * std::sin(angle)};
    const float size = (1.0f + 0.5f * unit_draw()) * size_;
    cloud_puff(from, to, size, colour_, end_colour_, puff_lifetime);
}

// Both sounds play on construction, whatever the number of waves, so a caller need not play them
// and a delayed start would not hold them back.
CDowner::CDowner(const math::vec3_t& centre, std::int32_t waves, float size, std::uint32_t colour)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), waves_(std::clamp(waves, 0, max_waves)),
      size_(size), colour_(colour) {
    textures_.PreloadTexture(u"ball_02");
    textures_.PreloadTexture(u"circle_11");
    PlaySoundEffect("ef064", 100, 0);
    PlaySoundEffect("ef098", 100, 0);
}

bool CDowner::Update(double /*seconds*/) {
    // Wave n falls due at n gaps; a long frame makes every wave that fell due in it.
    while (made_ < waves_ && elapsed >= made_ * wave_gap) {
        // wave() reads made_ for its turn, so the count may go up only afterwards.
        wave();
        ++made_;
    }
    return made_ < waves_;
}

void CDowner::wave() {
    // Each wave is turned by half the gap between streaks, 22.5 degrees for eight. Wave 1 thus
    // falls between the streaks of wave 0, and wave 2 lines up with them again.
    const float offset = made_ * (two_pi / (2 * streaks_per_wave));
    const float radius = 0.6f * size_;
    for (std::int32_t i = 0; i < streaks_per_wave; ++i) {
        const float angle = offset + static_cast<float>(i) * (two_pi / streaks_per_wave);
        const math::vec3_t top =
            centre_ + math::vec3_t{radius * std::cos(angle), 2.5f * size_, radius * std::sin(angle)};
        CBillboard* streak = CVertexMgr::RegisterTextured(
            u"ball_02", new CBillboard(ParticleParam::Init(top, {0.12f * size_, 0.6f * size_}, colour_), glow_group,
                                       streak_lifetime));
        if (streak == nullptr) {
            continue;
        }
        // Falling 2.2 sizes from 2.5 leaves the streak 0.3 sizes above the centre, half its own
        // height.
        streak->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, top - math::vec3_t{0, 2.2f * size_, 0});
        streak->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
    }
    const math::vec3_t up{0, 1, 0};
    // The lift of 0.05 keeps the ring off the floor plane, where the depth test set below could
    // make the two flicker. The cast relies on registration handing back the CPrimitive passed in,
    // or null.
    auto* ring = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"circle_11",
        new CPrimitive(ParticleParam::Init(centre_ + math::vec3_t{0, 0.05f, 0}, {1.2f * size_, 1.2f * size_}, colour_),
                       glow_group, streak_lifetime, true, &up)));
    if (ring != nullptr) {
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {0.3f * size_, 0.3f * size_});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.5f);
        ring->depthTest = true;
    }
}

CCureBadStatus::CCureBadStatus(const math::vec3_t& centre, float size, std::uint32_t colour, double speed)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size), colour_(colour),
      speed_(speed) {
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"cross_00");
}

// The speed is checked before anything else because the lifetimes and the period below are divided
// by it.
bool CCureBadStatus::Update(double seconds) {
    // A speed of 0 would never end; NaN neither.
    if (!(speed_ > 0)) {
        return false;
    }
    if (!started_) {
        // On its first update, so that a delayed cure sounds when it starts.
        PlaySoundEffect("ef109", 100, 0);
        const math::vec3_t over = centre_ + math::vec3_t{0, size_, 0};
        CBillboard* glow = CVertexMgr::RegisterTextured(
            u"ball_03",
            new CBillboard(ParticleParam::Init(over, {2 * size_, 2 * size_}, colour_), glow_group, 0.8 / speed_));
        if (glow != nullptr) {
            glow->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {3 * size_, 3 * size_});
            glow->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.4f);
        }
    }
    // This must follow the block above, since bursts_due sets started_ and the sound and glow
    // would otherwise be skipped. Dividing the period by the speed keeps the number of pairs at
    // about 25: at speed 2 the cure lasts 0.5 s with a pair every 0.02 s.
    const std::int32_t pairs = bursts_due(started_, elapsed, seconds, period / speed_);
    // The angle comes from the clock, so the circle turns evenly whatever the frame length; a
    // clock still below zero counts as 0.
    const auto angle = static_cast<float>(two_pi * turns * speed_ * std::max(0.0, elapsed));
    for (std::int32_t i = 0; i < pairs; ++i) {
        sparkle(angle);
        sparkle(angle + std::numbers::pi_v<float>);
    }
    return elapsed * speed_ < run_time;
}

void CCureBadStatus::sparkle(float angle) {
    const math::vec3_t from = centre_ + math::vec3_t{size_ * std::cos(angle), 0, size_ * std::sin(angle)};
    // The lifetime shrinks with the speed like the rest, so a faster cure looks the same in less
    // time.
    const double lifetime = 0.7 / speed_;
    const float size = 0.3f * size_;
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"cross_00", new CBillboard(ParticleParam::Init(from, {size, size}, colour_), glow_group, lifetime));
    if (made == nullptr) {
        return;
    }
    made->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, from + math::vec3_t{0, 3 * size_, 0});
    made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0.5f * size, 0.5f * size});
    made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.5f);
}

// A positive delay becomes a negative start value for the base; zero, a negative number or NaN
// gives 0, no delay.
CBatBlind::CBatBlind(const math::vec3_t& centre, float size, std::uint32_t colour, double delay)
    : CEffect(never_drawn_group, 1, 1, delay > 0 ? -delay : 0, back_for_layered), centre_(centre), size_(size),
      colour_(colour) {
    textures_.PreloadTexture(u"smoke_00");
}

bool CBatBlind::Update(double seconds) {
    const std::int32_t puffs = emission_count(elapsed, seconds, period);
    // One period turns the circle by 0.045 of a turn, about 16 degrees, so some 22 puffs make up a
    // full round.
    const auto angle = static_cast<float>(two_pi * turns * elapsed);
    for (std::int32_t i = 0; i < puffs; ++i) {
        const math::vec3_t at = centre_ + math::vec3_t{size_ * std::cos(angle), 2 * size_, size_ * std::sin(angle)};
        const float size = 0.5f * size_;
        // The mask clears the alpha byte and keeps the rest, so the puff thins out without
        // changing its hue.
        cloud_puff(at, at + math::vec3_t{0, 0.3f * size_, 0}, size, colour_, colour_ & 0x00ffffffu, 0.6);
    }
    return elapsed < run_time;
}

void SpawnBallPuffs5(const math::vec3_t& centre, float radius, float height) {
    for (int i = 0; i < 10; ++i) {
        const float a = angle_draw();
        // The radius is used as it is, without a drawn reach, so the puffs sit on the rim and not
        // inside the disc.
        const math::vec3_t at = centre + math::vec3_t{radius * std::cos(a), height, radius * std::sin(a)};
        SpawnBallPuff(at, 0.2f * radius, 0x50C8F0FF, 0x00000000, glow_group, 1.0);
    }
}

void SpawnPoisonCloud(const math::vec3_t& position, float scale) {
    // At scale 3 the size is 1: puffs start within 1.5 of the centre and rise by 4.
    new CBatPoison(position, scale / 3, 0.8, 0xA0643296, 0x78643296, 5);
    PlaySoundEffect("ef072", 100, 0);
    PlaySoundEffect("ef807z", 100, 0);
}

void SpawnHeavyPoison(const math::vec3_t& position, float scale) {
    struct cloud_t {
        std::uint32_t colour;
        std::uint32_t end_colour;
        float size;
    };
    constexpr cloud_t clouds[] = {
        {0xA0643296, 0x78643296, 0.3f}, {0xA0000000, 0x78000000, 0.4f}, {0xA0C86496, 0x78643296, 0.5f}};
    double delay = 0;
    for (const cloud_t& cloud : clouds) {
        auto* made = new CBatPoison(position, scale * cloud.size, 0.6, cloud.colour, cloud.end_colour, 5);
        // The clocks start at 0, -0.15 and -0.3, so the last cloud stops making puffs about 0.9 s
        // after the call. The sounds below are not delayed with them.
        made->elapsed = -delay;
        delay += 0.15;
    }
    for (const char* sound : {"ef807z", "ef063", "ef064", "ef098", "ef103", "sb022", "sb023"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void SpawnAttackDowner(const math::vec3_t& position, float scale) {
    // The added 1 keeps the downer visible at scale 0. Its sounds come from the constructor.
    new CDowner(position, 4, scale + 1, 0xC8C83232);
}

void SpawnDefenceDowner(const math::vec3_t& position, float scale) {
    new CDowner(position, 4, scale + 1, 0xC83232C8);
}

void SpawnDoubleCure(const math::vec3_t& position, float scale) {
    new CCureBadStatus(position, scale, 0x78FFFFFF, 1);
    auto* green = new CCureBadStatus(position, scale, 0xA032C832, 1);
    // The green cure plays its own sound on its first update, apart from that of the white one.
    green->elapsed = -0.2;
}

} // namespace efEffect
