/*
 * Runs fire along the ground, either as a flying ball that bursts or as a row of flames. Both
 * effects own plain billboards that are not registered, and step them by hand to know where the
 * fire is and which screen rectangles to report; what is seen consists of separately spawned
 * effects. In CFireBurst the carrier pointer is the phase: set while the main ball flies, null
 * once the small balls have taken over. CGroundFlame starts flames as time marks pass and hands
 * the puffs of each to a CFlame. Launch must come before the first Update of a burst.
 */
#include "effect/classes/ground_flames.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/classes/puffs.h"
#include "effect/classes/uppers.h"
#include "effect/classes/wind_burst.h"
#include "effect/easing.h"
#include "effect/engine/recipe_kit.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t fire_group = 5;
/// How far a burst flies when its slope is level: as far as a fire ball's segment.
constexpr float level_reach = 20;
/// Height a second that a burst's ball falls.
constexpr float fall_speed = 18;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// A cleared mask bit yields a step of 0, which leaves the ages of the hand-stepped billboards
// where they are.
double masked(const CEffect& effect, double seconds) {
    return (effect.updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
}

// Steps a billboard that no batcher holds; false once it has run out.
bool step(CBillboard& billboard, double d) {
    billboard.age += d;
    return billboard.Update(d);
}

// Cuts a fifth off each side, so a 100 by 50 rectangle is reported as the 60 by 30 at its middle.
math::rectf_t shrunk(const math::rectf_t& r) {
    const float w = r.right - r.left;
    const float h = r.bottom - r.top;
    return {r.left + 0.2f * w, r.top + 0.2f * h, r.right - 0.2f * w, r.bottom - 0.2f * h};
}

// Sets the stage flag for what the burst makes while it runs, and clears it when it returns.
class stage_scope_t {
public:
    // The destructor clears the flag rather than restoring its earlier value, so two scopes must
    // not be nested: the inner one would clear it for the rest of the outer. Copying is deleted
    // because a copy's end would do the same.
    explicit stage_scope_t(bool stage) { CEffect::StageFlag = stage; }
    stage_scope_t(const stage_scope_t&) = delete;
    stage_scope_t& operator=(const stage_scope_t&) = delete;
    ~stage_scope_t() { CEffect::StageFlag = false; }
};

} // namespace

float EaseRiseQuarter(double t) {
    // The branches meet at 2 * sqrt(0.25) = 1, and t = 0.0625 is already at half. The clamp keeps
    // a negative t from giving NaN.
    return t < 0.25 ? static_cast<float>(2 * std::sqrt(std::max(0.0, t))) : 1.0f;
}

std::unique_ptr<CBillboard> SpawnFireBolt(const math::vec3_t& start, std::uint32_t colour, float angle, float distance,
                                          float size, double flight_time) {
    const math::vec3_t target = start + math::vec3_t{std::cos(angle), std::sin(angle), 0} * distance;
    const ParticleParam param = ParticleParam::Init(start, {size, size}, colour);
    auto carrier = std::make_unique<CBillboard>(param, fire_group, flight_time);
    carrier->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, target);
    // The ball shares the carrier's start, target, linear easing and flight time, so the two stay
    // together without a link between them. If registration is refused, the carrier still flies
    // and the burst still happens on time.
    auto* ball = new CBBAfter(param, fire_group, flight_time, 0.3);
    ball->afterInterval = 0.033;
    if (CBillboard* shown = CVertexMgr::RegisterTextured(u"smoke", ball)) {
        shown->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, target);
        // Only the visible ball shrinks to nothing; the carrier has no size track.
        shown->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0, 0});
        shown->animAlpha.set(TrackFade, EaseLinear, 0.1f, 1.0f);
        shown->depthTest = false;
    }
    return carrier;
}

CFireBurst::CFireBurst(const math::vec3_t& position, std::uint32_t colour, float angle, float size)
    : CEffect(fire_group, 1, 1, 0, no_registration), position_(position), size_(size), color_(colour), angle_(angle) {}

CFireBurst::~CFireBurst() = default;

void CFireBurst::Launch(float distance, double flight_time) {
    // Without a carrier and without children, Update would return false at once, so this is what
    // gives the effect its life.
    carrier_ = SpawnFireBolt(position_, color_, angle_, distance, size_, flight_time);
    PlaySoundEffect("ef064", 100, 0);
    PlaySoundEffect("ef063", 100, 0);
}

