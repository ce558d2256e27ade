/*
 * Builds layered hit bursts out of short-lived billboards, mesh rings, lightning and sounds. A
 * spark ball variant picks its colours and delays as a member_t, lets spark_ball make the common
 * layers, adds its own extra and then starts the sounds. No state is kept here between calls:
 * pieces that start later get a negative age or elapsed. Streak angles go from degrees to radians
 * in SparkBallAngle and then to a world direction through the current CEffectView, so streaks are
 * laid out for the camera as it stands when they are spawned.
 */
#include "effect/classes/spark_balls.h"

#include "effect/billboard.h"
#include "effect/classes/fire_bursts.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/classes/strike_meshes.h"
#include "effect/easing.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/orientation.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/view.h"
#include "platform/math/matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float two_pi = 2 * pi;
constexpr std::int32_t particle_group = 5;

float r() {
    return UnitDraw();
}

// Colours carry alpha in the top byte. `streaks` also tints the flashes and the spiral smoke, so a
// change to it shows there too. Both delays are seconds from the call, and the callers below keep
// `restDelay` 0.1 s behind `streakDelay`.
struct member_t {
    std::uint32_t streaks;
    std::uint32_t inner;
    std::uint32_t outer;
    std::uint32_t sparks;
    double streakDelay;
    double restDelay;
};

// The direction at a screen angle: the frame that turns +z onto the view and +y onto the camera's up vector.
math::vec3_t screen_direction(float angle) {
    const CEffectView& view = CEffectView::Get();
    // A device that was never given a camera keeps no up vector; the world's stands in.
    const math::vec3_t up = length_squared(view.up) > 0 ? view.up : math::vec3_t{0, 1, 0};
    const math::matrix_t frame = BuildAxisFrame({0, 0, 1}, {0, 1, 0}, view.look, up);
    // Angle 0 gives the camera's up vector; with z at 0 the result has no part along the view.
    return transform_normal(math::vec3_t{std::sin(angle), std::cos(angle), 0}, frame);
}

void play_now(std::initializer_list<const char*> sounds) {
    for (const char* sound : sounds) {
        PlaySoundEffect(sound, 100, 0);
    }
}

void play_after(double delay, std::initializer_list<const char*> sounds) {
    for (const char* sound : sounds) {
        PlaySoundEffect(sound, 100, delay);
    }
}

// Everything of a spark ball but its extra and its sounds.
void spark_ball(const math::vec3_t& p, float s, float angle, float mirror, float k, bool with_rings, const member_t& m,
                bool streaks) {
    if (streaks) {
        const float rho = SparkBallAngle(angle, mirror);
        const math::vec3_t v = screen_direction(rho) * (1.5f * s);
        for (int i = 0; i < 3; ++i) {
            CBillboard* streak = RegisterBillboard(
                ParticleParam::Init(p - v * k, {0.06f * s, 0.06f * s * k}, m.streaks, {0.75f, 0, 1, 1}, rho),
                particle_group, 0.2, u"spark_ball");
            if (streak == nullptr) {
                continue;
            }
            // The move is linear over the 0.2 s life, so a streak crosses p after 0.1 s. That is
            // the gap between the two delays in member_t, so the flashes and rings start to open
            // just as the first streak passes the point. With s = 2 and k = 1.4, v is 3 long and
            // the streak runs from 4.2 before p to 4.2 beyond it.
            streak->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, p + v * k);
            streak->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0.4f * s, 2 * s * k});
            streak->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
            streak->depthTest = false;
            // With a streakDelay of 0 the streaks start at 0, 0.05 and 0.1 s, and the last one is
            // gone at 0.3 s.
            streak->age = -(0.05 * i + m.streakDelay);
        }
    }
    const double d1 = m.restDelay;
    for (int j = 0; j < 2; ++j) {
        if (CEffectModel* ring = SpawnMeshRing(p, m.inner, 2 * s, m.outer, 1.0f, 0.4)) {
            ring->elapsed = -(0.07 * j + d1);
        }
    }
    for (int j = 0; j < 2; ++j) {
        CBillboard* flash = RegisterBillboard(ParticleParam::Init(p, {0, 0}, m.streaks), particle_group, 0.2, u"hit1");
        if (flash == nullptr) {
            continue;
        }
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.4f * s, 1.4f * s});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        flash->depthTest = false;
        flash->age = -(0.05 * j + d1);
    }
    SpawnHitSparks(p, m.sparks, 0.1f, 0.7f * s, 1.0, d1);
    if (with_rings) {
        for (int j = 0; j < 2; ++j) {
            if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, p, 2.8f * s, m.outer, particle_group)) {
                ring->age = -(0.08 * j + d1);
            }
        }
        if (CBillboard* ring = SpawnBillboard(u"circle_04", 0.4, p, 4 * s, 0x64FFFFFF, particle_group)) {
            ring->age = -d1;
        }
    }
}

