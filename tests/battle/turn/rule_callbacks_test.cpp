/*
 * Checks the callbacks that the rules build around an action by running them and reading what they
 * leave on it. Calling a callback appends suborders to the action's list or answers a yes/no
 * question about a passive record. The last test also plays the queued suborders on a logging
 * stage, for which the process-wide suborder makers must be connected first.
 */
#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/act/suborder.h"
#include "battle/support/act_facade.h"
#include "battle/turn/phase_fixture.h"
#include "battle/turn/rule_callbacks.h"
#include "battle/turn/suborder_makers.h"
#include "data/tables/passive.h"
#include "interface/stage_timeline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;

class RuleCallbacks : public testing::Test {
protected:
    std::shared_ptr<act::action_t> new_action() {
        return act::make_act_action(act::user_t{}, 0, false, nullptr, 0, skill, 0);
    }

    test::phase_cast_t cast;
    info::skillinf_t skill{.kind = 7};
};

TEST_F(RuleCallbacks, ATimedLineTakesItsMomentAndFiveShowsNothing) {
    const auto action = new_action();
    const auto line = timed_log_line(*action, 4);
    // Within -4 to 4 a moment t gives kind t + 4, so -3 gives 1 and 3 gives 7. The exception is 0,
    // which gives 8 just as 4 does, the moment passed in above. Both 9 and -9 give 4, and 5 adds
    // no line, so ten calls leave nine kinds.
    for (const std::int32_t t : {0, -4, -3, -1, 1, 3, 4, 5, 9, -9}) {
        line(u"x", t);
    }
    std::vector<std::int32_t> kinds;
    for (const auto& suborder : action->suborders) {
        kinds.push_back(dynamic_cast<const act::log_line_t&>(*suborder).kind);
    }
    EXPECT_THAT(kinds, ElementsAre(8, 0, 1, 3, 5, 7, 8, 4, 4));
}

// Flags 1 ask for a target on the acting unit's side, 2 on the other, 4 for the acting unit itself; the kinds of the
// record then decide.
TEST_F(RuleCallbacks, TheRepeatPassiveFitsByTheTargetsSidesAndTheKindsOfTheAct) {
    const auto enemy = cast.enemy({0, 0});
    const auto action = new_action();
    act::subject_t foe;
    foe.shape = 0x1;
    foe.id = 77;
    action->subjects.push_back(std::move(foe));
    const data::passive_filter_t fits = passive_fits_targets(*action, *enemy);
    const struct {
        std::int32_t flags;
        std::int32_t kind;
        bool answer;
    } cases[] = {{0, 7, false}, {2, 7, true}, {2, 8, false}, {1, 7, false}, {4, 7, false}};
    for (const auto& c : cases) {
        info::passiveinf_t record;
        // Word 0 holds the side flags and word 2 the act kind, which is compared with the 7 in
        // `skill`; that is why flags 2 fit with kind 7 but not with 8.
        record.params = {{c.flags, 3, c.kind, 0}};
        EXPECT_EQ(fits(record), c.answer) << c.flags << " " << c.kind;
    }
}

// The aura, the scope and the passive mark that the rules hand over are the stage's own suborders: played, each
// reaches the stage at its moment.
TEST_F(RuleCallbacks, TheAuraScopeAndPassiveMarksPlayOnTheStage) {
    connect_suborder_makers();
    const auto unit = cast.enemy({0, 0});
    const auto action = new_action();
    const auto token = std::make_shared<unsigned>(0);
    aura_change(*action, *unit)(true);
    scope_suborder (*action)(*unit, 3, token, true);
    passive_display(*action, *unit)(5, false);
    ASSERT_EQ(action->suborders.size(), 3u);

    test::act_facade_t facade;
    const Interface::node_ptr origin = facade.front_driver()->push(facade.logged({}));
    Interface::stage_timeline_t tracks{facade, origin, origin};
    action->tracks = &tracks;
    act::timing_t timing{.at_contact = 0.1, .at_react = 0.2};
    // Pushing the origin node already went through the facade, so the log is emptied to leave just
    // what the suborders call.
    facade.calls.clear();
    for (const auto& suborder : action->suborders) {
        suborder->execute(facade, *action, timing);
    }
    EXPECT_THAT(facade.calls, testing::IsSupersetOf({"change_aura", "show_scope", "set_passive"}));
    // The makers outlive the fixture, so they are emptied here for the tests that follow.
    suborder_makers() = {};
}

} // namespace
} // namespace velmora::battle::turn
