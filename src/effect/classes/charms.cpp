/*
 * Runs paper charms through a flight and then through the work of their class. The base update
 * draws the charm afresh each time as short-lived billboards, so the trail is simply the copies
 * that have not yet faded. Once the flight time is over it calls `arrived` on every update, with
 * the time since landing, until that returns false and ends the effect. The derived classes differ
 * in that step: two hover until a time counted from the throw, and two do their work on the first
 * call.
 */
#include "effect/classes/charms.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/classes/status_signs.h"
#include "effect/easing.h"
#include "effect/lightning.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>

namespace efEffect {
namespace {

constexpr std::int32_t glow_group = 5;
constexpr float turn_speed = 6.0f;

} // namespace

CHakutoCharm::CHakutoCharm(const math::vec3_t& start, const math::vec3_t& end, float size, float angle, double flight)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), start_(start), end_(end), size_(size), angle_(angle),
      // A flight of no time (or NaN) has arrived at once.
      flight_(flight > 0 ? flight : 0) {
    textures_.PreloadTexture(u"fuda");
}

math::vec3_t CHakutoCharm::position_at(double time) const {
    // Written as a negation so that a flight of 0 returns here, before the division, and a time
    // that is NaN does too.
    if (!(time < flight_)) {
        return end_;
    }
    // Trail copies can ask for a time before the throw, which counts as the start.
    const auto t = static_cast<float>(std::max(0.0, time) / flight_);
    return start_ + (end_ - start_) * EaseSqrt(t);
}

void CHakutoCharm::charm_at(const math::vec3_t& at, double lifetime, std::uint32_t colour) {
    // The turn follows the present clock and not the time of the position, so copies made in one
    // update share one angle.
    const auto turn = static_cast<float>(angle_ + turn_speed * elapsed);
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"fuda", new CBillboard(ParticleParam::Init(at, {0.25f * size_, 0.5f * size_}, colour, {0, 0, 1, 1}, turn),
                                glow_group, lifetime));
    if (made != nullptr) {
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.0f);
    }
}

bool CHakutoCharm::Update(double seconds) {
    step_ = seconds;
    if (elapsed < flight_) {
        // At least one copy is made even when no trail step is due, or the charm would be missing
        // from that update.
        const std::int32_t copies = std::max(1, emission_count(elapsed, seconds, trail_period));
        // The oldest copy comes first and the present one last: three copies stand at 0.06, 0.03
        // and 0 s ago. The limit of 8 keeps a long step from flooding the group.
        for (std::int32_t i = std::min(copies, 8) - 1; i >= 0; --i) {
            charm_at(position_at(elapsed - i * trail_period), 0.15, 0xDCFFFFFF);
        }
        return true;
    }
    // Read before the flag is set, so that `first` is true on just one call.
    const bool first = !landed_;
    landed_ = true;
    return arrived(elapsed - flight_, first);
}

CHakutoHold::CHakutoHold(const math::vec3_t& start, const math::vec3_t& end, float size, float angle, double flight,
                         double duration)
    : CHakutoCharm(start, end, size, angle, flight), duration_(duration) {
    textures_.PreloadTexture(u"ball_03");
}

bool CHakutoHold::arrived(double since, bool first) {
    // It shows where it hovers: a charm that lasts a frame or two, renewed each update.
    charm_at(end_, 0.05, 0xF0FFFFFF);
    // `first` gives a glow on landing without waiting for the 0.1 s beat.
    if (first || emission_count(since, step(), 0.1) > 0) {
        if (CBillboard* glow = SpawnBillboard(u"ball_03", 0.3, end_, size_, 0x96C8B4FF, glow_group)) {
            glow->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.3f);
        }
    }
    // Counted from the throw: a flight of 0.5 s and a duration of 2 s leave 1.5 s of hovering. If
    // the duration is already over on landing, it shows once and ends.
    return elapsed < duration_;
}

CHakutoGourai::CHakutoGourai(const math::vec3_t& start, const math::vec3_t& end, float size, float angle, double flight,
                             double duration)
    : CHakutoCharm(start, end, size, angle, flight), duration_(duration) {
    textures_.PreloadTexture(u"hit2");
}

bool CHakutoGourai::arrived(double /*since*/, bool /*first*/) {
    if (elapsed < duration_) {
        charm_at(end_, 0.05, 0xF0FFFFC8);
        return true;
    }
    // The floor is taken to be at height 0, whatever the height of the charm, and the bolt's
    // middle point lies halfway down.
    const math::vec3_t ground{end_.x, 0, end_.z};
    if (CLightningVolt* bolt = SpawnLightningVolt(end_, (end_ + ground) * 0.5f, ground, 0.3f * size_, size_, 12, 0.4)) {
        (void)LoadEffectTexture(bolt->texture, u"thunder_04");
    }
    SpawnBillboardGrow(u"hit2", 0.3, end_, 2 * size_, 0xDCFFFFC8, glow_group);
    PlaySoundEffect("ef931", 100, 0);
    return false;
}

CHakutoAttack::CHakutoAttack(const math::vec3_t& start, const math::vec3_t& end, float size, float angle, double flight)
    : CHakutoCharm(start, end, size, angle, flight) {
    textures_.PreloadTexture(u"hit2");
    textures_.PreloadTexture(u"circle_11");
}

bool CHakutoAttack::arrived(double /*since*/, bool /*first*/) {
    SpawnBillboardGrow(u"hit2", 0.3, end_, 3 * size_, 0xDCFFFFFF, glow_group);
    SpawnBillboardGrow(u"circle_11", 0.4, end_, 3 * size_, 0xC8FFC8C8, glow_group);
    PlaySoundEffect("ef044", 100, 0);
    // Ending on the first call is what keeps the burst from repeating.
    return false;
}

CHakutoSexy::CHakutoSexy(const math::vec3_t& position, float size)
    : CHakutoCharm(position, position + math::vec3_t{0, 2 * size, 0}, size, 0, 0.4) {
    textures_.PreloadTexture(u"heart_01");
}

bool CHakutoSexy::arrived(double /*since*/, bool /*first*/) {
    // The charm stops two sizes up and the hearts burst one size lower: for a size of 1.5 it stops
    // at 3 and they burst at 1.5 above the unit.
    SpawnHeartBurst(end_ - math::vec3_t{0, size_, 0}, size_);
    return false;
}

void SpawnHakutoSexy(const math::vec3_t& position, float scale) {
    new CHakutoSexy(position, scale);
    for (const char* sound : {"ef037", "ef044", "ef071", "ef075", "ef108", "ef112"}) {
        PlaySoundEffect(sound, 100, 0);
    }
}

} // namespace efEffect
