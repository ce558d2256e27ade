/*
 * Opens the game's own dialogs with scripted users and checks what they show, return and leave in
 * the registry. Dialogs met while starting are answered by start(responder()), which uses the
 * action stored in answers under the dialog's id; dialogs opened later are answered by a
 * responder_scope_t on the stack. The show functions return once the user has acted, while a text
 * request waits for handle_messages().
 */
#include "app/dialogs/shell_dialogs.h"

#include "app/dialogs/dialog_fixture.h"
#include "data/locale/localize_info.h"
#include "foundation/system/registry.h"
#include "process/dialog_keep_alive.h"
#include "process/text_input.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using app::start_answer_t;
using ShellDialogs = test::dialog_fixture_t;

constexpr int start_button = 1430;
constexpr int quit_button = 1431;

std::optional<std::int32_t> safety_quit() {
    return RegistryReadDword(u"main", u"SafetyQuit");
}

TEST_F(ShellDialogs, CrashRecoveryGoesOnOrLeavesTheMarkForNextTime) {
    // One write serves all three starts: quitting and cancelling must both leave the 1 in place,
    // or the next start would have no dialog to answer.
    RegistryWriteDword(1, u"main", u"SafetyQuit");
    answers[app::crash_recovery_dialog_id] = [](dialog::user_t& user) { user.click(quit_button); };
    EXPECT_FALSE(start(responder()).running());
    EXPECT_EQ(safety_quit(), 1);

    answers[app::crash_recovery_dialog_id] = [](dialog::user_t& user) { user.cancel(); };
    EXPECT_FALSE(start(responder()).running());
    EXPECT_EQ(safety_quit(), 1);

    answers[app::crash_recovery_dialog_id] = [](dialog::user_t& user) { user.click(start_button); };
    EXPECT_TRUE(start(responder()).running());
}

TEST_F(ShellDialogs, TheDisplayModeFailureNamesWhatFailed) {
    start();
    const auto visible_texts = [](dialog::user_t& user) {
        std::string seen;
        // The order of the ids is the order of the digits: 1010 means that 1311 and 1391 are
        // visible, 0111 that 1272, 1391 and 1312 are.
        for (const int id : {1311, 1272, 1391, 1312}) {
            seen += user[id].visible ? '1' : '0';
        }
        return seen;
    };
    std::string seen;
    const dialog::responder_scope_t resume([&](dialog::user_t& user) {
        seen += visible_texts(user) + " ";
        user.click(1434);
    });
    EXPECT_FALSE(app::ShowScreenModeFailure(screen_mode_t::full_screen));
    EXPECT_FALSE(app::ShowScreenModeFailure(screen_mode_t::windowed));
    EXPECT_EQ(seen, "1010 0111 ");
    // This scope opens while resume is still alive, and the newer one answers: button 1435 gives
    // true where 1434 gave false.
    const dialog::responder_scope_t quit([](dialog::user_t& user) { user.click(1435); });
    EXPECT_TRUE(app::ShowScreenModeFailure(screen_mode_t::windowed));
}

TEST_F(ShellDialogs, KeepTheWorkBuffersFreshWhileOpen) {
    start();
    std::vector<std::size_t> registered;
    const dialog::responder_scope_t closing([&](dialog::user_t& user) {
        // The size has to be read in here, while the dialog is open; once it has closed the table
        // is empty again.
        registered.push_back(dialog_keep_alive_table().size());
        user.cancel();
    });
    app::ShowVersion();
    std::ignore = app::ShowScreenModeFailure(screen_mode_t::windowed);
    RegistryWriteDword(1, u"main", u"SafetyQuit");
    std::ignore = app::ShowCrashRecovery();
    EXPECT_THAT(registered, ElementsAre(1, 1, 1));
    EXPECT_EQ(dialog_keep_alive_table().size(), 0U);
}

TEST_F(ShellDialogs, ATextRequestIsShownOnceAndOnlyTheLatest) {
    start();
    std::vector<std::u16string> prompts;
    const dialog::responder_scope_t typing([&](dialog::user_t& user) {
        prompts.push_back(user[1357].text);
        user.type(1298, u"勇者");
        user.accept();
    });
    // Neither call opens anything yet, so the second request can replace the first before
    // handle_messages() shows a dialog.
    const auto first = RequestTextInput(u"First", u"a");
    const auto second = RequestTextInput(u"Your name?", u"b");
    game->handle_messages();
    EXPECT_EQ(first->state, INPUTTEXTINFO::superseded);
    EXPECT_EQ(second->state, INPUTTEXTINFO::closed);
    EXPECT_TRUE(second->accepted);
    EXPECT_EQ(second->text, u"勇者");
    EXPECT_THAT(prompts, ElementsAre(u"Your name?"));

    const dialog::responder_scope_t cancelling([](dialog::user_t& user) {
        // Text typed before a cancel is dropped, and the request keeps the text it was made with.
        user.type(1298, u"changed");
        user.cancel();
    });
    const auto third = RequestTextInput(u"Again?", u"kept");
    game->handle_messages();
    EXPECT_EQ(third->state, INPUTTEXTINFO::closed);
    EXPECT_FALSE(third->accepted);
    EXPECT_EQ(third->text, u"kept");
}

/// With $FOLGRIN_SHOTS set, it leaves a picture of each dialog, in both languages.
TEST_F(ShellDialogs, LookTheSameInBothLanguages) {
    for (const std::string language : {"english", "japanese"}) {
        // The first pass stores no language, which lets the very first start ask for one; the
        // second stores Japanese and is not asked.
        if (language == "japanese") {
            INTERNATIONAL::store_language(0x411);
        }
        game.reset();
        // Without a stored consent and with the mark set, the new start shows network consent and
        // crash recovery again, now in this language.
        RegistryDelete(u"main", u"ConnectNetwork");
        RegistryWriteDword(1, u"main", u"SafetyQuit");
        shot_prefix = language;
        ASSERT_TRUE(start(responder()).running());
        app::ShowVersion();
        for (const screen_mode_t mode : {screen_mode_t::windowed, screen_mode_t::full_screen}) {
            std::ignore = app::ShowScreenModeFailure(mode);
        }
        RequestTextInput(u"Name / 名前", u"Ann");
        game->handle_messages();
        EXPECT_THAT(GetLocalizeInfo().tag, language == "japanese" ? u"ja-JP" : u"en-US");
    }
    // In each language crash recovery, network consent, launcher, version, two failed mode switches and text input;
    // the language choice only at the very first start, before a language is stored.
    EXPECT_EQ(shots, 2 * 7 + 1);
}

} // namespace
