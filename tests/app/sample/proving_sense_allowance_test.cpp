// A sense that widens the floor's sight: the proving ground's far sense turns on a sense of the floor for two turns and
// sets the floor's turn allowance to five, from which Mira's sight in the passages is worked out at once, where she
// saw two cells before. The floor keeps the allowance when it is taken up again from its save, after the sense has
// run out.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t far_sense = 0x10002000;
constexpr std::int32_t plain_sight = 2;
constexpr std::int32_t widened_sight = 5;

class ProvingSenseAllowance : public cellars_fixture_t {
protected:
    ProvingSenseAllowance() : cellars_fixture_t("sense_allowance", ground_t::proving) {}
};

TEST_F(ProvingSenseAllowance, AFarSenseWidensMirasSightAtOnceAndTheFloorKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    ASSERT_EQ(mira()->turn_allowance().count, plain_sight);

    ASSERT_NO_FATAL_FAILURE(hand_over_use(far_sense));
    EXPECT_EQ(scene().global_state().state_value_2, widened_sight);
    EXPECT_EQ(mira()->turn_allowance().count, widened_sight) << "her sight follows the floor's allowance at once";

    for (int turn = 0; turn < 3; ++turn) {
        command("Return");
    }
    ASSERT_TRUE(scene().global_state().condition_pairs.empty()) << "the sense has run out";
    EXPECT_EQ(mira()->turn_allowance().count, widened_sight) << "the allowance outlasts the sense";

    ASSERT_TRUE(std::filesystem::exists(interrupt_file()));
    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    ASSERT_TRUE(turn_ready());
    EXPECT_EQ(scene().global_state().state_value_2, widened_sight);
    EXPECT_EQ(mira()->turn_allowance().count, widened_sight);
    shot("widened_sight");
}

} // namespace
} // namespace test
