/*
 * Checks script variables, their lifetime, script inclusion and the constants, with the whole
 * script interface connected. The constructor closes the host, connects the interface and reloads.
 * Rows of one table share their variables, so a later row sees what an earlier one wrote.
 */
#include "script/variables.h"

#include "bindings/script_api.h"
#include "script/host.h"
#include "script/support/script_test_base.h"

#include <gmock/gmock.h>

namespace {

struct BasicBindings : test::script_test_t {
    BasicBindings() {
        CloseScriptHost();
        connect_script_api();
        ReloadScript();
    }
};

TEST_F(BasicBindings, AVariableIsEightBytesInThreeViews) {
    expect_results({
        {"GetVar('v'), GetVarF('v'), HasVar('v')", "0, 0, false"},
        {"SetVarF('v', 1.5) return GetVarF('v'), GetVar('v'), _GetVarB2nd('v') == 0x3FF80000", "1.5, 0, true"},
        {"_SetVarB('v', 3, 4) return _GetVarB1st('v'), _GetVarB2nd('v'), GetVar('v')", "3, 4, 3"},
        {"SetVar('v', -2.7) return GetVar('v'), _GetVarB2nd('v'), HasVar('v')", "-2, 0, true"},
        {"EraseVar('v') EraseVar('v') return HasVar('v')", "false"},
        {"SetVar('v', true)",
         "error: error in function 'SetVar'.\n     argument #2 is 'boolean'; 'number' expected.\n"},
    });
}

TEST_F(BasicBindings, OnlyGlobalVariablesAndMemoryNamesOutliveTheHost) {
    // The plain and the global v are separate variables, so each keeps its own number.
    scripts.eval("SetVar('v', 1) SetGlobalVar('v', 2) _AddMemoryVerName('Seen') _AddMemoryVerName('MazeID')");
    EXPECT_EQ(get_named_int("v"), 1);
    CloseScriptHost();
    expect_results({
        {"HasVar('v'), HasGlobalVar('v'), GetGlobalVar('v')", "false, true, 2"},
        {"InitGlobalVar() return HasGlobalVar('v')", "false"},
    });
    // MazeID was there already and is not added twice; Seen goes to the end.
    EXPECT_THAT(MemoryVarNames(), testing::ElementsAre("SystemFlag", "CompleteFlag", "MazeClear", "MazeID", "Seen"));
}

TEST_F(BasicBindings, ANilNameIsLoggedAndTouchesNothing) {
    // Only nil is logged: the empty name gives a plain false.
    EXPECT_EQ(scripts.eval("SetVar(nil, 1) return GetVar(nil), _include(nil), HasVar('')"), "0, false, false");
    EXPECT_EQ(log.take(), "error: SetVar: the name is nil.\nerror: GetVar: the name is nil.\n"
                          "error: _include: the name is nil.\n");
}

TEST_F(BasicBindings, IncludesAScriptOnce) {
    scripts.write("part", "runs = (runs or 0) + 1");
    // The second call reports true without running the script again, so the count stays at 1.
    EXPECT_EQ(scripts.eval("_include('part'), _include('part'), _include('gone'), runs"), "true, true, false, 1");
}

TEST_F(BasicBindings, ConstantsAndLateGlobalsAreThere) {
    expect_results({
        {"TAG_Camera, EFFRSL_DEBUG, tostring(QuietNaN), undefined", R"(-20, 99, "nan", nil)"},
        {"QuietNaN = 1 return QuietNaN", "1"},
        {"USERICONINF['.get'].div_y()", "error: invalid 'self' in accessing variable 'div_y'"},
        {"_BTL_GetReminiscenceNumbers(1), BTL_GetZakoLevel(1, 2)", "{}, 0, 0"},
    });
}

} // namespace
