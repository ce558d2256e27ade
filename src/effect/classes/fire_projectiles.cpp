/*
 * Sends balls of fire along a line, an arc or a spiral and trails smoke behind them. Each derived
 * constructor settles the start, the target and the flight time, with aim_down where the ground is
 * to stop the ball, and calls launch last, because launch builds two billboards from those values.
 * The visible ball is handed to CVertexMgr; the carrier stays with the effect, and Update moves it
 * on by hand and drops the puffs where it is. The flight ends with the carrier, or for a shot also
 * by the effect's own age.
 */
#include "effect/classes/fire_projectiles.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/wind_burst.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t fire_group = 5;
constexpr float reach = 20;
constexpr double trail_interval = 0.025;
// The farthest ground hit that still counts as one ahead, in segments: ten seconds of flight.
constexpr float max_share = 10;

float unit_draw() {
    return velmora::random_range(0, 1);
}

} // namespace

// start_time becomes the effect's own age, which times the trail and the end of a shot; launch
// does not pass it on to the carrier or the ball.
CFireProjectile::CFireProjectile(double start_time, std::uint32_t colour, float size)
    : CEffect(fire_group, 1, 1, 0, no_registration), size_(size), color_(colour) {
    elapsed = start_time;
}

// Defaulted here because deleting the carrier through unique_ptr needs the full CBillboard, which
// the header only declares.
CFireProjectile::~CFireProjectile() = default;

void CFireProjectile::aim_down(const math::vec3_t& direction) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const math::vec3_t n = length > 0 ? math::vec3_t{direction.x / length, direction.y / length, 0} : math::vec3_t{};
    target_ = start_ + n * reach;
    const float dx = target_.x - start_.x;
    const float dy = target_.y - start_.y;
    const float hit_x = dy != 0 ? (0 - start_.y) * dx / dy : 0;
    // Measured along x when the ball moves towards +x, otherwise along y, which also covers a
    // vertical fall where dx is 0.
    const float share = dx > 0 ? hit_x / dx : (dy != 0 ? (0 - start_.y) / dy : 0);
    // A zeroed row gives no direction, or one that never reaches the ground, or (level to within rounding) only
    // after ages: then the ball flies the whole segment in one second instead of forever.
    if (!(share > 0) || !(share <= max_share) || !std::isfinite(hit_x)) {
        // The comparisons are negated so that a NaN share ends up here too.
        return;
    }
    // Time shrinks or grows with the distance, so the speed stays at 20 units a second: a hit at
    // half the segment takes 0.5 s, one at three segments 3 s.
    flight_time_ *= share;
    target_.x = start_.x + hit_x;
    target_.y = 0;
}

void CFireProjectile::launch(path_t path, const math::vec3_t& a, const math::vec3_t& b, std::uint32_t carrier_colour,
                             bool ball_depth_test) {
    // Ball and carrier get their track from this one place and share start and flight time, so the
    // puffs appear where the ball is seen. For a line `a` is the end and `b` is ignored; for an
    // arc `b` holds the height; for a spiral the angle runs from a.y to b.y and the radius from
    // a.z to b.z.
    const auto set_path = [&](CBillboard& billboard) {
        switch (path) {
        case path_t::line: billboard.animPos.set(TrackLerp<math::vec3_t>, EaseLinear, a); break;
        case path_t::arc: billboard.animPos.set(TrackArc, EaseLinear, a, b); break;
        case path_t::spiral: billboard.animPos.set(TrackOrbit, EaseLinear, a, b); break;
        }
    };
    const ParticleParam param = ParticleParam::Init(start_, {size_, size_}, color_);
    auto* ball = new CBBAfter(param, fire_group, flight_time_, 0.3);
    ball->afterInterval = 0.033;
    // If no ball comes back, the sounds, the carrier and its smoke trail go ahead without it.
    if (CBillboard* shown = CVertexMgr::RegisterTextured(u"smoke", ball)) {
        set_path(*shown);
        shown->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0, 0});
        shown->animAlpha.set(TrackFade, EaseLinear, 0.1f, 1.0f);
        shown->depthTest = ball_depth_test;
    }
    PlaySoundEffect("ef064", 100, 0);
    PlaySoundEffect("ef063", 100, 0);
    carrier_ = std::make_unique<CBillboard>(ParticleParam::Init(start_, {size_, size_}, carrier_colour), fire_group,
                                            flight_time_);
    set_path(*carrier_);
}

