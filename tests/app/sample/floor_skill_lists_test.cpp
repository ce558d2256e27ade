// The skill lists of the menu that Space opens on the first cellar floor, played with the keys a player presses.
// FOLGRIN_SHOTS keeps a picture of each list.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/skill_lists.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/system.h"
#include "data/locale/localize_info.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

class FloorSkillLists : public cellars_fixture_t {
protected:
    FloorSkillLists() : cellars_fixture_t("floor") {}

    [[nodiscard]] static std::shared_ptr<camp::itemlike_menu_t> list() {
        return std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    }

    /// Moves the cursor of the floor's menu down and opens that command.
    void open_command(std::int32_t rows_down) {
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
        for (std::int32_t row = 0; row < rows_down; ++row) {
            press("Down", 5);
        }
        press("Return", 30);
    }

    void walk(const std::string& prefix) {
        go_down();
        // Escape opens the floor's menu at once; a tap of Space would attack.
        press("Escape", 40);
        // Belongings, underfoot, then the skills; past the switch row the deviltry and the placement lists.
        open_command(2);
        auto skills = list();
        ASSERT_TRUE(skills);
        EXPECT_TRUE(dynamic_cast<camp::skill_menu_t::plugin_t*>(&skills->plugin()));
        EXPECT_GE(skills->widget()->line_count(), 1);
        shot(prefix + "skills");
        press("Escape", 20);
        open_command(2);
        auto devil = list();
        ASSERT_TRUE(devil);
        EXPECT_TRUE(dynamic_cast<camp::devil_menu_t::plugin_t*>(&devil->plugin()));
        shot(prefix + "deviltry");
        press("Escape", 20);
        open_command(1);
        auto placing = list();
        ASSERT_TRUE(placing);
        EXPECT_TRUE(dynamic_cast<camp::repos_menu_t::plugin_t*>(&placing->plugin()));
        shot(prefix + "placement");
    }
};

TEST_F(FloorSkillLists, TheFloorsMenuOpensTheSkillDeviltryAndPlacementLists) {
    walk("");
}

/// The lantern's call from the floor's skills, in English or in Japanese.
class FloorSummons : public FloorSkillLists, public testing::WithParamInterface<bool> {
protected:
    /// In the test's language, down the cellar steps to Mira's first turn; answers the prefix of the pictures' names.
    std::string go_down_in_language() {
        const bool japanese = GetParam();
        if (japanese) {
            INTERNATIONAL::store_language(0x411);
        }
        go_down();
        wait_for_turn();
        return japanese ? "ja_" : "en_";
    }

    static constexpr std::int32_t wisp = 40;
    static constexpr std::int32_t tib = 41;
    static constexpr std::int32_t lantern_call = 0x1000002C;

    /// Puts the cursor of the focused list on the first row whose data passes the test.
    template <class Row, class Test>
    static bool point_at(const Test& wanted) {
        return point_at_row<Row>(wanted);
    }
};

// Tib has been met but stays behind; the wisp walks with Mira. The call brings Tib to Mira's side as a member of the
// party on the floor, in place of the wisp, who goes back.
TEST_P(FloorSummons, TheLanternCallBringsACompanionOfThePartyToMirasSide) {
    const std::string prefix = go_down_in_language();
    game->lua("BTL_AddValet(41)");
    game->frames(10);
    ASSERT_FALSE(find_race(tib)) << "Tib waits off the floor";
    const auto walking = find_race(wisp);
    ASSERT_TRUE(walking) << "the wisp walks with Mira";
    const gameid::UNIT_ID wisp_unit = walking->id();
    const std::int32_t tp = battle::unit::player_tp();

    press("Escape", 40);
    open_command(2);
    ASSERT_TRUE(point_at<camp::skill_menu_t::data_t>([](const camp::skill_menu_t::data_t& row) {
        return row.skill_id() == lantern_call;
    })) << log.take();
    game->frames(5);
    press("Return", 30);
    {
        // Held only here: a menu that the test keeps would keep the screen up.
        const auto called = list();
        ASSERT_TRUE(called && dynamic_cast<camp::summon2_menu_t::plugin_t*>(&called->plugin()));
    }
    ASSERT_TRUE(point_at<camp::summon2_menu_t::data_t>([](const camp::summon2_menu_t::data_t& row) {
        return row.unit_id() == tib && row.enabled();
    })) << "Tib can be called";
    EXPECT_FALSE(point_at<camp::summon2_menu_t::data_t>([](const camp::summon2_menu_t::data_t& row) {
        return row.unit_id() == wisp && row.enabled();
    })) << "the wisp is on the floor already";
    ASSERT_TRUE(point_at<camp::summon2_menu_t::data_t>(
        [](const camp::summon2_menu_t::data_t& row) { return row.unit_id() == tib; }));
    game->frames(5);
    shot(prefix + "summons");

    press("Return", 60);
    wait_for_turn();
    shot(prefix + "summoned");
    EXPECT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
    const auto cat = find_race(tib);
    ASSERT_TRUE(cat) << "Tib stands on the floor\n" << log.take();
    EXPECT_LE(std::abs(cat->rect.left - mira()->rect.left), 1);
    EXPECT_LE(std::abs(cat->rect.top - mira()->rect.top), 1);
    EXPECT_EQ(static_cast<battle::unit::unit_t*>(scene().unit_of_kind(tib, true).get()), cat.get())
        << "Tib is in the party's order";
    EXPECT_FALSE(find_race(wisp)) << "the companion who was there goes back";
    auto& stage = dynamic_cast<Interface::stage_facade_t&>(scene().facade());
    EXPECT_FALSE(stage.stage().find_actor(wisp_unit)) << "the wisp is no longer drawn on the floor";
    EXPECT_FALSE(stage.cockpit().find_valet_by_unit(static_cast<std::int32_t>(wisp_unit)))
        << "the wisp's gauge leaves the HUD";
    EXPECT_TRUE(stage.cockpit().find_valet_by_unit(static_cast<std::int32_t>(cat->id()))) << "Tib's gauge is shown";
    EXPECT_LT(battle::unit::player_tp(), tp) << "the call costs its TP";
}

