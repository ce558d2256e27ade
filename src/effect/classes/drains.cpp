/*
 * Spawns drain effects, which are volleys of heads flying from one point into another, and a
 * separate cloud of rising motes. The drain functions all go through spawn_drains, which staggers
 * the heads by setting their elapsed times to negative values. A head creates its beam and glow in
 * its first Update, and from then on steers, moves, lays trail points and drops motes. It holds
 * the beam by handle and looks it up anew in each update, because the beam can be gone before the
 * drain ends.
 */
#include "effect/classes/drains.h"

#include "effect/beam.h"
#include "effect/classes/blow_kit.h"
#include "effect/random.h"
#include "effect/sound.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace efEffect {
namespace {

using namespace blow;

// A drain's points and motes come at these rates of its own (sped-up) clock.
constexpr double trail_rate = 60;
constexpr double mote_rate = 45;
constexpr float head_speed = 60;

// Tells whether a multiple of 1/rate lies between the two times: at rate 60, 0.03 truncates to 1
// and 0.05 to 3, so the answer is true. Two marks passed in one update still give a single true.
bool crossed(double now, double before, double rate) {
    return std::trunc(now * rate) != std::trunc(before * rate);
}

math::vec3_t launch_direction(float size) {
    math::vec3_t d = RandomDirection();
    // For a size that is not negative this keeps y at 2 or more, so heads leave steeply upwards
    // and normalize gets no zero vector.
    d.y = std::abs(d.y) + 2 + 2 * size;
    return normalize(d);
}

void spawn_drains(const math::vec3_t& from, const math::vec3_t& to, float size, const drain_colours_t& colours,
                  std::int32_t count, double speed, double delay) {
    for (std::int32_t i = 0; i < count; ++i) {
        const math::vec3_t launch = launch_direction(size);
        auto* drain = new CDrain(from, to, launch, size, colours, speed);
        // The sound delay below mirrors this negative time, so head and sound start together: with
        // delay 0.5 the third head starts at 0.7 s.
        drain->elapsed = -0.1 * i - delay;
        PlaySoundEffect("ef048", 100, 0.1 * i + delay);
    }
}

void closing_sounds(double delay) {
    PlaySoundEffect("ef098", 100, delay);
    PlaySoundEffect("ef103", 100, delay);
}

} // namespace

CDrain::CDrain(const math::vec3_t& from, const math::vec3_t& to, const math::vec3_t& launch, float size,
               const drain_colours_t& colours, double speed)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), head_(from), to_(to), launchDir_(launch), size_(size),
      speed_(speed), colours_(colours) {}

CEffectBeam* CDrain::Beam() const {
    return static_cast<CEffectBeam*>(beam_.get());
}

bool CDrain::start_trail() {
    const float k = 0.7f * size_;
    auto* beam = new CEffectBeam(colours_.beam, true, 1.6f * k, trail_life, 1.0f);
    // An unregistered beam has no other owner, so it is deleted here; the false result makes
    // Update end the drain.
    if (!beam->IsRegistered()) {
        delete beam;
        return false;
    }
    LoadEffectTexture(beam->texture, u"beam_00");
    beam->uLeft = 0;
    beam->uRight = 0.25f;
    beam->PushPoint(head_);
    // The ribbon narrows towards its old end rather than fading.
    beam->fadeMode = false;
    // The flight time is not known yet, so the glow gets a practically endless lifetime, which
    // Update cuts short on arrival.
    auto* glow = new CBillboard(ParticleParam::Init(head_, {6 * k, 6 * k}, colours_.head, {0, 0.5f, 0.5f, 1}),
                                particle_group, FLT_MAX);
    LoadEffectTexture(glow->texture, u"par01");
    beam->AttachBillboard(glow);
    beam_ = beam->Handle();
    return true;
}

bool CDrain::Update(double seconds) {
    if (!started_) {
        started_ = true;
        if (!start_trail()) {
            return false;
        }
    }
    CEffectBeam* beam = Beam();
    if (beam == nullptr) {
        // Without its trail a drain shows nothing, and would otherwise never leave the table.
        return false;
    }
    const math::vec3_t d = to_ - head_;
    const float dist = length(d);
    const math::vec3_t t = normalize(d);
    const double e = speed_ * elapsed;
    const auto k = static_cast<float>(std::min(1.0, e));
    // The heading blends from launch to target as e runs from 0 to 1: at 0.5 it is half the target
    // direction plus 0.3 of the launch direction. For k from 0 to 1 its length stays within 1, so
    // a step cannot carry the head past the target. speed_ quickens this bend and leaves the step
    // length alone.
    const math::vec3_t v = t * k + launchDir_ * (0.6f * (1 - k));
    if (!arrived_) {
        const auto step = static_cast<float>(head_speed * seconds);
        if (dist > step) {
            head_ = head_ + v * step;
        } else {
            if (!beam->heads.empty()) {
                // Arriving at e = 0.6 sets a lifetime of 0.9 and a fade mark of 0.667, which
                // leaves 0.3 for the fade.
                CBillboard& glow = *beam->heads.front();
                glow.lifetime = e + trail_life;
                glow.animAlpha.set(TrackFade, EaseLinear, 0.0f, static_cast<float>(e / (e + trail_life)));
            }
            arrived_ = true;
            head_ = to_;
        }
    } else {
        head_ = to_;
    }
    if (crossed(e, e - seconds, trail_rate)) {
        beam->PushPoint(head_);
    }
    if (crossed(e, e - seconds, mote_rate)) {
        drop_mote();
    }
    return !arrived_;
}

