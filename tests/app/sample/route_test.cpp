// Plays the sample game from end to end with keys and clicks. FOLGRIN_SHOTS keeps a picture of each stop.

#include "app/dialogs/language_dialog.h"
#include "app/dialogs/launcher.h"
#include "app/sample/play_fixture.h"
#include "data/locale/localize_info.h"
#include "effect/scene_mgr.h"
#include "foundation/system/registry.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/choice/selection.h"
#include "scenario/message/back_log.h"
#include "script/host.h"
#include "store/save/slot_list.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Points on the title and its gallery, given in the pixels of the screen the tests start with by
// default. The one test that sets another screen size uses keys alone and none of these.
constexpr math::point_t gallery_button{210, 522};
constexpr math::point_t wood_picture{640, 250};
constexpr math::point_t river_picture{1000, 250};
constexpr math::point_t walk_button{1070, 646};

// Most helpers first wait for a state and then act, so a test reads as a list of stops. The wait
// turns pages on the way, which means a stop must lie ahead of the current page.
class SampleGame : public play_fixture_t {
protected:
    // The frames after the click let the game act on it before the caller looks at the screen or
    // the top scene.
    void click(math::point_t position) {
        game->click(position);
        long_frames(8);
    }

    // This overload hides the fixture's read_to of one argument, so the call inside has to name
    // the fixture class.
    void read_to(std::string_view words, std::string_view shot_name) {
        play_fixture_t::read_to(words);
        shot(shot_name);
    }

    // Waits for the choice to open before any key is sent. Return alone takes the first row, and
    // Down then Return takes the second.
    void choose(std::initializer_list<std::string_view> keys) {
        read_until(scenario::selection_open);
        shot("choice");
        press(keys);
    }

    // Scenes are matched by their exact name, and a scene counts only once it is on top.
    void reach(std::string_view name) {
        read_until([&] { return top_scene() == name; });
    }

    /// The lamplighter's workshop opens at the top of the cellar steps; its last row sets off down them.
    void leave_workshop() {
        reach("Camp");
        shot("workshop");
        // One step up lands on the last row, so this needs no count of the rows above it.
        press({"Up", "Return"});
        long_frames(4);
    }

    /// Back in the workshop after the cellars, the last of Mira's errands is the climb up the tower.
    void climb_the_tower() {
        read_until(scenario::selection_open);
        shot("errands");
        // Here the rows are counted: six steps down from the first row reach the seventh. A row
        // added or removed before the climb changes the number of Downs needed.
        press({"Down", "Down", "Down", "Down", "Down", "Down", "Return"});
    }

    void shot(std::string_view name) {
        // The running test's name goes into the picture's name, so stops with the same label in
        // two tests stay apart: "title" here becomes sample_IsSavedQuitContinuedAndFinished_title.
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        save_shot(*game, "sample_" + test + "_" + std::string(name));
    }
};

