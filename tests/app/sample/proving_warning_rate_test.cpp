// A long stay pays better on the proving ground: each turn warning brings its own rate for the floor's rewards, twice
// after the first and three times after the second, so a turn with the wisp beside Mira gives 1 DP, then 2, then 3.
// A floor taken up again from its save pays at the rate of its last warning.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;

class ProvingWarningRate : public cellars_fixture_t {
protected:
    ProvingWarningRate() : cellars_fixture_t("warning_rate", ground_t::proving) {}

    [[nodiscard]] static float dp() { return battle::unit::player_deviltry(); }

    /// The floor counts its turns as though Mira had been on it for that many.
    static void have_stayed(std::int32_t turns) {
        battle::turn_record_t& turn = scene().turn();
        turn.base_turn = turn.turn_number - turns;
    }

    /// Mira lets a turn go by (Space, pressed again while a warning keeps the key from her), and the next turn starts:
    /// the DP that it gave.
    float wait_a_turn() {
        // From none, so that the gauge's top never holds the gain back.
        battle::unit::player_set_deviltry(0);
        const float before = dp();
        const std::int32_t turn = scene().turn().turn_number;
        mira()->set_hp(mira()->max_hp(), true);
        for (int press = 0; press < 5 && scene().turn().turn_number == turn; ++press) {
            game->key("Space");
            (void)wait_until([&] { return scene().turn().turn_number != turn; }, 120);
        }
        EXPECT_NE(scene().turn().turn_number, turn) << "no turn went by";
        wait_for_turn();
        return dp() - before;
    }
};

TEST_F(ProvingWarningRate, EachWarningRaisesTheRateOfATurnsDp) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    ASSERT_FALSE(scene().units_in_order(true).empty()) << "the wisp follows Mira";

    have_stayed(98);
    EXPECT_FLOAT_EQ(wait_a_turn(), 1) << "before the first warning";
    // This turn brings the first warning, and the turns after it are paid twice over.
    wait_a_turn();
    EXPECT_FLOAT_EQ(wait_a_turn(), 2) << "after the first warning";

    have_stayed(199);
    wait_a_turn();
    EXPECT_FLOAT_EQ(wait_a_turn(), 3) << "after the second warning";

    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    clear_enemies();
    ASSERT_FALSE(scene().units_in_order(true).empty()) << "the wisp comes back with the floor";
    EXPECT_FLOAT_EQ(wait_a_turn(), 3) << "the saved floor comes back at the rate of its last warning";
}

} // namespace
} // namespace test
