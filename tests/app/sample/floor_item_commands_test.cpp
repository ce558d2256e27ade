// What Mira does with her things on the cellars' first floor through the floor's menu, played with the keys a player
// presses: a snuffer put on and taken off from the bag and from its shortcut slot, a flask of lamp oil thrown from a
// stack where it lies, and the worn snuffer swapped for a bun underfoot. Each leaves its line in the log.
// FOLGRIN_SHOTS keeps a picture of each menu.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/shortcut_list.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/system.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "store/items/item.h"
#include "store/keys/key_config.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Not;

constexpr std::int32_t lamp_oil = 0x02000002;
constexpr std::int32_t snuffer = 0x03000001;
constexpr std::int32_t unlabelled_pot = 0x02000006;
constexpr std::int32_t stock_list = 0x02000007;
constexpr std::int32_t mira_race = 10;

class FloorItemCommands : public cellars_fixture_t {
protected:
    FloorItemCommands() : cellars_fixture_t("floor_item_commands") {}

    /// The floor's menu, the bag, and the item's own commands.
    void open_item_commands(std::int32_t id) {
        press("Escape", 60);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
        ASSERT_NO_FATAL_FAILURE(choose(camp::command::belongings));
        ASSERT_TRUE(point_at_item(id)) << log.take();
        game->frames(5);
        press("Return", 60);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
    }

    /// The floor's menu and, in it, the menu of what lies underfoot.
    void open_underfoot() {
        press("Escape", 60);
        ASSERT_NO_FATAL_FAILURE(choose(camp::command::underfoot));
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::lower_menu_t>(camp::focused_node())) << log.take();
    }

    void add_to_bag(std::int32_t id, std::int32_t count = 1) {
        game->lua("_DAT_MakeItem(" + std::to_string(id) + ", " + std::to_string(count) + ", 0, 0); DAT_AddItem()");
        ASSERT_TRUE(carried(id)) << log.take();
    }

    /// The item made by the script lies on the floor cell (script cells are two less than the floor's).
    void lay(std::int32_t id, math::point_t cell, std::int32_t count = 1) {
        game->lua("_DAT_MakeItem(" + std::to_string(id) + ", " + std::to_string(count) +
                  ", 0, 0); _BTL_AddSelectItem(" + std::to_string(cell.x - 2) + ", " + std::to_string(cell.y - 2) +
                  ")");
        game->frames(5);
    }

    static const data::item_record_t* carried(std::int32_t id) {
        const auto& records = data::item_list(data::item_container_t::items).records;
        const auto found = std::ranges::find(records, id, &data::item_record_t::id);
        return found != records.end() ? &*found : nullptr;
    }

    static std::vector<std::string> history() {
        std::vector<std::string> lines;
        for (const auto& record : stage().cockpit().sorted_history()) {
            lines.push_back(os::to_utf8(record.text.view()));
        }
        return lines;
    }

    /// The log's lines from the one at `from` on.
    static std::vector<std::string> lines_since(std::size_t from) {
        const std::vector<std::string> lines = history();
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
    }

    static std::int32_t turn() { return floor_picture().turn; }

    /// The log's line of Mira's plain attack.
    static auto mira_attacks() { return testing::AllOf(HasSubstr("Mira"), HasSubstr("attacks.")); }
};