void CDrain::drop_mote() const {
    const double lifetime = 0.4 + 0.2 * RandomUnit();
    const float size = (1 + 2 * unit()) * size_;
    const float a = two_pi * unit();
    const float q = 3 * unit() * size_;
    const math::vec3_t at = head_ + math::vec3_t{q * std::cos(a), 0, q * std::sin(a)};
    CBillboard* mote = quad(u"ball_02", lifetime, at, {size, size}, colours_.motes);
    if (mote == nullptr) {
        return;
    }
    mote->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, at - math::vec3_t{0, (8 + 4 * unit()) * size_, 0});
}

void SpawnDrainBlue(const math::vec3_t& from, const math::vec3_t& to, float scale) {
    spawn_drains(from, to, 0.3f * scale, drain_blue, 3, 1.0, 0);
    PlaySoundEffect("ef104", 100, 0);
}

void SpawnDrainPurple(const math::vec3_t& from, const math::vec3_t& to, float scale) {
    spawn_drains(from, to, 0.3f * scale, drain_purple, 3, 1.0, 0);
    PlaySoundEffect("ef104", 100, 0);
}

void SpawnDrainBlueDelayed(const math::vec3_t& from, const math::vec3_t& to, float scale, double delay) {
    spawn_drains(from, to, 0.3f * scale, drain_blue, 3, 1.0, delay);
    closing_sounds(delay);
}

void SpawnDrainPurpleDelayed(const math::vec3_t& from, const math::vec3_t& to, float scale, double delay) {
    spawn_drains(from, to, 0.3f * scale, drain_purple, 3, 1.0, delay);
    closing_sounds(delay);
}

void SpawnDrainGreenDelayed(const math::vec3_t& from, const math::vec3_t& to, float scale, double delay) {
    spawn_drains(from, to, 0.3f * scale, drain_green, 3, 1.0, delay);
    closing_sounds(delay);
}

void SpawnDrainFromParam(const EffectParam& param) {
    // rotation.x acts as a factor on the first value: 2 and 3 put the start 6 units along x.
    const math::vec3_t from = param.position + math::vec3_t{param.rotation.x * param.first(), param.second(), 0};
    spawn_drains(from, param.position, 0.15f * param.scale.x, drain_purple, 6, 2.0, 0);
    closing_sounds(0);
}

void SpawnRisingMotes(const math::vec3_t& position, std::uint32_t colour, float radius, std::int32_t group) {
    const std::uint32_t a = alpha_of(colour);
    // The alpha is squared in integer steps and then scaled: 200 gives 40000 / 255 = 156, and 0.6
    // of that is cut to 93.
    const auto alpha = static_cast<std::uint32_t>(0.6 * static_cast<double>(a * a / 255));
    for (int i = 0; i < 120; ++i) {
        const float b = two_pi * angle_unit();
        // The square root spreads motes evenly over the disc's area; a plain draw would crowd them
        // at the centre.
        const float q = radius * std::sqrt(unit());
        const math::vec3_t at = position + math::vec3_t{q * std::cos(b), 0, q * std::sin(b)};
        const float c = (0.2f + 0.2f * unit()) * radius;
        CBillboard* mote = quad(u"ball_02", 1.0, at, {c, 2 * c}, gfx::with_alpha(colour, alpha), group);
        if (mote == nullptr) {
            continue;
        }
        mote->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, at + math::vec3_t{0, (1 + 0.25f * unit()) * radius, 0});
        mote->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        // Negative ages stagger the motes, the last of them starting at 1.19 s.
        mote->age = -0.01 * i;
    }
    PlaySoundEffect("ef077b", 100, 0);
}

void SpawnRisingMotesPurple(const math::vec3_t& position, float radius) {
    SpawnRisingMotes(position, 0xC8643296, radius, particle_group);
}

} // namespace efEffect
