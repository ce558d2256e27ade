#include "app/support/sample_game.h"
#include "app/support/story_fixture.h"
#include "device/sound/direct_sound.h"
#include "device/sound/music.h"
#include "platform/graphics/picture.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/choice/selection.h"
#include "scenario/flow/replay.h"
#include "scenario/message/back_log.h"
#include "scenario/state/progress.h"
#include "script/variables.h"
#include "store/save/slot_list.h"
#include "store/save/thumbnail.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace {

using testing::HasSubstr;

constexpr std::string_view forked_road = R"(
    _save("The road", "", false)
    _layer("", "", 255, 20, 60, 20, -1, -1, -1)
    _playmusic(1, 1, 100)
    say(1)
    SetVar("gold", GetVar("gold") + 10)
    _text("Which way?")
    ask(false, "Left", "Right")
    SetVar("way", GetVar("Result"))
    if GetVar("way") == 1 then
        _layer("", "sun", 255, 250, 200, 40, -1, 200, 200)
        _effect(2, 0.5, 0.2, 0, 0, 0, 0, "", 0.5, 0)
        _effect(0, 0, 0, 0, 0, 0, 0, "sun", 0, 0)
        while _wait("sun", 0, false) == 2 do yield() end
        _playmusic(2, 1, 100)
        _volume(50, 0)
        _playsound("rain", "weather", 100, 1)
    end
    say(2)
    SetVar("gold", GetVar("gold") * 3)
    say(3)
    ask(false, "Rest", "Go on")
    say(4))";

/// What folgrin_drive writes for these steps, on the test's own game, settings and saves.
std::string run_in_new_process(std::initializer_list<std::string> steps) {
    std::string input;
    for (const std::string& step : steps) {
        input += step + "\n";
    }
    test::write_file(test::home_folder() / "steps", input);
    const std::string command = "'" + test::drive_program().string() + R"(' <"$HOME/steps" >"$HOME/output" 2>&1)";
    const int status = std::system(command.c_str());
    const std::string output(os::as_text(test::read_file(test::home_folder() / "output")));
    EXPECT_EQ(status, 0) << output;
    return output;
}

struct Resume : test::story_fixture_t {
    void take_the_right_road() {
        turn();
        game->key("Down");
        turn();
        run_for(1);
        ASSERT_EQ(at(), 2);
    }
};

TEST_F(Resume, ALoadGivesThePictureVariablesAndMusicOfTheFirstRun) {
    draw_frames();
    // The bouncing next-page mark follows the clock.
    const std::string hide_mark = "_SetEnterCursor(false, false, false)";
    play(forked_road);
    take_the_right_road();
    turn();
    game->lua(hide_mark);
    game->frames(20);
    const gfx::image_t picture = game->screen();
    const script::variable_table_t variables = ScriptVarTable();
    const std::int32_t volume = MusicWindow::Get()->GetVolume();
    test::save_shot(picture, "resume_saved");
    save(3);

    start_story();
    load(3);
    EXPECT_EQ(ScriptVarTable(), variables);
    EXPECT_EQ(eval("GetVar('at'), GetVar('way'), GetVar('gold'), _saved_label()"), "3 1 30 top");
    EXPECT_EQ(music(), 2);
    EXPECT_EQ(MusicWindow::Get()->GetVolume(), volume);
    EXPECT_TRUE(find_scene_sound(u"weather"));
    EXPECT_EQ(scenario::msgwin_state().Count(), 1U);
    game.reset();

    // Nothing but the files can carry the game into another process.
    const std::string shot = test::home_folder() / "shot.png";
    const std::string output = run_in_new_process(
        {"click 2 2", "lua _LoadGameData(3)", "lua " + hide_mark, "frames 60", "shot " + shot,
         "lua print(joined('state', GetVar('at'), GetVar('way'), GetVar('gold'), GetVar('MusicNo')))"});
    EXPECT_THAT(output, HasSubstr("state 3 1 30 2"));
    const gfx::image_t resumed = gfx::decode_image(test::read_file(shot)).value();
    test::save_shot(resumed, "resume_loaded");
    constexpr math::rect_t beside_pointer{80, 0, 1280, 720};
    EXPECT_TRUE(resumed.cropped(beside_pointer) == picture.cropped(beside_pointer));
}

