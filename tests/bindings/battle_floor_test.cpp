/*
 * Runs script snippets against the battle functions for floors and units and compares the text of
 * their answers with what is expected. The fixture binds both function families to one script
 * host, and a test hands code to that host. Some tests first change shared state, such as the text
 * table, the dungeon mode or the current battle, and expect the answers to follow it. Others read
 * state back after a call, because entering a floor also writes the dungeon selectors and the
 * numbered values.
 */
#include "battle/support/setup_fixture.h"
#include "battle/system/system.h"
#include "bindings/families.h"
#include "bindings/script_api.h"
#include "data/dungeon_selectors.h"
#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "script/host.h"
#include "script/support/functions_registered.h"
#include "script/support/script_fixture.h"
#include "script/variables.h"
#include "store/records/dungeon_record.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using testing::HasSubstr;

// The names are looked up as written here, so _Btl_GetOppositeDir keeps its lower-case letters.
// The snippets below call it by the same spelling.
constexpr std::string_view floor_functions[] = {
    "_BTL_InitFloor",          "_BTL_NextFloor",      "_BTL_GetStageID",    "BTL_FindEntryFloorSerial",
    "BTL_FindBossFloorSerial", "_BTL_GetFloorNo",     "_BTL_GetFloorLevel", "_BTL_GetTerrain",
    "_BTL_GetFloorName",       "_BTL_GetFloorNameEx", "BTL_GetDropInfName", "_BTL_LoadStratum",
    "_BTL_LoadRawStratum",     "BTL_GetRoomSizeX",    "BTL_GetRoomSizeZ",   "BTL_IsRainFloor",
    "BTL_IsSnowFloor",         "BTL_IsAccelHungry",   "BTL_GetDeadTime",    "_Btl_GetOppositeDir",
    "_BTL_StoreMusicNo"};

// The registration test passes the whole array, so a name added here is checked without any other
// change.
constexpr std::string_view unit_functions[] = {"_BTL_SetPlayer",
                                               "BTL_GetPlayerX",
                                               "BTL_GetPlayerZ",
                                               "BTL_GetPlayerDir",
                                               "_BTL_AddAnyUnit",
                                               "_BTL_AddSelectItem",
                                               "_BTL_CarryEnemy",
                                               "_BTL_AddInitialEnemy",
                                               "_BTL_AddInitialRescueEnemy",
                                               "BTL_AddInitialStop",
                                               "BTL_AddInitialStopSp",
                                               "_BTL_AddInitialTrap",
                                               "BTL_AddInitialItem",
                                               "_BTL_AddRewardItem",
                                               "_BTL_AddRescuedItem",
                                               "BTL_PreLoad",
                                               "BTL_AddedSummons",
                                               "_BTL_ZakoKotodamaCanceller",
                                               "_BTL_ZakoYoukonCanceller",
                                               "_BTL_ZakoYourikiCanceller",
                                               "_BTL_BossGrabCanceller",
                                               "BTL_ReserveZako",
                                               "BTL_ReserveMutant",
                                               "BTL_GetEnemyCount",
                                               "BTL_IsStayEnemy",
                                               "BTL_GetCurseRate",
                                               "BTL_SetCurseRate",
                                               "BTL_GetMutantRate",
                                               "BTL_SetMutantRate",
                                               "BTL_GetMutantLevel",
                                               "BTL_SetMutantLevel",
                                               "_BTL_PopupKotodama",
                                               "_BTL_PopupYoukon",
                                               "_BTL_LookPlayer",
                                               "_BTL_LookBoss",
                                               "BTL_OnInitializedFloor"};

// Both families are bound because one test may need functions of each, as the one without a battle
// does. The host lives as long as the test, so what one snippet leaves behind is seen by the next.
class BattleFunctions : public setup_fixture_t {
protected:
    // Compares the printed form of the results: values are joined by a comma and a space, strings
    // stand in quotes, and a call that returns nothing prints as empty text. An id passed through
    // tostring therefore appears quoted. The code is added to the failure message, since the rows
    // of a list share one check.
    void expect_results(std::initializer_list<std::pair<std::string_view, std::string_view>> cases) {
        for (const auto& [code, results] : cases) {
            EXPECT_EQ(scripts.eval(code), results) << code;
        }
    }

