/*
 * Creates effects by number through the factory and checks what exists straight afterwards,
 * without running a frame. One shared set of parameters feeds the tests, so their expected counts
 * and sizes depend on it. The first test goes through a table of numbers and compares the count of
 * living pieces, the sounds started and whether a handle comes back. The others look at the stage
 * flag, which creation must use up, and at the size of the heals. The table of effects is global,
 * so each round clears it before the next one begins.
 */
#include "effect/classes/aria.h"
#include "effect/classes/combo_burst.h"
#include "effect/classes/cut_in.h"
#include "effect/classes/fire_bursts.h"
#include "effect/classes/healing_helix.h"
#include "effect/classes/impact_meshes.h"
#include "effect/classes/lightning_strikes.h"
#include "effect/classes/poison_bubbles.h"
#include "effect/classes/smoke.h"
#include "effect/classes/spinning_hits.h"
#include "effect/classes/streak_strikes.h"
#include "effect/classes/upper_hits.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/support/particle_census.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace efEffect;
using testing::ElementsAreArray;

class BurstRecipes : public effect_recorder_t {};

// The target lies 5 units from the position along x, and the rotation points the same way, so
// effects that go by either one agree on the heading. The scale of 2 and the first value of 3
// enter into the expected numbers below.
EffectParam param_of(std::int32_t number) {
    EffectParam param;
    param.number = number;
    param.position = {1, 0, 2};
    param.target = {6, 0, 2};
    param.rotation = {1, 0, 0};
    param.scale = {2, 2, 2};
    param.set_first(3.0f);
    return param;
}

TEST_F(BurstRecipes, EachNumberMakesItsClassesAndSounds) {
    struct row_t {
        std::int32_t number;
        // A std::function rather than a function pointer, because the probes that look for
        // billboards are lambdas and the wrapper made by n has to store the probe.
        std::function<std::size_t()> made;
        // Some counts are written as sums or products to show how they are made up: 2 + 2 models,
        // or 11 * (32 + 16) = 528 billboards.
        std::size_t count;
        std::vector<std::string> sounds;
        // Whether CreateEffect must return a filled handle, which leaves the caller holding the
        // effect, or an empty one.
        bool held;
    };
    // Turns a probe that returns a list into one that returns its length. The probe is captured by
    // value, since the wrapper outlives this call, and it looks only when made() is called, after
    // the effect has been created.
    const auto n = [](auto probe) { return std::function<std::size_t()>([probe] { return probe().size(); }); };
    const std::vector<row_t> rows{
        {21, n(effects_of<CHealing>), 1, {"ef071"}, false},
        {26, n([] { return billboards_of<CBBSprite>(2); }), 25, {"ef098", "sb022", "sb023"}, false},
        {46, n(effects_of<CMolotov>), 1, {"ef063", "ef064", "ef704"}, false},
        {60, n(effects_of<CFire>), 1, {"ef064", "ef228"}, false},
        {129, n(effects_of<CAria>), 1, {"ef805"}, true},
        {130, n(effects_of<CSmoke>), 1, {"ef061", "ef933"}, true},
        {131, n(effects_of<CUpperHitEx>), 1, {"ef073", "ef060", "ef061", "ef064", "ef933"}, true},
        {133, n(effects_of<CUpperHitEx>), 1, {"ef073", "ef060", "ef061", "ef064", "ef933"}, true},
        {134, n(effects_of<CSmoke>), 1, {"ef060", "ef061", "ef803"}, true},
        {135, n(effects_of<CSmoke>), 4, {"ef061", "ef933"}, true},
        {136, n(effects_of<efEffect::CLightningVolt>), 1, {}, true},
        {137, n(effects_of<CHitThrust2>), 1, {"ef061", "sb006", "ef704", "ef933"}, true},
        {138, n(effects_of<CHitThrust2>), 1, {"ef703", "ef095", "ef061", "sb006", "ef704", "ef933"}, true},
        {141, n([] { return billboards_of<CBillboard>(5); }), 22, {"ef104"}, false},
        {178, n(effects_of<CCombo>), 1, {"ef109"}, false},
        {213, n(effects_of<CPointCure>), 1, {"ef70z"}, true},
        {215, n(effects_of<CFire>), 1, {"ef063", "ef064"}, false},
        {333, n(effects_of<CMolotov>), 1, {"ef063", "ef064"}, false},
        {335, n(effects_of<CMolotov>), 1, {"ef063", "ef064", "ef704", "ef703"}, false},
        {406, n(effects_of<CCutIn>), 1, {"ef720"}, false},
        {467, n([] { return billboards_of<CBBSprite>(2); }), 1, {"se089"}, false},
        {527, n(effects_of<CMoveFire>), 1, {}, false},
        {534, n(effects_of<CMolotov>), 1, {"ef063", "ef064", "ef704", "ef703"}, false},
        {541, n(effects_of<CIbukiSkill1>), 1, {}, false},
        {544, n(effects_of<CRotateHit>), 1, {"ef060", "ef061", "ef073", "ef810"}, false},
        {545, n([] { return billboards_living(5, 0.3); }), 22, {}, false},
        {546, n(effects_of<CRotateHit>), 1, {"ef060", "ef061", "ef073", "ef810"}, false},
        {549, n(effects_of<CRotateHit>), 1, {"ef073", "ef810"}, false},
        {551, n(effects_of<CEffectModel>), 2 + 2, {"ef073", "ef810"}, false},
        {552, n(effects_of<CWaveImpact>), 1, {"ef073"}, false},
        {553, n(effects_of<CDirImpact>), 1, {"ef073", "ef044"}, false},
        {554, n(effects_of<CRotateHit>), 1, {"ef073", "ef810", "ef703", "ef044"}, false},
        {557, n(effects_of<CCutIn>), 1, {"ef720"}, false},
        {575, n(effects_of<CHitThrust2>), 1, {"ef704", "ef933"}, false},
        {578, n(effects_of<CBubblePoison>), 1, {"ef807z", "ef703", "ef061"}, false},
        {582, n([] { return billboards_living(5, 0.3); }), 11 * (32 + 16), {"ef060", "ef061", "ef073", "ef810"}, false},
        {605, n(effects_of<CCutIn>), 1, {"ef70z2"}, false},
        {607, n(effects_of<CUpperHitEx2>), 1, {}, false},
        {633, n(effects_of<CDownHitEx>), 1, {}, false},
        {664, n(effects_of<CAria>), 1, {"ef805"}, true},
        {672, n(effects_of<CCutIn>), 1, {"ef720"}, false},
        {691, n(effects_of<CPointCure>), 1, {"ef70z"}, false},
        {698, n(effects_of<CHealing>), 1, {"ef071"}, false},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.number);
        // The handle is kept in a variable so that a held effect is not let go before it is
        // counted.
        const held_effect_t held = CreateEffect(param_of(row.number));
        EXPECT_EQ(row.made(), row.count);
        // An empty list means that the sounds are not checked, not that there are none. Otherwise
        // the listed ones must be among those started; order and extra sounds do not matter.
        if (!row.sounds.empty()) {
            EXPECT_THAT(take_sounds(), testing::IsSupersetOf(row.sounds));
        }
        EXPECT_EQ(static_cast<bool>(held), row.held);
        EXPECT_FALSE(CEffect::StageFlag);
        // The sounds are taken once more along with the clearing, so those of a row with no list
        // do not turn up in the next row's check.
        CEffect::ClearAll();
        (void)take_sounds();
    }
}

