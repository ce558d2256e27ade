/*
 * Checks the lightning effects by the bolts, runs, rings and glows they spawn: the thunder grid,
 * the charged strike, the running bolt, and two effects made by number through CreateEffect. Two
 * classes share the name CLightningVolt, so the code writes ::CLightningVolt for the plain bolt
 * and efEffect::CLightningVolt for the effect that sends out runs. The fixture's helpers sort the
 * spawned pieces by exact values such as height, lifetime and final width.
 */
#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/lightning_strikes.h"
#include "effect/engine/factory.h"
#include "effect/lightning.h"
#include "effect/sound.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

namespace test {
namespace {

using efEffect::CThunder;
using efEffect::CThunderVolt;

class LightningStrikes : public effect_recorder_t {
protected:
    // The bolts that fall from `height` above the ground, by their ground points.
    static std::vector<::CLightningVolt*> bolts_from(float height) {
        std::vector<::CLightningVolt*> found;
        for (::CLightningVolt* bolt : effects_of<::CLightningVolt>()) {
            // The exact comparison is meant: the height is the very number the test expects, and
            // it keeps out bolts that other effects make between other points.
            if (bolt->start.y == height && bolt->end.y == 0) {
                found.push_back(bolt);
            }
        }
        return found;
    }

    static std::size_t primitives_of_life(double lifetime) {
        std::size_t count = 0;
        // The manager can be missing, and the count is then 0. The lifetime must match exactly,
        // and the result of the whole condition is added as 0 or 1.
        if (const CVertexMgr* batcher = CVertexMgr::Find(5)) {
            for (const CBillboard* b : batcher->Billboards()) {
                count += b != nullptr && dynamic_cast<const CPrimitive*>(b) != nullptr && b->lifetime == lifetime;
            }
        }
        return count;
    }