INSTANTIATE_TEST_SUITE_P(Languages, FloorSummons, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ja" : "en"; });

/// The ember call from the floor's skills, and the wisp that takes Cinder's place when she falls.
class FloorEmbers : public FloorSummons {
protected:
    static constexpr std::int32_t cinder = 42;
    static constexpr std::int32_t ember_call = 0x1000002D;

    struct lines_t {
        const char* called;
        const char* replaced;
    };

    [[nodiscard]] static lines_t lines() {
        return GetParam() ? lines_t{"かわりに", "にかわって"} : lines_t{"comes in its place.", "comes to take"};
    }

    [[nodiscard]] static std::string log_text() {
        std::string text;
        for (const auto& record : stage().cockpit().sorted_history()) {
            text += os::to_utf8(record.text.view()) + '\n';
        }
        return text;
    }

    [[nodiscard]] static bool has_gauge(const battle::unit::unit_t& unit) {
        return stage().cockpit().find_valet_by_unit(static_cast<std::int32_t>(unit.id())) != nullptr;
    }

    /// A cellar rat that falls to nothing on a cell beside the unit but not beside Mira, so that it strikes the unit
    /// alone; null when there is no such cell.
    std::shared_ptr<battle::unit::unit_t> tough_rat_beside(const battle::unit::unit_t& unit) {
        const math::point_t at = unit.position();
        const math::point_t home = mira()->position();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const math::point_t cell{at.x + dx, at.y + dy};
                if (std::abs(cell.x - home.x) <= 1 && std::abs(cell.y - home.y) <= 1) {
                    continue;
                }
                clear_cell(cell);
                if (auto foe = add_unit_at(rat, cell)) {
                    foe->set_hp(1000.0, false);
                    return foe;
                }
            }
        }
        return nullptr;
    }
};

