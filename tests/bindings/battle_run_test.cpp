/*
 * Drives a battle's life from script: start, show, activate, finish, release and restore, along
 * with the latest result that outlives it. The fixture supplies two small table files and a
 * recording facade, and collects the messages meant for the player in a string. Expressions in a
 * row run from left to right, and the rows of a list run in order against the same state. A setter
 * can therefore stand beside the getter that proves it, and reordering rows changes what they
 * test.
 */
#include "battle/system/battle_launch.h"
#include "battle/system/saved_battle.h"
#include "battle/system/scene_hooks.h"
#include "bindings/families.h"
#include "content/fld_writer.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "interface/support/recording_facade.h"
#include "platform/os/code_page.h"
#include "process/process.h"
#include "script/support/script_test_base.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

namespace {

namespace battle = velmora::battle;
namespace data = velmora::data;

// Prepares the files and hooks a battle needs to start, and undoes both the battle and the hooks
// afterwards, because they are global and would reach the next test.
class BattleRunFunctions : public test::script_test_t {
protected:
    BattleRunFunctions() : script_test_t({bindings::bind_battle_run}) {
        battle::scene_hooks() = {};
        battle::scene_hooks().make_facade = [](battle::system_t&) {
            return std::make_unique<test::recording_facade_t>();
        };
        put_battle_tables();
        // The hook holds a pointer to this fixture, so it must be cleared before the fixture is
        // gone. Texts are appended, and a test that wants just the next one empties the string
        // first.
        battle::launch_hooks().tell_player = [this](std::u16string_view text) { told += os::to_utf8(text); };
    }

    /// The tables that no floor is played without, with a record each.
    static void put_battle_tables() {
        test::write_file(test::game_folder() / "data/btUnit.dat", content::write_fld<velmora::info::unitinf_t>({{}}));
        test::write_file(test::game_folder() / "data/btSkill.dat", content::write_fld<velmora::info::skillinf_t>({{}}));
        // Resetting the tables after the files are written keeps records loaded by an earlier test
        // from standing in for the new ones.
        velmora::info::unit_table.fld_reset();
        velmora::info::skill_table.fld_reset();
    }
    // The battle and the processes go first, while the hooks they were started with are still set.
    ~BattleRunFunctions() override {
        battle::release_battle();
        ReleaseAllProcesses();
        battle::scene_hooks() = {};
        battle::launch_hooks() = {};
    }

