// The floor's menus played with the keys a player presses: on the cellars' first floor, the floor's menu over Mira as
// she stands, the help of what lies underfoot and the way back to the title; in the workshop, the chest's lists and
// the post box. FOLGRIN_SHOTS keeps a picture of each menu.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "app/sample/play_fixture.h"
#include "app/support/sample_game.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/config_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/target_menus.h"
#include "camp/menu/youriki_levels.h"
#include "camp/menu/youriki_list.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/system.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "store/items/item.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/youriki.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/root/widgets.h"
#include "ui/widget/font_text.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t lamp_oil = 0x02000002;
constexpr std::int32_t snuffer = 0x03000001;

/// The lines that the camp's help balloon shows now.
std::vector<std::string> balloon_lines() {
    std::vector<std::string> lines;
    const auto scene = camp::current_camp();
    if (!scene || !scene->balloon_viewer()) {
        return lines;
    }
    for (const auto& token : scene->balloon_viewer()->built()) {
        if (const auto* text = dynamic_cast<const widget::font_text_t*>(token.get())) {
            lines.push_back(os::to_utf8(std::u16string_view(text->text())));
        }
    }
    return lines;
}

/// The first line of the widget in front: the question or the notice of a box.
std::string front_text() {
    auto* grid = dynamic_cast<menu2::CMenu2*>(menu2::CWidgets::Instance().Front());
    const menu2::CMenu2Item* item = grid ? grid->GetItem({0, 0}) : nullptr;
    return item ? os::to_utf8(item->text()) : std::string();
}

/// The text of a cell of the focused menu: the line's left column is 0, its right 1.
std::string menu_cell(std::int32_t line, std::int32_t column) {
    const auto menu = std::dynamic_pointer_cast<camp::menu_node_t>(camp::focused_node());
    if (!menu || !menu->widget()) {
        return "(no menu)";
    }
    const menu2::CMenu2Item* item = menu->widget()->grid().GetItem({column, line});
    return item ? os::to_utf8(item->text()) : "(no cell)";
}

/// The label of the focused menu's row of the command; empty when it has none.
std::string command_row_label(std::int32_t id) {
    const auto menu = std::dynamic_pointer_cast<camp::menu_node_t>(camp::focused_node());
    for (std::int32_t line = 0; menu && menu->widget() && line < menu->widget()->line_count(); ++line) {
        if (camp::command_of(menu->widget()->entry_at(line)).first == id) {
            return menu_cell(line, 0);
        }
    }
    return {};
}

class FloorMenusPlay : public cellars_fixture_t {
protected:
    FloorMenusPlay() : cellars_fixture_t("floor_menus") {}
};

// The floor's menu glides the pointer to its rows. Mira goes on facing the rat ahead of her all the while, so that
// what she throws from the menu flies at it.
TEST_F(FloorMenusPlay, TheFloorsMenuLeavesMiraFacingTheRatAhead) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    ASSERT_TRUE(rat_ahead(2)) << log.take();
    const std::int32_t facing = mira()->dir;
    ASSERT_EQ(facing, facing_toward(south_of_mira())) << "the rat is ahead of her";
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 1, 0, 0); DAT_AddItem()");

    press("Escape", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
    EXPECT_EQ(mira()->dir, facing) << "opening the menu turned her";
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::belongings));
    ASSERT_TRUE(point_at_item(lamp_oil)) << log.take();
    game->frames(5);
    press("Return", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::belongings_command::throw_first)) << "the throw is offered\n" << log.take();
    game->frames(30);
    shot("throw_row");
    EXPECT_EQ(mira()->dir, facing) << "going through the menu turned her";

    for (int step = 0; step < 4 && camp::current_camp(); ++step) {
        press("Escape", 30);
    }
    ASSERT_FALSE(camp::current_camp()) << log.take();
    game->frames(30);
    EXPECT_EQ(mira()->dir, facing) << "closing the menu turned her";
}

