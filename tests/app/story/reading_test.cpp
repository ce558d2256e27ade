#include "app/support/story_fixture.h"
#include "app/window/window_menu.h"
#include "platform/window/input.h"
#include "platform/window/pads.h"
#include "process/cursor/cursor.h"
#include "process/process.h"
#include "process/system_menus.h"
#include "scenario/choice/selection.h"
#include "scenario/flow/script_calls.h"
#include "scenario/flow/state_dump.h"
#include "scenario/flow/variable_list.h"
#include "scenario/message/back_log.h"
#include "scenario/message/slots.h"
#include "scenario/message/typing.h"
#include "scenario/state/waits.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

constexpr std::string_view many_pages = "for n = 1, 99 do say(n) end";

struct Reading : test::story_fixture_t {
    void press(std::uint8_t button) {
        for (const bool down : {true, false}) {
            window::inject_button(button, down);
            game->frames();
        }
    }

    void roll_wheel(int notches) {
        window::inject_wheel(notches * WHEEL_DELTA);
        game->frames(2);
    }
};

TEST_F(Reading, EachWayOfAdvancingTurnsOnePage) {
    window::inject_gamepad(0, window::gamepad_t{});
    play(many_pages);
    const auto pad = [this](window::gamepad_t state) {
        window::inject_gamepad(0, state);
        game->frames(3);
        window::inject_gamepad(0, window::gamepad_t{});
        game->frames();
    };
    const std::function<void()> ways[] = {
        [&] { game->key("Return"); },
        [&] { game->key("Down"); },
        [&] {
            game->click({600, 100});
        },
        [&] { roll_wheel(-1); },
        [&] { pad({.buttons = XINPUT_GAMEPAD_A}); },
        [&] { pad({.left_y = -32768}); },
    };
    for (int page = 2; const auto& advance : ways) {
        advance();
        EXPECT_EQ(at(), page++);
    }
    window::inject_gamepad(0, std::nullopt);
}

TEST_F(Reading, ThePointerHidesWhileTheKeysTurnThePages) {
    play(many_pages);
    game->click({600, 100});
    EXPECT_EQ(cursor_shape(), cursor_shape_pointer);
    turn();
    EXPECT_EQ(cursor_shape(), cursor_shape_none);
}

TEST_F(Reading, TheFirstAdvanceCompletesTheText) {
    play(many_pages);
    settings::message().text_speed = 0;
    turn();
    ASSERT_TRUE(scenario::text_is_typing());
    turn();
    EXPECT_FALSE(scenario::text_is_typing());
    EXPECT_EQ(at(), 2);
    turn();
    EXPECT_EQ(at(), 3);
}

TEST_F(Reading, AHiddenWindowComesBackBeforeThePageTurns) {
    play(many_pages);
    press(VK_RBUTTON);
    EXPECT_FALSE(scenario::current_slot_shown());
    turn();
    EXPECT_TRUE(scenario::current_slot_shown());
    EXPECT_EQ(at(), 1);
}

TEST_F(Reading, InputIsIgnoredUnderAMenuWhenDisabledAndJustAfterTheBackLog) {
    play(many_pages);
    set_open_menu_count(1);
    turn();
    set_open_menu_count(0);
    game->lua("_SetSystemFlag(8, true)");
    turn();
    game->lua("_SetSystemFlag(8, false)");

    roll_wheel(1);
    ASSERT_TRUE(scenario::msgwin_state().IsOpen());
    run_for(0.3);
    game->key("Space");
    ASSERT_FALSE(scenario::msgwin_state().IsOpen());
    turn();
    EXPECT_EQ(at(), 1);
    run_for(0.3);
    turn();
    EXPECT_EQ(at(), 2);
}

TEST_F(Reading, SkipStopsAtUnreadTextAndAtChoices) {
    play("say(1) say(2) say(3) say(4) say(5) ask(false, 'a', 'b') say(6) say(7)");
    run_command(command::skip_mode);
    game->frames(5);
    EXPECT_EQ(at(), 1);
    turn(2);

    start_story();
    run_command(command::skip_mode);
    game->frames(20);
    EXPECT_EQ(eval("GetVar('at'), _GetSystemFlag(23)"), "4 false");

    settings::message().skip_unseen = true;
    run_command(command::skip_mode);
    game->frames(20);
    EXPECT_TRUE(scenario::selection_open());
    turn();
    game->frames(10);
    EXPECT_EQ(at(), 6);
}

TEST_F(Reading, SkipGoesOnBehindAChoiceIfThePlayerWantsThat) {
    play("say(1) ask(false, 'a') say(2) _wait('', 60, false) yield() say(3)");
    settings::message().skip_unseen = settings::message().skip_low_cancel = true;
    run_command(command::skip_mode);
    game->frames(10);
    EXPECT_TRUE(scenario::selection_open());
    turn();
    game->frames(10);
    EXPECT_EQ(at(), -1);
}

