/*
 * Runs the whole settings dialog inside a started game, along with the font chooser, the language
 * dialog and the launcher's device page. A test hands start_with a function that plays the user,
 * then opens the dialog with run_command; the function works the tabs and closes the dialog, and
 * the test then checks the settings, the registry or what the function noted down. Dialogs can
 * nest, as when a button on a page opens the font chooser, and each one passes through the same
 * answering function. The last fixture walks through the pages in two languages and takes pictures
 * of them.
 */
#include "app/dialogs/language_dialog.h"
#include "app/dialogs/settings/device_page.h"
#include "app/dialogs/settings/settings_dialog.h"
#include "app/dialogs/system_info_page.h"
#include "app/support/game_fixture.h"
#include "app/support/probe_process.h"
#include "data/locale/font_sets.h"
#include "data/locale/localize_info.h"
#include "foundation/system/registry.h"
#include "platform/dialog/dialog_window.h"
#include "platform/dialog/font_chooser.h"
#include "platform/dialog/user.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "platform/window/main_window.h"
#include "platform/window/queue.h"
#include "settings/loudness.h"
#include "settings/message_window.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

using namespace testing;

// These are positions in the tab control. They are compared with its selection, and shoot_all also
// uses them as indexes into its list of names, so both orders have to match.
constexpr int volume_tab = 0;
constexpr int message_tab = 1;
constexpr int voice_tab = 2;
constexpr int graphics_tab = 3;
constexpr int information_tab = 4;
// The id of the volume window that a speaker's button opens on the voice page.
constexpr int voice_popup_id = 176;

/// Leaves a picture of the dialog as it is now, when FOLGRIN_SHOTS names a folder.
void shoot(dialog::user_t& user, const std::string& name) {
    // Opens a window for the dialog model and handles its waiting messages before the pixels are
    // read, so the picture shows the drawn state. A failed assertion leaves this helper alone, not
    // the calling test.
    const auto shown = dialog::dialog_window_t::open(user.dialog());
    ASSERT_NE(shown, nullptr);
    window::dispatch_pending();
    shown->update();
    save_shot(window_pixels(shown->surface()), name);
}

class SettingsDialog : public game_fixture_t {
protected:
    /// Starts the game; the settings dialog is answered by `settings`, every other dialog as the drive does.
    void start_with(std::function<void(dialog::user_t&)> settings) {
        // Three answers are tried in order: `other`, then the settings function, then a default.
        // The default clicks yes while the game runs and no before that, and accepts the dialog if
        // it has no such button. `other` is looked up when a dialog appears, so a test may assign
        // it after this call.
        start([this, settings = std::move(settings)](dialog::user_t& user) {
            if (other && other(user)) {
                return;
            }
            if (user.dialog().id == app::settings_dialog_id && settings) {
                // Noted before the function runs, because the function may switch tabs.
                opened_on.push_back(user[app::settings_tabs].selection);
                settings(user);
            } else if (!user.click(game && game->running() ? IDYES : IDNO)) {
                user.accept();
            }
        });
    }

    // Holds the starting tab of each settings dialog that was answered, in order of opening.
    std::vector<int> opened_on;
    /// Sees the other dialogs first, and takes those for which it answers true.
    std::function<bool(dialog::user_t&)> other;
};

TEST_F(SettingsDialog, OpensOnTheChosenPageOrTheFirst) {
    start_with([](dialog::user_t& user) { user.click(app::settings_close); });
    run_command(command::settings_at_once);
    run_command(command::graphics_page);
    run_command(command::voice_page);
    // The script call is the fourth way in and names no page, so it must land on the first tab, as
    // settings_at_once does.
    game->lua("_OpenConfig()");
    game->frames();
    EXPECT_THAT(opened_on, ElementsAre(volume_tab, graphics_tab, voice_tab, volume_tab));
}