// Putting the snuffer on from the bag takes Mira's turn and says so in the log, and the rat beside her is not struck;
// taking it off again says so too, and leaves her turn to her.
TEST_F(FloorItemCommands, TheBagPutsTheSnufferOnAndTakesItOffWithALineForEach) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    clear_companions(); // the wisp would spark the rat while Mira's turn goes by
    const auto rat = rat_ahead(1);
    ASSERT_TRUE(rat) << log.take();
    const double rat_hp = rat->hp();
    ASSERT_NO_FATAL_FAILURE(add_to_bag(snuffer));
    ASSERT_EQ(carried(snuffer)->owner, 0);
    const std::size_t before_on = history().size();
    const std::int32_t first_turn = turn();

    ASSERT_NO_FATAL_FAILURE(open_item_commands(snuffer));
    ASSERT_TRUE(point_at_command(camp::belongings_command::equip)) << log.take();
    game->frames(30);
    shot("equip_row");
    press("Return", 10);
    wait_for_turn();
    EXPECT_FALSE(camp::current_camp()) << "putting on ends the menus\n" << log.take();
    ASSERT_TRUE(carried(snuffer));
    EXPECT_EQ(carried(snuffer)->owner, mira_race);
    EXPECT_GT(turn(), first_turn) << "putting on takes her turn";
    const std::vector<std::string> put_on = lines_since(before_on);
    EXPECT_THAT(put_on, Contains(HasSubstr("is put on."))) << testing::PrintToString(put_on);
    EXPECT_THAT(put_on, Each(Not(testing::IsEmpty()))) << "no empty line in the log";
    EXPECT_THAT(put_on, Each(Not(mira_attacks())));
    EXPECT_EQ(rat->hp(), rat_hp) << "putting on strikes nothing";

    const std::size_t before_off = history().size();
    const std::int32_t second_turn = turn();
    ASSERT_NO_FATAL_FAILURE(open_item_commands(snuffer));
    EXPECT_FALSE(point_at_command(camp::belongings_command::equip)) << "what she wears is not put on again";
    ASSERT_TRUE(point_at_command(camp::belongings_command::unequip)) << log.take();
    game->frames(30);
    shot("unequip_row");
    press("Return", 30);
    EXPECT_EQ(carried(snuffer)->owner, 0) << log.take();
    for (int step = 0; step < 4 && camp::current_camp(); ++step) {
        press("Escape", 30);
    }
    wait_for_turn();
    EXPECT_EQ(turn(), second_turn) << "taking off leaves her turn";
    const std::vector<std::string> taken_off = lines_since(before_off);
    EXPECT_THAT(taken_off, Contains(HasSubstr("is taken off."))) << testing::PrintToString(taken_off);
    EXPECT_THAT(taken_off, Each(Not(testing::IsEmpty())));
}

// A flask thrown from the two that lie at Mira's feet flies at the rat ahead and burns it; the other flask stays
// where it lay, and the bag is as it was.
TEST_F(FloorItemCommands, OneFlaskOfAStackUnderfootIsThrownAtTheRatAhead) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    const auto rat = rat_ahead(2);
    ASSERT_TRUE(rat) << log.take();
    const double rat_hp = rat->hp();
    const math::point_t here = mira()->position();
    lay(lamp_oil, here, 2);
    ASSERT_EQ(items_at(here).size(), 1U) << log.take();
    ASSERT_EQ(items_at(here).front()->item.stack, 2);
    const std::size_t bag = data::item_list(data::item_container_t::items).records.size();

    ASSERT_NO_FATAL_FAILURE(open_underfoot());
    ASSERT_TRUE(point_at_command(camp::command::throw_first)) << log.take();
    game->frames(30);
    shot("underfoot_throw_row");
    press("Return", 10);
    wait_for_turn();
    shot("underfoot_thrown");
    EXPECT_FALSE(camp::current_camp());
    EXPECT_LT(rat->hp(), rat_hp) << "the oil burst on the rat\n" << log_text();
    EXPECT_THAT(log_text(), HasSubstr("throws"));
    ASSERT_EQ(items_at(here).size(), 1U) << "one flask stays underfoot";
    EXPECT_EQ(items_at(here).front()->item.stack, 1);
    EXPECT_EQ(data::item_list(data::item_container_t::items).records.size(), bag);
}