// The help over the underfoot menu's row that puts the snuffer on names Mira, as the row does.
TEST_F(FloorMenusPlay, TheUnderfootHelpNamesWhoPutsItOn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    const math::point_t here = mira()->position();
    game->lua("_DAT_MakeItem(" + std::to_string(snuffer) + ", 1, 0, 0); _BTL_AddSelectItem(" +
              std::to_string(here.x - 2) + ", " + std::to_string(here.y - 2) + ")");
    game->frames(5);
    ASSERT_EQ(items_at(here).size(), 1U) << log.take();

    press("Escape", 40);
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::underfoot));
    ASSERT_TRUE(point_at_command(camp::command::equip)) << log.take();
    game->frames(30);
    shot("underfoot_equip_help");
    const std::vector<std::string> lines = balloon_lines();
    EXPECT_THAT(lines, testing::Contains("Equip Mira")) << testing::PrintToString(lines);
    EXPECT_THAT(lines, testing::Each(testing::Not(testing::HasSubstr("%s"))));
    EXPECT_THAT(lines, testing::Contains("Put it on."));
}

// Where the story allows no save, the floor's menu offers the way back to the title in its place. It asks first: No
// leaves Mira on her floor with the menu as it was, Yes goes back to the title.
TEST_F(FloorMenusPlay, TheWayBackToTheTitleAsksFirst) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    // The sample's own start, which the return starts anew: it shows the title.
    write_script("start", "local labels = script('start')\nfunction labels.top() jump('restart') end\n"
                          "function labels.restart() exec('title') end\n");
    game->lua("_ResetSystemFlag(1)");
    wait_for_turn();

    press("Escape", 40);
    EXPECT_EQ(command_row_label(camp::command::return_to_title), "To the Title");
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::return_to_title));
    shot("title_question");
    EXPECT_EQ(front_text(), "Return to the title?");
    press("N", 40);
    EXPECT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << "the menu stays";
    press("Escape", 40);
    wait_for_turn();
    ASSERT_TRUE(battle::current_battle()) << "No keeps the floor\n" << log.take();
    EXPECT_TRUE(turn_ready());

    press("Escape", 40);
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::return_to_title));
    press("Y", 40);
    EXPECT_EQ(front_text(), "Farewell.");
    press("Return", 10);
    const bool title = turn_pages_until(
        *game, [] { return top_scene() == "Title"; }, 600);
    EXPECT_TRUE(title) << top_scene() << "\n" << log.take();
    EXPECT_FALSE(battle::current_battle());
}

// A grey row of the floor's menu can still be chosen, and then says why it cannot be used now; the menu stays.
TEST_F(FloorMenusPlay, AGreyRowSaysWhyItCannotBeUsed) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    for (const auto& [command, reason] : {std::pair{camp::command::underfoot, "Nothing lies here."},
                                          std::pair{camp::command::switch_player, "Nobody else has come along yet."}}) {
        press("Escape", 40);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
        EXPECT_FALSE(point_at_command(command)) << command << " is grey";
        ASSERT_TRUE(point_at_command(command, false)) << command << "\n" << log.take();
        game->frames(5);
        press("Return", 30);
        shot("grey_row_" + std::to_string(command));
        EXPECT_EQ(front_text(), reason) << command;
        press("Return", 30);
        EXPECT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << "the menu stays";
        for (int step = 0; step < 3 && camp::current_camp(); ++step) {
            press("Escape", 30);
        }
        ASSERT_FALSE(camp::current_camp()) << log.take();
        wait_for_turn();
    }
}

// On a floor the settings' last row puts every menu away at once, and Mira's turn is still hers.
TEST_F(FloorMenusPlay, TheSettingsLastRowPutsTheFloorsMenusAway) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    const std::int32_t turn = floor_picture().turn;
    press("Escape", 40);
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::config));
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::config_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::config_row::exit)) << log.take();
    game->frames(30);
    shot("settings_exit_row");
    // The row's help fits the floor as well as the workshop.
    EXPECT_THAT(balloon_lines(), testing::Contains("Put everything away and go on."));
    press("Return", 30);
    EXPECT_FALSE(camp::current_camp()) << "the whole menu is gone\n" << log.take();
    wait_for_turn();
    EXPECT_TRUE(turn_ready());
    EXPECT_EQ(floor_picture().turn, turn) << "putting the menus away takes no turn";
}

class WorkshopListsPlay : public game_fixture_t {
protected:
    WorkshopListsPlay() { install_sample_game(); }