TEST_F(SettingsDialog, TheSystemInformationTabDescribesTheComputer) {
    // The texts are copied out during the answer, since the dialog has been closed by the time the
    // command returns.
    std::u16string memory;
    std::vector<std::u16string> drives;
    start_with([&](dialog::user_t& user) {
        constexpr int memory_field = 1219;
        memory = user[memory_field].text;
        for (const dialog::item_t& item : user[app::system_info_drive_list].items) {
            drives.push_back(item.text);
        }
        EXPECT_TRUE(user[app::system_info_copy_button].visible);
        user.click(app::settings_close);
    });
    run_command(command::system_information_page);
    EXPECT_THAT(opened_on, ElementsAre(information_tab));
    EXPECT_FALSE(memory.empty());
    // The drives go by where they are mounted, the root first, as on this system.
    ASSERT_THAT(drives, Not(IsEmpty()));
    EXPECT_EQ(drives.front(), u"/");
}

TEST_F(SettingsDialog, TheTopSceneHearsOnceThatSettingsMayHaveChanged) {
    start_with([](dialog::user_t& user) {
        user.select(app::settings_tabs, message_tab);
        user.select(app::settings_tabs, graphics_tab);
        user.click(app::settings_close);
    });
    // The probe has to be on top before the command runs, as it records the messages that reach
    // it. Two tab changes and one close must add up to a single WM_SETTINGS_CHANGED, not one for
    // each page left.
    const auto probe = StartProcess<probe_process_t>();
    run_command(command::settings_at_once);
    game->frames();
    EXPECT_EQ(std::ranges::count(probe->messages, WM_SETTINGS_CHANGED), 1);
    // Takes the probe off again, so the game's own scene is on top when the test ends.
    ReleaseTopProcess();
}

TEST_F(SettingsDialog, AChangeOnEveryPageTakesEffectAndOutlivesARestart) {
    // Changes at least one value on each of the four pages with settings. Leaving a tab closes its
    // page, and the close button does the same for the last one.
    start_with([](dialog::user_t& user) {
        user.type(1237, u"50");
        user.select(app::settings_tabs, message_tab);
        user.slide(1253, 3);
        user.click(1262);
        user.select(app::settings_tabs, voice_tab);
        user.click(1309);
        user.select(app::settings_tabs, graphics_tab);
        user.slide(1208, 3);
        user.click(app::settings_close);
    });
    run_command(command::settings_at_once);
    // Levels run to 10000: 50 percent of the music under a master of 100 percent gives 5000.
    EXPECT_EQ(settings::sound_levels().music, 5000) << "half the music at full master volume";
    EXPECT_EQ(settings::message().text_speed, 3);
    EXPECT_FALSE(settings::message().use_ruby);
    EXPECT_TRUE(settings::message().voice_skip);
    EXPECT_EQ(settings::shell().balloon_time, 1500);

    // The second start stands for the restart. The dialog is not opened again, so the same values
    // must come from what was stored.
    start();
    EXPECT_EQ(settings::volume().music.volume, 50);
    EXPECT_EQ(settings::sound_levels().music, 5000);
    EXPECT_EQ(settings::message().text_speed, 3);
    EXPECT_FALSE(settings::message().use_ruby);
    EXPECT_TRUE(settings::message().voice_skip);
    EXPECT_EQ(settings::shell().balloon_time, 1500);
}

TEST_F(SettingsDialog, OnlyAFramedWindowLetsThePlayerChooseToPauseInTheBackground) {
    // Records how the box looked before it was clicked, once for the full screen and once for the
    // window.
    struct seen_t {
        bool checked;
        bool enabled;
    };
    std::vector<seen_t> seen;
    start_with([&](dialog::user_t& user) {
        user.select(app::settings_tabs, graphics_tab);
        seen.push_back({user[1212].checked, user[1212].enabled});
        // On a full screen the box is checked but disabled, so this click changes nothing. In a
        // window it is enabled and shows the kept choice, unchecked, and the click turns it on.
        user.click(1212);
        user.click(app::settings_close);
    });
    window::set_full_screen(0);
    run_command(command::settings_at_once);
    EXPECT_FALSE(settings::shell().pause_inactive) << "a full screen pauses anyway, and the choice is kept";
    EXPECT_FALSE(RegistryValue(u"main", u"PauseInactive"));

    window::set_windowed({640, 480});
    run_command(command::settings_at_once);
    EXPECT_TRUE(settings::shell().pause_inactive);
    EXPECT_EQ(RegistryReadDword(u"main", u"PauseInactive"), 1);
    // Guards the indexing below: if a dialog failed to open, the test stops here and does not read
    // past the end.
    ASSERT_THAT(seen, SizeIs(2));
    EXPECT_TRUE(seen[0].checked);
    EXPECT_FALSE(seen[0].enabled);
    EXPECT_FALSE(seen[1].checked);
    EXPECT_TRUE(seen[1].enabled);
}