TEST_F(Resume, ALoadedGameCanBeSavedAgainAndForgetsChoicesBeyondItsPage) {
    play("_save('', '', false) say(1) ask(false, 'a', 'b') SetVar('first', GetVar('Result')) ask(false, 'c', 'd') "
         "say(2)");
    turn(2);
    ASSERT_TRUE(scenario::selection_open());
    save(0);

    load(0);
    game->frames(2);
    EXPECT_EQ(at(), 1);
    turn();
    game->key("Down");
    turn(2);
    save(1);
    load(1);
    EXPECT_EQ(eval("GetVar('at'), GetVar('first'), GetVar('Result')"), "2 1 0");
}

TEST_F(Resume, ASavePointWithALabelResumesThereWhateverThePage) {
    play("_save('*Night', 'night', false) say(1) say(2)", "function labels.night() say(7) say(8) say(9) end");
    turn();
    save(0);
    load(0);
    game->frames();
    EXPECT_EQ(at(), 7);
}

TEST_F(Resume, ASavePointTitledWithAStarKeepsThePreviousTitle) {
    const std::string long_title(80, 'x');
    play("_save('The inn', '', false) say(1) _save('*Inn', '', false) say(2) _save('" + long_title +
         "', '', false) say(3)");
    const auto saved_title = [this] {
        save(0);
        return velmora::data::read_slot_entry(0).header.title;
    };
    EXPECT_EQ(saved_title(), u"The inn");
    turn();
    EXPECT_EQ(saved_title(), u"The inn");
    turn();
    EXPECT_EQ(saved_title(), std::u16string(63, u'x'));
}

TEST_F(Resume, OnlyTheOutermostLabelSetsASavePoint) {
    play("_save('', '', false) say(1) call('start', 'inner')",
         "function labels.inner() _save('', '', true) say(2) end");
    turn();
    EXPECT_THAT(log.take(), HasSubstr("Save: warning. save nest(2) \"start\" [inner]\n"
                                      "                     caller \"start\" [top]\n"));
    save(0);
    load(0);
    EXPECT_EQ(eval("GetVar('at'), _saved_label()"), "2 top");
}

TEST_F(Resume, AScriptThatNoLongerReachesThePageStopsTheReplay) {
    play("_save('', '', false) say(1) ask(false, 'a') say(2) say(3)");
    turn(3);
    save(0);
    const std::pair<std::string_view, std::string_view> updates[] = {
        {"say(1) do return end", "Script Loading Error. page(1) of 3: The script has ended."},
        {"say(1) error('broken')", "Script Loading Error. page(1) of 3: The script has ended."},
        {"say(1)", "Script Loading Error. page(1) of 3: The script does not get there."},
        {"ask(false, 'a') ask(false, 'b') say(1) say(2) say(3)", "Script Loading Error. select(1)"},
    };
    for (const auto& [script, message] : updates) {
        write_story(script);
        load(0);
        EXPECT_THAT(log.take(), HasSubstr(message));
        EXPECT_FALSE(scenario::fast_forwarding());
        EXPECT_EQ(SoundCeiling(), 0);
    }
    write_story("say(1) _abort_save_point() say(5) say(6)");
    load(0);
    EXPECT_EQ(at(), 5);
}

TEST_F(Resume, AScriptCanLoadAGameInTheMiddleOfItsStep) {
    play("_save('', '', false) say(1) say(2) say(3) SetVar('stale', 1) _LoadGameData(0) yield() say(4)");
    turn();
    save(0);
    turn(2);
    EXPECT_EQ(eval("GetVar('at'), HasVar('stale')"), "2 false");
    turn();
    EXPECT_EQ(at(), 3);
}

