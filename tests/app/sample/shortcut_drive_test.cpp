// The sample's shortcuts and companion records played with the keys a player presses: a shortcut key bound in the
// settings, saved and still bound in the next run of the game, a bun registered from the belongings in the workshop,
// used from the shortcut screen on the first cellar floor, and the records of the wisp's nook. FOLGRIN_SHOTS keeps a
// picture of each menu in English at 1280 x 720 and in Japanese at 1920 x 1080.

#include "app/dialogs/language_dialog.h"
#include "app/sample/cellars_fixture.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/record_menu.h"
#include "camp/menu/shortcut_list.h"
#include "camp/menu/shortcut_registration.h"
#include "camp/scene/system.h"
#include "foundation/system/registry.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "store/keys/key_config.h"
#include "store/state/tables.h"
#include "support/sandbox.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t bun = 0x02000001;

class ShortcutDrive : public game_fixture_t, public testing::WithParamInterface<bool> {
protected:
    ShortcutDrive() { install_sample_game(); }

    /// Starts the game in English on the logical screen, or in Japanese on a larger one.
    void start_in(bool japanese) {
        if (japanese) {
            RegistryWriteDword(1920, u"main", u"ScreenWidth");
            RegistryWriteDword(1080, u"main", u"ScreenHeight");
        }
        start([japanese](dialog::user_t& user) {
            constexpr int language_list = 1439;
            if (japanese && user.dialog().id == app::language_dialog_id) {
                const auto& items = user[language_list].items;
                const auto entry = std::ranges::find(items, 0x411, &dialog::item_t::data);
                if (entry != items.end()) {
                    user.select(language_list, static_cast<int>(entry - items.begin()));
                }
            }
            if (!user.click(IDNO)) {
                user.accept();
            }
        });
        game->frames(90);
    }

    void press(std::string_view key, int times = 1, int wait = 5) {
        for (int i = 0; i < times; ++i) {
            game->key(key);
            game->frames(wait);
        }
    }

    void shot(std::string_view name, bool japanese) const {
        save_shot(*game, std::string(name) + (japanese ? "_ja" : "_en"));
    }

    [[nodiscard]] static std::int32_t buns() {
        std::int32_t count = 0;
        for (const auto& record : data::item_list(data::item_container_t::items).records) {
            count += record.id == bun ? std::max(record.stack, 1) : 0;
        }
        return count;
    }

    template <class Menu>
    [[nodiscard]] static std::shared_ptr<Menu> focused() {
        return std::dynamic_pointer_cast<Menu>(camp::focused_node());
    }

    /// Settings, keys, the keyboard, and "Shortcut 1" bound to the 1 key; then back to the hub.
    void bind_first_shortcut() {
        press("Down", 2);
        press("Return", 3, 30);
        press("Down", 23, 3);
        press("Return", 1, 20);
        press("1", 1, 20);
        press("Escape", 3, 20);
    }

    /// The bun's slot in both characters' rows, from the belongings with the 1 key.
    void register_bun(bool japanese) {
        press("Up", 2);
        press("Return", 1, 30);
        // Below the organize row.
        press("Down");
        shot("shortcut_belongings", japanese);
        press("1", 1, 30);
        ASSERT_TRUE(focused<camp::register_shortcut_menu_t>());
        game->frames(30);
        shot("shortcut_registration", japanese);
        press("Return", 1, 30);
    }
};

TEST_P(ShortcutDrive, ABoundKeyRegistersABunInTheWorkshopForBothCharacters) {
    const bool japanese = GetParam();
    {
        start_in(japanese);
        game->lua("SetVar('Result', -1); _DAT_Camp(1)");
        game->frames(60);
        game->lua("_DAT_MakeItem(0x02000001, 2, 0, 16); DAT_AddItem()");
        shot("shortcut_hub", japanese);
        bind_first_shortcut();
        EXPECT_EQ(data::KEYCFG::instance().binding_name(data::side_t::keyboard, data::key_action::first_shortcut),
                  u"1");
        register_bun(japanese);
        EXPECT_EQ(data::shortcut_table()[0][0], (data::shortcut_entry_t{bun, 0}));
        EXPECT_EQ(data::shortcut_table()[1][0], (data::shortcut_entry_t{bun, 0}));
        EXPECT_FALSE(focused<camp::register_shortcut_menu_t>());
    }
}

