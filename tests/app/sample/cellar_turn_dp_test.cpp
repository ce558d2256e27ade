// The DP that a turn gives on the cellars' first floor comes with company: each turn that starts while the wisp
// follows Mira gives her 1 DP, and once she is alone her turns give nothing.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test {
namespace {

using namespace velmora;

class CellarTurnDp : public cellars_fixture_t {
protected:
    CellarTurnDp() : cellars_fixture_t("cellar_turn_dp") {}

    [[nodiscard]] static float dp() { return battle::unit::player_deviltry(); }

    /// Mira swings at the air to the south, and the next turn starts.
    void swing() {
        mira()->set_hp(mira()->max_hp(), true);
        command("Return");
    }
};

TEST_F(CellarTurnDp, ATurnGivesDpOnlyWhileACompanionStands) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_cell(south_of_mira());
    ASSERT_FALSE(scene().units_in_order(true).empty()) << "the wisp follows Mira";

    const float at_start = dp();
    swing();
    swing();
    EXPECT_FLOAT_EQ(dp(), at_start + 2) << "1 DP a turn with the wisp";

    clear_companions();
    ASSERT_TRUE(scene().units_in_order(false).empty());
    const float alone = dp();
    swing();
    swing();
    EXPECT_FLOAT_EQ(dp(), alone) << "no DP without a companion";
}

} // namespace
} // namespace test