    /// Puts the cursor of the focused list on its command row; false when it has none.
    static bool point_at_list_command(std::int32_t id) {
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        if (!list || !list->widget()) {
            return false;
        }
        for (std::int32_t line = 0; line < list->widget()->line_count(); ++line) {
            const auto* command = camp::payload_as<camp::command_payload_t>(list->widget()->entry_at(line));
            if (command && command->first == id) {
                list->widget()->set_pending_line(line);
                return true;
            }
        }
        return false;
    }

    /// The item rows that the focused list shows.
    static int item_rows() {
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        int rows = 0;
        for (std::int32_t line = 0; list && list->widget() && line < list->widget()->line_count(); ++line) {
            const auto* payload = camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line));
            rows += payload && dynamic_cast<const camp::item_data_t*>(payload->first.get()) ? 1 : 0;
        }
        return rows;
    }
};

// Twelve snuffers fill the belongings' first page of ten; Right and Left turn the page, each going round from the last
// page to the first and back.
TEST_F(WorkshopListsPlay, TheBelongingsTurnTheirPagesWithLeftAndRight) {
    start();
    game->frames(90);
    game->lua("SetVar('Result', -1); _DAT_Camp(1)");
    game->frames(60);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    game->lua("for i = 1, 12 do _DAT_MakeItem(" + std::to_string(snuffer) + ", 1, 0, 16); DAT_AddItem() end");
    ASSERT_EQ(data::item_list(data::item_container_t::items).records.size(), 12U) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::belongings)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    EXPECT_EQ(item_rows(), 10);
    for (const auto& [key, rows] : {std::pair{"Right", 2}, std::pair{"Right", 10}, std::pair{"Left", 2}}) {
        press(key);
        EXPECT_EQ(item_rows(), rows) << key;
    }
    save_shot(*game, "workshop_belongings_second_page");
}

