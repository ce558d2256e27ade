/*
 * Checks the disguises that can cover the running game: a black screen, a hidden window and a memo
 * editor. window_disguise_type picks one before the key or command is sent, and once the disguise
 * has ended, the game must not be left paused. The editor is worked by the dialog responder given
 * to start(), the other two by keys and window calls.
 */
#include "app/front_end/fixture.h"
#include "device/sound/direct_sound.h"
#include "frontend/disguise/memo_editor.h"
#include "platform/support/file_faults.h"
#include "platform/window/key_codes.h"
#include "platform/window/main_window.h"
#include "process/disguise.h"
#include "process/run_state.h"
#include "process/system_menus.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using Disguise = front_end_fixture_t;

TEST_F(Disguise, TheBlackScreenIsSilentAndDeaf) {
    draw_frames();
    play("_setbgcolor(0, 160, 0) say(1)");
    settings::shell().window_disguise_type = 0;
    press({"F1"});
    EXPECT_FALSE(running_disguise());

    settings::shell().window_disguise_type = 1;
    // F6 opens the system menu before the black screen covers it. Escape must not get through,
    // which the last check shows by the menu still being open.
    press({"F6", "F1", "Escape"});
    EXPECT_THAT(game->screen().at(20, 20), IsColor(0xff000000));
    // DirectSound counts volume in hundredths of a decibel below full, so -10000 is silence and 0
    // is full volume.
    EXPECT_EQ(SoundCeiling(), -10000);
    press({"F1"});
    EXPECT_EQ(SoundCeiling(), 0);
    EXPECT_FALSE(run_state().paused);
    EXPECT_TRUE(toplevel_menu_open());
}

TEST_F(Disguise, TheHiddenWindowComesBackAsTheGame) {
    play("say(1)");
    settings::shell().window_disguise_type = 3;
    run_command(command::disguise);
    EXPECT_TRUE(window::is_minimised() && running_disguise());
    window::show();
    game->frames();
    EXPECT_FALSE(running_disguise() || run_state().paused);
}

TEST_F(Disguise, TheEditorKeepsItsMemo) {
    std::vector<std::u16string> shown;
    int errors = 0;
    write_story("say(1)");
    start([&](dialog::user_t& user) {
        // Any other dialog here is the message about the failed write. It is answered with No
        // where there is such a button, and the editor stays open.
        if (user.dialog().id != frontend::memo_dialog_id) {
            errors += running_disguise() != nullptr;
            user.click(IDNO) ? void() : user.accept();
            return;
        }
        EXPECT_FALSE(window::is_visible());
        shown.push_back(user[frontend::memo_edit_id].text);
        user.type(frontend::memo_edit_id, shown.back() + u"milk 牛乳\n");
        user.press(VK_ESCAPE);
        {
            // Writing fails only within these braces: the first F1 leaves the editor open with its
            // text, the second saves and closes it.
            const file_faults_t full(os::file_operation_t::write);
            user.press(VK_F1);
        }
        EXPECT_FALSE(user.dialog().ended());
        user.press(VK_F1);
    });
    press({"F1", "F1"});
    EXPECT_THAT(shown, testing::ElementsAre(u"", u"milk 牛乳\n"));
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(os::as_text(read_file(write_folder() / "memo.txt")), "milk 牛乳\nmilk 牛乳\n");
    EXPECT_TRUE(window::is_visible() && !running_disguise() && !run_state().paused);
}

} // namespace
} // namespace test