TEST_F(BurstRecipes, StageCombosAndCutInsTakeTheStageMaskAndLeaveTheFlagFalse) {
    for (const std::int32_t number : {178, 179, 331, 672}) {
        // Set again for each number, because creation is expected to put it back to false.
        CEffect::StageFlag = true;
        (void)CreateEffect(param_of(number));
        EXPECT_FALSE(CEffect::StageFlag) << number;
        // The numbers make different classes, 178 a combo and 672 a cut-in for example, so both
        // loops run each time and the one that finds nothing checks nothing.
        for (const CEffect* combo : effects_of<CCombo>()) {
            EXPECT_EQ(combo->updateMask, 2u) << number;
        }
        for (const CEffect* cut_in : effects_of<CCutIn>()) {
            EXPECT_EQ(cut_in->updateMask, 2u) << number;
        }
        CEffect::ClearAll();
    }
}

TEST_F(BurstRecipes, HealsComeInThreeShapesForEachColour) {
    struct case_t {
        std::int32_t number;
        float cross_size;
    };
    // Size factor 0.9 for the plain shape, 1 for the others; the radius is the scale (2), below 3.
    for (const auto& [number, cross_size] :
         {case_t{515, 0.9f}, case_t{516, 1.0f}, case_t{526, 1.0f}, case_t{696, 0.9f}}) {
        (void)CreateEffect(param_of(number));
        const std::vector<CHealing*> heals = effects_of<CHealing>();
        // Stops the test if there is not exactly one heal, as the next line reads the first
        // element.
        ASSERT_EQ(heals.size(), 1u) << number;
        EXPECT_FLOAT_EQ(heals[0]->CrossSize(), cross_size) << number;
        CEffect::ClearAll();
    }
}

} // namespace
} // namespace test