// The chest's lists say how full the place that things go to is, on a line of their own over the items.
TEST_F(WorkshopListsPlay, TheChestsListsTellHowFullTheOtherSideIs) {
    start();
    game->frames(90);
    game->lua("_DAT_MakeItem(" + std::to_string(snuffer) +
              ", 1, 0, 0); DAT_AddItem(); DAT_SetStorageLimit(12); "
              "_DAT_Camp(4)");
    game->frames(60);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    const std::size_t carried = data::item_list(data::item_container_t::items).records.size();
    const std::size_t bag = static_cast<std::uint32_t>(data::item_list(data::item_container_t::items).header);

    ASSERT_TRUE(point_at_command(camp::command::entrust)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    game->frames(30);
    save_shot(*game, "workshop_chest_store");
    EXPECT_EQ(menu_cell(0, 0), "Shelves 0/12");
    EXPECT_EQ(menu_cell(0, 1), "");

    press("Escape");
    ASSERT_TRUE(point_at_command(camp::command::withdraw)) << log.take();
    game->frames(5);
    press("Return");
    game->frames(30);
    save_shot(*game, "workshop_chest_take");
    EXPECT_EQ(menu_cell(0, 0), "Carried " + std::to_string(carried) + "/" + std::to_string(bag));
    EXPECT_EQ(menu_cell(0, 1), "");
}

// The post box's row that takes everything asks, and on Yes every parcel goes into the bag.
TEST_F(WorkshopListsPlay, ThePostBoxHandsOverEveryParcelAtOnce) {
    start();
    game->frames(90);
    game->lua("_DAT_MakeItem(" + std::to_string(lamp_oil) + ", 2, 0, 0); DAT_AddDelivery(); _DAT_MakeItem(" +
              std::to_string(snuffer) + ", 1, 0, 0); DAT_AddDelivery(); _DAT_Camp(5)");
    game->frames(60);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    ASSERT_EQ(data::item_list(data::item_container_t::delivery).records.size(), 2U) << log.take();
    const std::size_t carried = data::item_list(data::item_container_t::items).records.size();

    ASSERT_TRUE(point_at_command(camp::command::delivery)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(point_at_list_command(camp::target_text::take_all)) << log.take();
    game->frames(5);
    press("Return");
    save_shot(*game, "workshop_post_box_question");
    EXPECT_EQ(front_text(), "Take every parcel?");
    press("Y", 40);
    save_shot(*game, "workshop_post_box_taken");
    EXPECT_EQ(front_text(), "Every parcel was taken.");
    EXPECT_THAT(data::item_list(data::item_container_t::delivery).records, testing::IsEmpty());
    const auto& bag = data::item_list(data::item_container_t::items).records;
    ASSERT_EQ(bag.size(), carried + 2);
    EXPECT_TRUE(std::ranges::any_of(bag, [](const auto& item) { return item.id == lamp_oil && item.stack == 2; }));
    EXPECT_TRUE(std::ranges::any_of(bag, [](const auto& item) { return item.id == snuffer; }));
}

class FloorMenusOnProvingGround : public cellars_fixture_t {
protected:
    FloorMenusOnProvingGround() : cellars_fixture_t("floor_menus_proving", ground_t::proving) {}

    static const data::item_record_t* carried(std::int32_t id) {
        const auto& records = data::item_list(data::item_container_t::items).records;
        const auto found = std::ranges::find(records, id, &data::item_record_t::id);
        return found != records.end() ? &*found : nullptr;
    }
};

// The proving ground's crate label is read where it lies: its use opens the list of what it can tell, and the pot
// picked there is known from then on.
TEST_F(FloorMenusOnProvingGround, TheCrateLabelUnderfootTellsThePotPickedFromItsList) {
    constexpr std::int32_t crate_label = 0x0A00F501;
    constexpr std::int32_t heather_honey = 0x02000006;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    game->lua("_DAT_MakeItem(" + std::to_string(heather_honey) + ", 1, 0, 0); DAT_AddItem()");
    ASSERT_TRUE(carried(heather_honey)) << log.take();
    ASSERT_FALSE(data::item_is_identified(*carried(heather_honey))) << "the honey's pot has no label";
    const math::point_t here = mira()->position();
    game->lua("_DAT_MakeItem(" + std::to_string(crate_label) + ", 1, 0, 0); _BTL_AddSelectItem(" +
              std::to_string(here.x - 2) + ", " + std::to_string(here.y - 2) + ")");
    game->frames(5);
    ASSERT_EQ(items_at(here).size(), 1U) << log.take();

    press("Escape", 40);
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::underfoot));
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::use));
    {
        // Held only here: a menu that the test holds keeps the camp open.
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        ASSERT_TRUE(list) << log.take();
        const auto* targets = dynamic_cast<const camp::target_plugin_t*>(&list->plugin());
        ASSERT_TRUE(targets);
        EXPECT_EQ(targets->kind(), camp::target_kind_t::appraise);
        EXPECT_EQ(os::to_utf8(targets->title()), "Crate Label");
    }
    ASSERT_TRUE(point_at_item(heather_honey)) << log.take();
    game->frames(30);
    shot("crate_label_list");
    press("Return", 10);
    wait_for_turn();
    shot("crate_label_read");
    EXPECT_FALSE(camp::current_camp()) << log.take();
    ASSERT_TRUE(carried(heather_honey));
    EXPECT_TRUE(data::item_is_identified(*carried(heather_honey))) << log_text();
    EXPECT_THAT(log_text(), testing::HasSubstr("Heather Honey"));
    EXPECT_THAT(items_at(here), testing::IsEmpty()) << "the label is read up";
}

class NookOnProvingGround : public game_fixture_t {
protected:
    NookOnProvingGround() { install_proving_game(); }

    void shot(const std::string& name) const { save_shot(*game, "nook_" + name); }

    /// The figure that the balloon shows after the label: what it is now, before any arrow to what it would become.
    static std::string balloon_figure(std::string_view label) {
        const std::vector<std::string> lines = balloon_lines();
        const auto at = std::ranges::find_if(lines, [&](const std::string& line) { return line.ends_with(label); });
        return at != lines.end() && at + 1 != lines.end() ? *(at + 1) : "(none)";
    }

    /// The youriki command of the nook's menu, and the companion's rank list from its row.
    void open_ranks(std::int32_t unit) {
        ASSERT_TRUE(point_at_command(camp::command::youriki)) << log.take();
        game->frames(5);
        press("Return");
        ASSERT_TRUE(point_at_row<camp::youriki_menu_t::data_t>([unit](const camp::youriki_menu_t::data_t& row) {
            return row.unit_id() == unit;
        })) << log.take();
        game->frames(5);
        press("Return", 40);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::youriki_levels_t>(camp::focused_node())) << log.take();
    }

    /// Closes boxes and lists until the nook's own menu is in front again.
    void back_to_commands() {
        for (int step = 0; step < 6 && !std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node()); ++step) {
            press("Escape");
        }
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
    }
};

