/*
 * Runs the big area effects from start to end and checks their billboards, models, bolts, field
 * fades and sounds at chosen moments. Billboards carry no name, so the tests tell them apart by
 * creation order, by vertex manager, by their target size or height, or by whether their position
 * follows a function. Sizes and distances are mostly expected as multiples of the size argument.
 * Many tests finish with run_to_end, which shows that nothing the effect left behind stays alive.
 */
#include "effect/billboard.h"
#include "effect/classes/fire_rain.h"
#include "effect/classes/large_attacks.h"
#include "effect/engine/factory.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/screen_fade.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace test {
namespace {

using testing::IsEmpty;

class LargeAttacks : public effect_recorder_t {};

TEST_F(LargeAttacks, CursesRainOntoTheAreaForThreeSeconds) {
    new efEffect::CCurseRain({0, 0, 0}, 2, 0);
    frame(0);
    frame(0.1);
    // Five drops in 0.1 s, each with the splash that waits for it to land.
    const std::vector<const CBillboard*> made = live_billboards(5);
    ASSERT_EQ(made.size(), 10u);
    // Drops and splashes are made in pairs, so even places hold drops and the next odd place holds
    // the splash that belongs to it.
    const CBillboard* drop = made[0];
    const CBillboard* splash = made[1];
    EXPECT_FLOAT_EQ(drop->initial.pos.y, 12.0f) << "six sizes up";
    EXPECT_FLOAT_EQ(drop->animPos.a.y, 0.0f);
    // The area reaches two sizes out, 2 * 2 = 4, with a little room for rounding.
    EXPECT_LE(std::hypot(drop->initial.pos.x, drop->initial.pos.z), 4.0f + 1e-5f);
    EXPECT_EQ(splash->initial.pos.x, drop->animPos.a.x) << "the splash opens where the drop lands";
    EXPECT_LT(splash->age, 0) << "it waits for the fall";
    // A negative age is the time still to wait. It can never be longer than one whole fall.
    EXPECT_GE(splash->age, -efEffect::CCurseRain::fall_time);
    // This stops at 2.95 s, just short of the end, and the next frame reaches 3 s.
    frame(2.85);
    EXPECT_EQ(effects_of<efEffect::CCurseRain>().size(), 1u);
    frame(0.05);
    EXPECT_THAT(effects_of<efEffect::CCurseRain>(), IsEmpty());
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(LargeAttacks, ACatastropheDarkensTheFieldWhileItsStonesFall) {
    auto* catastrophe = new efEffect::CCatastrophe({0, 0, 0}, 1, 4);
    frame(0);
    std::vector<efEffect::CFieldFade*> fades = effects_of<efEffect::CFieldFade>();
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_FLOAT_EQ(fades[0]->to, 0.0f) << "the field darkens";
    EXPECT_DOUBLE_EQ(fades[0]->duration, 1.0);
    // The first stone falls at once. The count at a given time is therefore one more than the
    // number of 0.15 s periods passed.
    EXPECT_EQ(catastrophe->stones(), 1);
    frame(0.3);
    EXPECT_EQ(catastrophe->stones(), 3) << "a stone every 0.15 s";
    // The stones' glows fall from twenty sizes up with them, onto the area.
    for (const CBillboard* b : live_billboards(5)) {
        // Only the falling glows start this high, so the height sorts them out from the other
        // billboards in this manager.
        if (b->initial.pos.y > 10) {
            EXPECT_FLOAT_EQ(b->initial.pos.y, 20.0f);
            EXPECT_FLOAT_EQ(b->animPos.a.y, 0.0f);
            EXPECT_LE(std::hypot(b->animPos.a.x, b->animPos.a.z), 4.0f + 1e-4f);
        }
    }
    frame(2.3);
    // 2.4 / 0.15 = 16 periods and the opening stone make 17. The clock stands at 2.6 s, so a mark
    // at 2.55 s has passed as well without adding a stone.
    EXPECT_EQ(catastrophe->stones(), 17) << "the last at 2.4 s";
    frame(0.85);
    ASSERT_EQ(effects_of<efEffect::CCatastrophe>().size(), 1u) << "3.45 s: the last stone is still falling";
    frame(0.1);
    EXPECT_TRUE(effects_of<efEffect::CCatastrophe>().empty());
    fades = effects_of<efEffect::CFieldFade>();
    ASSERT_FALSE(fades.empty());
    // The newest fade is last in the list, and it is the one that undoes the darkening.
    EXPECT_FLOAT_EQ(fades.back()->to, 1.0f) << "and the field lights again";
    EXPECT_TRUE(run_to_end(5));
}

TEST_F(LargeAttacks, DarkMagicSwellsCollapsesAndMayBurst) {
    new efEffect::CDarkMagic({0, 2, 0}, 4, true, 20, true, 1);
    EXPECT_THAT(take_sounds(), testing::ElementsAre("ef075", "ef109", "ef104"));
    frame(0);
    // The sphere, its ring and twenty motes, whose orbits close onto the centre in two turns.
    std::size_t motes = 0;
    for (const CBillboard* b : live_billboards(5)) {
        // Only the motes move by a position function here. In its values x is the angle and z the
        // distance from the centre: 1.2 * 4 = 4.8 closes to 0 while the angle grows by 4 pi.
        if (b->animPos.function != nullptr) {
            ++motes;
            EXPECT_FLOAT_EQ(b->animPos.a.z, 4.8f);
            EXPECT_FLOAT_EQ(b->animPos.b.z, 0.0f);
            EXPECT_NEAR(b->animPos.b.x - b->animPos.a.x, 4 * 3.14159265f, 1e-4f);
        }
    }
    EXPECT_EQ(motes, 20u);
    EXPECT_EQ(live_billboards(2).size(), 1u) << "the dark sphere is drawn plain";
    // A billboard's clock starts on the update after the one that made it, so a short frame first.
    frame(0.01);
    frame(1.48);
    // The clock now stands at 1.51 s, just past the end at speed 1.
    frame(0.02);
    EXPECT_TRUE(effects_of<efEffect::CDarkMagic>().empty());
    frame(0.1);
    EXPECT_EQ(live_billboards(5).size(), 2u) << "the flash and the ring of its burst outlive it";

    // It asks for twenty motes but does not orbit, so the number is ignored. This effect also
    // stays alive for the check further down.
    auto* plain = new efEffect::CDarkMagic({0, 2, 0}, 4, false, 20, false, 1);
    EXPECT_EQ(plain->motes(), 0) << "motes only circle an orbiting one";
    new efEffect::CDarkMagic({0, 2, 0}, 4, true, 20, false, 0);
    frame(0);
    // The one left is the plain effect made above. The effect with speed 0 went in the very first
    // frame.
    EXPECT_EQ(effects_of<efEffect::CDarkMagic>().size(), 1u) << "no speed ends it at once";
}

TEST_F(LargeAttacks, TheWorldEndsInItsOwnColoursAndLightsTheFieldAgain) {
    new efEffect::CWorldEnd({0, 0, 0}, 1.5, 0x00A0D2F0, 0x00FFFFFF);
    frame(0);
    const std::vector<const CBillboard*> made = live_billboards(5);
    ASSERT_EQ(made.size(), 2u);
    // Both colours come in with alpha 0 and would be invisible as they are. The effect puts 0xC8
    // there and keeps the other three bytes.
    EXPECT_EQ(made[0]->initial.color, 0xC8A0D2F0u) << "it gives the colour its opacity";
    EXPECT_EQ(made[1]->initial.color, 0xC8FFFFFFu);
    ASSERT_EQ(effects_of<efEffect::CFieldFade>().size(), 1u);
    // One frame carries it past its 1.5 s, so the closing flash and the lighting of the field must
    // come out of that same frame.
    frame(1.6);
    EXPECT_TRUE(effects_of<efEffect::CWorldEnd>().empty());
    EXPECT_EQ(effects_of<efEffect::CScreenFade>().size(), 1u) << "the white flash at the end";
    EXPECT_FLOAT_EQ(effects_of<efEffect::CFieldFade>().back()->to, 1.0f);
    EXPECT_TRUE(run_to_end(5));
}

TEST_F(LargeAttacks, IceSpiresRiseFromThePointToTheTargetAndBreak) {
    auto* iceberg = new efEffect::CIceberg({0, 0, 0}, {9, 0, 0}, 2);
    EXPECT_THAT(take_sounds(), testing::ElementsAre("ef077b"));
    frame(0);
    frame(0.25);
    // The first spire stands at the start point itself, so ten spires leave nine gaps over the 9
    // units to the target.
    EXPECT_EQ(iceberg->spires(), 3);
    const std::vector<const CBillboard*> made = live_billboards(5);
    ASSERT_EQ(made.size(), 3u);
    // A ninth of the way apart, each shooting three sizes up from its foot.
    EXPECT_FLOAT_EQ(made[1]->initial.pos.x, 1.0f);
    EXPECT_FLOAT_EQ(made[2]->initial.pos.x, 2.0f);
    EXPECT_FLOAT_EQ(made[2]->animSize.a.y, 3.0f);
    EXPECT_FLOAT_EQ(made[2]->animPos.a.y, 3.0f);
    // At 1.25 s the row is complete, yet the effect lives on. The blast and the end come by 1.55
    // s.
    frame(1.0);
    EXPECT_EQ(iceberg->spires(), 10);
    frame(0.3);
    EXPECT_TRUE(effects_of<efEffect::CIceberg>().empty());
    EXPECT_EQ(effects_of<CEffectModel>().size(), 1u) << "the blast at the target";
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(LargeAttacks, ATempestCirclesRainsBoltsAndEnds) {
    new efEffect::CTempest({0, 0, 0}, 1);
    frame(0);
    frame(0.31);
    // The first bolt waits a whole period. One at time 0 would make two by now.
    EXPECT_EQ(effects_of<CLightningVolt>().size(), 1u) << "one bolt each 0.3 s";
    std::size_t gusts = 0;
    for (const CBillboard* b : live_billboards(5)) {
        // The gusts are the billboards that circle by a position function, with z as their
        // distance from the centre.
        if (b->animPos.function != nullptr) {
            ++gusts;
            EXPECT_FLOAT_EQ(b->animPos.a.z, 3.0f) << "three sizes out";
        }
    }
    EXPECT_EQ(gusts, 6u);
    EXPECT_EQ(live_billboards(2).size(), 1u) << "a cloud each 0.2 s";
    // The total is 3.11 s, by which time the tempest has ended.
    frame(2.8);
    EXPECT_TRUE(effects_of<efEffect::CTempest>().empty());
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(LargeAttacks, ASpearFliesItsCurvePointingAlongItAndStandsInTheTarget) {
    auto* spear = new efEffect::CFireSpear(u"spear_p", {0, 0, 0}, {5, 6, 0}, {10, 0, 0}, 5, 0, 3, 0.5, 0.5, 0.25, 1);
    // Halfway along the curve: a quarter of the start, half the control point and a quarter of the target.
    EXPECT_EQ(spear->point_at(0.5f), (math::vec3_t{5, 3, 0}));
    // Halfway along, the curve runs parallel to the line from start to target, so the direction is
    // level although the path is arched.
    const math::vec3_t level = spear->direction_at(0.5f);
    EXPECT_NEAR(level.x, 1.0f, 1e-6f);
    EXPECT_NEAR(level.y, 0.0f, 1e-6f);
    auto* backwards =
        new efEffect::CFireSpear(u"spear_p", {0, 0, 0}, {5, 6, 0}, {10, 0, 0}, 5, 0, 3, 0.5, 0.5, 0.25, -1);
    EXPECT_NEAR(backwards->direction_at(0.5f).x, -1.0f, 1e-6f) << "butt first";
    // With all three points equal the curve has no slope, and normalising a zero vector would give
    // no usable direction.
    auto* standing = new efEffect::CFireSpear(u"spear_p", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 5, 0, 3, 0.5, 0.5, 0.25, 1);
    EXPECT_EQ(standing->direction_at(0.3f), (math::vec3_t{0, 1, 0})) << "no way to go: upright";
    // The three spears above served only for their geometry. They have to go, or their copies
    // would be counted below.
    CEffect::ClearAll();

    new efEffect::CFireSpear(u"spear_p", {0, 0, 0}, {5, 6, 0}, {10, 0, 0}, 5, 0, 3, 0.5, 0.5, 0.25, 1);
    frame(0);
    ASSERT_EQ(live_billboards(5).size(), 1u) << "where it starts";
    frame(0.065);
    // Three trail periods passed: a copy at each, the last where it is now.
    const std::vector<const CBillboard*> made = live_billboards(5);
    ASSERT_EQ(made.size(), 4u);
    // The facing flag belongs to CPrimitive, so the billboard has to be cast down before it can be
    // read.
    const auto* copy = dynamic_cast<const CPrimitive*>(made.back());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->faceAxis);
    const efEffect::CFireSpear* flying = effects_of<efEffect::CFireSpear>().front();
    // 0.065 s of a 0.5 s flight is 0.13 of the way along the curve.
    EXPECT_LT(math::length(copy->initial.pos - flying->point_at(0.13f)), 1e-4f);
    frame(0.5);
    EXPECT_EQ(effects_of<efEffect::CFireSpear>().size(), 1u) << "it stands in the target";
    // The flight, the hold and the fade add up to 0.5 + 0.5 + 0.25 = 1.25 s. The clock reads 0.565
    // s before this frame and 1.265 s after it.
    frame(0.7);
    EXPECT_TRUE(effects_of<efEffect::CFireSpear>().empty()) << "and has faded by 1.25 s";
    EXPECT_TRUE(run_to_end(2));

    // Neither value can be used to divide the age by. NaN is the harder case: it compares false
    // with everything, so a plain test for age >= flight would never become true.
    for (const double flight : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        new efEffect::CFireSpear(u"spear_p", {0, 0, 0}, {5, 6, 0}, {10, 0, 0}, 5, 0, 3, flight, 0, 0, 1);
        frame(0);
        EXPECT_TRUE(effects_of<efEffect::CFireSpear>().empty()) << "arrived at once, with nothing to hold";
        EXPECT_TRUE(run_to_end(2));
    }
}

TEST_F(LargeAttacks, ACaptureClosesItsNetTurningItsWay) {
    new efEffect::CHokaku({0, 2, 0}, 2, 0x6EFA5032, -1, 1);
    frame(0);
    frame(0.35);
    // Rings at 0, 0.1, 0.2 and 0.3 s, from twice the size to a fifth of it, turning the other way.
    const std::vector<const CBillboard*> made = live_billboards(5);
    ASSERT_EQ(made.size(), 4u);
    EXPECT_FLOAT_EQ(made[0]->initial.size.x, 4.0f);
    EXPECT_FLOAT_EQ(made[0]->animSize.a.x, 0.4f);
    // A direction of -1 only flips the sign of the turn. The sizes are 2 * 2 = 4 at the start and
    // 2 / 5 = 0.4 at the end.
    EXPECT_FLOAT_EQ(made[0]->animRotation.a, -4.0f);
    EXPECT_EQ(made[0]->initial.color, 0x6EFA5032u);
    frame(0.7);
    EXPECT_TRUE(effects_of<efEffect::CHokaku>().empty());
    new efEffect::CHokaku({0, 2, 0}, 2, 0x6EFA5032, 1, 0);
    frame(0);
    // With speed 0 its own time would stand still and its end would never come, so it has to stop
    // at once.
    EXPECT_TRUE(effects_of<efEffect::CHokaku>().empty()) << "no speed ends it at once";
}

TEST_F(LargeAttacks, AMorningShotRaisesItsColumnForItsTime) {
    new efEffect::CMorningShot({0, 0, 0}, 3);
    frame(0);
    frame(0.1);
    std::size_t shafts = 0;
    for (const CBillboard* b : live_billboards(5)) {
        // The shafts are recognised by the size they grow to, since the column's other billboards
        // share this manager.
        shafts += b->animSize.a == math::vec2_t{0.6f, 6} ? 1 : 0;
    }
    EXPECT_EQ(shafts, 3u) << "one at once and one each 0.05 s";
    frame(2.95);
    EXPECT_TRUE(effects_of<efEffect::CMorningShot>().empty());
    // The last recorded frame is the one in which the effect ended, so this sound belongs to the
    // finish.
    EXPECT_THAT(frames.back().sounds, testing::Contains("ef109"));
    EXPECT_TRUE(run_to_end(4));
}

TEST_F(LargeAttacks, AGalaxyBallWindsItsArmsAndBurstsInBolts) {
    new efEffect::CGalaxyBall({0, 4, 0}, 2, 3);
    frame(0);
    EXPECT_EQ(effects_of<CThunderBall>().size(), 1u);
    EXPECT_EQ(effects_of<CEffectModel>().size(), 1u);
    frame(0.05);
    // Two stars in 0.05 s, on opposite arms, circling out from 0.3 to 1.5 sizes through a turn.
    std::vector<const CBillboard*> stars;
    for (const CBillboard* b : live_billboards(5)) {
        // Other billboards may move by a function too, so the outer distance, 1.5 * 2 = 3, picks
        // out the stars.
        if (b->animPos.function != nullptr && b->animPos.b.z == 3.0f) {
            stars.push_back(b);
        }
    }
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_FLOAT_EQ(stars[0]->animPos.a.z, 0.6f);
    // The start angles lie half a turn apart, which is what puts two stars in a row on opposite
    // arms.
    EXPECT_NEAR(stars[1]->animPos.a.x - stars[0]->animPos.a.x, 3.14159265f, 1e-5f);
    // The burst's bolts reach three sizes out; the thunder ball's own are shorter.
    const auto burst_bolts = [] {
        std::size_t count = 0;
        for (const CLightningVolt* bolt : effects_of<CLightningVolt>()) {
            // A burst bolt is known by its reach, 3 * 2 = 6 from the centre, together with its
            // width of 0.4. Counting all bolts would mix in those of the thunder ball.
            count +=
                std::abs(math::length(bolt->end - math::vec3_t{0, 4, 0}) - 6.0f) < 1e-3f && bolt->width == 0.4f ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(burst_bolts(), 0u);
    frame(3.0);
    EXPECT_EQ(burst_bolts(), 8u);
    EXPECT_TRUE(effects_of<efEffect::CGalaxyBall>().empty());
    EXPECT_TRUE(run_to_end(5));
}

TEST_F(LargeAttacks, AResonanceSendsOutARingEveryPeriod) {
    auto* resonance = new efEffect::CResonance({0, 0, 0}, 2, 0.5);
    frame(0);
    frame(0.4);
    EXPECT_EQ(resonance->rings_made(), 0) << "it waits half a second";
    frame(0.1);
    EXPECT_EQ(resonance->rings_made(), 1);
    // The glow and the first ring, white, widening from nothing to three sizes.
    const std::vector<const CBillboard*> made = live_billboards(5);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1]->initial.color, 0xB4FFFFFFu);
    EXPECT_FLOAT_EQ(made[1]->animSize.a.x, 6.0f);
    // Ring times count from the end of the half-second wait: 0, 0.15 and 0.3 s. The clock reads
    // 0.8 s here, so three have been made. The eighth ring, at 1.05 s, falls at 1.55 s on the
    // clock.
    frame(0.3);
    EXPECT_EQ(resonance->rings_made(), 3);
    EXPECT_EQ(live_billboards(5).back()->initial.color, 0xB4FFFFFFu) << "white, pale blue, white";
    // A long frame makes the rings that fell due in it, up to the eighth at 1.05 s; none falls due at 1.2 s.
    frame(0.75);
    EXPECT_EQ(resonance->rings_made(), 8);
    frame(0.2);
    EXPECT_EQ(effects_of<efEffect::CResonance>().size(), 0u);
}

TEST_F(LargeAttacks, AnEnergyBallGathersSparksInItsElementsColoursWhileHeld) {
    held_effect_t held = held_effect_t::owned(efEffect::SpawnEnergyBall({0, 5, 0}, 2, 2));
    auto* ball = static_cast<efEffect::CEnergyBall*>(held.get());
    // The blue set of the element hits.
    EXPECT_EQ(ball->core_colour(), 0xFF3232C8u);
    EXPECT_EQ(ball->spark_colour(), 0xF03232C8u);
    held.enter_table();
    frame(0);
    ASSERT_EQ(live_billboards(5).size(), 1u) << "the core at once";
    frame(0.04);
    const std::vector<const CBillboard*> made = live_billboards(5);
    ASSERT_EQ(made.size(), 2u);
    const CBillboard* spark = made[1];
    // Sparks start on a sphere two sizes, 2 * 2 = 4, around the core. The centre lies at height 5,
    // so that is taken off y first.
    EXPECT_NEAR(std::hypot(spark->initial.pos.x, spark->initial.pos.y - 5, spark->initial.pos.z), 4.0f, 1e-4f);
    EXPECT_EQ(spark->animPos.a, (math::vec3_t{0, 5, 0})) << "it flies into the core";
    // The second that follows is long enough for the core and the spark to fade, so an empty list
    // shows that no new ones were made. Hiding does not end the effect.
    ball->Show(0);
    frame(1.0);
    EXPECT_EQ(live_billboards(5).size(), 0u) << "hidden, it makes nothing";
    EXPECT_FALSE(held.ended());
    // Clearing the handle lets the ball go. After that whatever is left must run out within a
    // second.
    held = {};
    EXPECT_TRUE(run_to_end(1));
}

TEST_F(LargeAttacks, AMagmaPoolGlowsLeapsAndSmokesWhileHeld) {
    held_effect_t held = held_effect_t::owned(efEffect::SpawnMagma({0, 0, 0}, 1));
    held.enter_table();
    frame(0);
    ASSERT_EQ(live_billboards(5).size(), 1u);
    EXPECT_FLOAT_EQ(live_billboards(5)[0]->initial.size.x, 2.0f);
    frame(0.2);
    // Four embers, one smoke puff.
    EXPECT_EQ(live_billboards(5).size(), 5u);
    EXPECT_EQ(live_billboards(2).size(), 1u);
    // As long as the handle holds it, the pool outlasts ten seconds. It can finish only after the
    // release below.
    EXPECT_FALSE(run_to_end(10));
    held = {};
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
