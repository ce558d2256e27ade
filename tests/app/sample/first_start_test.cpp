// The sample's first start in each language: the language chosen is told once in the log, the notices page says that
// there are none, the faces named for the texts are on this system, and the pictures of the menus' close button are
// there. After a run that did not end, the crash box tells the player where its log is; FOLGRIN_SHOTS keeps its
// picture.

#include "app/dialogs/info_page.h"
#include "app/dialogs/language_dialog.h"
#include "app/dialogs/launcher.h"
#include "app/dialogs/shell_dialogs.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "data/locale/localize_info.h"
#include "data/tables/image.h"
#include "foundation/system/registry.h"
#include "platform/dialog/dialog_window.h"
#include "platform/font/catalog.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "platform/window/queue.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace test {
namespace {

using namespace testing;

constexpr int language_list = 1439;
constexpr int crash_report_text = 1267;

struct language_case_t {
    std::uint16_t langid;
    std::string notices;
    std::string crash_box_start;
};

class FirstStart : public game_fixture_t, public WithParamInterface<language_case_t> {
protected:
    FirstStart() { install_sample_game(); }

    /// Chooses the case's language, and answers every other question as a player who starts the game would.
    void answer(dialog::user_t& user) {
        if (user.dialog().id == app::language_dialog_id) {
            const auto& items = user[language_list].items;
            const auto chosen = std::ranges::find(items, GetParam().langid, &dialog::item_t::data);
            ASSERT_NE(chosen, items.end());
            user.select(language_list, static_cast<int>(chosen - items.begin()));
        }
        if (user.dialog().id == app::launcher_dialog_id) {
            notices = os::to_utf8(user[app::info_page_text].text);
        }
        if (user.dialog().id == app::crash_recovery_dialog_id) {
            crash_box = os::to_utf8(user[crash_report_text].text);
            keep_picture(user, GetParam().langid == 0x409 ? "crash_box_english" : "crash_box_japanese");
        }
        if (!user.click(IDNO)) {
            user.accept();
        }
    }

    /// With FOLGRIN_SHOTS set, the dialog as a player sees it.
    static void keep_picture(dialog::user_t& user, const std::string& name) {
        if (!std::getenv("FOLGRIN_SHOTS")) {
            return;
        }
        const auto window = dialog::dialog_window_t::open(user.dialog());
        ASSERT_TRUE(window);
        for (int pass = 0; pass < 3; ++pass) {
            window::dispatch_pending();
            window->update();
        }
        save_shot(window_pixels(window->surface()), name);
    }

    std::string notices;
    std::string crash_box;
};

TEST_P(FirstStart, TellsTheLanguageOnceShowsTheNoticesAndNamesFontsAndPicturesThatThereAre) {
    start([this](dialog::user_t& user) { answer(user); });
    const std::string logged = log.take();
    EXPECT_EQ(GetLocalizeInfo().langid, GetParam().langid);
    std::size_t locale_lines = 0;
    for (std::size_t at = logged.find("\nLocale "); at != std::string::npos; at = logged.find("\nLocale ", at + 1)) {
        ++locale_lines;
    }
    EXPECT_EQ(locale_lines, 1U) << logged;
    EXPECT_EQ(notices, GetParam().notices);

    const INTERNATIONAL::LocalizeInfoEx& language = GetLocalizeInfo();
    for (const INTERNATIONAL::font_list_t* fonts :
         {&language.proportional, &language.condensed, &language.traditional, &language.monospace, &language.console}) {
        ASSERT_THAT(*fonts, Not(IsEmpty()));
        EXPECT_TRUE(font::is_installed(os::from_utf8(fonts->front().face))) << fonts->front().face;
    }
    for (const std::int32_t close_button : {1021, 1022, 1023}) {
        EXPECT_NE(velmora::find_imageinf(close_button), nullptr) << close_button;
    }
}

TEST_P(FirstStart, CrashBoxTellsWhereTheLogOfTheRunBeforeIs) {
    INTERNATIONAL::store_language(GetParam().langid);
    RegistryWriteDword(1, u"main", u"SafetyQuit");
    start([this](dialog::user_t& user) { answer(user); });
    EXPECT_THAT(crash_box, StartsWith(GetParam().crash_box_start));
    EXPECT_THAT(crash_box, HasSubstr("folgrin_3.crash.log"));
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstStart,
                         Values(language_case_t{0x409, "There are no notices.", "The game may have stopped"},
                                language_case_t{0x411, "お知らせはありません。", "ゲームが止まったか"}),
                         [](const auto& info) { return info.param.langid == 0x409 ? "English" : "Japanese"; });

} // namespace
} // namespace test