    test::fresh_store_t store;
    std::string told;
};

// A stored result of 0 reads as -1 when no battle is being fought. The flags are set to
// 4294967295, which has all 32 bits set, and printed with '%.0f' so that the digits come out in
// full.
TEST_F(BattleRunFunctions, KeepTheLatestResultAcrossTheBattle) {
    expect_results({
        {"BTL_SetLatestResult(0), BTL_GetLatestResult()", "true, -1"},
        {"BTL_SetLatestFlags(4294967295), string.format('%.0f', BTL_GetLatestFlags()), BTL_IsSacrifice()",
         R"(true, "4294967295", true)"},
        {"BTL_SetLatestValue(7), BTL_GetLatestValue()", "true, 7"},
        // A new battle starts undecided, which reads as 0 with neither value nor flags while it is fought.
        {"_BTL_Initialize(false), BTL_GetLatestResult(), BTL_GetLatestValue(), BTL_GetLatestFlags()", "true, 0, 0, 0"},
        {"BTL_SetLatestResult(2), BTL_SetLatestValue(7), BTL_GetLatestResult(), BTL_GetLatestValue()",
         "true, true, 2, 7"},
    });
}

// A battle that has just been initialized is neither visible nor active; each is switched on by
// its own call. The request to finish early belongs to the battle and reads false again after the
// release.
TEST_F(BattleRunFunctions, StartSwitchAndReleaseABattle) {
    expect_results({
        {"_BTL_Run(), BTL_IsActive(), BTL_DisableSave(), BTL_IsStopTheWorld()", "false, false, false, false"},
        {"BTL_HasRestore(), BTL_RestoreData()", "false, false"},
        {"_BTL_Initialize(true), BTL_IsVisible(), BTL_IsActive()", "true, false, false"},
        {"BTL_SetVisible(true), BTL_IsVisible()", "nil, true"},
        {"_BTL_SetActive(false, true), BTL_IsActive()", "nil, false"},
        {"_BTL_SetActive(true, nil), BTL_IsActive()", "nil, true"},
        {"BTL_FinishAsSoonAsPossible(), BTL_IsFinishAsSoonAsPossible(), _BTL_ReserveWinEvent()", "true, true, true"},
        {"_BTL_Release(), BTL_IsActive(), BTL_IsFinishAsSoonAsPossible()", "nil, false, false"},
    });
}

TEST_F(BattleRunFunctions, NoBattleStartsWithoutItsTablesAndThePlayerIsToldWhy) {
    std::filesystem::remove(test::game_folder() / "data/btSkill.dat");
    expect_results({{"_BTL_Initialize(false), BTL_IsVisible()", "false, false"}});
    EXPECT_THAT(told, testing::AllOf(testing::HasSubstr("data/btSkill.dat"), testing::HasSubstr("is missing")));
    // btSkill.dat is still gone at this point, yet the message must name btUnit.dat, now present
    // but unreadable as a table.
    test::write_file(test::game_folder() / "data/btUnit.dat", std::string_view("no table"));
    told.clear();
    data::stored_battle_document() = {0x7b, 0x01, 0xff};
    expect_results({{"BTL_RestoreData(), _BTL_Initialize(false)", "false, false"}});
    EXPECT_THAT(told, testing::HasSubstr("data/btUnit.dat\" is damaged"));
    EXPECT_EQ(battle::current_battle(), nullptr);
}

// The failed restore also discards the document: BTL_HasRestore answers true before the attempt
// and false after it, so the same data is not tried twice.
TEST_F(BattleRunFunctions, ADamagedSavedBattleIsDroppedAndNoBattleIsLeft) {
    battle::connect_battle_launch();
    data::stored_battle_document() = {0x7b, 0x01, 0xff};
    expect_results(
        {{"BTL_HasRestore(), BTL_RestoreData(), BTL_HasRestore(), BTL_IsVisible()", "true, false, false, false"}});
    EXPECT_EQ(battle::current_battle(), nullptr);
    // The fixture's destructor does not reset these hooks, so the test that connects them clears
    // them itself.
    battle::saved_battle_hooks() = {};
}

// Two blank delivery records are put in first. The calls must leave that list empty, even though
// BTL_CollectRescue answers false.
TEST_F(BattleRunFunctions, AnswerTheFeaturesThisGameDoesNotHave) {
    data::edit_item_list(data::item_container_t::delivery).records.resize(2);
    expect_results({
        {"BTL_CollectRescue()", "false"},
        {"RequestGameServer('a', 'b'), BTL_GetRescueID(), BTL_GetReminiscence(3)", R"("", 0, false)"},
        {"_BTL_AutoWait(1, nil), BTL_GetDebugCameraAtX()", "nil, 0"},
    });
    EXPECT_TRUE(data::item_list(data::item_container_t::delivery).records.empty());
}

// One refused argument replaces the answer of the whole row with the error text.
TEST_F(BattleRunFunctions, RefuseWrongArguments) {
    expect_results({
        {"_BTL_Initialize('x')", "error: error in function '_BTL_Initialize'.\n     argument #1 is 'string'; 'boolean' "
                                 "expected.\n"},
        {"_BTL_Run(1)",
         "error: error in function '_BTL_Run'.\n     argument #1 is 'number'; '[no object]' expected.\n"},
        {"BTL_SetLatestResult({})",
         "error: error in function 'BTL_SetLatestResult'.\n     argument #1 is 'table'; 'number' expected.\n"},
    });
}

} // namespace
