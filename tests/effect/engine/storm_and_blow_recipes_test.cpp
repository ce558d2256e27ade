// The numbers built of tigers, fireballs, fire charges, storms, petal bursts, ground blows and status clouds, and the
// enchant clouds and flare that some numbers hand back.

#include "effect/classes/bat_status.h"
#include "effect/classes/blizzard.h"
#include "effect/classes/byako.h"
#include "effect/classes/combo_burst.h"
#include "effect/classes/crush.h"
#include "effect/classes/enchant.h"
#include "effect/classes/fire_breath.h"
#include "effect/classes/fire_bursts.h"
#include "effect/classes/fire_hits.h"
#include "effect/classes/fire_projectiles.h"
#include "effect/classes/fire_storm.h"
#include "effect/classes/fireball.h"
#include "effect/classes/ground_flames.h"
#include "effect/classes/healing_helix.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/ice_needles.h"
#include "effect/classes/impact_meshes.h"
#include "effect/classes/knife_streaks.h"
#include "effect/classes/petals.h"
#include "effect/classes/poison_bubbles.h"
#include "effect/classes/rays.h"
#include "effect/classes/rotating_blow.h"
#include "effect/classes/smoke.h"
#include "effect/classes/spinning_hits.h"
#include "effect/classes/sword_pillar.h"
#include "effect/classes/sword_skills.h"
#include "effect/classes/thrust_hits.h"
#include "effect/classes/uppers.h"
#include "effect/engine/factory.h"
#include "effect/lightning.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

#include <utility>

