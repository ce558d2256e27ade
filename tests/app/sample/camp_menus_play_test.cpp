// The camp's menus played with the keys a player presses: in the workshop's hub, the battle options that the settings
// change, kept in the settings file, and the belongings put in order by their organize row; on the cellars' first
// floor, a skill set on a shortcut slot from the skill list and cast from the shortcut list. FOLGRIN_SHOTS keeps a
// picture of each menu.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "app/support/game_fixture.h"
#include "app/support/long_frames.h"
#include "app/support/sample_game.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/config_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/key_config_menu.h"
#include "camp/menu/menu_node.h"
#include "camp/menu/node.h"
#include "camp/menu/shortcut_list.h"
#include "camp/menu/shortcut_registration.h"
#include "camp/menu/skill_lists.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/system.h"
#include "data/text/text_table.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "process/process.h"
#include "scenario/state/process_names.h"
#include "settings/screen.h"
#include "settings/settings.h"
#include "store/keys/key_config.h"
#include "store/state/tables.h"
#include "support/sandbox.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/root/widgets.h"
#include "ui/widget/font_text.h"
#include "ui/widget/menu/button_traits.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;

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

class CampMenusPlay : public game_fixture_t {
protected:
    CampMenusPlay() { install_sample_game(); }

    /// Presses the key and lets what it does play for at least as long as so many of the drive's own frames, in frames
    /// four times as long.
    void press(std::string_view key, int frames = 30) {
        game->key(key);
        long_frames(*game, (frames + 3) / 4);
    }

    /// The workshop's hub, as a script opens it.
    void open_hub() {
        start();
        long_frames(*game, 23);
        game->lua("SetVar('Result', -1); _DAT_Camp(1)");
        long_frames(*game, 15);
        ASSERT_TRUE(camp::current_camp()) << log.take();
    }

    /// The whole number that the focused menu's row under the cursor carries; 0 for none.
    [[nodiscard]] static std::int32_t cursor_payload() {
        const auto menu = std::dynamic_pointer_cast<camp::menu_node_t>(camp::focused_node());
        const any::CAny* payload = menu ? menu->current_entry() : nullptr;
        return camp::payload_is_int(payload) ? payload->to_int() : 0;
    }

    /// Moves the focused menu's cursor down to the row that carries the payload.
    void down_to(std::int32_t payload) {
        for (int step = 0; step < 60 && cursor_payload() != payload; ++step) {
            press("Down", 5);
        }
        ASSERT_EQ(cursor_payload(), payload);
    }

    /// Whether one of the focused list's rows carries the payload.
    [[nodiscard]] static bool list_has_row(std::int32_t payload) {
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        if (!list || !list->widget()) {
            return false;
        }
        widget::menu::menu_t& widget = *list->widget();
        for (std::int32_t line = 0; line < widget.line_count(); ++line) {
            const any::CAny* entry = widget.entry_at(line);
            if (camp::payload_is_int(entry) && entry->to_int() == payload) {
                return true;
            }
        }
        return false;
    }