TEST_F(SettingsDialog, TheFontChooserOffersNoSlantedStylesAndStoresTheChoice) {
    std::u16string chosen;
    other = [&](dialog::user_t& user) {
        // Answering false passes a dialog on, so the settings dialog still reaches the function
        // given to start_with.
        if (user.dialog().id != dialog::font_chooser_id) {
            return false;
        }
        const dialog::control_t& families = user[dialog::font_family_list_id];
        EXPECT_THAT(families.items, Not(IsEmpty()));
        for (int index = 0; index < std::ssize(families.items); ++index) {
            // The style list belongs to the chosen family, so each family has to be selected
            // before its styles can be examined.
            user.select(dialog::font_family_list_id, index);
            for (const dialog::item_t& style : user[dialog::font_style_list_id].items) {
                EXPECT_THAT(os::to_utf8(style.text), Not(AnyOf(HasSubstr("Italic"), HasSubstr("Oblique"))));
            }
        }
        user.select(dialog::font_family_list_id, 0);
        chosen = user[dialog::font_family_list_id].selected()->text;
        user.click(IDOK);
        return true;
    };
    std::u16string shown;
    start_with([&](dialog::user_t& user) {
        user.select(app::settings_tabs, message_tab);
        // The chooser opens and is answered within this click, while the settings dialog stays
        // open. The label read next therefore already shows the new font.
        user.click(1339);
        shown = user[1340].text;
        user.click(app::settings_close);
    });
    run_command(command::settings_at_once);
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(shown, chosen);
    EXPECT_EQ(settings::message_font().font.face_name, chosen);
    // A font equal to the default may have no stored value, and the first family in the list can
    // happen to be that default, so either outcome is accepted.
    EXPECT_TRUE(RegistryValue(u"main", u"MessageFont") || chosen == message_font_set().front().font.face_name);
}

TEST_F(SettingsDialog, TheLanguageIsStoredAtStartEvenUnchangedButNotFromTheLauncher) {
    start();
    ASSERT_THAT(GetLocalizeInfo().languages, SizeIs(Ge(2u)));
    const std::uint16_t current = GetLocalizeInfo().langid;
    const dialog::responder_scope_t accept([](dialog::user_t& user) { user.click(IDOK); });
    // With no stored language, accepting the current one still counts as a change and gives
    // `stored`. The second call finds the same language stored and gives `unchanged`. Passing true
    // stores it even then.
    RegistryDelete(u"main", u"Language");
    EXPECT_EQ(app::ShowLanguageDialog(false), app::language_choice_t::stored);
    EXPECT_EQ(INTERNATIONAL::stored_language(), current) << "the current language is offered first";
    EXPECT_EQ(app::ShowLanguageDialog(false), app::language_choice_t::unchanged);
    EXPECT_EQ(app::ShowLanguageDialog(true), app::language_choice_t::stored);

    // The accepting responder is still alive here, so this relies on the newest one answering
    // first.
    const dialog::responder_scope_t cancel([](dialog::user_t& user) { user.cancel(); });
    EXPECT_EQ(app::ShowLanguageDialog(true), app::language_choice_t::unchanged);
}

