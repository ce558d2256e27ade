#include "app/support/story_fixture.h"
#include "foundation/system/registry.h"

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

} // namespace