    /// The settings file's lines that name the setting.
    [[nodiscard]] std::vector<std::string> settings_lines(std::string_view name) const {
        std::vector<std::string> lines;
        for (const auto& folder : {write_folder(), home_folder()}) {
            if (!std::filesystem::exists(folder)) {
                continue;
            }
            for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
                if (file.path().filename() != "settings.txt") {
                    continue;
                }
                const std::string text(os::as_text(read_file(file.path())));
                for (std::size_t at = 0; at < text.size();) {
                    const std::size_t end = std::min(text.find('\n', at), text.size());
                    const std::string line = text.substr(at, end - at);
                    if (line.find(name) != std::string::npos) {
                        lines.push_back(line);
                    }
                    at = end + 1;
                }
            }
            if (!lines.empty()) {
                break;
            }
        }
        return lines;
    }

    /// Escape until the hub's commands have the focus again.
    void back_to_hub() {
        for (int step = 0; step < 6 && !std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node()); ++step) {
            press("Escape");
        }
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
    }

    /// From the hub's first row, the keyboard's key settings.
    void open_keyboard_keys() {
        for (int row = 0; row < hub_settings_row; ++row) {
            press("Down", 5);
        }
        press("Return");
        down_to(camp::config_row::keys);
        press("Return");
        // With a pad in use the device comes first; the keyboard leads.
        if (std::dynamic_pointer_cast<camp::key_config_menu_t>(camp::focused_node())) {
            press("Return");
        }
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::kc_targets_menu_t>(camp::focused_node())) << log.take();
    }

    /// From the hub's settings row, the belongings with the cursor on their first item, and the 1 key there: whether
    /// it asked for the slot to set the item on.
    bool one_key_asks_for_a_slot() {
        for (int row = 0; row < hub_settings_row; ++row) {
            press("Up", 5);
        }
        press("Return");
        if (!std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) {
            return false;
        }
        press("Down", 5);
        press("1");
        return std::dynamic_pointer_cast<camp::register_shortcut_menu_t>(camp::focused_node()) != nullptr;
    }

    static constexpr std::int32_t hub_settings_row = 2;

    [[nodiscard]] static std::vector<std::int32_t> belongings() {
        std::vector<std::int32_t> ids;
        for (const auto& record : data::item_list(data::item_container_t::items).records) {
            ids.push_back(record.id);
        }
        return ids;
    }
};

constexpr std::int32_t bun = 0x02000001;
constexpr std::int32_t tonic = 0x02000002;
constexpr std::int32_t salve = 0x02000004;
constexpr std::int32_t snuffer = 0x03000001;
constexpr std::int32_t charm = 0x05000001;

TEST_F(CampMenusPlay, TheOptionsChangeTheSortModeAndTheSkipAndTheSettingsFileKeepsEachOnce) {
    open_hub();
    game->lua("_DAT_MakeItem(0x02000002, 1, 0, 16); DAT_AddItem(); _DAT_MakeItem(0x02000001, 1, 0, 16); DAT_AddItem()");
    ASSERT_EQ(settings::battle().sort_mode, 2) << "the sample starts with an organize row in every list";
    ASSERT_EQ(settings::battle().skip_enable, 0);

    for (int row = 0; row < hub_settings_row; ++row) {
        press("Down", 5);
    }
    press("Return");
    down_to(camp::config_row::options);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::any_config_menu_t>(camp::focused_node())) << log.take();
    save_shot(game->screen(), "camp_options");

    // "Never" organize: the first sort mode; chosen twice, it is still one setting.
    down_to(-1);
    press("Return");
    press("Return");
    EXPECT_EQ(settings::battle().sort_mode, 0);
    // The skip switch: from the top of the list again, it is above the sort modes.
    for (int step = 0; step < 10 && cursor_payload() != camp::config_row::skip; ++step) {
        press("Up", 5);
    }
    ASSERT_EQ(cursor_payload(), camp::config_row::skip);
    press("Return");
    EXPECT_EQ(settings::battle().skip_enable, 1);
    save_shot(game->screen(), "camp_options_changed");

    EXPECT_THAT(settings_lines("BtlSortMode"), testing::ElementsAre(testing::HasSubstr("dword:0")));
    EXPECT_THAT(settings_lines("BtlSkipEnable"), testing::ElementsAre(testing::HasSubstr("dword:1")));

    // Back on the hub, the belongings now come without their organize row, in the order they were put in.
    down_to(camp::config_row::leave);
    press("Return");
    press("Escape");
    for (int row = 0; row < hub_settings_row; ++row) {
        press("Up", 5);
    }
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    EXPECT_FALSE(list_has_row(camp::list_row::organize));
    EXPECT_EQ(belongings(), (std::vector{tonic, bun}));
    EXPECT_EQ(settings::battle().sort_mode, 0) << "the setting holds after the menus close";
    save_shot(game->screen(), "camp_belongings_unorganized");
}

