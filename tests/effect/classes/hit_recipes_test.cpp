/*
 * Checks the colour table of the element combo, the stage marking of the combo effect and that
 * each hit recipe makes billboards and then finishes. The recipes are called directly, and
 * run_to_end steps them until nothing is left. One static flag, StageFlag, passes from the test to
 * the spawn function, which uses it up.
 */
#include "effect/classes/combo_burst.h"
#include "effect/classes/hit_recipes.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::element_combo_colours_t;
using efEffect::ElementComboColours;

class HitRecipes : public effect_recorder_t {};

// Only a colour lookup is tested, so no recorder fixture is needed.
TEST(ElementCombo, KindsOutsideOneToSevenAreGreyAndTwoAndSevenAreBlue) {
    for (const std::int32_t kind : {0, 8, -3}) {
        EXPECT_EQ(ElementComboColours(kind), (element_combo_colours_t{0x46A0A0A0, 0x54808080})) << kind;
    }
    EXPECT_EQ(ElementComboColours(2), ElementComboColours(7));
    EXPECT_EQ(ElementComboColours(3), (element_combo_colours_t{0x5064FA14, 0x60145014}));
}

TEST_F(HitRecipes, TheComboIsAStageEffectAndTheFlagIsClearedAfterwards) {
    // The flag is set just before the spawn: the combo takes its update mask of 2 from it, and the
    // spawn resets it so that later effects are not marked too.
    CEffect::StageFlag = true;
    CEffect* made = efEffect::SpawnElementCombo({0, 0, 0}, 1, 1);
    ASSERT_NE(dynamic_cast<efEffect::CCombo*>(made), nullptr);
    EXPECT_EQ(made->updateMask, 2u) << "it belongs to the stage";
    EXPECT_FALSE(CEffect::StageFlag);
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(HitRecipes, EachHitBurstsAndEnds) {
    // The unary plus turns each lambda into a plain function pointer. Without it every lambda has
    // its own type and the braced list would have no common one to loop over.
    for (const auto hit : {+[] {
                               efEffect::SpawnBurstA({0, 0, 0}, 1, 0.5f);
                           },
                           +[] {
                               efEffect::SpawnHitComboRings({0, 0, 0}, 1, 0.5f);
                           },
                           +[] {
                               efEffect::SpawnBurstAOrange({0, 0, 0}, 1, 0.5f);
                           },
                           +[] {
                               efEffect::SpawnHitCombo2Rings({0, 0, 0}, 1, 0.5f);
                           },
                           +[] {
                               efEffect::SpawnBurstB({0, 0, 0}, 1);
                           }}) {
        hit();
        // Counted before any frame, so the recipe must make something at once; the run to the end
        // then empties the batch for the next recipe.
        EXPECT_GT(CVertexMgr::Find(5)->BillboardCount(), 0u);
        EXPECT_TRUE(run_to_end(3));
    }
}

} // namespace
} // namespace test