TEST_P(ShortcutDrive, TheNookShowsTheRosterAndTheParty) {
    const bool japanese = GetParam();
    {
        start_in(japanese);
        game->lua("_DAT_Camp(7, 'nook')");
        game->frames(60);
        // The nook's rows: build up, youkon, youriki, records, leave.
        press("Down", 3);
        press("Return", 1, 30);
        ASSERT_TRUE(focused<camp::record_menu_t>());
        shot("records", japanese);
        press("Return", 1, 30);
        const auto roster = focused<camp::itemlike_menu_t>();
        ASSERT_TRUE(roster);
        EXPECT_TRUE(dynamic_cast<camp::record_menu_t::plugin_t*>(&roster->plugin()));
        shot("records_roster", japanese);
        press("Escape", 1, 30);
        press("Down", 1);
        press("Return", 1, 30);
        shot("records_party", japanese);
    }
}

TEST_P(ShortcutDrive, TheShortcutKeyOnAFloorOpensItsSlotAndUsesTheBun) {
    const bool japanese = GetParam();
    write_script("start", cellars_start_script());
    start_in(japanese);
    ASSERT_TRUE(go_down_to_first_floor(*game)) << log.take();
    game->frames(300);
    game->lua("_DAT_MakeItem(0x02000001, 2, 0, 16); DAT_AddItem()");
    ASSERT_TRUE(data::KEYCFG::instance().set_key(data::key_action::first_shortcut, '1'));
    data::edit_shortcut_table()[0][0] = {bun, 0};
    const auto mira = battle::current_battle()->player();
    ASSERT_TRUE(mira);
    mira->set_hp(mira->max_hp() - 6, false);
    const double hurt = mira->hp();
    const std::int32_t before = buns();
    press("1", 1, 30);
    std::weak_ptr<camp::itemlike_menu_t> list = focused<camp::itemlike_menu_t>();
    ASSERT_TRUE(list.lock()) << log.take();
    EXPECT_TRUE(dynamic_cast<camp::shortcuts_menu_t::plugin_t*>(&list.lock()->plugin()));
    shot("shortcut_list_floor", japanese);
    // The bun goes to the floor run as the player's action, and the screen ends.
    press("Return", 1, 60);
    EXPECT_TRUE(list.expired());
    EXPECT_FALSE(camp::current_camp());
    EXPECT_EQ(buns(), before - 1) << "the bun is eaten";
    EXPECT_GT(mira->hp(), hurt) << "and gives back hit points";
}

// The key file that the first run wrote, for the run below in a process of its own.
constexpr const char* keys_from_variable = "FOLGRIN_KEYS_FROM";

[[nodiscard]] std::filesystem::path key_file(const std::filesystem::path& write_folder) {
    return write_folder / "save" / "save910.dat";
}

// The next start of the game, in a new process: it reads the key file that the last run left.
TEST_P(ShortcutDrive, DISABLED_TheNextRunReadsTheBoundKey) {
    const char* const from = std::getenv(keys_from_variable);
    if (!from) {
        GTEST_SKIP() << "only run by the rebinding test";
    }
    const bool japanese = GetParam();
    write_file(key_file(write_folder()), read_file(key_file(from)));
    start_in(japanese);
    EXPECT_EQ(data::KEYCFG::instance().binding_name(data::side_t::keyboard, data::key_action::first_shortcut), u"1");
    game->lua("SetVar('Result', -1); _DAT_Camp(1)");
    game->frames(60);
    game->lua("_DAT_MakeItem(0x02000001, 2, 0, 16); DAT_AddItem()");
    // The belongings are the hub's first row; the bun is below the organize row.
    press("Return", 1, 30);
    press("Down");
    press("1", 1, 30);
    ASSERT_TRUE(focused<camp::register_shortcut_menu_t>()) << "the 1 key did not register";
    game->frames(30);
    shot("shortcut_registration_next_run", japanese);
    press("Return", 1, 30);
    EXPECT_EQ(data::shortcut_table()[0][0], (data::shortcut_entry_t{bun, 0}));
}

TEST_P(ShortcutDrive, AKeyBoundInTheSettingsIsSavedAndWorksInTheNextRun) {
    const bool japanese = GetParam();
    start_in(japanese);
    game->lua("SetVar('Result', -1); _DAT_Camp(1)");
    game->frames(60);
    bind_first_shortcut();
    ASSERT_FALSE(read_file(key_file(write_folder())).empty()) << log.take();
    game.reset();

    const std::filesystem::path folder = home_folder() / "next_run";
    std::filesystem::create_directories(folder);
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string filter =
        "Languages/ShortcutDrive.DISABLED_TheNextRunReadsTheBoundKey/" + name.substr(name.find('/') + 1);
    const std::string command = std::string(keys_from_variable) + "='" + write_folder().string() + "' '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() + "' --gtest_filter='" +
                                filter + "' --gtest_also_run_disabled_tests >'" + (folder / "output").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output(os::as_text(read_file(folder / "output")));
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(output, testing::HasSubstr("[  PASSED  ] 1 test")) << output;
}

INSTANTIATE_TEST_SUITE_P(Languages, ShortcutDrive, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ja" : "en"; });

} // namespace
} // namespace test
