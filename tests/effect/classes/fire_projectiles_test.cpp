/*
 * Checks where fireballs start, land and how long they fly, then the spiral, the trail and the
 * handover of held balls. Target and flight time are settled in the constructor, so a ball on the
 * stack that never enters the effect table is enough for those tests. Tests that need motion
 * register the ball first, since it does not enter the table by itself.
 */
#include "effect/billboard.h"
#include "effect/classes/fire_projectiles.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using efEffect::CFireBall;
using efEffect::CFireBreath2;
using efEffect::CFireShoot;
using efEffect::CRotateFireBall;

class FireProjectiles : public effect_recorder_t {};

TEST_F(FireProjectiles, AShotWithoutSpeedOrTimeFliesTwentyUnitsInASecond) {
    // Speed and time are both 0, so the defaults of 20 units and 1 s apply. The start drops the z
    // of 1 to 0.
    CFireShoot straight({0, 2, 1}, 0xC8C85032, 0, 0, 0, 0, 1, 1);
    EXPECT_FALSE(straight.IsRegistered());
    EXPECT_EQ(straight.flight_time(), 1.0);
    EXPECT_EQ(straight.start(), (math::vec3_t{0, 2, 0}));
    EXPECT_NEAR(straight.target().x, 20.0f, 1e-4f);
    EXPECT_NEAR(straight.target().y, 2.0f, 1e-4f);
    // Direction 2 goes straight up; an arch lands on the ground.
    CFireShoot arched({0, 2, 1}, 0xC8C85032, 10, 1, 4, 0, 3, 1);
    // Ten units a second for 1 s, here towards negative x.
    EXPECT_NEAR(arched.target().x, -10.0f, 1e-4f);
    EXPECT_EQ(arched.target().y, 0.0f);
}

TEST_F(FireProjectiles, ABallFallsToTheGroundInItsShareOfASecond) {
    CFireBall down({0, 10, 1}, 0xC8C85032, -1, 0, 0, 1);
    EXPECT_EQ(down.target(), (math::vec3_t{0, 0, 0}));
    EXPECT_NEAR(down.flight_time(), 0.5, 1e-6) << "10 of the 20 units";
    CFireBall slanted({0, 10, 1}, 0xC8C85032, -1, 0, 1, 1);
    EXPECT_NEAR(slanted.target().x, 10.0f, 1e-4f);
    EXPECT_EQ(slanted.target().y, 0.0f);
    // At 45 degrees the way down is 10 / cos 45° = 14.14 units, which at 20 a second takes about
    // 0.707 s.
    EXPECT_NEAR(slanted.flight_time(), 10 / (20 * std::cos(3.14159265 / 4)), 1e-5);
}

TEST_F(FireProjectiles, WithoutAGroundHitAheadABallFliesItsSegmentInASecond) {
    struct case_t {
        float dx;
        float dy;
        math::vec3_t target;
    };
    // With no direction the ball stays in place but still lasts its second; upward and level balls
    // never meet the ground and cover the full 20 units.
    for (const auto& [dx, dy, target] :
         {case_t{0, 0, {0, 10, 0}}, case_t{0, 1, {0, 30, 0}}, case_t{1, 0, {20, 10, 0}}}) {
        CFireBall ball({0, 10, 1}, 0xC8C85032, dy, 0, dx, 1);
        EXPECT_EQ(ball.flight_time(), 1.0) << dx << " " << dy;
        EXPECT_EQ(ball.target(), target);
    }
    // A mirrored breath level with the ground.
    CFireBreath2 level({0, 10, 1}, 0xC8969632, 0, 0, -1, 1);
    EXPECT_EQ(level.flight_time(), 1.0);
    EXPECT_NEAR(level.target().x, -20.0f, 1e-4f);
}

TEST_F(FireProjectiles, TheSpiralOpensOppositeItsStartAtHalfTime) {
    auto* ball = new CRotateFireBall({0, 5, 0}, 0.25f, 0, 2);
    ball->Register(CEffect::newest_free_slot);
    frame(0);
    frame(1.5);
    // Up at the start (a quarter turn), half way round and half way out at 1.5 s: 2.5 x size below.
    EXPECT_NEAR(ball->carrier()->current.pos.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ball->carrier()->current.pos.y, 5 - 5.0f, 1e-4f);
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(FireProjectiles, TheTrailDropsAPuffAMarkAndNoneWhilePaused) {
    // The ball's own billboards share group 5, so trail puffs are told by their lifetime of 0.4 s.
    // Call it after the ball has put something there, because the group's manager must exist.
    const auto trail_puffs = [] {
        std::size_t count = 0;
        for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
            count += b != nullptr && b->lifetime == 0.4 ? 1 : 0;
        }
        return count;
    };
    auto* ball = new CFireBall({0, 20, 1}, 0xC8C85032, -1, 0, 0, 1);
    ball->Register(CEffect::newest_free_slot);
    frame(0);
    EXPECT_EQ(trail_puffs(), 0u);
    frame(0.06);
    EXPECT_EQ(trail_puffs(), 2u) << "two marks of 0.025 s";
    // Clears bit 2, the one bit the ball has, which pauses it. Unpaused, it would have passed the
    // marks at 0.075 and 0.1 s in the next frame.
    CEffect::UpdateMask = ~2u;
    ball->updateMask = 2;
    frame(0.06);
    EXPECT_EQ(trail_puffs(), 2u);
    // The mask is shared by all effects, so it must be restored or the ball could never run to its
    // end, and later tests would inherit the pause.
    CEffect::UpdateMask = 0xffffffff;
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(FireProjectiles, HeldFireBallsComeBackOutsideTheTableAndEndInIt) {
    for (const std::int32_t number : {110, 113, 118, 119, 120}) {
        EffectParam param;
        param.number = number;
        param.position = {0, 10, 1};
        param.rotation = {1, 0, 0};
        param.scale = {1, 1, 1};
        param.set_first(-1.0f);
        held_effect_t held = CreateEffect(param);
        ASSERT_TRUE(held) << number;
        // The caller owns the ball until it enters the table. Once it has ended there, the handle
        // reports that and gives null instead of a stale pointer.
        EXPECT_TRUE(held.is_owned());
        EXPECT_FALSE(held->IsRegistered());
        held.enter_table();
        EXPECT_TRUE(run_to_end(5)) << number;
        EXPECT_TRUE(held.ended());
        EXPECT_EQ(held.get(), nullptr);
    }
}

} // namespace
} // namespace test