void spark_ball_sounds(bool with_impact_sound, bool with_rings, double after) {
    play_now({"ef909"});
    play_after(after, {"ef060", "ef061"});
    if (with_impact_sound) {
        play_now({"ef933"});
        play_after(after, {"ef063", "ef064"});
    }
    if (with_rings) {
        play_now({"ef082"});
        play_after(after, {"ef703", "ef704"});
    }
}

} // namespace

float SparkBallAngle(float degrees, float mirror) {
    float a = degrees < 0 ? degrees + 360 : degrees;
    if (mirror < 0) {
        a = 360 - a;
    }
    return a * 0.0174533f;
}

void SpawnSparkBall(const math::vec3_t& position, bool with_impact_sound, float size, float angle, float mirror,
                    float streak_length, float thunder, bool with_rings, std::int32_t variant, double delay) {
    const bool green = variant == 3;
    const member_t m{green ? 0xC832D732u : 0xC8A0A032u, 0x506464C8u, green ? 0x6432C832u : 0x64969632u,
                     green ? 0xC864FA14u : 0xC8FFD700u, delay,       delay + 0.1};
    spark_ball(position, size, angle, mirror, streak_length, with_rings, m, angle != no_streaks);
    if (thunder > 0) {
        // SpawnThunderRuns waits for `first - second`, which is `delay` here, so the lightning may
        // start along with the streaks and not 0.1 s later with the rings. `thunder` is only a
        // switch; its amount is not passed on.
        SpawnThunderRuns(position, size, delay + 0.1, 0.1);
    }
    spark_ball_sounds(with_impact_sound, with_rings, delay + 0.1);
}

void SpawnSparkBallSpiral(const math::vec3_t& position, bool with_impact_sound, float size, float angle, float mirror,
                          float streak_length, float spiral_radius, bool with_rings, bool blue) {
    const member_t m{blue ? 0xC86464C8u : 0xC8DC4669u,
                     blue ? 0x506464C8u : 0x50DC4669u,
                     blue ? 0x643250C8u : 0x64C85032u,
                     blue ? 0xC83264C8u : 0xC8C86432u,
                     0,
                     0.1};
    spark_ball(position, size, angle, mirror, streak_length, with_rings, m, true);
    if (spiral_radius > 0) {
        SpawnSpiralSmoke(position, m.streaks, size, SparkBallAngle(angle, mirror), spiral_radius, 0.1);
    }
    spark_ball_sounds(with_impact_sound, with_rings, 0.1);
}

void SpawnSparkBallIce(const math::vec3_t& position, bool with_impact_sound, float size, float angle, float mirror,
                       float streak_length, float shards, bool with_rings) {
    const member_t m{0xC85046F0, 0x506464C8, 0x643232C8, 0xC85A5AE6, 0, 0.1};
    spark_ball(position, size, angle, mirror, streak_length, with_rings, m, true);
    if (shards > 0) {
        SpawnIceShards(position, size, 0);
    }
    play_now({"ef909", "ef376"});
    if (with_impact_sound) {
        play_now({"ef933"});
        play_after(0.1, {"ef095"});
    }
    if (with_rings) {
        play_now({"ef082"});
        play_after(0.1, {"ef703", "ef806"});
    }
}

void SpawnSparkBallSpiralLight(const math::vec3_t& position, float size, float angle, float mirror) {
    SpawnSparkBallSpiral(position, false, size, angle, mirror, 1.0f, 0, false, false);
}

// The streak length is a factor that spark_ball multiplies by the size, while the spiral radius is
// a plain distance, so the size must be multiplied in here.
void SpawnSparkBallSpiralMedium(const math::vec3_t& position, float size, float angle, float mirror) {
    SpawnSparkBallSpiral(position, true, size, angle, mirror, 1.4f, 1.5f * size, false, false);
}

void SpawnSparkBallSpiralHeavy(const math::vec3_t& position, float size, float angle, float mirror) {
    SpawnSparkBallSpiral(position, true, size, angle, mirror, 3.0f, 2 * size, true, false);
}