TEST_F(Resume, SkippingToTheNextChoiceKeepsThePageCountAndTheMusic) {
    play(forked_road);
    scenario::skip_to_next_stop();
    EXPECT_TRUE(scenario::selection_open());
    EXPECT_EQ(music(), 1);

    game->frames(2);
    game->key("Down");
    game->hold("Return");
    game->frames();
    game->release("Return");
    scenario::skip_to_next_stop();
    EXPECT_TRUE(scenario::selection_open());
    EXPECT_EQ(music(), 2);
    EXPECT_TRUE(find_scene_sound(u"weather"));

    game->frames(2);
    turn();
    save(0);
    load(0);
    EXPECT_EQ(eval("GetVar('at'), GetVar('way'), GetVar('gold')"), "4 1 30");
}

TEST_F(Resume, SkippingToTheNextChoiceEndsWhereThereIsNone) {
    play("say(1) say(2) InterruptSkip() say(3) say(4) while true do _page(-1, 0, false) yield() end");
    scenario::skip_to_next_stop();
    EXPECT_EQ(at(), 3);
    EXPECT_EQ(scenario::msgwin_state().Count(), 3U);

    game->lua("_SetSystemFlag(12, true)");
    scenario::skip_to_next_stop();
    EXPECT_EQ(at(), 3);

    game->lua("_SetSystemFlag(12, false)");
    scenario::skip_to_next_stop();
    EXPECT_THAT(log.take(), HasSubstr("The script does not get there."));
}

struct Thumbnails : test::story_fixture_t {
    Thumbnails() { draw_frames(); }

    static velmora::data::thumbnail_t of(int slot) {
        return velmora::data::read_thumbnail_file(velmora::data::thumbnail_path(slot))
            .value_or(velmora::data::thumbnail_t{.picture = gfx::image_t({1, 1})});
    }

    static gfx::color_t top_color(int slot) {
        const gfx::image_t picture = of(slot).picture;
        return gfx::with_alpha(picture.at(picture.width() / 2, 0), 0xff);
    }
};

TEST_F(Thumbnails, ShowTheLastQuietFrame) {
    play(R"(
        _layer("", "", 255, 255, 0, 0, -1, -1, -1) _save("", "", true) say(1)
        _effect(16, 0, 0, 255, 0, 0, 255, "", 2, 0) _effect(0, 0, 0, 0, 0, 0, 0, "BG", 0, 0))");
    EXPECT_EQ(top_color(100), 0xffff0000);
    EXPECT_EQ(of(100).record.title, u"This is page 1.");
    EXPECT_EQ(of(100).picture.size(), (math::extent_t{256, 144}));

    turn();
    run_for(1);
    save(0);
    EXPECT_THAT(top_color(0), test::IsColor(0xffff0000));

    game->lua("_SetSystemFlag(25, true)");
    run_for(1.2);
    save(0);
    EXPECT_THAT(top_color(0), test::IsColor(0xff0000ff));
    EXPECT_TRUE(of(0).record.small);
    EXPECT_EQ(of(0).picture.size(), (math::extent_t{32, 18}));
}

TEST_F(Thumbnails, StayAsTheyWereWhileSavePointsAreOff) {
    play(R"(
        _layer("", "", 255, 255, 0, 0, -1, -1, -1) _save("", "", false) say(1)
        _SetSystemFlag(11, true) say(2)
        _layer("", "", 255, 0, 255, 0, -1, -1, -1) say(3))");
    turn(2);
    save(0);
    EXPECT_EQ(top_color(0), 0xffff0000);

    game->lua("_snapshot_for_save(true)");
    save(0);
    EXPECT_EQ(top_color(0), 0xff00ff00);
}

} // namespace
