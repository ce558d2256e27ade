// The workshop's battle options played while they are open: the settings window, opened over them with its key,
// changes a switch and the sort mode, and the options show the new marks as soon as it closes. A translation whose
// explanation of the sort modes ends in blank lines still gives each mode its own line and the closing note, without
// the blank lines. FOLGRIN_SHOTS keeps a picture of each.

#include "app/dialogs/settings/settings_dialog.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/config_menu.h"
#include "camp/menu/menu_node.h"
#include "camp/menu/node.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/system.h"
#include "data/locale/messages.h"
#include "data/text/text_table.h"
#include "platform/dialog/user.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "settings/settings.h"
#include "support/sandbox.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/font_text.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// The settings window's controls of the battle group on its graphics page.
constexpr int battle_text_box = 1337;
constexpr int battle_sort_list = 1359;

class CampSettingsPlay : public game_fixture_t {
protected:
    CampSettingsPlay() { install_sample_game(); }

    /// The workshop's hub as a script opens it; the settings window is answered by `settings_window`, every other
    /// dialog as a player who starts the game does.
    void open_hub() {
        start([this](dialog::user_t& user) {
            if (user.dialog().id == app::settings_dialog_id) {
                ++settings_windows;
                if (settings_window) {
                    settings_window(user);
                }
                user.click(app::settings_close);
            } else if (!user.click(game && game->running() ? IDYES : IDNO)) {
                user.accept();
            }
        });
        game->frames(90);
        game->lua("SetVar('Result', -1); _DAT_Camp(1)");
        game->frames(60);
        ASSERT_TRUE(camp::current_camp()) << log.take();
    }

    /// From the hub's first row, its settings and their battle options.
    void open_options() {
        for (int row = 0; row < hub_settings_row; ++row) {
            press("Down", 5);
        }
        press("Return");
        down_to(camp::config_row::options);
        press("Return");
        ASSERT_TRUE(options()) << log.take();
    }

    [[nodiscard]] static std::shared_ptr<camp::any_config_menu_t> options() {
        return std::dynamic_pointer_cast<camp::any_config_menu_t>(camp::focused_node());
    }

    [[nodiscard]] static std::int32_t cursor_payload() {
        const auto menu = std::dynamic_pointer_cast<camp::menu_node_t>(camp::focused_node());
        const any::CAny* payload = menu ? menu->current_entry() : nullptr;
        return camp::payload_is_int(payload) ? payload->to_int() : 0;
    }

    void down_to(std::int32_t payload) {
        for (int step = 0; step < 60 && cursor_payload() != payload; ++step) {
            press("Down", 5);
        }
        ASSERT_EQ(cursor_payload(), payload);
    }

    /// The text of the focused menu's row that carries the payload; empty when none does.
    [[nodiscard]] static std::u16string row_text(std::int32_t payload) {
        const auto menu = std::dynamic_pointer_cast<camp::menu_node_t>(camp::focused_node());
        if (!menu || !menu->widget()) {
            return {};
        }
        widget::menu::menu_t& widget = *menu->widget();
        for (std::int32_t line = 0; line < widget.line_count(); ++line) {
            const any::CAny* entry = widget.entry_at(line);
            if (camp::payload_is_int(entry) && entry->to_int() == payload) {
                const menu2::CMenu2Item* item = widget.grid().GetItem({0, line});
                return item ? item->text() : u"";
            }
        }
        return {};
    }