// Cinder has gathered enough youriki for her first rank: her rank list sells it, the rank and the money change, and
// the figures that the nook shows of her take the rank's gift.
TEST_F(NookOnProvingGround, ACompanionsYourikiRankIsBoughtFromItsList) {
    constexpr std::int32_t cinder = 42;
    constexpr std::int32_t purse = 500;
    constexpr std::int32_t first_rank_price = 100;
    start();
    game->frames(90);
    game->lua("BTL_AddValet(42); BTL_SetValetYouriki(42, 15); DAT_SetSigned(3, 500); _DAT_Camp(7, 'nook')");
    game->frames(40);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::youriki)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    press("Return", 40);
    const auto ranks = std::dynamic_pointer_cast<camp::youriki_levels_t>(camp::focused_node());
    ASSERT_TRUE(ranks) << log.take();
    using state_t = camp::youriki_levels_t::state_t;
    ASSERT_EQ(ranks->skills().size(), 2U) << "the nook has two ranks";
    EXPECT_EQ(ranks->skills()[0].state, state_t::learnable);
    EXPECT_EQ(ranks->skills()[1].state, state_t::youriki_short) << "15 youriki of the 30 that the second needs";
    shot("youriki_ranks");
    EXPECT_EQ(menu_cell(1, 0), "Learn Ember Heart");
    // The nook names Cinder's magic her heat.
    EXPECT_EQ(balloon_figure("Heat"), "6");

    press("Return", 60);
    shot("youriki_raised");
    EXPECT_EQ(data::ryriki_value(cinder), 1);
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), purse - first_rank_price);
    EXPECT_EQ(balloon_figure("Heat"), "9") << "the rank's gift is 3 more";
}

// Glim wakes in two shapes that share their progress. The rank bought for one shape is the other's too, and so is
// the reset: neither shape keeps the rank, and the next look at the list does not bring it back.
TEST_F(NookOnProvingGround, AYourikiResetHoldsForBothShapesOfALinkedCompanion) {
    constexpr std::int32_t glim = 205;
    constexpr std::int32_t glim_aglow = 206;
    start();
    game->frames(90);
    game->lua("BTL_AddValet(205); BTL_AddValet(206); BTL_SetValetYouriki(205, 15); DAT_SetSigned(3, 500); "
              "_DAT_Camp(7, 'nook')");
    game->frames(40);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    using state_t = camp::youriki_levels_t::state_t;

    ASSERT_NO_FATAL_FAILURE(open_ranks(glim));
    press("Return", 60);
    EXPECT_EQ(data::ryriki_value(glim), 1) << log.take();
    EXPECT_EQ(data::ryriki_value(glim_aglow), 1) << "the other shape takes the rank too";
    ASSERT_NO_FATAL_FAILURE(back_to_commands());

    ASSERT_NO_FATAL_FAILURE(open_ranks(glim));
    ASSERT_TRUE(point_at_command(camp::youriki_levels_t::reset_row)) << log.take();
    game->frames(5);
    press("Return", 40);
    shot("youriki_reset_question");
    press("Y", 60);
    shot("youriki_reset");
    EXPECT_EQ(data::ryriki_value(glim), 0) << log.take();
    EXPECT_EQ(data::ryriki_value(glim_aglow), 0) << "the other shape gives up the rank too";
    ASSERT_NO_FATAL_FAILURE(back_to_commands());

    // The youriki command first brings every shape up to the best progress of any.
    ASSERT_NO_FATAL_FAILURE(open_ranks(glim));
    EXPECT_EQ(data::ryriki_value(glim), 0) << "the reset holds";
    const auto ranks = std::dynamic_pointer_cast<camp::youriki_levels_t>(camp::focused_node());
    ASSERT_TRUE(ranks);
    ASSERT_FALSE(ranks->skills().empty());
    EXPECT_EQ(ranks->skills()[0].state, state_t::learnable) << "the first rank is for sale again";
}

} // namespace
} // namespace test