// The call sends the wisp back and brings Cinder, who hands her place on when she falls: the wisp comes back on her
// cell at once, with its gauge and a line in the log.
TEST_P(FloorEmbers, WhenTheCalledNewtFallsTheWispComesInHerPlaceAtOnce) {
    const std::string prefix = go_down_in_language();
    gameid::UNIT_ID first_wisp = 0;
    {
        // Held only here: a unit that the test keeps would stay registered for its kind.
        const auto walking = find_race(wisp);
        ASSERT_TRUE(walking) << "the wisp walks with Mira";
        first_wisp = walking->id();
    }

    press("Escape", 40);
    open_command(2);
    ASSERT_TRUE(point_at<camp::skill_menu_t::data_t>([](const camp::skill_menu_t::data_t& row) {
        return row.skill_id() == ember_call && row.enabled();
    })) << log.take();
    game->frames(5);
    shot(prefix + "embers");
    press("Return", 60);
    wait_for_turn();
    EXPECT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
    const auto newt = find_race(cinder);
    ASSERT_TRUE(newt) << "Cinder stands on the floor\n" << log_text();
    EXPECT_FALSE(find_race(wisp)) << "the wisp went back";
    EXPECT_FALSE(stage().cockpit().find_valet_by_unit(static_cast<std::int32_t>(first_wisp)));
    EXPECT_TRUE(has_gauge(*newt)) << "Cinder's gauge is shown";
    ASSERT_NE(dynamic_cast<const battle::unit::valet_unit_t*>(newt.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const battle::unit::valet_unit_t&>(*newt).valet_serial, ember_call)
        << "the call is what she hands her place back to";
    EXPECT_THAT(log_text(), HasSubstr(lines().called));
    EXPECT_TRUE(newt->has_passive(134)) << "she hands her place on";
    shot(prefix + "ember_called");

    // A rat that Mira leaves alone strikes Cinder, who has one hit point left.
    const auto foe = tough_rat_beside(*newt);
    ASSERT_TRUE(foe) << "no room for a rat beside Cinder";
    const gameid::UNIT_ID newt_id = newt->id();
    math::point_t last = newt->position();
    for (int turn = 0; turn < 12 && scene().units().contains(newt_id); ++turn) {
        last = newt->position();
        newt->set_hp(1.0, false);
        mira()->set_hp(mira()->max_hp(), true);
        foe->set_hp(1000.0, false);
        // Mira swings at the air on the far side from Cinder.
        const std::int32_t toward = facing_toward(newt->position());
        mira()->dir = toward < 0 ? 0 : (toward + 4) % 8;
        command("Return");
    }
    ASSERT_FALSE(scene().units().contains(newt_id)) << "Cinder never fell\n" << log_text();
    const auto heir = find_race(wisp);
    ASSERT_TRUE(heir) << "nobody came in Cinder's place; pending " << data::dungeon_data().replacement.has_value()
                      << ", wisp in the order " << scene().has_kind(wisp, false) << "\n"
                      << log_text();
    EXPECT_EQ(heir->position(), last) << "the wisp comes onto the cell where Cinder fell";
    EXPECT_TRUE(has_gauge(*heir)) << "the wisp's gauge comes with it";
    EXPECT_EQ(dynamic_cast<const battle::unit::valet_unit_t&>(*heir).valet_serial, ember_call);
    EXPECT_THAT(log_text(), HasSubstr(lines().replaced));
    game->frames(30);
    shot(prefix + "ember_replaced");
    // The wisp's line follows the blow that felled Cinder, and nothing else happened since.
    const auto& history = stage().cockpit().sorted_history();
    ASSERT_FALSE(history.empty());
    EXPECT_THAT(os::to_utf8(history.back().text.view()), HasSubstr(lines().replaced)) << log_text();
}

INSTANTIATE_TEST_SUITE_P(Languages, FloorEmbers, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ja" : "en"; });

/// The lantern's oven from the floor's skills, in English or in Japanese.
class FloorOven : public FloorSummons {
protected:
    static constexpr std::int32_t lantern_oven = 0x10050008;
    static constexpr std::int32_t salve = 0x02000003;
    static constexpr std::int32_t honey_cake = 0x02000004;

    /// How many of the item Mira carries.
    [[nodiscard]] static std::int32_t carried(std::int32_t id) {
        std::int32_t count = 0;
        for (const auto& record : data::item_list(data::item_container_t::items).records) {
            count += record.id == id ? std::max(record.stack, 1) : 0;
        }
        return count;
    }
};

// The oven lists only what can be baked: the buns, not the salve. The buns Mira picks come out of it as honey
// cakes, the whole stack at once, and the log says what became of them.
TEST_P(FloorOven, TheLanternOvenBakesTheChosenBunsIntoHoneyCakes) {
    const std::string prefix = go_down_in_language();
    game->lua("_DAT_MakeItem(0x02000001, 2, 0, 16); DAT_AddItem(); _DAT_MakeItem(0x02000003, 1, 0, 16); DAT_AddItem()");
    game->frames(10);
    const std::int32_t buns = carried(bread);
    ASSERT_GE(buns, 2);
    ASSERT_EQ(carried(honey_cake), 0);
    const std::int32_t salves = carried(salve);
    const std::int32_t tp = battle::unit::player_tp();

    press("Escape", 40);
    open_command(2);
    ASSERT_TRUE(point_at<camp::skill_menu_t::data_t>([](const camp::skill_menu_t::data_t& row) {
        return row.skill_id() == lantern_oven;
    })) << log.take();
    game->frames(5);
    press("Return", 30);
    {
        // Held only here: a menu that the test keeps would keep the screen up.
        const auto oven = list();
        ASSERT_TRUE(oven) << log.take();
        const auto* plugin = dynamic_cast<camp::target_plugin_t*>(&oven->plugin());
        ASSERT_TRUE(plugin && plugin->kind() == camp::target_kind_t::food2sweets);
    }
    EXPECT_FALSE(point_at<camp::target_row_t>([](const camp::target_row_t& row) {
        return row.item().id == salve && row.enabled();
    })) << "a salve is no food for the oven";
    ASSERT_TRUE(point_at<camp::target_row_t>([](const camp::target_row_t& row) {
        return row.item().id == bread && row.enabled();
    })) << "the buns can be baked";
    game->frames(5);
    shot(prefix + "oven");

    press("Return", 60);
    wait_for_turn();
    shot(prefix + "baked");
    EXPECT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
    EXPECT_EQ(carried(bread), 0);
    EXPECT_EQ(carried(honey_cake), buns);
    EXPECT_EQ(carried(salve), salves);
    EXPECT_LT(battle::unit::player_tp(), tp) << "the oven costs its TP";
    if (GetParam()) {
        EXPECT_THAT(log_text(), HasSubstr("栗パン[]が"));
        EXPECT_THAT(log_text(), HasSubstr("はちみつケーキ"));
    } else {
        EXPECT_THAT(log_text(), HasSubstr("Chestnut Bun[] comes out as "));
        EXPECT_THAT(log_text(), HasSubstr("Honey Cake"));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FloorOven, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ja" : "en"; });

} // namespace
} // namespace test