TEST_F(Reading, F3SkipsWhereSkippingIsAllowedAndTheConfigMenuMarksIt) {
    const auto marked = [] {
        dialog::menu_t menu = app::make_window_menu();
        app::update_menu_items(menu);
        return menu.find(command::skip_mode)->checked;
    };
    play(many_pages);
    game->key("F3");
    game->frames(5);
    EXPECT_EQ(at(), 1) << "an unread page";
    EXPECT_FALSE(marked());

    settings::message().skip_unseen = true;
    game->key("F3");
    EXPECT_TRUE(marked());
    game->frames(5);
    const int page = at();
    EXPECT_GT(page, 2);
    game->key("F3");
    EXPECT_FALSE(marked());
    game->frames(5);
    EXPECT_LE(at(), page + 1);
}

TEST_F(Reading, ControlSkipsForAsLongAsItIsHeld) {
    play(many_pages);
    game->hold("Left Ctrl");
    game->frames(10);
    game->release("Left Ctrl");
    game->frames();
    const int page = at();
    EXPECT_GT(page, 4);
    game->frames(5);
    EXPECT_EQ(at(), page);
}

TEST_F(Reading, AutoWaitsForTheVoice) {
    play("say(1) _playvoice('_line', false) say(2) say(3) say(4)");
    settings::message().auto_interval = 500;
    run_command(command::auto_mode);
    run_for(0.4);
    EXPECT_EQ(at(), 1);
    run_for(0.4);
    EXPECT_EQ(at(), 2);
    run_for(2);
    EXPECT_EQ(at(), 2);
    run_for(0.5);
    EXPECT_EQ(at(), 3);

    press(VK_RBUTTON);
    run_for(4);
    EXPECT_EQ(eval("GetVar('at'), _GetSystemFlag(3)"), "3 false");
    turn();
    EXPECT_EQ(at(), 4);
}

TEST_F(Reading, TimedPagesAndWaitsEndByThemselves) {
    play("say(1, 0.5) SetVar('at', 2) _wait('', 1, false) yield() say(3) SetVar('at', 4) _wait('', 9, true) yield()");
    run_for(0.4);
    EXPECT_EQ(at(), 1);
    run_for(0.2);
    turn();
    run_for(0.7);
    EXPECT_EQ(at(), 2);
    run_for(0.3);
    EXPECT_EQ(at(), 3);

    settings::scenario().adv_effect_enable = false;
    turn();
    EXPECT_EQ(at(), -1);
}

TEST_F(Reading, AStrictWaitTellsWhetherItWasSkipped) {
    play("for n, skippable in ipairs{false, true, true} do "
         "SetVar('at', n) _strict_wait(GetTimer() + 0.5, skippable) yield() _G['skipped' .. n] = _GetSystemFlag(22) "
         "end");
    turn();
    EXPECT_EQ(at(), 1);
    run_for(0.6);
    turn();
    EXPECT_EQ(at(), 3);
    run_for(0.6);
    EXPECT_EQ(eval("skipped1, skipped2, skipped3"), "false true false");
}

TEST_F(Reading, ACurtainHoldsTheScriptOnlyOnALetterboxedScreen) {
    play("_curtain(true, -1) yield() say(1)");
    EXPECT_EQ(at(), 1);

    game.reset();
    choose_screen({1280, 1024});
    start_story();
    run_for(0.4);
    EXPECT_EQ(at(), 0);
    run_for(0.2);
    EXPECT_EQ(at(), 1);
}

TEST_F(Reading, ACancelLabelLetsTheReaderLeaveAPage) {
    play("_SetCancelLabel('out') say(1) say(2)");
    EXPECT_EQ(eval("_GetCancelLabel(), _IsCancelInput()"), "out false");
    game->key("Escape");
    EXPECT_EQ(eval("GetVar('at'), _IsCancelInput()"), "2 true");
    game->lua("_SetCancelLabel('')");
    game->key("Escape");
    EXPECT_EQ(eval("GetVar('at'), _GetCancelLabel(), _IsCancelInput()"), "2 nil false");
}

TEST_F(Reading, SystemFlagsHaveTheirConsequences) {
    play(many_pages);
    settings::message().skip_unseen = true;
    const std::pair<std::string_view, std::string_view> steps[] = {
        {"_GetSystemFlag(1), _GetSystemFlag(13), _GetSystemFlag(27), _SetSystemFlag(-1, true)",
         "true false false false"},
        {"_SetSystemFlag(3, true), _SetSystemFlag(3, true), _SetSystemFlag(8, true), _GetSystemFlag(3)",
         "false true false false"},
        {"_SetSystemFlag(23, true), _GetSystemFlag(23), _GetSystemFlag(14)", "false true false"},
        {"_SetSystemFlag(4, true), _GetSystemFlag(23), _SetSystemFlag(4, false), _SetSystemFlag(8, false)",
         "false false true true"},
        {"_SetSystemFlag(14, true), _IsEffectSkip(), _SetSystemFlag(14, false), _GetSystemFlag(23)",
         "false true false false"},
        {"_SetSystemFlag(7, true), _GetSystemFlag(7), _SetSystemFlag(15, true), _GetSystemFlag(15)",
         "false false false false"},
        {"_SetSystemFlag(0, false), _ResetSystemFlag(0), _GetSystemFlag(0)", "true nil true"},
        {"_ResetSystemFlag(1), _GetSystemFlag(1), _ResetSystemFlag(9), _GetSystemFlag(9)", "nil false nil true"},
        {"_SetSystemFlag(0, false), _ResetSystemFlag(), _GetSystemFlag(0), _ResetSystemFlag(27), _GetSystemFlag(27)",
         "true nil true nil false"},
    };
    for (const auto& [expressions, values] : steps) {
        EXPECT_EQ(eval(expressions), values) << expressions;
    }
    game->lua("_SetSystemFlag(19, false)");
    EXPECT_TRUE(scenario::current_slot_holds_page());
    game->lua("_SetSystemFlag(19, true)");
    EXPECT_FALSE(scenario::current_slot_holds_page());
}

