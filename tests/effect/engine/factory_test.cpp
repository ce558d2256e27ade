/*
 * Checks the factory that turns an effect number and an EffectParam into live effects, and the
 * handles through which held effects come back to their caller. Most tests build through
 * CreateEffect or its short forms, then read the outcome from shared state: the effect table, the
 * vertex managers found by number, the recorded sounds and CEffect::StageFlag. Loops that count or
 * look up effects therefore empty that state between passes, by running to the end or by
 * CEffect::ClearAll, so that leftovers don't reach the next number. The EffectRecipes tests look
 * at tables and helper functions alone and build no effects.
 */
#include "effect/billboard.h"
#include "effect/classes/arrow.h"
#include "effect/classes/combo_burst.h"
#include "effect/classes/explosion.h"
#include "effect/classes/magic_circle.h"
#include "effect/classes/rays.h"
#include "effect/classes/standing_emitters.h"
#include "effect/engine/factory.h"
#include "effect/engine/recipe_kit.h"
#include "effect/engine/recipes.h"
#include "effect/engine/variant_colours.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/sound.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <limits>

namespace test {
namespace {

using efEffect::CSmokeTest;
using testing::ElementsAre;
using testing::IsEmpty;

// Adds nothing to the recorder; it gives these tests a suite name of their own.
class EffectFactory : public effect_recorder_t {};

// The common starting record: a target five units along x from the position, unit scale and a
// first value of 1. Tests change just the fields they are about, so a new default here reaches
// every loop that builds from it.
EffectParam param_of(std::int32_t number) {
    EffectParam param;
    param.number = number;
    param.position = {1, 0, 2};
    param.target = {6, 0, 2};
    param.scale = {1, 1, 1};
    param.set_first(1.0f);
    // A cut-in of a picture without a sweep stands until the table is cleared: these take pictures that sweep.
    if (number == 406 || number == 605 || number == 672) {
        param.set_first(10.0f);
    } else if (number == 559) {
        // Replaces the 1.0f stored above through the integer setter, because 559 reads its first
        // value as an integer.
        param.set_first_int(20);
    }
    return param;
}

TEST_F(EffectFactory, NumbersWithoutARecipeGiveOneGreySmokeThatEnds) {
    // Both sides of the range 1 to 731, the lowest int32 so that arithmetic on the number can't go
    // unnoticed if it wraps, and three numbers inside the range that give the same smoke.
    for (const std::int32_t number : {0, -1, 732, std::numeric_limits<std::int32_t>::min(), 106, 108, 109}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(CreateEffectAt(number, {1, 0, 2}));
        const std::vector<CSmokeTest*> smoke = effects_of<CSmokeTest>();
        ASSERT_EQ(smoke.size(), 1u);
        EXPECT_EQ(smoke[0]->colour(), 0x80808080u);
        EXPECT_EQ(smoke[0]->position(), (math::vec3_t{1, 0, 2}));
        EXPECT_EQ(smoke[0]->size(), 1.0f);
        // A puff every 0.06 s of three billboards: 0.1 s passes one mark, 0.2 s two more.
        frame(0);
        EXPECT_EQ(frame(0.1).billboards[2], 3u);
        // The marks at 0.12 and 0.18 s add six billboards to the first three, which gives nine.
        EXPECT_EQ(frame(0.1).billboards[2], 9u);
        EXPECT_TRUE(run_to_end(10));
        EXPECT_THAT(effects_of<CSmokeTest>(), IsEmpty());
    }
}

TEST_F(EffectFactory, HeldNumbersAreTheListedEightyNine) {
    int held = 0;
    for (std::int32_t number = 1; number <= 731; ++number) {
        held += is_held_effect(number) ? 1 : 0;
    }
    // The total catches a number gained or lost anywhere in the range; the two lists below name
    // members, so they also catch a swap among them that leaves the total at 89.
    EXPECT_EQ(held, 89);
    for (const std::int32_t number : {96, 105, 107, 142, 145, 332, 469, 480, 673, 711, 714, 721}) {
        EXPECT_TRUE(is_held_effect(number)) << number;
    }
    // 106 lies between the held numbers 105 and 107, so a plain range check in place of the list
    // would fail here.
    for (const std::int32_t number : {0, 95, 106, 108, 109, 128, 139, 140, 148, 154, 244, 732}) {
        EXPECT_FALSE(is_held_effect(number)) << number;
    }
}

TEST_F(EffectFactory, SharedRecipesPointAtTheirModel) {
    struct case_t {
        std::int32_t number;
        std::int32_t model;
    };
    // A copy gives the number of its model (161 gives 12), a number with a recipe of its own gives
    // itself (12 gives 12), and numbers outside the range give 106, the grey smoke.
    for (const auto& [number, model] :
         {case_t{161, 12}, case_t{33, 32}, case_t{109, 106}, case_t{0, 106}, case_t{732, 106}, case_t{147, 146},
          case_t{270, 248}, case_t{487, 481}, case_t{12, 12}, case_t{244, 244}, case_t{1, 1}}) {
        EXPECT_EQ(shared_recipe(number), model) << number;
    }
}

TEST_F(EffectFactory, AThunderBallCracklesAndEnds) {
    EffectParam param = param_of(36);
    param.scale = {2, 2, 2};
    EXPECT_FALSE(CreateEffect(param));
    const std::vector<CThunderBall*> balls = effects_of<CThunderBall>();
    ASSERT_EQ(balls.size(), 1u);
    // ElementsAre fixes the order and the count of the sounds as well as their names.
    EXPECT_THAT(take_sounds(), ElementsAre("ef153", "ef098"));
    EXPECT_TRUE(run_to_end(5));
}

TEST_F(EffectFactory, TwoWavesOfRingsTakeTheirColourFromTheVariant) {
    struct case_t {
        std::int32_t variant;
        std::uint32_t colour;
    };
    // Variants 0 and 7 both end at the white default, while 3 has a colour of its own.
    for (const auto& [variant, colour] : {case_t{0, 0x64FFFFFF}, case_t{7, 0x64FFFFFF}, case_t{3, 0x5064FA14}}) {
        EffectParam param = param_of(6);
        param.variant = variant;
        EXPECT_FALSE(CreateEffect(param));
        EXPECT_EQ(effects_of<efEffect::CConcentrate>().size(), 2u);
        const CVertexMgr* rings = CVertexMgr::Find(5);
        ASSERT_NE(rings, nullptr);
        // The ages are kept in the order of the manager's list, and both the colour rule and the
        // expected ages below depend on that order. A negative age is a ring that has yet to
        // start.
        std::vector<double> ages;
        for (const CBillboard* ring : rings->Billboards()) {
            ASSERT_NE(ring, nullptr);
            ages.push_back(ring->age);
            // The age was pushed just before, so ages.size() is the ring's place counted from 1.
            // Places 1, 2, 4 and 5 take the variant's colour, and 3 and 6, the wide rings, stay
            // white. The && binds tighter than the ?:, so both conditions together choose the
            // colour.
            EXPECT_EQ(ring->initial.color, ring->lifetime == 0.4 && ages.size() % 3 != 0 ? colour : 0x64FFFFFFu);
        }
        // Wave 0: rings at 0 and -0.08 s, the wide ring at 0; wave 1 all 0.1 s later.
        EXPECT_THAT(ages, testing::ElementsAre(0.0, testing::DoubleNear(-0.08, 1e-12), 0.0, -0.1,
                                               testing::DoubleNear(-0.18, 1e-12), -0.1));
        // Running out the rings also empties manager 5; otherwise the next variant would find old
        // rings among its six.
        EXPECT_TRUE(run_to_end(5));
    }
}

TEST_F(EffectFactory, EightShockRingsWidenToThreeTimesTheScale) {
    EffectParam param = param_of(320);
    param.scale = {2, 2, 2};
    EXPECT_FALSE(CreateEffect(param));
    const std::vector<CEffectModel*> rings = effects_of<CEffectModel>();
    ASSERT_EQ(rings.size(), 8u);
    EXPECT_EQ(rings[0]->colorA, 0x3C6464C8u);
    EXPECT_EQ(rings[0]->colorB, 0x4664FA14u);
    EXPECT_EQ(rings[0]->lifetime, 0.7);
    EXPECT_THAT(take_sounds(), ElementsAre("ef70z2", "ef933"));
    frame(0);
    frame(0.35);
    // Three times the scale at the end, by a square root: 6 x sqrt(1/2) at half the life.
    EXPECT_NEAR(rings[0]->scale.x, 4.243f, 1e-3f);
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(EffectFactory, APaleDustPuffIsTwoPuffsAtTheScale) {
    EffectParam param = param_of(139);
    param.scale = {4, 4, 4};
    EXPECT_FALSE(CreateEffect(param));
    const CVertexMgr* puffs = CVertexMgr::Find(2);
    ASSERT_NE(puffs, nullptr);
    ASSERT_EQ(puffs->BillboardCount(), 2u);
    EXPECT_EQ(puffs->Billboards()[0]->initial.color, 0xA0F0F0F0u);
    // A quarter of the scale above the position.
    EXPECT_EQ(puffs->Billboards()[0]->initial.pos, (math::vec3_t{1, 1, 2}));
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(EffectFactory, ExplosionsComeInThreeSizesAndColours) {
    struct case_t {
        std::int32_t number;
        std::uint32_t colour;
        std::vector<std::string> sounds;
    };
    // 487 repeats the values of 481 because it shares that recipe. The sounds are compared as
    // whole vectors, so an extra one fails as much as a missing one.
    const std::vector<case_t> cases{
        {481, 0xC8C85032, {"ef060", "ef061"}},
        {487, 0xC8C85032, {"ef060", "ef061"}},
        {483, 0xC8C85032, {"ef060", "ef061", "ef073", "ef803"}},
        {485, 0xC8643296, {"ef060", "ef061", "ef073"}},
        {490, 0xC8969632, {"ef060", "ef061"}},
    };
    for (const auto& [number, colour, sounds] : cases) {
        EXPECT_FALSE(CreateEffectAt(number, {}));
        EXPECT_EQ(effects_of<efEffect::CExplode>().size(), 1u) << number;
        EXPECT_EQ(take_sounds(), sounds) << number;
        frame(0);
        frame(0.15);
        const CVertexMgr* flames = CVertexMgr::Find(5);
        ASSERT_NE(flames, nullptr) << number;
        // The mask drops the alpha on both sides, so only red, green and blue are compared.
        EXPECT_EQ(flames->Billboards()[0]->initial.color & 0x00ffffffu, colour & 0x00ffffffu) << number;
        EXPECT_TRUE(run_to_end(5));
        // Every case expects ef060 and ef061 again, so a hold-off left over from this pass could
        // keep them out of the next list.
        ClearSoundHoldOffs();
    }
}

TEST_F(EffectFactory, NumberOneIsABallOfFlames) {
    EffectParam param = param_of(1);
    param.scale = {10, 10, 10};
    EXPECT_FALSE(CreateEffect(param));
    ASSERT_EQ(effects_of<efEffect::CExplode>().size(), 1u);
    frame(0);
    // Spherical: four flames every 0.05 s, the flames 0.7 to 1.4 times max(1.3, 3).
    EXPECT_EQ(frame(0.06).billboards[5], 4u);
    for (const CBillboard* flame : CVertexMgr::Find(5)->Billboards()) {
        // The size is 3 here, so the range is 0.7 x 3 = 2.1 to 1.4 x 3 = 4.2. The slack of 1e-4
        // takes up float rounding.
        EXPECT_GE(flame->animSize.a.x, 2.1f - 1e-4f);
        EXPECT_LE(flame->animSize.a.x, 4.2f + 1e-4f);
        EXPECT_EQ(flame->initial.color & 0x00ffffffu, 0x00C85032u);
    }
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(EffectFactory, SkillAurasAndMagicCirclesStartWithTheirSound) {
    struct case_t {
        std::int32_t number;
        std::int32_t variant;
        const char* sound;
        std::uint32_t streak_colour;
    };
    // Variant 3 appears with both numbers and gives different streaks, so the colour hangs on the
    // number as well as on the variant. Variant 9 gives 511 white ones.
    for (const auto& [number, variant, sound, streak_colour] :
         {case_t{511, 3, "ef802", 0x7864FA14}, case_t{511, 9, "ef802", 0x78FFFFFF},
          case_t{512, 3, "ef107", 0x786464C8}}) {
        EffectParam param = param_of(number);
        param.variant = variant;
        param.scale = {2, 2, 2};
        EXPECT_FALSE(CreateEffect(param));
        EXPECT_THAT(take_sounds(), ElementsAre(sound));
        ASSERT_EQ(effects_of<efEffect::CSkill>().size(), 1u);
        frame(0);
        frame(0.05);
        const CVertexMgr* streaks = CVertexMgr::Find(5);
        ASSERT_NE(streaks, nullptr);
        EXPECT_EQ(streaks->Billboards()[0]->initial.color, streak_colour) << number << " " << variant;
        EXPECT_TRUE(run_to_end(3));
        ClearSoundHoldOffs();
    }
    EXPECT_FALSE(CreateEffectAt(513, {}));
    EXPECT_THAT(take_sounds(), ElementsAre("ef805"));
    EXPECT_EQ(effects_of<efEffect::CMagicSquare>().size(), 2u);
    EXPECT_TRUE(run_to_end(3));
}

TEST(EffectRecipes, EachNumberHasOneRecipeInOneFamily) {
    std::vector<std::int32_t> numbers;
    for (const auto table : efEffect::recipes::family_recipes()) {
        // is_sorted accepts equal neighbours, so a number listed twice passes here and is caught
        // by the search at the end.
        EXPECT_TRUE(std::ranges::is_sorted(table, {}, &efEffect::recipes::recipe_entry_t::number));
        for (const auto& entry : table) {
            EXPECT_GE(entry.number, 1);
            EXPECT_LE(entry.number, 731);
            EXPECT_NE(entry.recipe, nullptr) << entry.number;
            // A copy of another number's recipe is found through the model's, never by its own entry.
            EXPECT_EQ(shared_recipe(entry.number), entry.number) << entry.number;
            numbers.push_back(entry.number);
        }
    }
    // Once the numbers of all families are sorted together, a duplicate within one table or across
    // two stands next to its twin, where adjacent_find sees it.
    std::ranges::sort(numbers);
    EXPECT_EQ(std::ranges::adjacent_find(numbers), numbers.end());
}

TEST_F(EffectFactory, EveryNumberHasItsRecipe) {
    const std::vector<std::int32_t> waiting = waiting_effect_numbers();
    // One failure for each waiting number, so that a single run names them all with the classes
    // they need.
    for (const std::int32_t number : waiting) {
        ADD_FAILURE() << number << " waits for its classes: " << effect_recipe_builders(number);
    }
    // 108 counts as ready although it draws just the grey smoke: ready means that a recipe exists,
    // not that it makes something special.
    for (const std::int32_t number : {36, 108, 166, 296, 464, 615, 689}) {
        EXPECT_TRUE(effect_recipe_ready(number)) << number;
    }
}

// Marks that lie on the floor until their holder ends them (traps, ground fire, floor emitters, magma), and emitters
// that stand and emit for as long as their holder keeps them (an energy ball and enchant clouds among them).
constexpr std::array lasting_numbers{278, 282, 283, 372, 402, 469, 470, 471, 472, 473, 474, 475, 476, 477,
                                     478, 479, 480, 598, 599, 673, 685, 687, 711, 712, 713, 714, 721};

TEST_F(EffectFactory, EveryNumberRunsToItsEnd) {
    for (std::int32_t number = 1; number <= 731; ++number) {
        SCOPED_TRACE(number);
        {
            held_effect_t held = CreateEffect(param_of(number));
            // An owned object comes back outside the table, so the table's updates would not reach
            // it. Entering it lets it age and end like the others.
            if (held && held.is_owned()) {
                held.enter_table();
            }
            if (std::ranges::find(lasting_numbers, number) != lasting_numbers.end()) {
                // ASSERT rather than EXPECT, because the lines below call end() on the handle and
                // need one that holds something.
                ASSERT_TRUE(held) << "a lasting effect comes back to its holder";
                // Two seconds without an end count as lasting. After held.end(), whatever the
                // effect leaves behind still has to run out in the 60 s below.
                EXPECT_FALSE(run_to_end(2)) << "effect number " << number << " ends by itself";
                held.end();
            }
            // This must stay inside the block: leaving it drops the handle, which would delete an
            // owned effect before it could be seen to end by itself.
            EXPECT_TRUE(run_to_end(60)) << "effect number " << number << " never ends";
        }
        CEffect::ClearAll();
        EXPECT_EQ(live_effects(), 0u);
    }
}

// The short entry points fill the rest of the record with zeros: an arrow without a target flies to the origin.
TEST_F(EffectFactory, TheShortEntryPointsCopyTheTargetOnlyWhenThereIsOne) {
    const math::vec3_t from{1, 2, 3};
    const math::vec3_t to{-4, 5, 6};
    struct case_t {
        const math::vec3_t* target;
        math::vec3_t end;
    };
    for (const auto& [target, end] : {case_t{&to, to}, case_t{nullptr, math::vec3_t{}}}) {
        EXPECT_FALSE(CreateEffectTo(271, from, target, 2));
        const std::vector<efEffect::CArrow*> arrows = effects_of<efEffect::CArrow>();
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_EQ(arrows[0]->PathPoint(0), from);
        EXPECT_EQ(arrows[0]->PathPoint(1), end);
        // Removes the arrow so that the next case again finds exactly one.
        CEffect::ClearAll();
    }
    EXPECT_TRUE(CreateEffectAt(96, from)) << "a held number";
}

// The numbers that take the record's start time wait that long before their main object starts.
TEST_F(EffectFactory, TheNumbersThatTakeAStartTimeWaitForIt) {
    for (const std::int32_t number : {100, 102, 105, 107, 110, 111, 112, 113, 118, 119, 120, 127, 144, 341, 342, 343}) {
        SCOPED_TRACE(number);
        EffectParam param = param_of(number);
        // The wait is a negative elapsed time. 0.75 has an exact binary form, so the ==
        // comparisons below need no tolerance.
        param.start_time = -0.75;
        {
            held_effect_t held = CreateEffect(param);
            // The waiting object may be the held one, possibly outside the table, or any entry in
            // the table, so both places are searched. No frame runs before this, so elapsed still
            // has its starting value. Table slots can be null.
            bool waits = held && held->elapsed == -0.75;
            for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
                const CEffect* effect = CEffect::TableEntry(slot);
                waits = waits || (effect != nullptr && effect->elapsed == -0.75);
            }
            EXPECT_TRUE(waits);
        }
        CEffect::ClearAll();
    }
}

// A caller that builds stage effects sets the stage flag around the call. The recipes that build combos on the stage
// clear it, as do the builders that make stage things themselves (the element combo of 5, the ground-flame bursts of
// 121 to 125, the cut-ins of 406 and 605); every other number leaves it as it was. What 673 makes after its combos
// is no stage effect.
TEST_F(EffectFactory, OnlyStageBuildsClearTheStageFlag) {
    constexpr std::array clearing{5, 10, 121, 122, 123, 124, 125, 178, 179, 331, 406, 605, 672, 673};
    for (std::int32_t number = 1; number <= 731; ++number) {
        SCOPED_TRACE(number);
        // Set anew on each pass, because a clearing number leaves it false and the reset below
        // does so for the rest.
        CEffect::StageFlag = true;
        {
            held_effect_t held = CreateEffect(param_of(number));
            const bool clears = std::ranges::find(clearing, number) != clearing.end();
            EXPECT_EQ(CEffect::StageFlag, !clears);
            // The flag is static and outlives this pass, so it is lowered before anything else is
            // built.
            CEffect::StageFlag = false;
            // 673 shows both sides at once: its combos are built while the flag is up and have
            // mask 2, and the held object comes after the flag is cleared and has mask 1.
            if (number == 673) {
                ASSERT_TRUE(held);
                EXPECT_EQ(held->updateMask, 1u);
                ASSERT_FALSE(effects_of<efEffect::CCombo>().empty());
                EXPECT_EQ(effects_of<efEffect::CCombo>()[0]->updateMask, 2u);
            }
        }
        CEffect::ClearAll();
    }
}

// Every number makes something, but the coloured uppers of 350 to 354, which come only without a first value.
TEST_F(EffectFactory, EveryNumberMakesSomethingButUppersWithAFirstValue) {
    for (std::int32_t number = 1; number <= 731; ++number) {
        SCOPED_TRACE(number);
        const bool upper = number >= 350 && number <= 354;
        for (const float first : {0.0f, 1.0f}) {
            EffectParam param = param_of(number);
            // 559 keeps its integer 20 in both passes, since a float written there would not be a
            // picture number.
            if (number != 559) {
                // The second pass keeps what param_of chose, which is 10 rather than 1 for the
                // cut-ins 406, 605 and 672.
                param.set_first(first == 0.0f ? 0.0f : param.first());
            }
            {
                const held_effect_t held = CreateEffect(param);
                // An owned object stands outside the table and may be all that a number makes, so
                // ownership counts as well as live effects.
                const bool made = held.is_owned() || live_effects() > 0;
                // For 350 a first value of 1 gives !true || false, so nothing may be made, and 0
                // gives true. For other numbers !upper is true whatever the first value.
                EXPECT_EQ(made, !upper || first == 0.0f) << "first value " << first;
            }
            CEffect::ClearAll();
        }
    }
}

// Whether a held object comes back in the table or outside it follows from how its class is built: the caller must
// know which, to enter it or to leave it alone. Number 100 builds its storm outside the table (see docs/effects.md).
TEST_F(EffectFactory, HeldNumbersComeBackInOrOutOfTheTableByTheirClass) {
    constexpr std::array in_table{101, 102, 107, 127, 131, 133, 137, 156, 213, 214, 278, 348, 349, 402, 598, 599, 721};
    constexpr std::array outside{100, 105, 110, 111, 112, 113, 118, 119, 120, 144, 281, 282, 283, 372, 469, 470,
                                 471, 472, 473, 474, 475, 476, 477, 478, 479, 480, 673, 685, 687, 712, 713, 714};
    for (std::int32_t number = 1; number <= 731; ++number) {
        SCOPED_TRACE(number);
        // A held number in neither list, such as 96, is checked only for handing something back. A
        // new held number belongs in one of the lists if its place matters to callers.
        const bool listed_in = std::ranges::find(in_table, number) != in_table.end();
        const bool listed_out = std::ranges::find(outside, number) != outside.end();
        {
            held_effect_t held = CreateEffect(param_of(number));
            if (!is_held_effect(number)) {
                EXPECT_FALSE(held);
            } else {
                // Number 141's flare column is billboards only: there is no object to hand back.
                EXPECT_EQ(static_cast<bool>(held), number != 141) << "a held number hands back its main object";
                // A failed EXPECT doesn't stop the test, so the handle is tested before held-> is
                // used.
                if (held && listed_in) {
                    EXPECT_FALSE(held.is_owned());
                    EXPECT_TRUE(held->IsRegistered());
                } else if (held && listed_out) {
                    EXPECT_TRUE(held.is_owned());
                    EXPECT_FALSE(held->IsRegistered());
                }
            }
        }
        CEffect::ClearAll();
    }
}

// A number that is not held must not build its object outside the table: nobody would enter it, and the factory
// would delete it unseen.
TEST_F(EffectFactory, NumbersThatAreNotHeldLeaveTheirObjectsInTheTable) {
    for (std::int32_t number = 1; number <= 731; ++number) {
        if (is_held_effect(number)) {
            continue;
        }
        SCOPED_TRACE(number);
        // Calls the recipe itself instead of CreateEffect, which hands back nothing for these
        // numbers and so would hide an owned object. The number goes through shared_recipe first
        // because a copy has no entry of its own.
        const efEffect::recipes::recipe_fn recipe = efEffect::recipes::find_recipe(shared_recipe(number));
        // Stops here on a missing recipe, since the next step calls through this pointer.
        ASSERT_NE(recipe, nullptr);
        held_effect_t held = recipe(param_of(number));
        EXPECT_FALSE(held.is_owned());
        held = {};
        CEffect::ClearAll();
    }
}

// Only held numbers hand anything back; held objects are handles that know when their effect is gone.

class probe_effect_t : public CEffect {
public:
    // The mode decides who owns the probe: with no_registration it stays outside the table for a
    // handle to own, with newest_free_slot it goes into the table. The flag behind the pointer
    // must outlive the probe, whose destructor writes to it.
    probe_effect_t(bool* deleted, std::int32_t mode) : CEffect(16, 1, 1, 0, mode), deleted_(deleted) {}
    ~probe_effect_t() override { *deleted_ = true; }
    // Returning false ends the effect, so a test clears keep to choose the frame in which that
    // happens.
    bool Update(double) override { return keep; }
    bool keep = true;

private:
    bool* deleted_;
};

TEST_F(EffectFactory, AnOwnedHeldEffectIsDeletedWithItsHandle) {
    bool deleted = false;
    {
        // The probe never enters the table, so the handle is its only owner and leaving the block
        // has to delete it.
        held_effect_t held = held_effect_t::owned(std::make_unique<probe_effect_t>(&deleted, CEffect::no_registration));
        EXPECT_TRUE(held.is_owned());
        EXPECT_FALSE(held.ended());
        EXPECT_NE(held.get(), nullptr);
    }
    EXPECT_TRUE(deleted);
}

TEST_F(EffectFactory, AnOwnedHeldEffectInTheTableEndsButStaysTheHandles) {
    bool deleted = false;
    held_effect_t held = held_effect_t::owned(std::make_unique<probe_effect_t>(&deleted, CEffect::no_registration));
    // Taken while the handle still gives the object out; once the effect has ended, get() returns
    // null.
    auto* probe = static_cast<probe_effect_t*>(held.get());
    held.enter_table();
    EXPECT_TRUE(probe->IsRegistered());
    frame(0);
    probe->keep = false;
    frame(0.1);
    EXPECT_TRUE(held.ended());
    // The handle hides the object after its end but still owns it. The memory goes only when the
    // handle is emptied below.
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_FALSE(deleted);
    held = {};
    EXPECT_TRUE(deleted);
}

TEST_F(EffectFactory, HeldEffectsKnowTheyEndedAfterClearAll) {
    // Declared before the handles, because locals are destroyed in reverse order: the owned probe
    // is deleted with its handle at the end of the test and still writes to its flag then.
    bool owned_deleted = false;
    bool watched_deleted = false;
    held_effect_t owned =
        held_effect_t::owned(std::make_unique<probe_effect_t>(&owned_deleted, CEffect::no_registration));
    owned.enter_table();
    held_effect_t watched = held_effect_t::watched(new probe_effect_t(&watched_deleted, CEffect::newest_free_slot));
    EXPECT_FALSE(watched.is_owned());
    // Clearing the table deletes the watched probe, which belongs to the table, but only takes the
    // owned one out. Both handles must report the end, whether or not their object still exists.
    CEffect::ClearAll();
    EXPECT_TRUE(owned.ended());
    EXPECT_FALSE(owned_deleted);
    EXPECT_TRUE(watched.ended());
    EXPECT_TRUE(watched_deleted);
    EXPECT_EQ(watched.get(), nullptr);
}

TEST_F(EffectFactory, AWatchedEffectRunsOnWhenItsHandleIsDroppedAndEndsOnRequest) {
    bool deleted = false;
    auto* probe = new probe_effect_t(&deleted, CEffect::newest_free_slot);
    { held_effect_t dropped = held_effect_t::watched(probe); }
    // A watching handle has no share in the object, so dropping one leaves the effect in the
    // table, and a second handle can be made for it.
    EXPECT_FALSE(deleted);
    held_effect_t held = held_effect_t::watched(probe);
    // For a watched effect the end deletes the object at once, without waiting for a frame.
    held.end();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_EQ(live_effects(), 0u);
}

TEST(EffectRecipes, RepeatCountsAreBoundedAndNaNSafe) {
    using efEffect::recipes::max_repeats;
    using efEffect::recipes::repeat_count;
    struct case_t {
        double value;
        std::int32_t count;
    };
    // Fractions are cut off (3.7 gives 3, 0.99 gives 0), negative values and NaN give 0, and large
    // values stop at 256. The limits have to come before the conversion, because turning NaN,
    // infinity or 1e30 into an int32 is undefined in C++.
    for (const auto& [value, count] :
         {case_t{3.7, 3}, case_t{1, 1}, case_t{0.99, 0}, case_t{0, 0}, case_t{-4, 0},
          case_t{std::numeric_limits<double>::quiet_NaN(), 0}, case_t{std::numeric_limits<double>::infinity(), 256},
          case_t{1e30, 256}, case_t{255.5, 255}}) {
        EXPECT_EQ(repeat_count(value), count) << value;
    }
    EXPECT_EQ(max_repeats, 256);
}

TEST(EffectRecipes, ColoursByVariantFallBackToTheDefault) {
    using efEffect::recipes::colour_pair_t;
    using efEffect::recipes::variant_colours;
    EXPECT_EQ(variant_colours(6, 0).a, 0x64FFFFFFu);
    EXPECT_EQ(variant_colours(6, 7).a, 0x64FFFFFFu);
    EXPECT_EQ(variant_colours(6, 3).a, 0x5064FA14u);
    EXPECT_EQ(variant_colours(673, 2), (colour_pair_t{0xC832C832, 0x78145014}));
    // Two variants may share one pair; the line above fixes its value, so this one fixes it for
    // variant 3 as well.
    EXPECT_EQ(variant_colours(673, 2), variant_colours(673, 3));
    EXPECT_EQ(variant_colours(673, 7), (colour_pair_t{0xC86464C8, 0x783232C8}));
    // A negative variant has to give a colour too, so it can't be used as an index unchecked.
    EXPECT_EQ(variant_colours(331, -5), (colour_pair_t{0x646464C8, 0x786464C8}));
    // The same variant means different colours by number: 7 gives 0x64FFFFFF for 6 but 0xC8C86432
    // here.
    EXPECT_EQ(variant_colours(461, 7), (colour_pair_t{0xC8C86432, 0xF0C83232}));
    EXPECT_EQ(variant_colours(511, 7).a, 0xC86464C8u);
    EXPECT_EQ(variant_colours(606, 8).a, 0x64787878u);
}

TEST_F(EffectFactory, StageBuildsClearTheFlagAfterwards) {
    bool deleted = false;
    CEffect::StageFlag = true;
    probe_effect_t* inside = nullptr;
    // The probe gets its mask while it is built, so the flag must stay up until the callable has
    // returned and be lowered only then. That gives this probe mask 2 and the one built afterwards
    // mask 1.
    efEffect::recipes::build_on_stage([&] { inside = new probe_effect_t(&deleted, CEffect::newest_free_slot); });
    EXPECT_FALSE(CEffect::StageFlag);
    EXPECT_EQ(inside->updateMask, 2u);
    bool after_deleted = false;
    auto* after = new probe_effect_t(&after_deleted, CEffect::newest_free_slot);
    EXPECT_EQ(after->updateMask, 1u);
    // The probes write their flags as they go, so they must go while the flags live.
    CEffect::ClearAll();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(after_deleted);
}

} // namespace
} // namespace test
