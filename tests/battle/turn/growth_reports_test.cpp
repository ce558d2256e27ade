/*
 * Checks three makers of growth reports, which share one set of calls but differ in where a line
 * goes and when it is left out. The reports of the defeat handler and of the gain routine append
 * suborders to the action, while the death reports append log orders to a list. The wording comes
 * from the btText document, so the fixture loads a small one whose sentences can be told apart by
 * their verbs.
 */
#include "battle/act/hud_suborders.h"
#include "battle/turn/growth_reports.h"
#include "battle/turn/phase_fixture.h"
#include "battle/turn/suborder_emplacers.h"
#include "data/text/text_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;

class GrowthReports : public testing::Test {
protected:
    GrowthReports() {
        cast.store.data.put_document(u"btText", R"json({"1": {"20": "Fox", "21": "Imp", "256": "Slime", "258": "Hero"},
                               "2": {"20": ["<unit> gains <num>"], "182": ["beat <unit> for <num>"],
                                     "203": ["<unit> keeps <num>"], "224": ["<unit> grows <num>"]}})json");
        // The reset follows the new document so that lookups read its texts and not ones kept from
        // before.
        reset_bt_text();
        action = act::make_act_action(act::user_t{}, 0, false, nullptr, 0, skill, 0);
    }
    ~GrowthReports() override { reset_bt_text(); }

    // Flattens the action's suborders in sequence, a log line as its kind and text. A suborder
    // that is neither of the two types tested for must be a recorded_t, because the reference cast
    // throws otherwise.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& suborder : action->suborders) {
            if (const auto* line = dynamic_cast<const act::log_line_t*>(suborder.get())) {
                out.push_back(std::to_string(line->kind) + " " + test::narrow(line->text));
            } else if (const auto* turns = dynamic_cast<const act::show_valet_turn_t*>(suborder.get())) {
                out.push_back("companion turn " + std::to_string(turns->race) + " " + std::to_string(turns->count) +
                              " " + std::to_string(turns->value));
            } else {
                out.push_back(std::string(dynamic_cast<const act::recorded_t&>(*suborder).name()));
            }
        }
        return out;
    }

    test::phase_cast_t cast;
    info::skillinf_t skill{};
    std::shared_ptr<act::action_t> action;
};

// The defeat handler shows a gain of 0 and names the defeated unit for the player's own kill; the gain routine shows
// nothing for 0.
TEST_F(GrowthReports, EachMakerPutsItsLinesWhereItsCallerWantsThem) {
    const auto player = cast.player({0, 0});
    const auto enemy = cast.enemy({1, 0});
    order_list_t orders;
    const growth_reports_t defeat = defeat_handler_reports(*action);
    defeat.player_gain(*player, 0);
    // The player's kill takes sentence 182, which names the defeated enemy. The reversed call
    // takes sentence 20, which names the unit that gains.
    defeat.field_gain(*player, *enemy, 7);
    defeat.field_gain(*enemy, *player, 2);
    // Both calls pass the same player, so the different colours of Fox and Imp follow from the
    // first argument, 20 or 21.
    defeat.reserve_gain(20, *player, 3);
    defeat.reserve_gain(21, *player, 3);
    EXPECT_THAT(lines(),
                ElementsAre("8 [80ffff]Hero[] grows 0", "8 beat [ff8000]Slime[] for 7", "8 [ff8000]Slime[] gains 2",
                            "8 [80ffff]Fox[] keeps 3", "8 [ff8000]Imp[] keeps 3"));

    action->suborders.clear();
    const growth_reports_t gain = gain_routine_reports(*action);
    gain.player_gain(*player, 0);
    // A count of 0 adds nothing, so just the call with 2 shows up.
    gain.companion_turn(20, 0, 1);
    gain.companion_turn(20, 2, 1);
    // The defeat handler answered this same pair with the "beat" sentence; here the gaining player
    // is named.
    gain.field_gain(*player, *enemy, 4);
    EXPECT_THAT(lines(), ElementsAre("companion turn 20 2 1", "8 [80ffff]Hero[] gains 4"));

    const growth_reports_t death = death_growth_reports(orders, enemy.get());
    // The 0 is skipped, so the single order comes from the 6. It lands in the list and not in the
    // action, and its targets are the player and the enemy given to the maker.
    death.player_gain(*player, 0);
    death.player_gain(*player, 6);
    ASSERT_EQ(orders.size(), 1u);
    const auto& log = dynamic_cast<const act::log_t&>(*orders[0]);
    EXPECT_EQ(test::narrow(log.line), "[80ffff]Hero[] grows 6");
    EXPECT_THAT(log.targets, ElementsAre(player->id(), enemy->id()));
}

// A text that the data lacks leaves the log as it was, in every maker.
TEST_F(GrowthReports, AMissingTextWritesNoLine) {
    // Sentence 20 stays, but 182, 203 and 224, which the calls below need, are gone, and so are
    // the names.
    cast.store.data.put_document(u"btText", R"json({"2": {"20": ["<unit> gains <num>"]}})json");
    reset_bt_text();
    const auto player = cast.player({0, 0});
    const auto enemy = cast.enemy({1, 0});
    order_list_t orders;
    for (const growth_reports_t& reports :
         {defeat_handler_reports(*action), gain_routine_reports(*action), death_growth_reports(orders, nullptr)}) {
        reports.player_gain(*player, 5);
        reports.reserve_gain(20, *player, 3);
    }
    defeat_handler_reports(*action).field_gain(*player, *enemy, 7);
    EXPECT_THAT(action->suborders, testing::IsEmpty());
    EXPECT_THAT(orders, testing::IsEmpty());
}

} // namespace
} // namespace velmora::battle::turn