namespace test {
namespace {

using testing::IsSupersetOf;

// The effect table and StageFlag are static members of CEffect, so they are shared by the turns of
// a loop. For that reason the loops below call ClearAll at the end of each turn: a count would
// otherwise take in what the number before it left.
class StormAndBlowRecipes : public effect_recorder_t {};

// One thing to expect of one number. A number that makes several classes takes a row for each
// class, and is then built afresh for each: 594 is built once to count its four petal showers and
// once more to count its smoke ball.
struct row_t {
    std::int32_t number;
    std::size_t (*count)();
    // A plain function pointer, so a row can name an instance of count_of directly. It is called
    // after the effect is made and reads the state of that moment, not the state when the row was
    // written.
    std::size_t made;
    // Sounds that must be among those started. An empty list asks nothing, since every set
    // contains the empty one; it does not say that the number is silent.
    std::vector<std::string> sounds;
};

TEST_F(StormAndBlowRecipes, EachNumberBuildsItsClassesAndStartsItsSounds) {
    // The counts hold for the parameters set in the loop, with neither a first nor a second value.
    // A recipe that reads one of those may make another number of effects when it is given.
    const std::vector<row_t> rows = {
        {55, count_of<efEffect::CRotateHit>, 1, {"ef060", "ef061", "ef073", "ef810"}},
        {56, count_of<efEffect::CCrush>, 1, {"ef077", "ef073", "ef810", "ef803", "ef806"}},
        {410, count_of<efEffect::CCrush>, 1, {"ef073", "ef810", "ef803", "ef806"}},
        {409, count_of<efEffect::CCrush>, 1, {}},
        {430, count_of<efEffect::CRotateHit>, 1, {"ef014", "ef810", "ef061"}},
        {432, count_of<efEffect::CRotateHit>, 1, {"ef810", "ef061"}},
        {568, count_of<efEffect::CRotateBlow>, 1, {"ef810", "ef061"}},
        {723, count_of<efEffect::CRotateHit>, 1, {}},
        {588, count_of<efEffect::CSakura>, 1, {}},
        {589, count_of<efEffect::CKnifeSkill>, 8, {"ef908"}},
        {724, count_of<efEffect::CKnifeSkill>, 12, {"ef908"}},
        {77, count_of<efEffect::CExplosion>, 1, {}},
        {78, count_of<efEffect::CFireball>, 1, {}},
        {79, count_of<efEffect::CFireball>, 3, {}},
        {674, count_of<efEffect::CFireball>, 1, {}},
        {400, count_of<efEffect::CByako>, 1, {"ef044", "ef933"}},
        {429, count_of<efEffect::CByako>, 1, {"ef044", "ef933", "ef077", "ef147"}},
        {428, count_of<efEffect::CConcentrate>, 1, {"ef703", "ef077b", "ef929b"}},
        // The strong charge bursts twice; the blast sets three more fires.
        {681, count_of<efEffect::CFire>, 2, {}},
        {682, count_of<efEffect::CFire>, 5, {}},
        {423, count_of<efEffect::CUpper>, 1, {"ef064", "ef109", "ef802", "ef104"}},
        {730, count_of<efEffect::CMolotov>, 1, {"ef063", "ef064", "ef704"}},
        {601, count_of<efEffect::CYayoiSkill7>, 1, {"ef048", "ef075"}},
        {729, count_of<efEffect::CFireStorm>, 1, {"ef048", "ef075"}},
        // Four maple showers blow out of the autumn storm, and four stand round a ball of smoke.
        {595, count_of<efEffect::CSakura>, 4, {}},
        {594, count_of<efEffect::CSakura>, 4, {}},
        {594, count_of<efEffect::CSmokeBall>, 1, {}},
        {592, count_of<efEffect::CFireStorm>, 1, {"ef048", "ef075", "sb023"}},
        {592, count_of<efEffect::CMolotov>, 1, {"ef063", "ef064", "ef704"}},
        {587, count_of<efEffect::CSakura>, 1, {}},
        {255, count_of<efEffect::CSwordSkill05>, 1, {"ef077"}},
        {458, count_of<efEffect::CUpper>, 2, {}},
        {140, count_of<efEffect::CSmoke>, 1, {}},
        {392, count_of<efEffect::CSakura>, 2, {}},
        {523, count_of<efEffect::CHealing>, 1, {}},
        {603, count_of<efEffect::CUpper>, 2, {}},
        {603, count_of<efEffect::CHealing>, 1, {}},
        {493, count_of<efEffect::CBatStatus>, 1, {"ef072", "ef098"}},
        {500, count_of<efEffect::CBatStatus>, 1, {"ef072", "ef098"}},
        {504, count_of<efEffect::CBatStatus>, 5, {"ef072", "ef098"}},
        // A black cloud under a violet one, with the poison's sounds.
        {584, count_of<efEffect::CBatStatus>, 2, {"ef807z", "ef063", "ef064", "ef103"}},
        {191, count_of<efEffect::CHitThrust3>, 1, {"ef704", "ef933", "ef061", "ef806"}},
        {666, count_of<efEffect::CHitThrust3>, 1, {"ef704", "ef933", "ef061", "ef806"}},
        {699, count_of<efEffect::CBlizzard>, 2, {}},
        {489, count_of<CThunderBall>, 1, {"ef153"}},
        {244, count_of<efEffect::CFireStorm>, 1, {}},
        // Without a first value, one breath in each of the five directions.
        {462, count_of<efEffect::CFireBreath>, 5, {"ef064", "ef063"}},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.number);
        // ASSERT leaves the whole test, so a number without a ready recipe stops the rows after it
        // as well. The EXPECT checks further down let the loop go on, and SCOPED_TRACE tells which
        // number failed.
        ASSERT_TRUE(effect_recipe_ready(row.number));
        EffectParam param;
        param.number = row.number;
        param.scale = {2, 2, 2};
        param.target = {6, 0, 0};
        param.variant = 1;
        // The handle that comes back must be empty. What was made is therefore reached through
        // count_of and not through the result.
        EXPECT_FALSE(CreateEffect(param)) << "none of these is held";
        // Counted before any frame has run, so the figure covers what creation itself makes. Moved
        // below run_to_end it would count what is left at the end instead.
        EXPECT_EQ(row.count(), row.made);
        // Extra sounds and any order are accepted, so a row need only list the sounds that matter
        // to it.
        EXPECT_THAT(take_sounds(), IsSupersetOf(row.sounds));
        // Everything the number made has to finish by itself within the limit; no one here holds a
        // part of it that would need ending.
        EXPECT_TRUE(run_to_end(10));
        // Needed even after a run that should leave nothing: if a row fails to finish, its
        // leftovers must not be counted in the next one.
        CEffect::ClearAll();
    }
}

// Calls the spawner itself, because the length of the breath is its last argument. Five directions
// with two breaths each make the ten expected.
TEST_F(StormAndBlowRecipes, ABreathOfHalfASecondIsTwoBreathsInEachDirectionTheSecondLater) {
    efEffect::SpawnFireBreath({0, 0, 0}, {50, 0, 0}, 1, 2, 0.5);
    const auto breaths = effects_of<efEffect::CFireBreath>();
    // Stops the test before the list is indexed, should it be shorter than expected.
    ASSERT_EQ(breaths.size(), 10u);
    EXPECT_DOUBLE_EQ(breaths[0]->elapsed, 0);
    // A negative elapsed time is a delay: this breath has 0.2 to go before it reaches the zero at
    // which the first one starts.
    EXPECT_DOUBLE_EQ(breaths[1]->elapsed, -0.2);
}

TEST_F(StormAndBlowRecipes, BloodSplashesTwelveWaysAndTheBigOneAlsoAtItsCentre) {
    // The pairs must all have the same type for the braced list to compile, so the unsigned suffix
    // has to stand on each count or on none. The expected 13 is the ring of 12 and one more at the
    // centre.
    for (const auto& [number, splashes] : {std::pair{173, 12u}, std::pair{174, 13u}}) {
        SCOPED_TRACE(number);
        EffectParam param;
        param.number = number;
        (void)CreateEffect(param);
        EXPECT_EQ(billboards_of<CBBSprite>(2).size(), splashes);
        CEffect::ClearAll();
    }
}

// The three numbers differ in the colour expected of them, while the count of 120 and the sound
// are the same for each.
TEST_F(StormAndBlowRecipes, MotesRiseRoundTheUnitInTheColourOfTheNumber) {
    for (const auto& [number, rgb] : {std::pair{83, 0x643296u}, std::pair{312, 0x3232C8u}, std::pair{453, 0xC83232u}}) {
        SCOPED_TRACE(number);
        EffectParam param;
        param.number = number;
        (void)CreateEffect(param);
        const auto motes = billboards_of<CBillboard>(5);
        ASSERT_EQ(motes.size(), 120u);
        // The mask drops the top byte, which holds the alpha, so a change of opacity does not fail
        // the test. For number 83, 0x643296 is red 100, green 50 and blue 150. The first mote
        // stands for the rest.
        EXPECT_EQ(motes[0]->initial.color & 0xFFFFFFu, rgb);
        EXPECT_THAT(take_sounds(), testing::Contains("ef077b"));
        CEffect::ClearAll();
    }
}

TEST_F(StormAndBlowRecipes, AnElementHitLaysTwelveGroundStreaksInTheElementsColour) {
    EffectParam param;
    param.number = 295;
    // The first value picks the element; the expected colour below is asked for the same element,
    // 2.
    param.set_first(2.0f);
    (void)CreateEffect(param);
    // Taken from the function and not written out, so the test follows a change of the element's
    // colour and only checks that the streaks use it.
    const std::uint32_t colour = efEffect::ElementHitColor(2);
    // The streaks lie in the ground plane; the element hit's spray faces the viewer.
    const auto streaks = billboards_of<CPrimitive>(
        5, [colour](const CPrimitive& b) { return (b.initial.color & 0xFFFFFFu) == (colour & 0xFFFFFFu); });
    EXPECT_EQ(streaks.size(), 12u);
    EXPECT_THAT(take_sounds(), testing::Contains("sb005"));
}

// The same number stands in the table above for its fire storm and its fire. Here the parameters
// keep their defaults apart from the number, and the petals and the fire must be there as soon as
// it is made.
TEST_F(StormAndBlowRecipes, AnArrowOfPetalsBurstsIntoPetalsWhereItStrikes) {
    EffectParam param;
    param.number = 592;
    (void)CreateEffect(param);
    EXPECT_EQ(count_of<efEffect::CSakura>(), 1u);
    EXPECT_EQ(count_of<efEffect::CMolotov>(), 1u);
}

// 372 and 673 hand back the enchant cloud, which the caller keeps round the unit and ends; 673's combo and upper
// belong to the stage, the enchant made after them does not.
TEST_F(StormAndBlowRecipes, EnchantCloudsComeBackToTheirHolderAndLastUntilItEndsThem) {
    for (const std::int32_t number : {372, 673}) {
        SCOPED_TRACE(number);
        EffectParam param;
        param.number = number;
        param.scale = {2, 2, 2};
        param.set_second(1.0f);
        // A caller's stage flag: 673 clears it, not putting it back.
        CEffect::StageFlag = number == 673;
        held_effect_t held = CreateEffect(param);
        // For 372 the flag was false beforehand, so this shows that it was not set. For 673 it was
        // true, so this shows that the recipe cleared it.
        EXPECT_FALSE(CEffect::StageFlag);
        // ASSERT, because the handle's object is read through its pointer further down.
        ASSERT_TRUE(held.is_owned());
        EXPECT_NE(dynamic_cast<efEffect::CEffectEnchant*>(held.get()), nullptr);
        EXPECT_EQ(count_of<efEffect::CUpper>(), 1u) << "372 without a first value makes its upper";
        if (number == 673) {
            // The masks tell the two sides apart: 2 on the combo made for the stage, 1 on the
            // cloud made after the flag was cleared. Making the cloud earlier in the recipe would
            // give it the stage's mask.
            for (const CEffect* made : effects_of<efEffect::CCombo>()) {
                EXPECT_EQ(made->updateMask, 2u);
            }
            EXPECT_EQ(held.get()->updateMask, 1u);
        }
        // The cloud comes back outside the table, so it has to be entered before the run for the
        // frames to reach it.
        held.enter_table();
        EXPECT_FALSE(run_to_end(3)) << "the cloud goes on while it is held";
        // A run that does not finish only says that something is left; this shows that the cloud
        // is still there.
        EXPECT_FALSE(held.ended());
        // From here nothing keeps the cloud, so the second run must empty the table of it and of
        // the upper made beside it.
        held.end();
        EXPECT_TRUE(run_to_end(3));
        CEffect::ClearAll();
    }
}

TEST_F(StormAndBlowRecipes, GlowingFireShotsArchInTheirColourButOneFliesStraight) {
    // The glow ball is a whole colour with its alpha, 0xF0, so it is compared without a mask.
    // Numbers 117 and 158 share a colour, and the flight time is what sets them apart.
    struct case_t {
        std::int32_t number;
        std::uint32_t glow_ball;
        double flight_time;
    };
    for (const auto& [number, glow_ball, flight_time] : {case_t{114, 0xF06464C8, 0.5}, case_t{115, 0xF0969632, 0.5},
                                                         case_t{117, 0xF0C86496, 0.5}, case_t{158, 0xF0C86496, 5.0}}) {
        SCOPED_TRACE(number);
        EffectParam param;
        param.number = number;
        param.scale = {1.5f, 1.5f, 1.5f};
        // Each case gets the same two values. The second, 5, equals the flight time expected of
        // 158, while the other three must keep to 0.5 in spite of it.
        param.set_first(2.0f);
        param.set_second(5.0f);
        held_effect_t held = CreateEffect(param);
        const auto* shot = dynamic_cast<const efEffect::CFireShoot*>(held.get());
        ASSERT_NE(shot, nullptr);
        EXPECT_DOUBLE_EQ(shot->flight_time(), flight_time);
        // The glow's inner ball, twice the scale across (0.4 of the glow's size).
        const auto balls = billboards_of<CBillboard>(
            5, [&](const CBillboard& b) { return b.initial.color == glow_ball && b.lifetime == 0.5; });
        // Colour and lifetime together must single out one billboard. The exact comparison with
        // 0.5 is sound because a double holds that value without rounding.
        ASSERT_EQ(balls.size(), 1u);
        // With a scale of 1.5 the glow is 3 across, and 0.4 of that is 1.2.
        EXPECT_FLOAT_EQ(balls[0]->initial.size.x, 0.4f * 3.0f);
        held.enter_table();
        EXPECT_TRUE(run_to_end(30));
        CEffect::ClearAll();
    }
}

// Six numbers hand over an object that the caller owns and must end; the storm at the end comes
// back as a handle that only watches.
TEST_F(StormAndBlowRecipes, TheOutsideObjectsComeBackToTheirCaller) {
    EffectParam flare;
    flare.number = 144;
    flare.scale = {2, 2, 2};
    held_effect_t marker = CreateEffect(flare);
    EXPECT_NE(dynamic_cast<efEffect::CFlareBurst*>(marker.get()), nullptr);
    EXPECT_EQ(count_of<efEffect::CHitThrust2>(), 1u);
    EffectParam shot;
    shot.number = 142;
    shot.set_first(2.0f);
    shot.set_second(0.5f);
    held_effect_t fire = CreateEffect(shot);
    EXPECT_NE(dynamic_cast<efEffect::CFireShoot*>(fire.get()), nullptr);
    EffectParam burst;
    burst.number = 123;
    burst.position = {0, 9, 0};
    held_effect_t ball = CreateEffect(burst);
    EXPECT_NE(dynamic_cast<efEffect::CFireBurst*>(ball.get()), nullptr);
    EffectParam row;
    row.number = 143;
    row.set_first(2.0f);
    held_effect_t flames = CreateEffect(row);
    // ASSERT, unlike the checks round it, because the next line casts without a check and reads
    // through the pointer. The count of 2 it expects matches the first value given above.
    ASSERT_NE(dynamic_cast<efEffect::CGroundFlame*>(flames.get()), nullptr);
    EXPECT_EQ(static_cast<efEffect::CGroundFlame*>(flames.get())->Count(), 2);
    EffectParam needles;
    needles.number = 145;
    needles.set_first(2.0f);
    held_effect_t row_of_needles = CreateEffect(needles);
    EXPECT_NE(dynamic_cast<efEffect::CIceNeedle*>(row_of_needles.get()), nullptr);
    EffectParam pillar;
    pillar.number = 149;
    held_effect_t ice_pillar = CreateEffect(pillar);
    EXPECT_NE(dynamic_cast<efEffect::CIceSpecial*>(ice_pillar.get()), nullptr);
    // All six have been alive together up to here. They are ended without entering the table, so
    // that none is still held when the last run has to finish.
    for (held_effect_t* held : {&marker, &fire, &ball, &flames, &row_of_needles, &ice_pillar}) {
        EXPECT_TRUE(held->is_owned());
        held->end();
    }
    EffectParam storm;
    storm.number = 210;
    storm.scale = {7, 7, 7};
    held_effect_t watched = CreateEffect(storm);
    EXPECT_FALSE(watched.is_owned()) << "the table owns the storm; its caller watches it";
    EXPECT_NE(dynamic_cast<efEffect::CFireStorm*>(watched.get()), nullptr);
    // No one ends the storm: it has to run out by itself, along with whatever the six left in the
    // table.
    EXPECT_TRUE(run_to_end(10));
}

} // namespace
} // namespace test