// Stands in for the battle's script functions, which a floor needs: each call is written down, and every floor is left
// by its stairs but the last, whose crab falls. The party's functions are the program's own.
constexpr std::string_view stand_in_battle = R"lua(
    battle_calls = {}
    local floor, result, won = 0, -1, false
    local function note(name, ...)
        local words = {name}
        for _, value in ipairs({...}) do
            words[#words + 1] = tostring(value)
        end
        battle_calls[#battle_calls + 1] = table.concat(words, ",")
    end
    local function stand_in(name, answer)
        _G[name] = function(...)
            note(name, ...)
            return answer
        end
    end
    for _, name in ipairs({"_BTL_LoadStratum", "_BTL_SetPlayer", "_BTL_AddInitialEnemy", "BTL_AddInitialItem",
                           "_BTL_AddInitialTrap", "BTL_AddInitialStop", "_BTL_AddAnyUnit", "_BTL_ReserveWinEvent",
                           "BTL_Initialized", "BTL_SetVisible", "_BTL_Release", "_BTL_ResetStatus"}) do
        stand_in(name, true)
    end
    -- A test that sets restored_floor has a battle saved on that floor.
    BTL_HasRestore = function() note("BTL_HasRestore") return restored_floor ~= nil end
    BTL_RestoreData = function()
        note("BTL_RestoreData")
        floor, restored_floor = restored_floor, nil
        return true
    end
    stand_in("_BTL_Initialize", true)
    BTL_FindBossFloorSerial = function(first) return first + 2 end
    _BTL_InitFloor = function(id, ...) note("_BTL_InitFloor", id, ...) floor = id return 0x25000001 end
    _BTL_NextFloor = function(...) note("_BTL_NextFloor", ...) floor = floor + 1 return true end
    _BTL_Run = function() note("_BTL_Run", floor) result = floor == 1003 and -1 or 4 won = floor == 1003 return true end
    BTL_GetLatestResult = function()
        if won then
            won = false
            _cellars_jump_("win_event")
            _cellars_loop_("win_event")
        end
        return result == -1 and 0 or result
    end
    BTL_SetLatestResult = function(value) note("BTL_SetLatestResult", value) result = value return true end
    function battle_log()
        return table.concat(battle_calls, " ")
    end
)lua";

// Two runs of the game share one sandbox: the first saves and quits in the middle of the story,
// the second loads that save, plays to the end and then looks into the gallery that the
// playthrough has opened.
TEST_F(SampleGame, IsSavedQuitContinuedAndFinished) {
    draw_frames();
    start();
    reach("Title");
    shot("title");
    press({"Return"});
    // The cellars' floors are played by tests of their own; here the way through them is all that counts.
    game->lua(stand_in_battle);
    choose({"Return"});
    read_to("They overslept", "wood");
    leave_workshop();
    climb_the_tower();
    choose({"Return"});
    read_to("The bigger half", "saved");
    // One pixel of the picture behind the saved page is kept, to be compared with the same point
    // after the load.
    const gfx::color_t fox = game->screen().at(1024, 280);

    press({"F6"});
    shot("system_menu");
    // The first Return takes the menu's top row, the save screen, and the second writes the first
    // slot.
    press({"Return", "Return"});
    shot("save_screen");
    // Escape goes back to the system menu, two steps up reach the row that quits, and the two
    // Returns pick it and confirm.
    press({"Escape", "Up", "Up", "Return", "Return"});
    ASSERT_FALSE(game->running());

    start();
    reach("Title");
    // The second row of the title opens the load screen, where the next Return takes the first
    // slot.
    press({"Down", "Return"});
    shot("load_screen");
    press({"Return"});
    long_frames(15);
    shot("continued");
    // No page has been turned since the load, so the text must have come back with the save
    // itself.
    ASSERT_THAT(story_page(), HasSubstr("The bigger half"));
    EXPECT_THAT(game->screen().at(1024, 280), IsColor(fox));
    EXPECT_TRUE(CSceneMgr::Get() && CSceneMgr::Get()->visible) << "the leaves fall as they did";

    // Both choices have come through the save.
    read_to("A thousand fireflies", "ending");
    read_to("has him for good", "festival");
    reach("Staffroll");
    long_frames(120);
    shot("staff_roll");
    reach("Title");

    click(gallery_button);
    shot("gallery");
    // The first choice of this playthrough took the way through the wood, so the river was never
    // visited and its picture must not start a story. The title staying on top shows that.
    click(river_picture);
    EXPECT_EQ(top_scene(), "Title") << "a place that was not visited is locked";
    click(wood_picture);
    EXPECT_THAT(story_page(), HasSubstr("The beech wood"));
    reach("Title");
    shot("gallery_again");
}

// Checks the script's side of the cellars: which battle functions it calls, with which arguments
// and in which order, over all three floors.
TEST_F(SampleGame, GoesDownThroughTheCellarsBeforeTheBeacon) {
    start();
    reach("Title");
    press({"Return"});
    game->lua(stand_in_battle);
    choose({"Return"});
    read_to("The oil jar by the door is empty", "oil");
    leave_workshop();
    read_to("three cellars went down", "cellars");
    read_to("With the old crab's barrel", "oil_found");
    climb_the_tower();

    // The calls that fill a floor are the same on each of the three floors; the last adds its crab
    // and the win event after them.
    const std::string floor_set_up =
        "_BTL_LoadStratum,false _BTL_SetPlayer,-2147483648,-2147483648,-1 "
        "_BTL_AddInitialEnemy,0,-2147483648 BTL_AddInitialItem _BTL_AddInitialTrap,false,0 "
        "BTL_AddInitialStop ";
    const std::string floor_run = "BTL_Initialized BTL_SetVisible,true _BTL_Run,";
    // The log joins a call's arguments with commas and the calls with spaces. Functions that write
    // no note, such as BTL_GetLatestResult, do not show up in it.
    const auto calls = CallScriptFunction("battle_log", {}, 1);
    ASSERT_TRUE(calls);
    EXPECT_EQ(calls->front().text(), "BTL_HasRestore BTL_HasRestore _BTL_InitFloor,1001,0,0,false "
                                     "_BTL_Initialize,false " +
                                         floor_set_up + floor_run +
                                         "1001 _BTL_Release _BTL_NextFloor,false,false,false,false "
                                         "_BTL_Initialize,false " +
                                         floor_set_up + floor_run +
                                         "1002 _BTL_Release _BTL_NextFloor,false,false,false,false "
                                         "_BTL_Initialize,false " +
                                         floor_set_up +
                                         "_BTL_AddAnyUnit,103,-2147483648,-2147483648,-1,0,1,0,0 "
                                         "_BTL_ReserveWinEvent " +
                                         floor_run + "1003 BTL_SetLatestResult,5 _BTL_Release");
    // Mira leads, with the wisp beside her.
    EXPECT_TRUE(CallScriptFunction("BTL_IsExistPlayer", {10}, 1)->front().boolean());
    // The party's functions are not stood in for, so these answers come from the program's own
    // state as the script left it.
    EXPECT_TRUE(CallScriptFunction("BTL_IsValetActive", {40}, 1)->front().boolean());
    EXPECT_EQ(CallScriptFunction("BTL_GetValetLevel", {40}, 1)->front().number(), 1);

    choose({"Return"});
    read_to("The bigger half", "tower");
}

// The saved floor is the middle one, so the run shows both halves: 1002 is taken up as it was, and
// 1003 is set up afresh after it.
TEST_F(SampleGame, GoesOnWithTheCellarFloorOfASavedBattle) {
    start();
    reach("Title");
    press({"Return"});
    // As a game loaded from a save on the store room: the floor and the script's note of it come back.
    game->lua(std::string(stand_in_battle) + "\nrestored_floor = 1002\nSetVar('cellar_floor', 1002)");
    choose({"Return"});
    leave_workshop();
    read_to("With the old crab's barrel", "oil_found");
    climb_the_tower();

    const auto calls = CallScriptFunction("battle_log", {}, 1);
    ASSERT_TRUE(calls);
    EXPECT_THAT(std::string(calls->front().text()),
                testing::StartsWith("BTL_HasRestore BTL_HasRestore BTL_RestoreData BTL_SetVisible,true _BTL_Run,1002 "
                                    "_BTL_Release _BTL_NextFloor,false,false,false,false _BTL_Initialize,false"));
    EXPECT_THAT(std::string(calls->front().text()), HasSubstr("_BTL_Run,1003 BTL_SetLatestResult,5 _BTL_Release"));
    EXPECT_THAT(std::string(calls->front().text()), Not(HasSubstr("_BTL_InitFloor")));
    // The back log keeps the pages already read, so it can show that a page was skipped, which
    // waiting for a later page cannot.
    for (const auto& entry : scenario::msgwin_state().entries()) {
        for (const auto& line : entry.lines) {
            EXPECT_THAT(os::to_utf8(line), Not(HasSubstr("three cellars"))) << "the way down is not told again";
        }
    }
}

TEST_F(SampleGame, SavesAStoryBegunAfterTheEveningWalk) {
    // The system menu's save takes the picture of the frame before it.
    draw_frames();
    start();
    // The walk is entered and left twice, so the second round starts from a title that has already
    // come back from one.
    for (int walk = 0; walk < 2; ++walk) {
        reach("Title");
        click(walk_button);
        reach("EffTest");
        game->hold("Up");
        long_frames(20);
        // The key is let go before Escape, so that it is not still held when the title returns.
        game->release("Up");
        shot("walk");
        press({"Escape"});
    }
    reach("Title");
    press({"Return"});
    choose({"Return"});
    read_to("They overslept", "wood");
    press({"F6"});
    press({"Return", "Return"});
    shot("saved");
    // The two Returns above wrote the first slot, and its header is read back from the slot list
    // instead of from the screen.
    EXPECT_THAT(os::to_utf8(velmora::data::slot_entry(0).header.title), HasSubstr("Beech"));
}

TEST_F(SampleGame, PlaysAtOnceInTheLanguageChosenAtTheFirstStart) {
    constexpr int language_list = 1439;
    std::vector<std::string> titles;
    std::string start_button;
    // The callback answers each dialog of the start in turn and notes its title, so titles keeps
    // the order in which they appeared.
    start([&](dialog::user_t& user) {
        titles.push_back(os::to_utf8(user.dialog().title));
        if (user.dialog().id == app::launcher_dialog_id) {
            start_button = os::to_utf8(user[IDOK].text);
        }
        if (user.dialog().id == app::language_dialog_id) {
            const auto& items = user[language_list].items;
            // The row is looked up by the language number it carries, 0x411 for Japanese, so the
            // order of the list does not matter.
            const auto japanese = std::ranges::find(items, 0x411, &dialog::item_t::data);
            ASSERT_NE(japanese, items.end());
            user.select(language_list, static_cast<int>(japanese - items.begin()));
        }
        // A dialog with a No button is answered with No. Where there is none, click returns false
        // and the dialog is accepted, which is how the language list and the launcher go on.
        if (!user.click(IDNO)) {
            user.accept();
        }
    });
    reach("Title");
    ASSERT_GE(titles.size(), 2U);
    const auto japanese_text = [](std::string_view text) {
        // In UTF-8 every byte of a character outside ASCII is 0x80 or above, so one such byte
        // tells Japanese from plain English. The cast matters because char may be signed: 0xE3
        // would otherwise compare as -29. An empty text yields false.
        return std::ranges::any_of(text, [](char unit) { return static_cast<unsigned char>(unit) >= 0x80; });
    };
    EXPECT_PRED1(japanese_text, titles[1]) << "the network question";
    EXPECT_PRED1(japanese_text, start_button) << "the launcher";
    shot("title");
    press({"Return"});
    read_to("まだ湖に舟が", "village");
}

TEST_F(SampleGame, TakesTheOtherWayInJapaneseOnALargeScreen) {
    // Language and screen size are stored before the start, which reads them, so this run needs no
    // choice in the language dialog.
    INTERNATIONAL::store_language(0x411);
    RegistryWriteDword(1920, u"main", u"ScreenWidth");
    RegistryWriteDword(1080, u"main", u"ScreenHeight");
    start();
    reach("Title");
    shot("title");
    press({"Return"});
    game->lua(stand_in_battle);
    read_to("まだ湖に舟が", "village");
    // The second row at both choices covers the branches that the saved playthrough leaves out.
    choose({"Down", "Return"});
    read_to("ちょうちんは無事", "river");
    press({"PageUp"});
    shot("back_log");
    // The back log has to be closed before the story can be read on to the workshop.
    press({"Escape"});
    leave_workshop();
    climb_the_tower();
    choose({"Down", "Return"});
    read_to("金色の道", "ending");
    read_to("栗パンがふたつ", "festival");
    reach("Staffroll");
    long_frames(150);
    shot("staff_roll");
}

} // namespace
} // namespace test
