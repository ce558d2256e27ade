/*
 * Calls the makers of blasts, strikes, gusts and blades, then reads the parts they laid before
 * time moves, comparing start values, animation targets and ages. A negative age or elapsed time
 * is a delay still to run, which is how one call staggers or postpones its parts. The two bomb
 * effects at the end are stepped instead, since they make their bursts over time. Most tests
 * finish with run_to_end, so parts that never expire fail them.
 */
#include "effect/billboard.h"
#include "effect/classes/bombs.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace test {
namespace {

class Bombs : public effect_recorder_t {};

TEST_F(Bombs, BlastSmokeRollsOutEvenlyAfterItsDelay) {
    efEffect::SpawnBlastSmoke({0, 0, 0}, 1, 0.3, 0.5);
    const std::vector<const CBillboard*> puffs = live_billboards(2);
    ASSERT_EQ(puffs.size(), 8u);
    const float first = std::atan2(puffs[0]->animPos.a.z, puffs[0]->animPos.a.x);
    for (std::size_t i = 0; i < puffs.size(); ++i) {
        EXPECT_DOUBLE_EQ(puffs[i]->age, -0.3);
        // Two sizes out and one up, an eighth of a turn from the one before.
        EXPECT_NEAR(std::hypot(puffs[i]->animPos.a.x, puffs[i]->animPos.a.z), 2.0f, 1e-5f);
        EXPECT_FLOAT_EQ(puffs[i]->animPos.a.y, 1.0f);
        const float angle = std::atan2(puffs[i]->animPos.a.z, puffs[i]->animPos.a.x);
        // The angle from atan2 jumps by a full turn at half a turn, so the difference is folded
        // with remainder before it is compared. For puff 7 the raw value may be -0.785 - 5.498 =
        // -6.283, which folds to 0. Measuring from puff 0 leaves the starting angle of the ring
        // open.
        EXPECT_NEAR(std::remainder(angle - first - static_cast<float>(i) * 0.7853982f, 6.2831853f), 0.0f, 1e-4f);
    }
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(Bombs, AThunderStrikeDropsItsBoltsOneAfterAnother) {
    efEffect::SpawnThunderStrike({0, 0, 0}, 2, 3, true);
    const std::vector<CLightningVolt*> bolts = effects_of<CLightningVolt>();
    ASSERT_EQ(bolts.size(), 3u);
    for (std::size_t i = 0; i < bolts.size(); ++i) {
        EXPECT_FLOAT_EQ(bolts[i]->start.y, 30.0f) << "fifteen sizes up";
        EXPECT_EQ(bolts[i]->end, (math::vec3_t{0, 0, 0}));
        // The bolts stand at 0, -0.05 and -0.1 s, so all three exist from the start and each waits
        // its turn.
        EXPECT_NEAR(bolts[i]->elapsed, -0.05 * static_cast<double>(i), 1e-12);
        EXPECT_EQ(bolts[i]->color, 0xffa0c8ffu) << "blue-white";
    }
    ASSERT_EQ(effects_of<CThunderBall>().size(), 1u);
    EXPECT_EQ(effects_of<CThunderBall>()[0]->centre, (math::vec3_t{0, 4, 0}));
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(Bombs, AnIceBlastThrowsEightShardsAfterItsDelay) {
    efEffect::SpawnIceBlast({0, 0, 0}, 1, 0.8);
    std::size_t shards = 0;
    for (const CBillboard* b : live_billboards(5)) {
        // Some parts may wait longer than the delay, so this is an upper bound; the 1e-12 absorbs
        // rounding where delays are added up.
        EXPECT_LE(b->age, -0.8 + 1e-12) << "nothing shows before the delay";
        // Shards are told from the other billboards of the group by their rotation target of
        // exactly 6. If the maker's value changes, the count below drops to 0.
        if (b->animRotation.a == 6.0f) {
            ++shards;
            EXPECT_NEAR(std::hypot(b->animPos.a.x, b->animPos.a.z), 3.0f, 1e-4f);
        }
    }
    EXPECT_EQ(shards, 8u);
    ASSERT_EQ(effects_of<CEffectModel>().size(), 1u);
    // The model keeps its own clock, apart from the billboards, and has to be given the same
    // delay.
    EXPECT_DOUBLE_EQ(effects_of<CEffectModel>()[0]->elapsed, -0.8);
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(Bombs, AGustSpinsItsDiscOutToItsReach) {
    efEffect::SpawnGust({0, 0, 0}, 1, 4, 0xC8C85032, 3, 0);
    const std::vector<const CBillboard*> made = live_billboards(5);
    ASSERT_EQ(made.size(), 4u) << "the disc and three swirls";
    EXPECT_FLOAT_EQ(made[0]->animSize.a.x, 4.0f);
    // Starts at 1 because the disc is made first. The test relies on the billboards being listed
    // in the order they were made.
    for (std::size_t i = 1; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->initial.color, 0xC8C85032u);
        EXPECT_FLOAT_EQ(made[i]->animPos.a.y, 3.5f) << "rising three sizes from half a size up";
    }
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(Bombs, KyperBladesFlashOutAtEvenTurns) {
    efEffect::SpawnKyperBurst({0, 1, 0}, 0.6f, 2, 5, 4, 0.1);
    const std::vector<const CBillboard*> blades = live_billboards(5);
    ASSERT_EQ(blades.size(), 4u);
    for (std::size_t i = 0; i < blades.size(); ++i) {
        EXPECT_FLOAT_EQ(blades[i]->initial.size.x, 1.0f);
        EXPECT_FLOAT_EQ(blades[i]->animSize.a.y, 5.0f);
        EXPECT_DOUBLE_EQ(blades[i]->age, -0.1);
        // Four blades stand a quarter turn, 1.5708, apart. Each is measured from blade 0 and
        // folded into half a turn either way, so the burst may begin at any angle.
        EXPECT_NEAR(std::remainder(blades[i]->initial.rotation - blades[0]->initial.rotation -
                                       static_cast<float>(i) * 1.5707963f,
                                   6.2831853f),
                    0.0f, 1e-4f);
    }
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(Bombs, ASparkStrikeWaitsWithItsSounds) {
    efEffect::SpawnSparkStrike({0, 2, 0}, 2, 1, true, 0.5);
    EXPECT_THAT(take_sounds(), testing::IsEmpty());
    std::size_t streaks = 0;
    for (const CBillboard* b : live_billboards(5)) {
        // The exact starting size, 0.2 wide and of no length, picks the streaks out of the group.
        // The other parts are checked only for their delay.
        if (b->initial.size == math::vec2_t{0.2f, 0}) {
            ++streaks;
            EXPECT_EQ(b->initial.color, 0xDC96FF78u) << "green";
        }
        EXPECT_LE(b->age, -0.5 + 1e-12);
    }
    EXPECT_EQ(streaks, 6u) << "three a strike, twice";
    frame(0);
    double at = 0;
    std::vector<std::string> heard;
    // Steps by 0.01 s until something is heard. The bound of 1 s ends the loop if nothing ever
    // plays, and the check of the time then fails.
    while (heard.empty() && at < 1) {
        at += 0.01;
        heard = frame(0.01).sounds;
    }
    EXPECT_NEAR(at, 0.5, 0.02);
    // The list is replaced on each step, so all eight sounds have to fall in the same frame.
    EXPECT_EQ(heard.size(), 8u);
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(Bombs, BombsGoOnBurstingEvenlyOverTheirTime) {
    // Both bombs belong to the table once made. Their counters are read only while they are still
    // in it, which is why later checks look at the table and not at the pointers.
    auto* lime = new efEffect::CLimeBomb({0, 0, 0}, 17, 3);
    auto* sheena = new efEffect::CSheenaBomb({0, 0, 0}, 4, 1);
    frame(0);
    EXPECT_EQ(lime->blasts(), 1);
    EXPECT_EQ(sheena->bursts(), 1);
    // Blast n at 3n / 17 s: at 1 s, those at 0 to 0.88 s. Bursts at 0, 0.25, 0.5 and 0.75 s.
    frame(1.0);
    // Blasts 0 to 5 are due by 1 s; blast 6 would come at 18 / 17 = 1.06 s.
    EXPECT_EQ(lime->blasts(), 6);
    EXPECT_TRUE(effects_of<efEffect::CSheenaBomb>().empty()) << "its last burst made, it ends";
    frame(2.0);
    EXPECT_TRUE(effects_of<efEffect::CLimeBomb>().empty());
    EXPECT_TRUE(run_to_end(3));
    // Neither duration gives a usable spacing between blasts. The bomb must still wait for its
    // first frame, then make all of them in it and end.
    for (const double duration : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        auto* at_once = new efEffect::CLimeBomb({0, 0, 0}, 5, duration);
        EXPECT_EQ(at_once->blasts(), 0);
        frame(0);
        EXPECT_TRUE(effects_of<efEffect::CLimeBomb>().empty()) << "all at once";
    }
}

} // namespace
} // namespace test