    static std::size_t rings_of_size(float size) {
        std::size_t count = 0;
        if (const CVertexMgr* batcher = CVertexMgr::Find(5)) {
            for (const CBillboard* b : batcher->Billboards()) {
                // A ring is known by its life of 0.7 s together with the width it grows to.
                count += b != nullptr && b->lifetime == 0.7 && b->animSize.a.x == size;
            }
        }
        return count;
    }
};

TEST_F(LightningStrikes, ThunderStrikesEveryHundredthAndRingsEverySecondStrike) {
    new CThunder({0, 0, 0}, 0.5f, 1.0f, 40);
    frame(0);
    // Five marks of 0.01 s in one frame: five strikes of three bolts each, 1.2 x 0.5 wide and then 0.3 twice.
    frame(0.05);
    const std::vector<::CLightningVolt*> bolts = bolts_from(40);
    ASSERT_EQ(bolts.size(), 15u);
    EXPECT_FLOAT_EQ(bolts[0]->width, 0.6f);
    EXPECT_FLOAT_EQ(bolts[1]->width, 0.3f);
    EXPECT_EQ(effects_of<CThunderBall>().size(), 5u);
    // Taken cells 3 and 5 are odd: the second and fourth strikes ring, 13 x 1.0 wide.
    EXPECT_EQ(rings_of_size(13.0f), 2u);
    ASSERT_EQ(effects_of<CThunder>().size(), 1u);
    // One cell counts as taken before the first strike, so five strikes leave 6. After strike n
    // the count is n + 1, which is odd for the second and the fourth.
    EXPECT_EQ(effects_of<CThunder>()[0]->CellsUsed(), 6);
}

TEST_F(LightningStrikes, ThunderFillsEveryCellButTheOneNextToTheCentreAndEnds) {
    new CThunder({100, 0, 0}, 1.0f, 1.0f, 40);
    frame(0);
    // A long frame passes 40 marks; the 35th strike fills the grid and the rest are dropped.
    frame(0.4);
    EXPECT_TRUE(effects_of<CThunder>().empty());
    const std::vector<::CLightningVolt*> bolts = bolts_from(40);
    // A grid of six by six has 36 cells, and the one taken from the start leaves 35 strikes of
    // three bolts. The centre at x = 100 also shows that the grid moves with the position.
    ASSERT_EQ(bolts.size(), 35u * 3);
    std::set<std::pair<int, int>> cells;
    for (const ::CLightningVolt* bolt : bolts) {
        // Ground points at (r - 2.5) x 6 along x and (c - 2.5) x 6 along z.
        const float r = (bolt->end.x - 100) / 6 + 2.5f;
        const float c = bolt->end.z / 6 + 2.5f;
        EXPECT_FLOAT_EQ(r, std::round(r));
        cells.insert({static_cast<int>(std::lround(r)), static_cast<int>(std::lround(c))});
    }
    EXPECT_EQ(cells.size(), 35u);
    EXPECT_FALSE(cells.contains({3, 3})) << "offset (3, 0, 3) is never struck";
}

TEST_F(LightningStrikes, AThunderVoltChargesThenStrikesForASecond) {
    new CThunderVolt({0, 0, 0}, true, 0.5, 0, 2.0f);
    // Everything waits the charge: bolts 40 units high, 1 and 0.5 wide, and the two sounds.
    const std::vector<::CLightningVolt*> bolts = bolts_from(40);
    ASSERT_EQ(bolts.size(), 3u);
    // The wait shows as a negative elapsed time, so the bolts already exist but do not start until
    // the charge of 0.5 s is over.
    EXPECT_EQ(bolts[0]->elapsed, -0.5);
    EXPECT_FLOAT_EQ(bolts[0]->width, 1.0f);
    EXPECT_FLOAT_EQ(bolts[2]->width, 0.5f);
    // The two sounds are effects in their own right here because they wait too.
    EXPECT_EQ(effects_of<CSoundEffect>().size(), 2u);
    // The charging glow lives the charge and a second more.
    EXPECT_EQ(primitives_of_life(1.5), 1u);
    CThunderVolt* volt = effects_of<CThunderVolt>()[0];
    frame(0);
    frame(0.25);
    std::vector<math::rectf_t> rects;
    // The function adds to the list it is given and leaves it untouched during the charge. That is
    // why the same vector can be passed again below.
    volt->AppendRects(rects);
    EXPECT_TRUE(rects.empty()) << "nothing to report while charging";
    frame(0.25);
    volt->AppendRects(rects);
    ASSERT_EQ(rects.size(), 1u);
    const math::rectf_t own = volt->Carrier()->ScreenRect();
    // The reported rectangle is twice as wide as the carrier's own but keeps its top edge.
    EXPECT_FLOAT_EQ(rects[0].right - rects[0].left, 2 * (own.right - own.left));
    EXPECT_EQ(rects[0].top, own.top);
    // The clock reads 1.4 s after this frame and 1.5 s after the next, which is the charge of 0.5
    // s and the carrier's one second.
    frame(0.9);
    EXPECT_EQ(effects_of<CThunderVolt>().size(), 1u);
    frame(0.1);
    EXPECT_TRUE(effects_of<CThunderVolt>().empty()) << "the carrier's second is over";
}

TEST_F(LightningStrikes, AThunderVoltWithoutChargeMakesNoGlow) {
    // The picture has to exist before the effect is made, because the bolts' texture is checked
    // right after the constructor.
    write_picture("bmp/effect/thunder_04.png", gfx::image_t({4, 4}, 0xffffffff));
    new CThunderVolt({0, 0, 0}, false, 0, 0, 2.0f);
    // With a charge of 0 the glow would live 0 + 1 = 1 s, so that is the lifetime to look for.
    EXPECT_EQ(primitives_of_life(1.0), 0u);
    const std::vector<::CLightningVolt*> bolts = bolts_from(40);
    ASSERT_EQ(bolts.size(), 3u);
    EXPECT_EQ(bolts[0]->elapsed, 0.0);
    EXPECT_NE(bolts[0]->texture, nullptr) << "yellow bolts take thunder_04";
}

TEST_F(LightningStrikes, ALightningVoltRunsTwoHundredthsAUnit) {
    {
        efEffect::CLightningVolt volt({0, 0, 0}, 2.0f, false, 0, 0, 9);
        // This volt lives on the stack and is not in the effect list, so the test has to call
        // Update itself.
        EXPECT_FALSE(volt.IsRegistered());
        // Runs to (0, 0, 9), trunc(9) / 2 = 4 segments, 0.18 s.
        const std::vector<::CLightningRun*> runs = effects_of<::CLightningRun>();
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[0]->segments, 4);
        EXPECT_FLOAT_EQ(runs[0]->end.z, 9.0f);
        EXPECT_FLOAT_EQ(runs[0]->width, 0.7f);
        EXPECT_FLOAT_EQ(runs[1]->width, 0.3f);
        EXPECT_DOUBLE_EQ(runs[0]->lifetime, 0.18);
        EXPECT_THAT(take_sounds(), testing::ElementsAre("ef153", "ef931"));
        EXPECT_TRUE(volt.Update(0.1));
        // 9 units at 0.02 s each give 0.18 s. The first step stops at 0.1 s and returns true, the
        // second passes the end at 0.2 s and returns false.
        EXPECT_FALSE(volt.Update(0.1));
    }
    efEffect::CLightningVolt still({0, 0, 0}, 2.0f, true, 0, 0, 0);
    EXPECT_TRUE(still.IsRegistered());
    EXPECT_FALSE(still.Update(0)) << "length 0 lives 0 s";
    // This one did enter the effect list, and it is a local variable. It has to leave the list
    // before it goes out of scope.
    still.Unregister();
}

TEST_F(LightningStrikes, ALightningBurstFansEightRunsBehindItsHeading) {
    EffectParam param;
    param.number = 103;
    param.position = {0, 0, 0};
    param.scale = {1, 1, 1};
    param.set_first(10);
    held_effect_t held = CreateEffect(param);
    ASSERT_TRUE(held);
    EXPECT_NE(dynamic_cast<efEffect::CLightningVolt*>(held.get()), nullptr);
    // Eight fan runs (pairs 0.02 s apart) and the three runs of the volt itself.
    int fan = 0;
    for (const ::CLightningRun* run : effects_of<::CLightningRun>()) {
        // The lifetime of 0.3 s tells the fan from the volt's own runs, whose life depends on
        // their length.
        if (run->lifetime == 0.3) {
            ++fan;
            // Turned by heading + pi and thrown a negative distance: the fan reaches along the heading, +z.
            EXPECT_GT(run->end.z, -1e-5f);
            EXPECT_FALSE(run->depthTest);
        }
    }
    EXPECT_EQ(fan, 8);
    EXPECT_TRUE(run_to_end(2));
    // The handle is still held, yet the volt has ended by itself. Holding it does not prolong its
    // life.
    EXPECT_TRUE(held.ended());
}

TEST_F(LightningStrikes, AThunderStormLaysItsSixteenStrikesOutTheSameEveryTime) {
    EffectParam param;
    param.number = 679;
    param.scale = {3, 3, 3};
    param.set_first(0.5f);
    std::vector<std::pair<math::vec3_t, double>> first;
    for (int call = 0; call < 2; ++call) {
        const auto before = velmora::global_xorshift128();
        // The strikes are separate effects, so there is no single one to hand back and the handle
        // is empty.
        EXPECT_FALSE(CreateEffect(param));
        EXPECT_TRUE(velmora::global_xorshift128() == before) << "the engine is put back";
        std::vector<std::pair<math::vec3_t, double>> strikes;
        for (const CThunderVolt* volt : effects_of<CThunderVolt>()) {
            strikes.emplace_back(volt->Carrier()->initial.pos, volt->elapsed);
            // Within five times the scale, delayed by up to 1.2 s.
            EXPECT_LE(length(volt->Carrier()->initial.pos), 15.0f + 1e-4f);
            EXPECT_LE(volt->elapsed, 0.0);
            EXPECT_GT(volt->elapsed, -1.2);
        }
        ASSERT_EQ(strikes.size(), 16u);
        if (call == 0) {
            first = strikes;
        } else {
            // The second call must repeat each position and delay exactly and in the same order,
            // not merely keep within the same bounds.
            EXPECT_EQ(strikes, first);
        }
        CEffect::ClearAll();
    }
}

// The curve climbs in a straight line to 1 at 0.5, stays there until 0.85 and falls to 0 at the
// end. 0.25 / 0.5 = 0.5 on the way up, and (1 - 0.925) / 0.15 = 0.5 on the way down.
TEST_F(LightningStrikes, RampHoldsFromHalfToEightyFivePercent) {
    EXPECT_FLOAT_EQ(efEffect::EaseRamp50Hold85(0.25), 0.5f);
    EXPECT_FLOAT_EQ(efEffect::EaseRamp50Hold85(0.5), 1.0f);
    EXPECT_FLOAT_EQ(efEffect::EaseRamp50Hold85(0.85), 1.0f);
    EXPECT_FLOAT_EQ(efEffect::EaseRamp50Hold85(0.925), 0.5f);
}

} // namespace
} // namespace test