    // Must be declared before the host, which is constructed from it.
    game_files_t files;
    // Stands before the host as well, so the capture is already running while the functions are
    // bound.
    log_capture_t log;
    scripts_t scripts{files, {bindings::bind_battle_floor, bindings::bind_battle_units}};
};

// The fixture's host knows two families. It is closed and the full API connected before the
// reload, so that the names are looked up in a host built with all of it.
TEST_F(BattleFunctions, AreAllRegisteredWithTheWholeApi) {
    CloseScriptHost();
    connect_script_api();
    ReloadScript();
    EXPECT_TRUE(functions_registered(scripts, floor_functions));
    EXPECT_TRUE(functions_registered(scripts, unit_functions));
}

// Arguments are checked by type and by count. '[no object]' stands for an absent argument on
// either side of the message: _BTL_InitFloor with three arguments reports #4 as given '[no
// object]', while _BTL_NextFloor with five reports #5 as a number where '[no object]' was
// expected.
TEST_F(BattleFunctions, RefuseWrongArguments) {
    // Builds the full text the host answers with, line break and indentation included, because the
    // comparison below is exact. Positions count from 1.
    const auto error = [](std::string_view function, int position, std::string_view given, std::string_view wanted) {
        return "error: error in function '" + std::string(function) + "'.\n     argument #" + std::to_string(position) +
               " is '" + std::string(given) + "'; '" + std::string(wanted) + "' expected.\n";
    };
    // The messages are held as std::string because they are built at run time; a view would point
    // into a temporary that is gone by the time the loop reads it.
    const std::pair<std::string_view, std::string> cases[] = {
        {"_BTL_InitFloor(1001, 1, 0, 4)", error("_BTL_InitFloor", 4, "number", "boolean")},
        {"_BTL_InitFloor(1001, 1, 0)", error("_BTL_InitFloor", 4, "[no object]", "boolean")},
        {"_BTL_NextFloor(true, false, false, false, 1)", error("_BTL_NextFloor", 5, "number", "[no object]")},
        {"_BTL_GetFloorName({})", error("_BTL_GetFloorName", 1, "table", "number")},
        {"_BTL_LoadRawStratum(1, {}, false)", error("_BTL_LoadRawStratum", 2, "table", "string")},
        {"_Btl_GetOppositeDir(1, 2)", error("_Btl_GetOppositeDir", 3, "[no object]", "number")},
        {"BTL_GetDeadTime(0)", error("BTL_GetDeadTime", 1, "number", "[no object]")},
        {"_BTL_AddAnyUnit(1, 2, 3, 4, 5, 6, 7)", error("_BTL_AddAnyUnit", 8, "[no object]", "number")},
        {"_BTL_AddInitialTrap(1, 2)", error("_BTL_AddInitialTrap", 1, "number", "boolean")},
        {"BTL_AddInitialStopSp(5)", error("BTL_AddInitialStopSp", 1, "number", "table")},
        {"BTL_AddInitialStopSp({1}, 2)", error("BTL_AddInitialStopSp", 2, "number", "[no object]")},
        {"_BTL_AddRewardItem(1, 2, 3, 'x', 5, false)", error("_BTL_AddRewardItem", 4, "string", "number")},
        {"_BTL_PopupKotodama(1234, 2)", error("_BTL_PopupKotodama", 3, "[no object]", "boolean")},
        {"_BTL_LookBoss(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)", error("_BTL_LookBoss", 11, "number", "[no object]")},
        {"BTL_SetCurseRate()", error("BTL_SetCurseRate", 1, "[no object]", "number")},
        {"BTL_OnInitializedFloor(1)", error("BTL_OnInitializedFloor", 1, "number", "[no object]")},
    };
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(scripts.eval(code), message) << code;
    }
}