bool CFireProjectile::Update(double seconds) {
    if (!carrier_) {
        return false;
    }
    // Only a shot is cut off by the effect's own age; the other projectiles run until the
    // carrier's Update returns false.
    if (shot_ && elapsed >= flight_time_) {
        return false;
    }
    // With the mask bit clear the step is 0, so the carrier's age stands still.
    const double d = (updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
    // The carrier is not registered anywhere, so its age has to be moved on here before its
    // update.
    carrier_->age += d;
    if (!carrier_->Update(d)) {
        return false;
    }
    // A long frame makes up for the marks it skipped: 0.1 s gives about four puffs, all at the
    // carrier's newest position.
    const std::int32_t puffs = emission_count(elapsed, d, trail_interval);
    for (std::int32_t i = 0; i < puffs; ++i) {
        CBillboard* puff =
            SpawnSmokeTrail(carrier_->current.pos, color_, size_ * (0.7f + 0.1f * unit_draw()), nullptr, 0.4);
        if (puff != nullptr && !shot_) {
            puff->depthTest = false;
        }
    }
    return true;
}

void CFireProjectile::AppendRects(std::vector<math::rectf_t>& rects) {
    if (!carrier_ || (shot_ && elapsed >= flight_time_)) {
        return;
    }
    math::rectf_t r = carrier_->ScreenRect();
    const float w = r.right - r.left;
    const float h = r.bottom - r.top;
    rects.push_back({r.left + 0.2f * w, r.top + 0.2f * h, r.right - 0.2f * w, r.bottom - 0.2f * h});
}

CFireShoot::CFireShoot(const math::vec3_t& position, std::uint32_t colour, float speed, double flight_time,
                       float arc_height, double start_time, float direction, float size)
    : CFireProjectile(start_time, colour, size) {
    shot_ = true;
    start_ = target_ = {position.x, position.y, position.z - 1};
    // Only an exact 0 picks the default speed or time; a negative value is used as it is.
    const float v = speed == 0 ? 20.0f : speed;
    flight_time_ = flight_time == 0 ? 1.0 : flight_time;
    const auto distance = static_cast<float>(v * flight_time_);
    // A quarter turn for each step of direction: 1 gives 0 (along +x), 2 gives pi / 2 (straight
    // up), -1 gives -pi (along -x).
    const float alpha = (direction - 1) * pi / 2;
    target_.x += distance * std::cos(alpha);
    target_.y += distance * std::sin(alpha);
    if (arc_height > 0) {
        target_.y = 0;
    }
    // A straight shot runs on the arc track as well, with a height of 0.
    launch(path_t::arc, target_, {0, arc_height, 0}, 0xC8C85032, true);
}

CFireBall::CFireBall(const math::vec3_t& position, std::uint32_t colour, float dy, double start_time, float dx,
                     float size)
    : CFireProjectile(start_time, colour, size) {
    start_ = {position.x, position.y, position.z - 1};
    // aim_down reads start_ and rescales flight_time_, so it has to stand between setting the
    // start and launching.
    aim_down({dx, dy, 0});
    launch(path_t::line, target_, {}, colour, false);
}

CFireBreath2::CFireBreath2(const math::vec3_t& position, std::uint32_t colour, float share, double start_time,
                           float mirror, float size)
    : CFireProjectile(start_time, colour, size) {
    start_ = {position.x, position.y, position.z - 1};
    float theta = -pi * share;
    if (mirror < 0) {
        // Mirrors x and keeps the descent: a share of 0.25 gives -45 degrees, which becomes 225
        // degrees, down towards -x at the same slope.
        theta = pi - theta;
    }
    aim_down({std::cos(theta), std::sin(theta), 0});
    launch(path_t::line, target_, {}, colour, false);
}

CRotateFireBall::CRotateFireBall(const math::vec3_t& centre, float turn, double start_time, float size)
    : CFireProjectile(start_time, 0xC8C85032, size) {
    flight_time_ = 3.0;
    start_ = target_ = centre;
    const float theta0 = 2 * pi * turn;
    // The sign of turn chooses the way round: 0.25 runs from 90 to 450 degrees, -0.25 from -90 to
    // -450.
    const float theta1 = turn >= 0 ? theta0 + 2 * pi : theta0 - 2 * pi;
    launch(path_t::spiral, {0, theta0, 0}, {0, theta1, 5 * size}, color_, false);
}

CFireShoot* SpawnFireShoot(const EffectParam& param, std::uint32_t colour, bool arched) {
    const float scale = param.scale.x;
    const float k = param.rotation.x;
    for (int i = 1; i <= 4; ++i) {
        const float phi = static_cast<float>(i) * pi / 8;
        for (const float side : {-1.0f, 1.0f}) {
            const float g = 2 + unit_draw();
            // The 0.7 pushes the whole fan forward, so even the pair at 90 degrees, where the
            // cosine is 0, drifts the way k points.
            const math::vec3_t direction{(std::cos(phi) + 0.7f) * k * g, side * std::sin(phi) * g, 0};
            const float size = (0.3f + 0.1f * unit_draw()) * scale;
            if (CBillboard* puff = SpawnSmokeTrail(param.position, colour, size, &direction, 0.4)) {
                puff->depthTest = false;
            }
        }
    }
    // One value has two uses: 8 means an arch 8 high flown in 0.8 s, or a straight flight of 8 s.
    // A 0 falls back to the constructor's 1 s.
    const float w = param.second();
    return new CFireShoot(param.position, colour, param.first(), arched ? w / 10.0 : w, arched ? w : 0,
                          param.start_time, k, scale);
}

CFireShoot* SpawnFireShootGlow(const EffectParam& param) {
    SpawnGlow(param.position, 0xC86432, 2 * param.scale.x, 0xC83232, 0.5, 0);
    return SpawnFireShoot(param, 0xC8C85032, false);
}

} // namespace efEffect