void SpawnSpiralSmoke(const math::vec3_t& centre, std::uint32_t colour, float size, float angle, float radius,
                      double delay) {
    const math::vec3_t v = screen_direction(angle) * (1.5f * size);
    // The angle only decides which way the spiral winds: one sense when the streak points below
    // the horizontal, the other when it is level or points up.
    const float sense = v.y < 0 ? 1.0f : -1.0f;
    const CEffectView& view = CEffectView::Get();
    const math::matrix_t camera = math::matrix_t::rotation_yaw_pitch_roll(view.yaw, view.pitch, view.roll);
    for (int l = 0; l < 40; ++l) {
        const float o = static_cast<float>(l) / 40;
        for (int q = 0; q < 4; ++q) {
            // The four arms lie a quarter turn apart and wind with the distance. At l = 20, o is
            // 0.5: the arm has wound a quarter turn, and its puff sits at half the radius and
            // starts 0.25 s after `delay`. The last step has o = 39 / 40, so the puffs stay just
            // inside `radius`.
            const float turn = sense * o * pi + static_cast<float>(q) * pi / 2;
            const math::vec3_t at =
                centre + transform_normal(math::vec3_t{std::sin(turn), std::cos(turn), 0}, camera) * (o * radius);
            if (CBillboard* puff = SpawnRisingSmoke(at, colour, 0.3, 0.3f * size, false, 0, 5.0f, particle_group)) {
                puff->age = -(0.5 * o + delay);
            }
        }
    }
}

void SpawnIceShards(const math::vec3_t& position, float size, double delay) {
    for (int i = 0; i < 12; ++i) {
        const float extent = (0.15f + 0.15f * r()) * size;
        const double lifetime = 0.4 + 0.1 * RandomUnit();
        const float rotation = r() * two_pi;
        CBillboard* shard =
            RegisterBillboard(ParticleParam::Init(position, {extent, extent}, 0xC86464C8, {0, 0, 1, 1}, rotation),
                              particle_group, lifetime, u"ice_01");
        if (shard == nullptr) {
            continue;
        }
        const float phi = r() * two_pi;
        const float reach = (1.4f + 0.7f * r()) * size;
        // Unlike the streaks, the shards are not turned to the camera, so seen from the side they
        // spread along a line.
        shard->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt,
                           position + math::vec3_t{std::sin(phi), std::cos(phi), 0} * reach);
        shard->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        shard->depthTest = false;
        shard->age = -0.2 * RandomUnit() - delay;
    }
}

void SpawnThunderRuns(const math::vec3_t& position, float size, double first, double second) {
    const float s = size;
    for (int i = 0; i < 30; ++i) {
        const double lifetime = 0.15 + 0.1 * r();
        const float jitter = (0.1f + 0.1f * r()) * s;
        const float width = (0.04f + 0.04f * r()) * s;
        // Each draw has its own statement, which fixes the order of the draws. As arguments of one
        // call they could be evaluated in either order, and the same random sequence could give
        // other directions.
        const float pitch = r() * two_pi;
        const float yaw = r() * two_pi;
        const math::vec3_t end = position + DirectionFromAngles(pitch, yaw) * (2 * s);
        const float pitch2 = r() * two_pi;
        const float yaw2 = r() * two_pi;
        const math::vec3_t aside = DirectionFromAngles(pitch2, yaw2);
        // The middle point is pushed aside by s / 3 for a draw of 0 down to s / 4 for a draw of 1,
        // so for size 12 by 4 to 3 units.
        const float bend = s / 3 + r() * (s / 4 - s / 3);
        const math::vec3_t through = (position + end) / 2 + aside * bend;
        if (CLightningRun* run =
                SpawnLightningRun("thunder_04", position, through, end, width, jitter, 15, lifetime, 0.5f)) {
            run->depthTest = false;
            // Without the max, a `first` smaller than `second` could start a run part of the way
            // through its life.
            run->elapsed = -0.3 * RandomUnit() - std::max(0.0, first - second);
        }
    }
}

void SpawnThunderBurst(const math::vec3_t& position, float size) {
    // Variant 4 is not 3, so the ball is yellow. The thunder value only has to be above 0: the
    // runs take their reach from `size`.
    SpawnSparkBall(position, true, size, no_streaks, no_streaks, 3.0f, 2 * size, true, 4, 0);
    for (int i = 0; i < 2; ++i) {
        SpawnBallDrift(position, 0xC8C86432, 0.6f * size);
        SpawnHitRings(position, 0xF0C83232, 0.6f * size, 2, 1.4f, 0);
        SpawnSparkRing(position, 0xF0C83232, 0.72f * size, 12, 1.0f, 0.8, 0);
    }
    play_now({"sb005", "sb002", "sb006"});
}

} // namespace efEffect