// 620756993 is 0x25000001 in decimal, so the entry search takes a stage id as well as a floor:
// both 1003 and 0x25000001 lead to 1001. Floor 7 answers 0 for stage, entry and terrain, while
// 12345 comes back as its own floor number with level 0.
TEST_F(BattleFunctions, AnswerForFloorsOfTheTable) {
    expect_results({
        {"return tostring(_BTL_GetStageID(1002)), _BTL_GetStageID(7)", "\"620756993\", 0"},
        {"return _BTL_GetFloorNo(12345), _BTL_GetFloorLevel(12345)", "12345, 0"},
        {"return _BTL_GetFloorNo(1002), _BTL_GetFloorLevel(1001)", "2, 5"},
        {"return BTL_FindEntryFloorSerial(1003), BTL_FindEntryFloorSerial(0x25000001), BTL_FindEntryFloorSerial(7)",
         "1001, 1001, 0"},
        // The search starts at the floor itself: a floor after the boss has none ahead of it.
        {"return BTL_FindBossFloorSerial(1001), BTL_FindBossFloorSerial(1002), BTL_FindBossFloorSerial(1003)",
         "1002, 1002, 0"},
        {"return tostring(_BTL_GetTerrain(1001)), _BTL_GetTerrain(7)", "\"620756993\", 0"},
    });
}

// The second argument becomes the level and the third the value. Level 1 selects the mode kaerazu,
// and the value 7 is stored as it is.
TEST_F(BattleFunctions, EnterAFloorWithTheSelectorsOfItsStage) {
    EXPECT_EQ(scripts.eval("return tostring(_BTL_InitFloor(2001, 1, 7, false))"), "\"621805576\"");
    EXPECT_EQ(velmora::dungeon_selectors().mode, velmora::dungeon_mode::kaerazu);
    EXPECT_EQ(velmora::dungeon_selectors().level, 1);
    EXPECT_EQ(velmora::dungeon_selectors().value, 7);
    EXPECT_EQ(velmora::data::ivalue_at(7), special_floor);
    EXPECT_EQ(velmora::data::ivalue_at(18), 5);
    EXPECT_EQ(velmora::data::ivalue_at(6), 1);

    // Without a level the mode is the normal one.
    EXPECT_EQ(scripts.eval("return tostring(_BTL_InitFloor(2001, 0, 3, false))"), "\"621805576\"");
    EXPECT_EQ(velmora::dungeon_selectors().mode, velmora::dungeon_mode::normal);

    // Drops what the earlier calls logged, so that the message found below can come from the
    // failing call alone.
    log.take();
    EXPECT_EQ(scripts.eval("return _BTL_InitFloor(0x7777abc, 1, 4, true)"), "0");
    EXPECT_THAT(log.take(), HasSubstr("): error: floor not found. 7777abc"));
    // The selectors were set before the floor was looked for.
    EXPECT_EQ(velmora::dungeon_selectors().value, 4);
    // The failed entry has changed the selectors but not this numbered value, which still names
    // the floor entered before.
    EXPECT_EQ(velmora::data::ivalue_at(7), special_floor);
}

// Floor 1001 uses the format "%n%d-%s", where the name Cave takes the place of %d and the other
// marks stay as text. Floor 1002 gives the bare name, and 2001, whose stage has no name in this
// document, gives an empty string.
TEST_F(BattleFunctions, NameFloorsByFormatsFromTheTextTable) {
    store.data.put_document(u"btText", R"({"0": {"127": "%n%d-%s", "126": "%s %dF"}, "1": {"620756993": "Cave"}})");
    // The shift binds tighter than the or, so the value is 3 in the upper sixteen bits and 4 in
    // the lower. The 4 is what appears in "Cave 4F".
    velmora::data::set_ivalue(6, 3 << 16 | 4);
    // The format's own text stands where nothing fits it, and the name fills the number.
    expect_results({
        {"return _BTL_GetFloorName(1001), _BTL_GetFloorName(1002), _BTL_GetFloorName(2001)",
         "\"%nCave-%s\", \"Cave\", \"\""},
        {"return _BTL_GetFloorNameEx(1002), _BTL_GetFloorNameEx(12345)", "\"Cave 4F\", \"\""},
    });
}