    /// The lines that the camp's help balloon shows now.
    [[nodiscard]] static std::vector<std::string> balloon_lines() {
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

    static constexpr std::int32_t hub_settings_row = 2;

    std::function<void(dialog::user_t&)> settings_window;
    int settings_windows = 0;
};

// The player opens the settings window over the open battle options with F10, turns the unit information off there
// and picks the last sort mode. The options menu shows both at once when the window closes: the switch without its
// mark, the mark on the fourth mode and off the third, which the sample starts with.
TEST_F(CampSettingsPlay, TheOptionsShowWhatTheSettingsWindowChangedWhileTheyWereOpen) {
    settings_window = [](dialog::user_t& user) {
        user.click(battle_text_box);
        user.select(battle_sort_list, 3);
    };
    ASSERT_NO_FATAL_FAILURE(open_hub());
    ASSERT_NO_FATAL_FAILURE(open_options());
    const auto menu = options();
    const std::u16string unit_info = bt_text(text_group::general, camp::config_row::text_visible);
    ASSERT_EQ(row_text(camp::config_row::text_visible), camp::check_row_text(unit_info, true, false));
    ASSERT_EQ(settings::battle().sort_mode, 2);
    save_shot(*game, "camp_options_before_the_window");

    press("F10", 30);
    ASSERT_EQ(settings_windows, 1) << log.take();
    EXPECT_FALSE(settings::battle().text_visible);
    EXPECT_EQ(settings::battle().sort_mode, 3);
    ASSERT_EQ(options(), menu) << "the options stay open and focused";
    save_shot(*game, "camp_options_after_the_window");
    EXPECT_EQ(row_text(camp::config_row::text_visible), camp::check_row_text(unit_info, false, false));
    const auto sort_row = [](std::int32_t mode, bool marked) {
        return camp::check_row_text(message_text_or_empty(message_group_t::app, 17 + mode), marked, true);
    };
    EXPECT_EQ(row_text(-3), sort_row(2, false));
    EXPECT_EQ(row_text(-4), sort_row(3, true));

    // Left by its own row, the menu no longer follows the settings; opened again it reads them anew.
    down_to(camp::config_row::leave);
    press("Return");
    settings_window = [](dialog::user_t& user) { user.click(battle_text_box); };
    press("F10", 30);
    ASSERT_EQ(settings_windows, 2) << log.take();
    EXPECT_TRUE(settings::battle().text_visible);
    down_to(camp::config_row::options);
    press("Return");
    ASSERT_TRUE(options()) << log.take();
    EXPECT_EQ(row_text(camp::config_row::text_visible), camp::check_row_text(unit_info, true, false));
}

// A translation of the sort modes' explanation that ends in blank lines and spaces, laid loose over the sample. With
// the cursor on a mode, the balloon shows the mode's own line and then the closing note, and nothing of the blank
// lines after it; the default mode shows its line alone.
TEST_F(CampSettingsPlay, TheSortModesHelpLeavesOutTheBlankLinesAfterItsClosingNote) {
    const std::filesystem::path folder = game_folder() / "lang_en-US" / "data";
    std::filesystem::create_directories(folder);
    std::string app = "[";
    for (int number = 0; number < 14; ++number) {
        app += "null, ";
    }
    app += R"("When the lists tidy up.\n\tNever tidy.\n\tTidy in the camp.\n\tTidy everywhere.\n\tTidy at once.\n)"
           R"(Hold Shift to be asked anyway.  \n \n\n"])";
    write_file(folder / "local.json", "{\"app\": " + app + "}");

    ASSERT_NO_FATAL_FAILURE(open_hub());
    ASSERT_NO_FATAL_FAILURE(open_options());
    down_to(-1);
    game->frames(30);
    save_shot(*game, "camp_options_sort_help");
    const std::vector<std::string> first = balloon_lines();
    EXPECT_THAT(first, testing::Contains(testing::HasSubstr("Never tidy.")));
    EXPECT_THAT(first, testing::Contains(testing::HasSubstr("Hold Shift to be asked anyway.")));
    EXPECT_THAT(first, testing::Not(testing::Contains(testing::HasSubstr("Tidy in the camp."))));
    EXPECT_EQ(camp::sort_mode_body(message_text_or_empty(message_group_t::app, 14), 0),
              u"{00}Never tidy./{00}Hold Shift to be asked anyway.  ")
        << "the note keeps its own line's spaces, and the blank lines go";

    down_to(-3);
    game->frames(30);
    const std::vector<std::string> third = balloon_lines();
    EXPECT_THAT(third, testing::Contains(testing::HasSubstr("Tidy everywhere.")));
    EXPECT_THAT(third, testing::Not(testing::Contains(testing::HasSubstr("Hold Shift"))));
}

} // namespace
} // namespace test
