/*
 * Checks how a processor clock is written out and how the system page behaves inside a dialog box
 * made for the test. The box runs once per language with a responder that presses the page's
 * buttons and checks texts, visibility and the clipboard along the way.
 */
#include "app/dialogs/system_info_page.h"

#include "app/dialogs/dialog_fixture.h"
#include "data/locale/localize_info.h"
#include "platform/window/clipboard.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using SystemInfoPage = test::dialog_fixture_t;

constexpr int volume_text = 1221;
constexpr int sound_version = 1227;

TEST(ClockText, SwitchesToGigahertzAtOneThousandMegahertz) {
    // The argument counts hundredths of a megahertz: 99999 is 999.99 MHz, and one more reaches
    // 1000 MHz and is written as 1.00GHz.
    EXPECT_EQ(app::clock_text(99999), u"999.99MHz");
    EXPECT_EQ(app::clock_text(100000), u"1.00GHz");
    EXPECT_EQ(app::clock_text(244000), u"2.44GHz");
    EXPECT_EQ(app::clock_text(5), u"0.05MHz");
}

TEST_F(SystemInfoPage, ShowsTheComputerOrItsLog) {
    for (const std::string language : {"english", "japanese"}) {
        game.reset();
        if (language == "japanese") {
            INTERNATIONAL::store_language(0x411);
        }
        ASSERT_TRUE(start().running());
        dialog::dialog_t box(1, u"System", {312, 240});
        app::add_system_info_page(box, {6, 6});
        // Has to be in place before box.run(), which hands the open dialog to it; the controls can
        // be looked at only from in here.
        const dialog::responder_scope_t looking([&](dialog::user_t& user) {
            shoot(user, language + "_system_information");
            EXPECT_THAT(user[volume_text].text, Not(IsEmpty())) << "the system drive is selected";
            EXPECT_EQ(user[sound_version].text, u"0.00.00.0000") << "the game runs without a sound device";
            EXPECT_FALSE(user[app::system_info_log_view].visible);
            // One press swaps the views in place: the log appears and the volume text goes.
            user.click(app::system_info_detail_button);
            EXPECT_TRUE(user[app::system_info_log_view].visible);
            EXPECT_FALSE(user[volume_text].visible);
            EXPECT_THAT(wide_to_utf8(user[app::system_info_log_view].text), HasSubstr("[Direct3D]"));
            shoot(user, language + "_system_information_log");
            user.click(app::system_info_copy_button);
            EXPECT_THAT(wide_to_utf8(window::clipboard_text()), HasSubstr("[Direct3D]"));
        });
        box.run();
    }
}

} // namespace
