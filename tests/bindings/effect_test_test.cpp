/*
 * Drives the effect test scene from scripts and watches it from outside, through the process list
 * and the object list. A process named EffTest stands for the scene, and creating, replacing and
 * releasing must leave at most one of them. The destructor releases through the script, so a test
 * may end with its scene still open.
 */
#include "bindings/families.h"
#include "effect_test/scene_object.h"
#include "process/process.h"
#include "script/support/script_test_base.h"

namespace {

struct EffectTestBindings : test::script_test_t {
    EffectTestBindings() : script_test_t({bindings::bind_effect_test}) {}
    ~EffectTestBindings() override { scripts.eval("EFFTEST_Release()"); }

    static int effect_tests() {
        int count = 0;
        for (const auto& process : AllProcesses()) {
            // An entry of the list may be null, so it is checked before its name is read.
            count += process && process->IsNamed("EffTest");
        }
        return count;
    }
};

TEST_F(EffectTestBindings, NothingRunsWithoutAScene) {
    expect_results({
        {"return EFFTEST_Begin()", "false"},
        {"return _EFFTEST_AddObject('lamp', 0, 0, 0, 0, 0, 0, 0, 0, 0)", "false"},
        {"EFFTEST_SetEnable(false) EFFTEST_Capture() EFFTEST_Release()", ""},
    });
    EXPECT_EQ(effect_tests(), 0);
}

TEST_F(EffectTestBindings, AFieldThatDoesNotLoadStillLeavesTheProcess) {
    // Create answers false because the field does not load, yet the process it leaves behind is
    // enough for Begin to answer true below.
    expect_results({{"return EFFTEST_Create('nowhere', 'nobody')", "false"}});
    EXPECT_EQ(effect_tests(), 1);
    EXPECT_EQ(TopProcess()->name(), "EffTest");
    expect_results({{"return _EFFTEST_AddObject('lamp', 0, 0, 0, 1, 1, 1, 0, 0, 0)", "false"},
                    {"EFFTEST_SetEnable(false) return EFFTEST_Begin()", "true"}});
    EXPECT_TRUE(TopProcess()->active());
    EXPECT_TRUE(TopProcess()->visible());

    // A second scene replaces the first.
    expect_results({{"return EFFTEST_Create('nowhere', 'nobody')", "false"}});
    EXPECT_EQ(effect_tests(), 1);
    expect_results({{"EFFTEST_Release() return EFFTEST_Begin()", "false"}});
    EXPECT_EQ(effect_tests(), 0);
    EXPECT_TRUE(brannet::object_list().empty());
}

} // namespace
