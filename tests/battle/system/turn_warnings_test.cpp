/*
 * Runs the turn warning check against plain threshold lists and records which stages fire, with no
 * battle or stage scene behind it. The state object carries everything from one check to the next,
 * so the order of the calls within a test matters. It holds the turns of the last firing and the
 * pending stage with its threshold.
 */
#include "battle/system/turn_warnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace velmora::battle {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The count is taken before the vector is moved into the callback, since a moved-from vector no
// longer tells its size. The callback does no range check, so a stage must lie in 0 to count - 1.
turn_warning_stages_t stages(std::vector<std::int32_t> thresholds) {
    const auto count = static_cast<std::int32_t>(thresholds.size());
    return {count, [thresholds = std::move(thresholds)](std::int32_t stage) { return thresholds[stage]; }};
}

std::vector<std::int32_t> check(turn_warning_state_t& state, const turn_warning_stages_t& given, std::int32_t spent,
                                bool silent) {
    std::vector<std::int32_t> fired;
    check_turn_warnings(state, given, spent, silent, [&fired](std::int32_t stage) { fired.push_back(stage); });
    return fired;
}

TEST(TurnWarnings, AFirstCheckFiresTheHighestStageReachedOnly) {
    const auto given = stages({30, 60, 90});
    for (const bool silent : {false, true}) {
        turn_warning_state_t state;
        // At 65 turns both 30 and 60 are reached, yet stage 1 alone fires and stage 0 is skipped
        // for good. A silent check reports the stage just the same.
        EXPECT_THAT(check(state, given, 65, silent), ElementsAre(1)) << silent;
        EXPECT_EQ(state.warned_turns, 65);
        // After a firing, 0 makes the next check look for the pending stage again.
        EXPECT_EQ(state.next_warning_turns, 0);

        // The next check finds stage 2 pending, and fires it once 90 turns are spent.
        EXPECT_THAT(check(state, given, 66, false), IsEmpty());
        EXPECT_EQ(state.next_warning_turns, 90);
        EXPECT_EQ(state.next_warning_stage, 2);
        EXPECT_THAT(check(state, given, 89, false), IsEmpty());
        EXPECT_THAT(check(state, given, 90, false), ElementsAre(2));
        EXPECT_THAT(check(state, given, 200, false), IsEmpty());
        EXPECT_EQ(state.next_warning_turns, turn_warning_state_t::none_pending);
        EXPECT_EQ(state.next_warning_stage, -1);
    }
}

TEST(TurnWarnings, AStageAtTheTurnsOfTheLastFiringAndNegativeThresholdsStayQuiet) {
    turn_warning_state_t state;
    state.warned_turns = 60;
    // A stage must lie above the turns of the last firing: 30 and 60 are both no more than 60, so
    // nothing is left to fire at 70.
    EXPECT_THAT(check(state, stages({30, 60}), 70, false), IsEmpty());
    EXPECT_EQ(state.next_warning_turns, turn_warning_state_t::none_pending);

    // A negative threshold counts as 0, which the start's 0 turns already passed.
    turn_warning_state_t fresh;
    EXPECT_THAT(check(fresh, stages({-5}), 3, false), IsEmpty());

    turn_warning_state_t none;
    EXPECT_THAT(check(none, stages({}), 500, false), IsEmpty());
    EXPECT_EQ(none.next_warning_turns, turn_warning_state_t::none_pending);
    EXPECT_EQ(none.next_warning_stage, -1);
}

} // namespace
} // namespace velmora::battle