TEST_F(CampMenusPlay, TheOrganizeRowPutsTheBelongingsInTheirOrder) {
    open_hub();
    // Put in against the order: a charm, the salve, a tonic, a bun, and the snuffer that Mira could hold.
    game->lua("BTL_EnterPlayer(10); _BTL_SetActivePlayer(10); "
              "for _, id in ipairs({0x05000001, 0x02000004, 0x02000002, 0x02000001, 0x03000001}) do "
              "_DAT_MakeItem(id, 1, 0, 16); DAT_AddItem() end");
    ASSERT_EQ(belongings(), (std::vector{charm, salve, tonic, bun, snuffer})) << log.take();

    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(list_has_row(camp::list_row::organize));
    save_shot(game->screen(), "camp_belongings_before_organize");
    down_to(camp::list_row::organize);
    press("Return");
    // What Mira could hold leads; the rest follow the order of the item table.
    EXPECT_EQ(belongings(), (std::vector{snuffer, bun, tonic, salve, charm}));
    EXPECT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << "the list stays open";
    save_shot(game->screen(), "camp_belongings_organized");
}

// Of two snuffers, both of which Mira could hold, the weaker goes first: the plain one before the one raised to level
// 3. Of two stacks of buns, the larger goes first.
TEST_F(CampMenusPlay, TheOrganizeRowPutsTheWeakerOfTwoLikePiecesAndTheLargerOfTwoStacksFirst) {
    open_hub();
    game->lua("BTL_EnterPlayer(10); _BTL_SetActivePlayer(10); "
              "_DAT_MakeItem(0x03000001, 1, 3, 16); DAT_AddItem(); _DAT_MakeItem(0x03000001, 1, 0, 16); DAT_AddItem(); "
              "_DAT_MakeItem(0x02000001, 9, 0, 16); DAT_AddItem(); _DAT_MakeItem(0x02000001, 2, 0, 16); DAT_AddItem(); "
              // The full stack goes down to one bun, so that the smaller stack lies first.
              "assert(DAT_SelectItem(3)); assert(DAT_SetSelectItemStack(1))");
    const auto pieces = [] {
        // A piece by its level, a stack by its count.
        std::vector<std::pair<std::int32_t, std::int32_t>> records;
        for (const auto& record : data::item_list(data::item_container_t::items).records) {
            records.emplace_back(record.id, record.is_equipment() ? record.level : record.stack);
        }
        return records;
    };
    using pieces_t = std::vector<std::pair<std::int32_t, std::int32_t>>;
    ASSERT_EQ(pieces(), (pieces_t{{snuffer, 3}, {snuffer, 0}, {bun, 1}, {bun, 2}})) << log.take();

    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    down_to(camp::list_row::organize);
    press("Return");
    EXPECT_EQ(pieces(), (pieces_t{{snuffer, 0}, {snuffer, 3}, {bun, 2}, {bun, 1}}));
    save_shot(game->screen(), "camp_belongings_like_pieces_organized");
}

TEST_F(CampMenusPlay, AKeyBoundInTheKeySettingsActsUntilTheKeyboardIsResetToItsDefaults) {
    open_hub();
    game->lua("_DAT_MakeItem(0x02000001, 2, 0, 16); DAT_AddItem()");
    const auto first_shortcut = [] {
        return data::KEYCFG::instance().binding_name(data::side_t::keyboard, data::key_action::first_shortcut);
    };
    const std::u16string by_default = first_shortcut();
    ASSERT_NE(by_default, u"1");

    ASSERT_NO_FATAL_FAILURE(open_keyboard_keys());
    down_to(data::key_action::first_shortcut);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::kc_reception_node_t>(camp::focused_node())) << log.take();
    save_shot(game->screen(), "camp_key_waiting");
    press("1");
    EXPECT_EQ(first_shortcut(), u"1");
    save_shot(game->screen(), "camp_keys_bound");
    ASSERT_NO_FATAL_FAILURE(back_to_hub());
    EXPECT_TRUE(one_key_asks_for_a_slot()) << "the new key acts in the belongings";
    ASSERT_NO_FATAL_FAILURE(back_to_hub());

    // The reset row, its question, and the notice that it is done.
    ASSERT_NO_FATAL_FAILURE(open_keyboard_keys());
    down_to(camp::kc_targets_menu_t::reset_row);
    press("Return");
    save_shot(game->screen(), "camp_keys_reset_question");
    press("Y", 60);
    EXPECT_EQ(first_shortcut(), by_default) << log.take();
    save_shot(game->screen(), "camp_keys_reset_done");
    press("Return");
    ASSERT_NO_FATAL_FAILURE(back_to_hub());
    EXPECT_FALSE(one_key_asks_for_a_slot()) << "after the reset the 1 key is no shortcut";
}