// The answer is two table names joined by a plus sign. Within mode 1 the first changes with the
// level, from droppedinf_kaeraz1_t at level 1 to droppedinf_kaeraz2_t at level 3.
TEST_F(BattleFunctions, NameTheDropTablesInForce) {
    struct drop_case_t {
        std::int32_t mode;
        std::int32_t level;
        std::int32_t difficulty;
        const char* name;
    };
    const drop_case_t cases[] = {
        {3, 2, 2, "droppedinf_kodoku1_t+droppedinf_nightmare_t"},
        {0, 0, -1, "droppedinf_nml_dungeon_t+droppedinf_easy_t"},
        {1, 1, 0, "droppedinf_kaeraz1_t+droppedinf_normal_t"},
        {1, 3, -2, "droppedinf_kaeraz2_t+droppedinf_veryeasy_t"},
        {2, 1, 1, "droppedinf_nml_dungeon_t+droppedinf_easy_t"},
    };
    // Mode and difficulty change between calls to the same host, so the name has to be worked out
    // anew at the time of the call.
    for (const drop_case_t& c : cases) {
        velmora::set_dungeon_mode(c.mode, c.level, 0, false);
        set_named_int("Difficulty", c.difficulty);
        EXPECT_EQ(scripts.eval("return BTL_GetDropInfName()"), std::string("\"") + c.name + "\"") << c.name;
    }
}

// Without a current battle the functions still check their arguments and then give a neutral
// answer: false, 0, or the lowest 32-bit integer for a player coordinate. A function that returns
// nothing prints as nil in the middle of a list and vanishes at its end, which is why the four
// calls ending in BTL_SetMutantLevel(3) give three zeros.
TEST_F(BattleFunctions, AnswerNothingWithoutABattle) {
    velmora::battle::system_t::set_current(nullptr);
    expect_results({
        {"return _BTL_LoadStratum(true), _BTL_LoadRawStratum(1, nil, false)", "false, false"},
        {"return BTL_GetRoomSizeX(), BTL_GetRoomSizeZ(), BTL_GetDeadTime()", "0, 0, 0"},
        {"return BTL_IsRainFloor(), BTL_IsSnowFloor(), BTL_IsAccelHungry()", "false, false, false"},
        {"return _Btl_GetOppositeDir(1, 1, 0)", "4"},
        {"return tostring(BTL_GetPlayerX()), tostring(BTL_GetPlayerZ()), BTL_GetPlayerDir()",
         "\"-2147483648\", \"-2147483648\", -1"},
        {"return _BTL_AddAnyUnit(256, 1, 1, 0, 0, 0, 0, 0), _BTL_AddInitialEnemy(0, 3), BTL_AddInitialStop()",
         "0, false, false"},
        {"return _BTL_AddInitialTrap(false, 0), BTL_AddInitialItem(), _BTL_AddRewardItem(1, 1, 0, 0, 0, false)",
         "false, false, 0"},
        {"return _BTL_ZakoKotodamaCanceller(), _BTL_BossGrabCanceller(), BTL_ReserveZako(), BTL_ReserveMutant()",
         "false, false, false, false"},
        {"return BTL_GetEnemyCount(), BTL_IsStayEnemy(), _BTL_LookPlayer(1), _BTL_LookBoss(1, 0, 0, 0, 0, 0, 0, 0, 0, "
         "0)",
         "0, false, false, false"},
        {"return BTL_GetCurseRate(), BTL_GetMutantRate(), BTL_GetMutantLevel(), BTL_SetMutantLevel(3)", "0, 0, 0"},
        {"return _BTL_AddRescuedItem(1, 2, 3), BTL_OnInitializedFloor(), _BTL_PopupKotodama(1234, 2, true)",
         "false, nil"},
        {"return _BTL_StoreMusicNo(5)", ""},
    });
    // The call above was given 5, so a 0 here shows that nothing was stored without a battle.
    EXPECT_EQ(velmora::data::dungeon_data().music_number, 0);
}

} // namespace
} // namespace test