// The swap row lists the bag; the snuffer that Mira wears, chosen there, comes off and lies where the bun lay, and the
// bun goes into the bag. The log names both, and the floor's menu comes back.
TEST_F(FloorItemCommands, TheSwapRowLeavesTheWornSnufferWhereTheBunLay) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    ASSERT_NO_FATAL_FAILURE(add_to_bag(snuffer));
    data::edit_item_list(data::item_container_t::items).records.back().owner = mira_race;
    const math::point_t here = mira()->position();
    lay(bread, here);
    ASSERT_EQ(items_at(here).size(), 1U) << log.take();
    ASSERT_FALSE(carried(bread));
    const std::size_t before = history().size();

    ASSERT_NO_FATAL_FAILURE(open_underfoot());
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::swap));
    {
        // Held only here: a menu that the test holds keeps the camp open.
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        ASSERT_TRUE(list) << log.take();
        const auto* targets = dynamic_cast<const camp::target_plugin_t*>(&list->plugin());
        ASSERT_TRUE(targets);
        EXPECT_EQ(targets->kind(), camp::target_kind_t::swap);
    }
    ASSERT_TRUE(point_at_item(snuffer)) << log.take();
    game->frames(30);
    shot("swap_list");
    press("Return", 60);
    shot("swapped");
    EXPECT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << "back to the floor's menu";
    EXPECT_FALSE(carried(snuffer));
    EXPECT_TRUE(carried(bread));
    ASSERT_EQ(items_at(here).size(), 1U);
    EXPECT_EQ(items_at(here).front()->item.id, snuffer);
    EXPECT_EQ(items_at(here).front()->item.owner, 0) << "nobody wears what lies on the floor";
    for (int step = 0; step < 4 && camp::current_camp(); ++step) {
        press("Escape", 30);
    }
    wait_for_turn();
    const std::vector<std::string> lines = lines_since(before);
    EXPECT_THAT(lines, Contains(HasSubstr("left in its place."))) << testing::PrintToString(lines);
    EXPECT_THAT(lines, Each(Not(testing::IsEmpty())));
}

// The snuffer's shortcut slot puts it on, and the slot's next use takes it off again; each use ends the screen.
TEST_F(FloorItemCommands, TheSnuffersShortcutSlotPutsItOnAndTakesItOff) {
    using use_t = camp::shortcuts_menu_t::use_t;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    ASSERT_NO_FATAL_FAILURE(add_to_bag(snuffer));
    ASSERT_TRUE(data::KEYCFG::instance().set_key(data::key_action::first_shortcut, '1'));
    data::edit_shortcut_table()[0][0] = {snuffer, carried(snuffer)->level};

    // Each step waits for the state that the next one needs, so that the slot is used on a floor that waits for
    // Mira, in a list that has taken its cursor, and is looked at once the screen has closed.
    const auto use_slot = [&](use_t expected, std::string_view picture) {
        ASSERT_TRUE(wait_until([] { return turn_ready() && !camp::current_camp(); }, 600)) << log.take();
        game->key("1");
        ASSERT_TRUE(wait_until(
            [] { return std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node()) != nullptr; }, 120))
            << log.take();
        use_t use = use_t::unknown;
        ASSERT_TRUE(point_at_row<camp::shortcuts_menu_t::have_data_t>([&use](const auto& row) {
            use = row.use();
            return row.item().id == snuffer;
        })) << log.take();
        EXPECT_EQ(use, expected);
        ASSERT_TRUE(wait_until(
            [] {
                const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
                return list && list->widget() && !list->widget()->pending_line();
            },
            60))
            << log.take();
        game->frames(30);
        shot(picture);
        game->key("Return");
        EXPECT_TRUE(wait_until([] { return !camp::current_camp(); }, 300)) << log.take();
        wait_for_turn();
    };
    ASSERT_NO_FATAL_FAILURE(use_slot(use_t::equip, "shortcut_equip"));
    EXPECT_EQ(carried(snuffer)->owner, mira_race);
    ASSERT_NO_FATAL_FAILURE(use_slot(use_t::unequip, "shortcut_unequip"));
    EXPECT_EQ(carried(snuffer)->owner, 0);
    const std::vector<std::string> lines = history();
    EXPECT_THAT(lines, Contains(HasSubstr("is put on.")));
    EXPECT_THAT(lines, Contains(HasSubstr("is taken off.")));
    EXPECT_THAT(lines, Each(Not(mira_attacks()))) << "the slot's use is all that she does";
}