// On the pad's side the key settings list the pad's actions; the wait for a button offers to unbind the action, which
// leaves it without a button, keeps the keyboard's key for it, and is written to the key file at once.
TEST_F(CampMenusPlay, UnbindingAPadActionInTheKeySettingsLeavesItWithoutAButtonAndKeepsItsKey) {
    open_hub();
    for (int row = 0; row < hub_settings_row; ++row) {
        press("Down", 5);
    }
    press("Return");
    down_to(camp::config_row::keys);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::key_config_menu_t>(camp::focused_node()))
        << "a pad is in use, so the device comes first" << log.take();
    down_to(static_cast<std::int32_t>(data::side_t::pad));
    press("Return");
    const auto targets = std::dynamic_pointer_cast<camp::kc_targets_menu_t>(camp::focused_node());
    ASSERT_TRUE(targets && targets->side() == data::side_t::pad) << log.take();

    const std::int32_t action = camp::key_config_actions(data::side_t::pad).front();
    const data::KEYCFG& keys = data::KEYCFG::instance();
    const auto button = [&] { return keys.binding_name(data::side_t::pad, action); };
    const std::u16string key = keys.binding_name(data::side_t::keyboard, action);
    ASSERT_FALSE(button().empty()) << "the first pad action has a button by default";
    down_to(action);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::kc_reception_node_t>(camp::focused_node())) << log.take();
    down_to(camp::kc_reception_node_t::clear_row);
    save_shot(game->screen(), "camp_pad_unbind_row");
    press("Return");

    EXPECT_EQ(button(), u"") << log.take();
    EXPECT_EQ(keys.binding_name(data::side_t::keyboard, action), key);
    EXPECT_TRUE(std::dynamic_pointer_cast<camp::kc_targets_menu_t>(camp::focused_node())) << "back at the actions";
    save_shot(game->screen(), "camp_pad_unbound");
}

// The system menu opened from the settings covers the camp; once it is closed the camp has the keys again and its
// balloon tells of the row under the cursor.
TEST_F(CampMenusPlay, AfterTheSystemMenuClosesTheCampTakesTheKeysAndTellsOfItsRowAgain) {
    open_hub();
    for (int row = 0; row < hub_settings_row; ++row) {
        press("Down", 5);
    }
    press("Return");
    down_to(camp::config_row::system_menu);
    press("Return", 60);
    ASSERT_TRUE(FindProcess(scenario::system_menu_process_name)) << log.take();
    save_shot(game->screen(), "camp_system_menu_open");
    for (int step = 0; step < 4 && FindProcess(scenario::system_menu_process_name); ++step) {
        press("Escape", 60);
    }
    ASSERT_FALSE(FindProcess(scenario::system_menu_process_name)) << log.take();
    game->frames(30);
    save_shot(game->screen(), "camp_system_menu_closed");

    EXPECT_TRUE(std::dynamic_pointer_cast<camp::config_menu_t>(camp::focused_node())) << log.take();
    EXPECT_EQ(cursor_payload(), camp::config_row::system_menu);
    EXPECT_THAT(balloon_lines(),
                testing::Contains(os::to_utf8(bt_text(text_group::general, camp::config_row::system_menu))))
        << testing::PrintToString(balloon_lines());
    press("Up", 10);
    EXPECT_NE(cursor_payload(), camp::config_row::system_menu) << "the camp's menu moves with the keys";
}

/// The texts of the menu in front of all others, such as a notice box.
std::vector<std::string> front_menu_texts() {
    std::vector<std::string> texts;
    const auto* menu = dynamic_cast<const menu2::CMenu2*>(menu2::CWidgets::Instance().Front());
    for (std::int32_t row = 0; menu && row < menu->GetRowCount(); ++row) {
        for (std::int32_t column = 0; column < menu->GetColumnCount(); ++column) {
            if (const menu2::CMenu2Item* item = menu->GetItem({row, column}); item && !item->text().empty()) {
                texts.push_back(os::to_utf8(item->text()));
            }
        }
    }
    return texts;
}

