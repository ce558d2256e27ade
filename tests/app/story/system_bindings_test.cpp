#include "app/network/account.h"
#include "app/support/story_fixture.h"
#include "foundation/system/registry.h"
#include "platform/dialog/user.h"
#include "platform/window/main_window.h"
#include "platform/window/queue.h"
#include "process/typed_text.h"

#include <gmock/gmock.h>

namespace {

using SystemBindings = test::story_fixture_t;

TEST_F(SystemBindings, ReachTheRegistryTheLogAndTheWindow) {
    play("say(1)");
    EXPECT_EQ(eval("_getregistry('Cleared'), _setregistry('Cleared', -3), _getregistry('cleared')"), "0 nil -3");
    EXPECT_EQ(RegistryReadDword(u"main", u"Cleared"), -3);

    log.take();
    game->lua("_DispDebugMsg('100%s 桜') _SetSystemFlag(26, false) _DispDebugMsg('unseen') _ResetSystemFlag(26)");
    EXPECT_EQ(log.take(), "100%s 桜\n");

    game->lua("_ChangeScreen()");
    game->frames();
    EXPECT_EQ(eval("_IsFullScreen(), _VisualWidth(), _ClientHeight()"), "true 1280 720");
    turn();
    EXPECT_EQ(at(), -1);

    game->lua("_QuitGame(true)");
    game->frames(2);
    EXPECT_FALSE(game->running());
}

TEST_F(SystemBindings, InitVarEmptiesTheVariablesAndTellsTheScript) {
    play("SetVar('gold', 5) function initialized(full) told = full end");
    EXPECT_EQ(eval("_InitVar(false), HasVar('gold'), told"), "nil false false");
    game->lua("_InitVar(true)");
    EXPECT_EQ(eval("told"), "true");
}

TEST_F(SystemBindings, ATextRequestDropsTheKeysThatCameBeforeIt) {
    play("say(1)");
    const dialog::responder_scope_t player([](dialog::user_t& user) { user.cancel(); });
    typed_text().clear();
    window::post(window::main_window(), WM_CHAR, 'x');
    game->lua("_input_text('Your name?', 'Ren')");
    window::post(window::main_window(), WM_CHAR, 'y');
    game->frames(2);
    EXPECT_EQ(typed_text().text(), "y");
    EXPECT_EQ(eval("_inputed_text()"), "0 Ren");
}

TEST_F(SystemBindings, AScriptReadsTheSignInParametersByName) {
    play("say(1)");
    app::network::apply_login_answer(
        {.code = 100, .parameters = {{"Nickname", "Ann"}, {"item", "a"}, {"x", "b"}, {"ITEM", "c"}}, .reached = true});
    EXPECT_EQ(eval("_GetLoginParam('NICKNAME'), _GetLoginParam('item'), _GetLoginParam(nil), _GetLoginParam(nil)"),
              "Ann a c nil");
    EXPECT_EQ(eval("_GetLoginParam('none'), _GetLoginParam('x')"), "nil b");
}

TEST_F(SystemBindings, AScriptAsksForALineOfTextAndGetsItOnce) {
    play("while not asked do yield() end "
         "_input_text('Your name?', 'Ren') yield() first = {_inputed_text()} again = _inputed_text() "
         "_input_text('Sure?', 'yes') yield() second = {_inputed_text()} "
         "_input_text(nil, nil) taken = {_inputed_text()}");
    std::vector<std::u16string> prompts;
    const dialog::responder_scope_t player([&](dialog::user_t& user) {
        prompts.push_back(user[1357].text);
        if (prompts.size() == 1) {
            EXPECT_EQ(user[1298].text, u"Ren");
            user.type(1298, u"葵");
            user.accept();
        } else {
            user.type(1298, u"ignored");
            user.cancel();
        }
    });
    game->lua("asked = true");
    game->frames(4);
    EXPECT_EQ(eval("first[1], first[2], again, second[1], second[2], taken[1], taken[2]"), "1 葵 -2 0 yes 0 ");
    EXPECT_THAT(prompts, testing::ElementsAre(u"Your name?", u"Sure?"));
}

} // namespace