TEST_F(Reading, ARestartDropsAllThatHeldTheScript) {
    play("SetVar('gold', 5) _layer('', '', 255, 9, 9, 9, -1, -1, -1) _playmusic(1, 1, 100) _SetSystemFlag(1, false) "
         "say(1) _FromStartScript() ask(false, 'a')",
         "function labels.restart() idle() end");
    const scenario::PendingChoiceGuard left_over;
    turn();
    EXPECT_EQ(at(), 1);
    run_command(command::restart);
    game->frames();
    EXPECT_EQ(at(), -1);

    start_story();
    turn();
    EXPECT_EQ(eval("GetVar('at'), HasVar('gold'), _is_exist('BG', 3), _GetSystemFlag(1)"), "-1 false false true");
    EXPECT_EQ(music(), 0);
    EXPECT_EQ(scenario::msgwin_state().Count(), 0U);
}

TEST_F(Reading, AStoryIsToldOverAnotherSceneAndMakesWayForIt) {
    struct scene_t : CProcess {
        explicit scene_t(std::string name) : CProcess(std::move(name)) {}
        bool update(double /*seconds*/) override { return ++updates; }
        int updates = 0;
    };
    play("", "function labels.talk() _layer('', 'face', 255, 9, 9, 9, -1, 50, 50) say(1) end");
    for (const std::string name : {"Battle", "Camp"}) {
        const auto scene = StartProcess<scene_t>(name);
        ASSERT_TRUE(scenario::call_script(std::nullopt, "talk"));
        game->frames(3);
        EXPECT_EQ(scene->updates, 3);
        turn();
        EXPECT_TRUE(IsTopProcess(name));
        EXPECT_EQ(eval("_is_exist('face', 3)"), name == "Camp" ? "true" : "false");
        scene->Release();
    }
}

// A call to a label the script lacks starts nothing: no story scene covers the scene that asked, and it plays on.
TEST_F(Reading, ACallToAMissingLabelLeavesTheSceneOnTop) {
    struct scene_t : CProcess {
        scene_t() : CProcess("Battle") {}
        bool update(double /*seconds*/) override { return ++updates; }
        int updates = 0;
    };
    play("", "function labels.talk() say(1) end");
    const auto scene = StartProcess<scene_t>();
    EXPECT_FALSE(scenario::call_script(std::nullopt, "capture"));
    game->frames(3);
    EXPECT_TRUE(IsTopProcess("Battle"));
    EXPECT_EQ(scene->updates, 3);
    EXPECT_TRUE(scenario::call_script(std::nullopt, "talk")) << "the script's own labels still start";
    scene->Release();
}

TEST_F(Reading, TellsWhatExists) {
    play("_layer('', 'sky', 255, 9, 9, 9, -1, -1, -1) say(1)", "function labels.other() end");
    EXPECT_EQ(eval("_is_exist('sound\\\\rain.wav', 1), _is_exist('sound\\\\hail.wav', 1), _is_exist('SKY', 3), "
                   "_is_exist('sk', 3), _is_exist('sky', 4), _is_exist('sky', 9)"),
              "true false true false false false");
    EXPECT_EQ(eval("_is_exist_label('other', ''), _is_exist_label('other', 'start'), _is_exist_label('no', '*')"),
              "true true false");
    EXPECT_EQ(eval("_wait('sky', 0, false), _wait('sea', 0, false), _playmovie('op'), _is_exist('sky', 3)"),
              "1 0 false false");
}

TEST_F(Reading, AuthorsCanLookAtTheState) {
    play("_save('Dawn', '', false) call('start', 'inner')", "function labels.inner() say(1) ask(false, 'Yes') end");
    turn();
    log.take();
    scenario::dump_scene_state();
    const std::string dump = log.take();
    EXPECT_THAT(dump, HasSubstr("AutoSave   : Dawn\n"));
    EXPECT_THAT(dump, HasSubstr("Flags      : LoadEnable SaveEnable RestartEnable DebugMsgFlag\n"));
    EXPECT_THAT(dump, HasSubstr("|- Script \"start\" [inner]\n  |- Script \"start\" [top]\n"));
    EXPECT_THAT(dump, HasSubstr("<select>\n Yes \n"));

    window::inject_text(u"CheckVar");
    game->frames();
    EXPECT_TRUE(scenario::variable_list());
}

} // namespace