TEST_F(SettingsDialog, TheLauncherRestartsTheGameInANewLanguage) {
    start();
    int restarts = 0;
    int closes = 0;
    // Replaces the real restart with a counter, so the test process goes on running.
    app::restart_program_hook() = [&] {
        ++restarts;
        return true;
    };
    // Makes the current language the stored one, so choosing another is a real change.
    INTERNATIONAL::store_language(GetLocalizeInfo().langid);
    dialog::dialog_t launcher(1, u"launcher", {369, 240});
    app::OpenDevicePage(launcher.open_page({2, 15}), [&] { ++closes; });
    const auto other = std::ranges::find_if(GetLocalizeInfo().languages,
                                            [](const auto& entry) { return entry.langid != GetLocalizeInfo().langid; });
    ASSERT_NE(other, GetLocalizeInfo().languages.end());
    // The list in the language dialog has the same order as `languages`, so the position of the
    // entry found serves as the selection.
    const auto index = static_cast<int>(other - GetLocalizeInfo().languages.begin());
    const dialog::responder_scope_t choose([&](dialog::user_t& user) {
        user.select(1439, index);
        user.click(IDOK);
    });
    // Id 1439 is a button on the launcher's page and the list inside the language dialog. One
    // click here runs the whole chain: the dialog is answered, the language is stored, the restart
    // is asked for and the launcher is told to close.
    dialog::user_t(launcher).click(1439);
    EXPECT_EQ(INTERNATIONAL::stored_language(), other->langid);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(closes, 1);
    // The hook refers to local variables of this test, so it must not stay set after they are
    // gone.
    app::restart_program_hook() = {};
}

class SettingsLooks : public SettingsDialog {
protected:
    void shoot_all(const std::string& language) {
        start_with([&](dialog::user_t& user) {
            const char* names[] = {"volume", "message", "voice", "graphics", "information"};
            for (int tab = volume_tab; tab <= information_tab; ++tab) {
                user.select(app::settings_tabs, tab);
                shoot(user, language + "_settings_" + names[tab]);
                // The page is pictured before its button is clicked. The click opens a nested
                // dialog, which `other` pictures and cancels before the loop moves to the next
                // tab.
                if (tab == message_tab) {
                    user.click(1339);
                } else if (tab == voice_tab) {
                    user.click(1101);
                }
            }
            user.click(app::settings_close);
        });
        other = [&](dialog::user_t& user) {
            const int id = user.dialog().id;
            if (id == dialog::font_chooser_id || id == voice_popup_id) {
                shoot(user, language + (id == voice_popup_id ? "_voice_volume" : "_font_chooser"));
                user.cancel();
                return true;
            }
            return false;
        };
        run_command(command::settings_at_once);
        // Without this check, a dialog that never opened would leave no pictures and still pass.
        EXPECT_THAT(opened_on, SizeIs(1));

        // The launcher's page, and the language dialog that it opens.
        dialog::dialog_t launcher(1, u"launcher", {369, 240});
        launcher.add(dialog::kind_t::tabs, 1270, {1, 1, 367, 230}).items = {{u"Information"}, {u"Settings"}};
        launcher[1270].selection = 1;
        app::OpenDevicePage(launcher.open_page({2, 15}), [] {});
        // Serves both dialogs. The launcher is pictured first, and its click on 1439 opens the
        // language dialog, which comes back into this same function and takes the first branch.
        const dialog::responder_scope_t answers([&](dialog::user_t& user) {
            if (user.dialog().id == app::language_dialog_id) {
                shoot(user, language + "_language");
                return;
            }
            shoot(user, language + "_device_page");
            user.click(1439);
        });
        launcher.run();
    }
};

TEST_F(SettingsLooks, EveryPageInEnglish) {
    shoot_all("english");
}

TEST_F(SettingsLooks, EveryPageInJapanese) {
    // 0x411 is the Windows language id for Japanese. It is stored before shoot_all because the
    // game is started there.
    INTERNATIONAL::store_language(0x411);
    shoot_all("japanese");
}

} // namespace
} // namespace test
