// A use that puts a foe on its guard: the proving ground's alarm cry gives the rat in front of Mira the alarm, and the
// rat's mind keeps count of the alarm's turns from the game's settings (twelve), one of which its own turn in the foes'
// phase after Mira's has already taken.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID alarm_cry = 0x10002001;
constexpr gameid::CONDITION_ID alarm = 0x24000012;
constexpr std::int32_t alarm_turns = 12;

class ProvingAlarmCry : public cellars_fixture_t {
protected:
    ProvingAlarmCry() : cellars_fixture_t("alarm_cry", ground_t::proving) {}
};

TEST_F(ProvingAlarmCry, TheRatInFrontCountsTheAlarmsTurnsFromItsOwnNextTurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    ASSERT_TRUE(stand_above_open_column(2));
    const auto foe = add_unit_at(rat, south_of_mira());
    ASSERT_TRUE(foe);
    wait_for_turn();
    ASSERT_EQ(battle::logic::ai_of(*foe).turn_countdown, 0);

    ASSERT_NO_FATAL_FAILURE(hand_over_use(alarm_cry));
    EXPECT_TRUE(foe->has_condition(alarm)) << log_text();
    EXPECT_EQ(battle::logic::ai_of(*foe).turn_countdown, alarm_turns - 1);
    shot("alarmed");
}

} // namespace
} // namespace test