void CFireBurst::burst() {
    // Copied out, because the carrier is destroyed at the end of this function while the position
    // serves the ring and the small balls.
    const math::vec3_t at = carrier_->current.pos;
    (void)SpawnMeshRing(at, 0x8CFFFFFF, 6 * size_, color_, 1.0f, 0.7);
    // Half of all draws turn the star of balls by 22.5 degrees, half of the 45 degrees between
    // neighbours.
    const float offset = velmora::random_between(0, 2147483647) % 2 == 0 ? pi / 8 : 0.0f;
    for (std::int32_t i = 0; i < child_count; ++i) {
        // Each small ball covers 30 units in 1.5 s, which is 20 units a second, at 0.3 of the main
        // ball's size.
        children_.push_back(SpawnFireBolt(at, color_, static_cast<float>(i) * pi / 4 + offset, 30, 0.3f * size_, 1.5));
    }
    for (const char* sound : {"ef060", "ef061", "ef064", "ef063"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    // Dropping the carrier switches Update, trail and AppendRects over to the children.
    carrier_.reset();
}

void CFireBurst::trail(std::int32_t marks) {
    const auto puff = [this](const CBillboard& ball) {
        if (CBillboard* made =
                SpawnSmokeTrail(ball.current.pos, color_, size_ * (0.7f + 0.1f * unit_draw()), nullptr, 0.4)) {
            made->depthTest = false;
        }
    };
    // The balls have already been stepped, so several marks in one frame leave their puffs at the
    // same spot, differing in size by the random draw.
    for (std::int32_t m = 0; m < marks; ++m) {
        if (carrier_) {
            puff(*carrier_);
            continue;
        }
        for (const auto& child : children_) {
            puff(*child);
        }
    }
}

bool CFireBurst::Update(double seconds) {
    // Held for the whole step, since both burst and trail create effects that should see the flag.
    const stage_scope_t stage((updateMask & 2) != 0);
    const double d = masked(*this, seconds);
    if (carrier_) {
        if (!step(*carrier_, d)) {
            burst();
        }
    } else {
        // The predicate also advances the child. It is applied exactly once per element, so no
        // ball is stepped twice or skipped.
        std::erase_if(children_, [d](const std::unique_ptr<CBillboard>& child) { return !step(*child, d); });
        if (children_.empty()) {
            return false;
        }
    }
    // Runs after the phase change, so in the step of the burst the marks already go to the small
    // balls.
    trail(emission_count(elapsed, d, trail_period));
    return true;
}

void CFireBurst::AppendRects(std::vector<math::rectf_t>& rects) {
    if (carrier_) {
        rects.push_back(shrunk(carrier_->ScreenRect()));
    }
    for (const auto& child : children_) {
        rects.push_back(shrunk(child->ScreenRect()));
    }
}

std::unique_ptr<CFireBurst> SpawnFireBurst(const EffectParam& param, std::uint32_t colour) {
    const stage_scope_t stage(param.second() != 0);
    float angle = -pi * param.first();
    if (param.rotation.x < 0) {
        // Mirrors the path left to right: a first value of 0.25 gives -45 degrees, which becomes
        // 225, with the same downward sine and the opposite cosine.
        angle = pi - angle;
    }
    const math::vec3_t start{param.position.x, param.position.y, param.position.z - 1};
    auto burst = std::make_unique<CFireBurst>(start, colour, angle, param.scale.x);
    burst->elapsed = param.start_time;
    const float h = param.position.y;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // A level slope never comes down: it flies a fire ball's segment instead of a distance divided by zero.
    const float run = std::abs(s) > 1e-6f ? h * std::abs(c / s) : level_reach;
    const float distance = std::sqrt(run * run + (h * s) * (h * s));
    // The flight time depends on the height alone, 0.5 s from a height of 9, so a longer path is
    // flown faster.
    burst->Launch(std::isfinite(distance) ? distance : level_reach, std::abs(h / fall_speed));
    return burst;
}

// The sign of the first value goes into the step and its size into the count: -5 with a heading of
// 1 gives five flames with a step of -1.
CGroundFlame::CGroundFlame(const EffectParam& param, std::uint32_t colour, bool large)
    : CEffect(fire_group, 1, 1, 0, no_registration), position_(param.position),
      step_(param.first() < 0 ? -param.rotation.x : param.rotation.x), scale_(param.scale.x), color_(colour),
      // The count comes from a float of the row: saturating, and none for NaN.
      count_(recipes::repeat_count(std::abs(param.first()))), large_(large) {
    elapsed = param.start_time;
}

CGroundFlame::~CGroundFlame() = default;

math::vec3_t CGroundFlame::FlameAt(std::int32_t i) const {
    // The heading enters as a factor, not just as a sign. With a scale of 2 and a step of 1, flame
    // 3 stands 9 units along x.
    return position_ + math::vec3_t{1.5f * scale_ * step_ * static_cast<float>(i), 0.3f, 0};
}

void CGroundFlame::start_flame(double e) {
    const math::vec3_t p = FlameAt(counter_);
    const float q = large_ ? 1.2f : 1.0f;
    auto rect =
        std::make_unique<CBillboard>(ParticleParam::Init(p, {scale_, 0}, 0xFFFFFFFF), fire_group, flame_lifetime);
    // `initial` and `current` are separate records, so the pivot is written to both.
    rect->initial.pivot = {0, 1};
    rect->current.pivot = rect->initial.pivot;
    // The rectangle is at full height after a quarter of its life, 0.2 s, and then holds; at scale
    // 1 a large flame reaches 1.2 by 1.8.
    rect->animSize.set(TrackLerp<math::vec2_t>, EaseRiseQuarter, {q * scale_, 1.5f * q * scale_});
    // Backdates the rectangle to the moment its flame was due: flame 3, due at 0.3 s but started
    // at 0.32 s, begins at age 0.02. This needs `counter_` before its increment.
    rect->age = e - counter_ * interval;
    rects_.push_back(std::move(rect));
    new CFlame(p, color_, flame_lifetime / 2, 1.5f * scale_, 3 * scale_);
    PlaySoundEffect("ef064", 100, 0);
    for (int i = 0; i < 2; ++i) {
        const float w = (0.8f + 0.4f * unit_draw()) * 2.8f * scale_;
        (void)SpawnWind(p, color_, flame_lifetime, 0.4f * w, w, fire_group);
        (void)SpawnWind(p, color_, flame_lifetime, 0.2f * w, 0.7f * w, fire_group);
    }
    if (large_) {
        new CUpper(p, 0xC8C85032, 1.0f, false, fire_group, 1.2f * scale_);
    }
    ++counter_;
    if (counter_ == count_ && large_) {
        PlaySoundEffect("ef063", 100, 0);
    }
}

bool CGroundFlame::Update(double seconds) {
    if (count_ == 0) {
        // Without a flame there is nothing to wait for.
        return false;
    }
    const double d = masked(*this, seconds);
    // Existing rectangles are stepped before new ones are added, because start_flame already sets
    // an age that includes this step. A finished one leaves a null slot behind, which AppendRects
    // has to skip.
    for (auto& rect : rects_) {
        if (rect && !step(*rect, d)) {
            rect.reset();
        }
    }
    const double e = elapsed;
    // The count is tested for each mark, so a long step cannot start more flames than the row
    // holds.
    for (std::int32_t marks = emission_count(e, d, interval); marks > 0 && counter_ < count_; --marks) {
        start_flame(e);
    }
    // Five flames end at 4 * 0.1 + 0.8 = 1.2 s of `elapsed`.
    return e < (count_ - 1) * interval + flame_lifetime;
}

void CGroundFlame::AppendRects(std::vector<math::rectf_t>& rects) {
    for (const auto& rect : rects_) {
        if (rect) {
            rects.push_back(rect->ScreenRect());
        }
    }
}

CFlame::CFlame(const math::vec3_t& position, std::uint32_t colour, double duration, float puff_size, float rise)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), position_(position), color_(colour), duration_(duration),
      puffSize_(puff_size), rise_(rise) {}

bool CFlame::Update(double seconds) {
    // The duration is both how long puffs are emitted and a value passed on to each of them.
    // `puffs_` counts the attempts, whatever the spawn returns.
    for (std::int32_t n = emission_count(elapsed, seconds, puff_period); n > 0; --n) {
        (void)SpawnFlamePuff(position_, color_, puffSize_, rise_, duration_);
        ++puffs_;
    }
    return duration_ > elapsed;
}

} // namespace efEffect