// The stock list in a shortcut slot is read from the slot: its row opens the list of things to appraise, and the pot
// chosen there is known by its name from then on, the page used up and the screen closed for the floor's turn.
TEST_F(FloorItemCommands, TheStockListsShortcutSlotAppraisesThePotChosenFromItsList) {
    using use_t = camp::shortcuts_menu_t::use_t;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    ASSERT_NO_FATAL_FAILURE(add_to_bag(unlabelled_pot));
    ASSERT_NO_FATAL_FAILURE(add_to_bag(stock_list));
    ASSERT_FALSE(data::item_is_identified(*carried(unlabelled_pot)));
    ASSERT_TRUE(data::KEYCFG::instance().set_key(data::key_action::first_shortcut, '1'));
    data::edit_shortcut_table()[0][0] = {stock_list, 0};
    const auto focused_list = [] { return std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node()); };
    const auto cursor_placed = [&] { return focused_list() && !focused_list()->widget()->pending_line(); };

    game->key("1");
    ASSERT_TRUE(wait_until([&] { return focused_list() != nullptr; }, 120)) << log.take();
    use_t use = use_t::unknown;
    ASSERT_TRUE(point_at_row<camp::shortcuts_menu_t::have_data_t>([&use](const auto& row) {
        use = row.use();
        return row.item().id == stock_list;
    })) << log.take();
    EXPECT_EQ(use, use_t::appraise);
    ASSERT_TRUE(wait_until(cursor_placed, 60));
    game->key("Return");
    ASSERT_TRUE(wait_until(
        [&] { return focused_list() && dynamic_cast<camp::target_plugin_t*>(&focused_list()->plugin()); }, 120))
        << "the list of things to appraise\n"
        << log.take();
    ASSERT_TRUE(point_at_item(unlabelled_pot)) << log.take();
    ASSERT_TRUE(wait_until(cursor_placed, 60));
    game->frames(20);
    shot("shortcut_appraise_list");

    game->key("Return");
    EXPECT_TRUE(wait_until([] { return !camp::current_camp(); }, 300)) << log.take();
    wait_for_turn();
    ASSERT_TRUE(carried(unlabelled_pot));
    EXPECT_TRUE(data::item_is_identified(*carried(unlabelled_pot)));
    EXPECT_FALSE(carried(stock_list)) << "the page is used up";
    EXPECT_THAT(history(), Contains(HasSubstr("Heather Honey"))) << "the log says what the pot held";
}

// A slot whose snuffer is no longer carried still names it, with its level, in a disabled row that does nothing when it
// is chosen: the list stays up and the log has no new line.
TEST_F(FloorItemCommands, ASlotWhoseThingIsNotCarriedNamesItInARowThatDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    ASSERT_FALSE(carried(snuffer));
    ASSERT_TRUE(data::KEYCFG::instance().set_key(data::key_action::first_shortcut, '1'));
    constexpr std::int32_t tempered_twice = 2;
    data::edit_shortcut_table()[0][0] = {snuffer, tempered_twice};
    const auto focused_list = [] { return std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node()); };

    game->key("1");
    ASSERT_TRUE(wait_until([&] { return focused_list() != nullptr; }, 120)) << log.take();
    std::string text;
    bool enabled = true;
    ASSERT_TRUE(point_at_row<camp::shortcuts_menu_t::devoid_data_t>([&](const auto& row) {
        text = os::to_utf8(row.text());
        enabled = row.enabled();
        return row.item().id == snuffer;
    })) << "the slot keeps the snuffer's row\n"
        << log.take();
    EXPECT_THAT(text, HasSubstr("Brass Snuffer +2"));
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(wait_until([&] { return focused_list() && !focused_list()->widget()->pending_line(); }, 60));
    game->frames(20);
    shot("shortcut_not_carried");
    const std::size_t lines_before = history().size();
    press("Return", 30);
    EXPECT_TRUE(focused_list()) << "the list stays up";
    EXPECT_EQ(history().size(), lines_before);
    EXPECT_FALSE(carried(snuffer));
    press("Escape", 10);
    EXPECT_TRUE(wait_until([] { return !camp::current_camp(); }, 300)) << log.take();
}

} // namespace
} // namespace test
