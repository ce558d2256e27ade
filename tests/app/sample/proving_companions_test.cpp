// Companions on the floor, as the script functions bring them: the wisp follows Mira into the first cellar floor. On
// the proving ground the ember call gives Cinder a few turns only: when they run out she leaves, and the call's other
// race takes her place.

#include "app/sample/cellars_fixture.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/skill_lists.h"
#include "camp/scene/system.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40;
constexpr std::int32_t cinder = 42;
constexpr gameid::SKILL_ID ember_call = 0x1000002D;
/// The proving ground's ember call gives Cinder this condition; she leaves when it ends.
constexpr gameid::CONDITION_ID leaving_condition = 0x24000028;

class CompanionsOn : public cellars_fixture_t {
protected:
    explicit CompanionsOn(ground_t ground) : cellars_fixture_t("companions", ground) {}

    [[nodiscard]] static std::int32_t hunger() { return battle::scene_views(scene()).tp_counter; }

    /// Mira swings at the air twice: the second turn start is the first that ticks the counter with TP that did not
    /// rise. Answers the counter's gain over the third.
    std::int32_t gain_of_a_turn() {
        battle::unit::player_set_tp(battle::unit::player_tp_cap());
        command("Return");
        command("Return");
        const std::int32_t before = hunger();
        command("Return");
        return hunger() - before;
    }

    /// Opens the floor's menu with Escape, as a player does, and the command `rows_down` rows below its first.
    void open_command(std::int32_t rows_down) {
        game->key("Escape");
        game->frames(40);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
        for (std::int32_t row = 0; row < rows_down; ++row) {
            game->key("Down");
            game->frames(5);
        }
        game->key("Return");
        game->frames(30);
    }

    /// Picks the first enabled row of the open list whose data is a `Row` that passes the test, and lets the floor's
    /// turn play.
    template <class Row, class Test>
    void pick(const Test& wanted) {
        {
            // Held only here: a menu that the test keeps would keep the screen up.
            const auto focused = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
            ASSERT_TRUE(focused && focused->widget()) << log.take();
            std::int32_t found = -1;
            for (std::int32_t line = 0; line < focused->widget()->line_count() && found < 0; ++line) {
                const auto* payload = camp::payload_as<camp::row_payload_t>(focused->widget()->entry_at(line));
                const auto* row = payload ? dynamic_cast<const Row*>(payload->first.get()) : nullptr;
                found = row && row->enabled() && wanted(*row) ? line : -1;
            }
            ASSERT_GE(found, 0) << "no such row to pick";
            focused->widget()->set_pending_line(found);
        }
        game->frames(5);
        game->key("Return");
        for (int frame = 0; frame < 300 && camp::current_camp(); ++frame) {
            game->frames();
        }
        ASSERT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
        wait_for_turn();
    }

    [[nodiscard]] static bool has_gauge(const battle::unit::unit_t& unit) {
        return stage().cockpit().find_valet_by_unit(static_cast<std::int32_t>(unit.id())) != nullptr;
    }

    /// The companions that the registry's walks meet.
    [[nodiscard]] static std::vector<gameid::UNIT_ID> registered() {
        std::vector<gameid::UNIT_ID> ids;
        scene().registry.for_each_unit([&ids](battle::unit::unit_t& unit) { ids.push_back(unit.id()); });
        return ids;
    }
};

class CompanionsOnProvingGround : public CompanionsOn {
protected:
    CompanionsOnProvingGround() : CompanionsOn(ground_t::proving) {}
};

class CompanionsOnSample : public CompanionsOn {
protected:
    CompanionsOnSample() : CompanionsOn(ground_t::sample) {}
};

// The wisp is in the registry, and Mira alone is not: the counter gains the base 20 and the company's 10, the
// defaults of the cells that the proving ground leaves out.
TEST_F(CompanionsOnProvingGround, AFollowingCompanionMakesHungerGrowByThirtyATurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto companion = find_race(wisp);
    ASSERT_NE(companion, nullptr);
    EXPECT_THAT(registered(), testing::ElementsAre(companion->id()));
    EXPECT_EQ(gain_of_a_turn(), 30);
}

// The sample's own cells give the same: 20 a turn, and 10 more with company.
TEST_F(CompanionsOnSample, AFollowingCompanionMakesHungerGrowByThirtyATurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const auto companion = find_race(wisp);
    ASSERT_NE(companion, nullptr);
    EXPECT_THAT(registered(), testing::ElementsAre(companion->id()));
    EXPECT_EQ(gain_of_a_turn(), 30);
}

// Cinder's time runs out at one of her turn starts: she leaves the floor with a line in the log, and the request that
// she hands her place on brings the wisp onto her cell at once, with its gauge.
TEST_F(CompanionsOnProvingGround, ACalledCompanionWhoseTimeRunsOutHandsHerPlaceOn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    {
        // Held only here: a unit that the test keeps would stay registered for its kind.
        ASSERT_TRUE(find_race(wisp)) << "the wisp walks with Mira";
    }
    // The floor's skills are the third command.
    ASSERT_NO_FATAL_FAILURE(open_command(2));
    ASSERT_NO_FATAL_FAILURE(
        pick<camp::skill_menu_t::data_t>([](const auto& row) { return row.skill_id() == ember_call; }));
    gameid::UNIT_ID newt_id = 0;
    math::point_t last{};
    {
        const auto newt = find_race(cinder);
        ASSERT_TRUE(newt) << "Cinder stands on the floor\n" << log_text();
        EXPECT_FALSE(find_race(wisp)) << "the wisp went back";
        EXPECT_TRUE(newt->has_condition(leaving_condition)) << "the call gives her a few turns";
        newt_id = newt->id();
        last = newt->position();
    }
    shot("ember_called");

    // Mira swings at the air on the far side from Cinder, turn after turn, and keeps her hit points up.
    for (int turn = 0; turn < 12 && scene().units().contains(newt_id); ++turn) {
        {
            const auto newt = find_race(cinder);
            ASSERT_TRUE(newt);
            last = newt->position();
        }
        mira()->set_hp(mira()->max_hp(), true);
        const std::int32_t toward = facing_toward(last);
        mira()->dir = toward < 0 ? 0 : (toward + 4) % 8;
        command("Return");
    }
    ASSERT_FALSE(scene().units().contains(newt_id)) << "Cinder never left\n" << log_text();
    EXPECT_THAT(log_text(), testing::HasSubstr("Cinder[] goes back."));
    const auto heir = find_race(wisp);
    ASSERT_TRUE(heir) << "nobody came in Cinder's place; pending " << data::dungeon_data().replacement.has_value()
                      << "\n"
                      << log_text();
    EXPECT_EQ(heir->position(), last) << "the wisp comes onto the cell that Cinder left";
    EXPECT_TRUE(has_gauge(*heir)) << "the wisp's gauge comes with it";
    EXPECT_EQ(dynamic_cast<const battle::unit::valet_unit_t&>(*heir).valet_serial, ember_call);
    EXPECT_THAT(log_text(), testing::HasSubstr("comes to take"));
    game->frames(30);
    shot("ember_left");
}

} // namespace
} // namespace test