// A snuffer that Mira has put on and that is cursed since cannot be taken off: its row is grey, and choosing it tells
// why, with the name of the one who wears it, and leaves the snuffer on her.
TEST_F(CampMenusPlay, ARefusedTakeOffTellsWhyWithTheWearersName) {
    open_hub();
    game->lua("BTL_EnterPlayer(10); _BTL_SetActivePlayer(10); _DAT_MakeItem(0x03000001, 1, 0, 16); DAT_AddItem()");
    press("Return");
    ASSERT_TRUE(point_at_item(snuffer)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(point_at_command(camp::belongings_command::equip)) << log.take();
    game->frames(5);
    press("Return", 60);
    const auto worn = [] {
        const auto& records = data::item_list(data::item_container_t::items).records;
        return !records.empty() && records.front().owner == 10;
    };
    ASSERT_TRUE(worn()) << log.take();
    // Put on outside a floor, nothing takes hold; the curse comes afterwards.
    game->lua("assert(DAT_SelectItem(1)); assert(DAT_SetSelectItemFlags(48))");
    ASSERT_TRUE(data::item_list(data::item_container_t::items).records.front().is_cursed()) << log.take();

    ASSERT_TRUE(point_at_item(snuffer)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(point_at_command(camp::belongings_command::unequip, false)) << "the take-off row is grey";
    game->frames(5);
    press("Return", 40);
    save_shot(game->screen(), "camp_refused_take_off");
    EXPECT_THAT(front_menu_texts(), testing::Contains("Mira cannot take it off."))
        << testing::PrintToString(front_menu_texts());
    press("Return", 40);
    EXPECT_TRUE(worn());
}

class CampMenusOnAFloor : public cellars_fixture_t {
protected:
    CampMenusOnAFloor() : cellars_fixture_t("camp_menus") {}

    [[nodiscard]] static std::shared_ptr<camp::itemlike_menu_t> list() {
        return std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    }

    /// Puts the cursor of the skill list on the skill's row.
    static bool point_at_skill(std::uint32_t skill) {
        const auto focused = list();
        if (!focused || !focused->widget()) {
            return false;
        }
        for (std::int32_t line = 0; line < focused->widget()->line_count(); ++line) {
            const auto* payload = camp::payload_as<camp::row_payload_t>(focused->widget()->entry_at(line));
            const auto* row = payload ? dynamic_cast<const camp::skill_menu_t::data_t*>(payload->first.get()) : nullptr;
            if (row && row->skill_id() == skill) {
                focused->widget()->set_pending_line(line);
                return true;
            }
        }
        return false;
    }

    static constexpr std::uint32_t lantern_flare = 0x10000050;
    static constexpr std::int32_t stairs_id = 0x01000001;
    static constexpr std::uint32_t second_wind = 0x13000001;
};

TEST_F(CampMenusOnAFloor, AFlareSetOnAShortcutSlotFromTheSkillListIsCastFromTheShortcutList) {
    go_down();
    wait_for_turn();
    ASSERT_TRUE(data::KEYCFG::instance().set_key(data::key_action::first_shortcut, '1'));
    const std::int32_t mp = battle::unit::player_mp_capped();
    ASSERT_GE(mp, 1);

    // The floor's menu: belongings, underfoot, then the skills; the 1 key over the flare asks for its slot.
    press("Escape", 40);
    for (int row = 0; row < 2; ++row) {
        press("Down", 5);
    }
    press("Return", 30);
    ASSERT_TRUE(list() && dynamic_cast<camp::skill_menu_t::plugin_t*>(&list()->plugin())) << log.take();
    ASSERT_TRUE(point_at_skill(lantern_flare)) << log.take();
    game->frames(5);
    press("1", 30);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::register_shortcut_menu_t>(camp::focused_node())) << log.take();
    shot("flare_registration");
    press("Return", 30);
    EXPECT_EQ(data::shortcut_table()[0][0].id, static_cast<std::int32_t>(lantern_flare));
    for (int back = 0; back < 4 && camp::current_camp(); ++back) {
        press("Escape", 30);
    }
    ASSERT_FALSE(camp::current_camp()) << log.take();
    wait_for_turn();
    EXPECT_EQ(battle::unit::player_mp_capped(), mp) << "registering costs nothing";

    // The shortcut key opens the list on the flare's slot, and the flare goes off from there.
    press("1", 30);
    {
        // Held only here: a list that the test keeps would keep the screen up.
        const auto shortcuts = list();
        ASSERT_TRUE(shortcuts && dynamic_cast<camp::shortcuts_menu_t::plugin_t*>(&shortcuts->plugin())) << log.take();
        widget::menu::menu_t& widget = *shortcuts->widget();
        const auto* row = camp::payload_as<camp::row_payload_t>(widget.entry_at(widget.grid().GetCursor().column));
        ASSERT_TRUE(row && dynamic_cast<const camp::shortcuts_menu_t::skill_data_t*>(row->first.get()))
            << "the cursor rests on the flare's slot";
        EXPECT_TRUE(row->first->enabled());
    }

    shot("flare_shortcut_list");
    press("Return", 10);
    wait_for_turn();
    EXPECT_FALSE(camp::current_camp());
    EXPECT_EQ(battle::unit::player_mp_capped(), mp - 1) << log.take();
    EXPECT_THAT(log_text(), testing::HasSubstr("Mira[] uses [ff80ff]Lantern Flare[]."));
}

// The skill list stands beside the floor's menu, its frame over the menu's frame and clear of the menu's words,
// and the help of the flare's row tells its strength as a share of Mira's magic, the label apart from the figure.
TEST_F(CampMenusOnAFloor, TheSkillListLeavesTheMenuReadableAndTheFlaresHelpTellsItsShareOfMagic) {
    go_down();
    wait_for_turn();
    press("Escape", 40);
    const auto floor_menu = std::dynamic_pointer_cast<camp::menu_node_t>(camp::focused_node());
    ASSERT_TRUE(floor_menu && floor_menu->widget());
    for (int row = 0; row < 2; ++row) {
        press("Down", 5);
    }
    press("Return", 30);
    ASSERT_TRUE(point_at_skill(lantern_flare)) << log.take();
    game->frames(10);
    shot("flare_help");
    const std::optional<math::rectf_t> menu_frame = floor_menu->widget()->grid().chrome().frame_rect();
    const std::optional<math::rectf_t> list_frame = list()->widget()->grid().chrome().frame_rect();
    ASSERT_TRUE(menu_frame && list_frame);
    const auto scale = static_cast<float>(settings::screen().scale);
    const menu2::grid_shape_t& menu_rows = floor_menu->widget()->grid().shape();
    EXPECT_GT(menu_frame->right - list_frame->left, 0) << "the frames overlap";
    EXPECT_GE((list_frame->left - (menu_rows.position.x + menu_rows.size.x)) / scale, 4) << "room beside the words";
    EXPECT_THAT(balloon_lines(), testing::Contains(testing::HasSubstr("Magic []x50%")))
        << testing::PrintToString(balloon_lines());

    // The list's close button stands on its frame's top edge, above the header's words ("Cost", in Japanese 消費)
    // rather than over their last letters.
    const widget::menu::menu_t& list_widget = *list()->widget();
    const widget::menu::aux_button_t* close = list_widget.button(widget::menu::menu_t::button_place_t::close);
    ASSERT_TRUE(close);
    const widget::image_t* picture = close->image_of(widget::menu::button_state_t::normal);
    ASSERT_TRUE(picture);
    const menu2::grid_layout_t& layout = list_widget.grid().layout();
    const math::rectf_t button = picture->placed(widget::menu::close_traits_t().anchor(layout), {scale, scale}).area;
    EXPECT_LE(button.bottom, layout.position().y) << "the close button reaches down into the header";
}

// Standing on the stairs, the floor menu's Underfoot names them and offers to step on them, with a help that says
// what that does.
TEST_F(CampMenusOnAFloor, UnderfootOnTheStairsOffersToStepOnThem) {
    go_down();
    wait_for_turn();
    std::optional<math::point_t> stairs;
    for (const auto& entry : scene().floor_objects()) {
        if (entry.object && entry.object->record() && entry.object->record()->id == stairs_id) {
            stairs = entry.object->position();
        }
    }
    ASSERT_TRUE(stairs) << "the floor has its stairs";
    carry_mira_to(*game, *stairs, mira()->dir);
    press("Escape", 40);
    press("Down", 5);
    press("Return", 30);
    const auto underfoot = std::dynamic_pointer_cast<camp::lower_menu_t>(camp::focused_node());
    ASSERT_TRUE(underfoot && underfoot->widget()) << log.take();
    game->frames(10);
    shot("underfoot_stairs");
    const menu2::CMenu2Item* title = underfoot->widget()->grid().GetItem({0, 0});
    const menu2::CMenu2Item* step = underfoot->widget()->grid().GetItem({0, 1});
    ASSERT_TRUE(title && step);
    EXPECT_EQ(os::to_utf8(title->text()), "Stairs");
    EXPECT_EQ(os::to_utf8(step->text()), "Step on");
    EXPECT_THAT(balloon_lines(), testing::Contains(testing::HasSubstr("Step on it")))
        << testing::PrintToString(balloon_lines());
    // Deciding it steps on the stairs again, and they ask whether to go down.
    press("Return", 60);
    shot("underfoot_stepped");
    EXPECT_THAT(log_text(), testing::HasSubstr("stands on"));
}

// Second Wind stands in Mira's list as a skill that no list casts: deciding its row only says so, in a notice. Once the
// notice is closed the list has the keys again, and the help below tells of the row under the cursor once more.
TEST_F(CampMenusOnAFloor, DecidingAPlaceholderSkillTellsWhyAndGivesTheListBackAfterTheNotice) {
    go_down();
    wait_for_turn();
    press("Escape", 40);
    for (int row = 0; row < 2; ++row) {
        press("Down", 5);
    }
    press("Return", 30);
    const auto skills = list();
    ASSERT_TRUE(skills && dynamic_cast<camp::skill_menu_t::plugin_t*>(&skills->plugin())) << log.take();
    ASSERT_TRUE(point_at_skill(second_wind)) << log.take();
    game->frames(5);
    const std::int32_t mp = battle::unit::player_mp_capped();

    press("Return", 30);
    shot("placeholder_notice");
    EXPECT_NE(menu2::CWidgets::Instance().Front(), &skills->widget()->grid()) << "the notice takes the keys";
    EXPECT_EQ(list(), skills) << "the list stays open under it";
    const std::shared_ptr<camp::balloon_viewer_t> balloon = camp::current_camp()->balloon_viewer();
    ASSERT_TRUE(balloon);
    const std::int32_t help_before = balloon->shown_serial();

    press("Return", 30);
    EXPECT_EQ(menu2::CWidgets::Instance().Front(), &skills->widget()->grid()) << "the list has the keys again";
    const auto* row = camp::payload_as<camp::row_payload_t>(skills->current_entry());
    ASSERT_TRUE(row && dynamic_cast<const camp::skill_menu_t::data_t*>(row->first.get()));
    EXPECT_EQ(dynamic_cast<const camp::skill_menu_t::data_t*>(row->first.get())->skill_id(), second_wind);
    EXPECT_NE(balloon->shown_serial(), help_before) << "the help tells of the row under the cursor anew";
    shot("placeholder_notice_closed");
    EXPECT_EQ(battle::unit::player_mp_capped(), mp) << "nothing was cast";
}

// Holding the fast-forward key never hurries the camp's screens: with the floor's menu open, the menu's time goes on
// at its own pace while the key is down.
TEST_F(CampMenusOnAFloor, HoldingTheFastForwardKeyLeavesTheMenusTimeAsItIs) {
    go_down();
    wait_for_turn();
    press("Escape", 40);
    const std::shared_ptr<camp::system_t> camp = camp::current_camp();
    ASSERT_TRUE(camp) << log.take();
    game->hold("Left Ctrl");
    game->frames(10);
    EXPECT_FALSE(camp->boosted()) << "the floor's menu keeps its own pace";
    game->release("Left Ctrl");
    game->frames(5);
}

} // namespace
} // namespace test
