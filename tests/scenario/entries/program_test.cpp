/*
 * Tests the programs of effect records that move, colour and otherwise animate scene entries.
 * run_effects hands records to the last used entry, which carries out immediate ones and keeps the
 * rest in its program; UpdateScene then moves time on. Positions and distances are fractions of
 * the logical screen of 1280 by 720, so a move_by of 0.625 in x is 800 pixels. Most tests read the
 * pose of layer "A", others its pixels, the log or the sound buffers.
 */
#include "device/support/sound_fixture.h"
#include "platform/os/clock.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/entries/stage.h"
#include "scenario/state/flags.h"
#include "scenario/state/progress.h"
#include "scenario/support/stage_fixture.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace scenario;
using math::vec2_t;

// The values are the type numbers that records carry, so the order matters. They run without gaps
// from pivot to label, which lets the last test loop over them.
enum : std::int32_t {
    pivot = 1,
    move_to,
    move_by,
    alpha,
    scale,
    rotate,
    pause,
    shake,
    blend,
    end,
    play,
    go_back,
    priority,
    scroll,
    sound,
    color,
    label
};

/// The layer "A" covers (0, 0) to (200, 100), so its position is (100, 50).
class Program : public test::stage_fixture_t {
protected:
    Program() { show_image(u"red", u"A"); }

    static pose_t pose() { return pose_of(u"A"); }
    // The reference points into the layer and is lost once "A" is removed or replaced.
    static const program_t& program() { return FindSceneLayer(u"A")->program; }
};

TEST(Tween, CurvesBendTheMiddleAndKeepTheEnds) {
    for (const auto& [curve, half_way] : {std::pair{0, 0.5f}, {-1, 2.0f / 3}, {1, 1.0f / 3}}) {
        tween_t tween = MakeTween(tween_type_t::wait, curve, 2);
        // The first call shows the start whatever its step, yet its time counts: 0.75 and 0.25
        // seconds make the next call the exact middle of 2 seconds. Curve -1 is already at 2/3
        // there, curve 1 only at 1/3.
        EXPECT_EQ(TweenProgress(tween, 0.75), 0);
        EXPECT_FLOAT_EQ(TweenProgress(tween, 0.25), half_way);
        EXPECT_EQ(TweenProgress(tween, 1), 1);
    }
}

TEST_F(Program, RecordsWithNegativeTimeRunSideBySide) {
    run_effects({{move_to, 0.5, 0.5, {}, {}, -1},
                 {scale, 3, 2, {}, {}, -1},
                 {rotate, 0.5, 0, {}, {}, -1, 1000},
                 {color, 0, 0, {55, 155, 255, 5}, {}, -1}});
    UpdateScene(0.5);
    // Halfway from (100, 50) to (640, 360). In a chain the move alone would have begun; here
    // scale, angle and colour are halfway too. An angle of 0.5 is half a turn, hence pi / 2 now.
    EXPECT_EQ(pose().position, (vec2_t{370, 205}));
    EXPECT_EQ(pose().scale, (vec2_t{2, 1.5}));
    EXPECT_FLOAT_EQ(pose().angle, math::pi / 2);
    EXPECT_EQ(pose().color, gfx::argb(155, 205, 255, 130));
    UpdateScene(0.5);
    EXPECT_EQ(pose().position, (vec2_t{640, 360}));
    EXPECT_TRUE(program().empty());
}

TEST_F(Program, AChainKeepsExactTime) {
    run_effects({{.type = pause, .seconds = 0.5}, {.type = move_by, .x = 0.625, .seconds = 1}, {end}});
    // The pause ends after 0.5 seconds and the other 0.125 go to the move, which still shows its
    // start. The next 0.125 bring it to a quarter of 800 pixels, x 300, so no time is lost between
    // records.
    UpdateScene(0.625);
    EXPECT_EQ(pose().position.x, 100);
    UpdateScene(0.125);
    EXPECT_EQ(pose().position.x, 300);
    UpdateScene(0.25);
    EXPECT_EQ(pose().position.x, 500);
    UpdateScene(0.5);
    EXPECT_EQ(entry_names(), "");
}

TEST_F(Program, NewRecordsReplaceOrJoinTheOldOnes) {
    const auto types = [] {
        std::vector<int> found;
        for (const tween_t& tween : program()) {
            found.push_back(static_cast<int>(tween.type));
        }
        return found;
    };
    run_effects({{.type = scale, .seconds = 1}});
    // Mode 0 replaces the program, mode 1 puts records in front and mode 2 adds them at the end.
    // Neither mode 3 nor the queued records below leave anything on "A".
    run_effects({{.type = pause, .seconds = 1}}, 0);
    run_effects({{.type = alpha, .seconds = 1}}, 1);
    run_effects({{.type = rotate, .seconds = 1}}, 2);
    run_effects({{.type = end}}, 3);
    queue_effect({end});
    queue_effect({.text = u"nobody"});
    run_effects({}, 2);
    EXPECT_THAT(types(), testing::ElementsAre(alpha, pause, rotate));
}

TEST_F(Program, TakesNoTimeWhileSkippingOrWithoutEffects) {
    settings::scenario().adv_effect_enable = false;
    run_effects({{.type = alpha, .x = 0, .seconds = 9}});
    // With effects switched off, the nine seconds are skipped and the final alpha is set at once.
    EXPECT_EQ(pose().color, 0x00ffffffu);

    settings::scenario().adv_effect_enable = true;
    run_effects({{.type = alpha, .x = 7, .seconds = 9}, {.type = move_by, .y = 0.5, .seconds = 9}});
    store_flag(flag_t::skip_active, true);
    UpdateScene(0.01);
    // An alpha of 7 is held to 1. Skipping finishes the whole chain in one short frame: y is 50 +
    // 0.5 * 720 = 410.
    EXPECT_EQ(pose().color, white);
    EXPECT_EQ(pose().position, (vec2_t{100, 410}));
}

TEST_F(Program, AFastForwardCountsEachRecordsTimeOnce) {
    fast_forward().begin_skip();
    run_effects({{.type = pause, .seconds = 1}, {.type = pause, .seconds = -2}});
    store_flag(flag_t::cancel_load_skip, true);
    run_effects({{.type = pause, .seconds = 8}});
    // The pauses count as 1 and 2 seconds, the negative one by its size. The 8 seconds come after
    // the cancel flag and are left out.
    EXPECT_EQ(fast_forward().take_elapsed(), 3);
    fast_forward().end();
}

TEST_F(Program, TheRealTimeFlagGoesByTheClock) {
    os::manual_clock_t clock;
    run_effects({{.type = move_by, .x = 0.625, .seconds = 4}});
    store_flag(flag_t::realtime_scene, true);
    clock.advance(7);
    start_realtime_clock();
    clock.advance(1);
    UpdateScene(0.01);
    // One second of four has passed since the clock was started, a quarter of 800 pixels. The 7
    // seconds before the start do not count, and the frame's own 0.01 seconds would have moved it
    // just 2 pixels.
    EXPECT_NEAR(pose().position.x, 300, 0.01);
}

TEST_F(Program, RewindRepeatsFromTheFirstLabel) {
    const effect_request_t right{.type = move_by, .x = 0.125}, down{.type = move_by, .y = 0.125};
    run_effects(
        {down, {.type = label, .text = u"a"}, right, {.type = label, .text = u"b"}, {.type = go_back, .text = u"b"}});
    UpdateScene(0.1);
    // The step to the right ran twice, 100 + 2 * 160, and the step down once. A return to "b"
    // itself would repeat nothing and leave x at 260.
    EXPECT_EQ(pose().position, (vec2_t{420, 140}));

    run_effects({down, {.type = go_back, .text = u"lost"}});
    EXPECT_EQ(log.take(), "rewind error. is not found label [lost]\n");
    UpdateScene(0.1);
    // With an unknown label the whole list is repeated after the error: 140 + 2 * 90.
    EXPECT_EQ(pose().position.y, 320);
}

TEST_F(Program, AnImmediatePivotLeavesThePictureInPlace) {
    place_sprite(u"dot", u"dot", 0.5, 0.5, "show", true);
    RenderScene();
    const gfx::image_t before = screenshot();
    for (const std::u16string_view name : {u"A", u"dot"}) {
        set_last_entry_name(name);
        run_effects({{pivot, 0.125, 0.125}});
    }
    // The position moves to the new pivot, 0.125 of the screen each way, while the picture must
    // shift against it to stay where it was.
    EXPECT_EQ(pose().position, (vec2_t{160, 90}));
    RenderScene();
    EXPECT_TRUE(screenshot() == before);
}

TEST_F(Program, AShakeStaysWithinItsAmplitudesAndComesHome) {
    run_effects({{shake, 4, 0}});
    float lowest = 100, highest = 100;
    for (int frame = 0; frame < 200; ++frame) {
        UpdateScene(0.02);
        lowest = std::min(lowest, pose().position.x);
        highest = std::max(highest, pose().position.x);
        ASSERT_EQ(pose().position.y, 50);
    }
    EXPECT_THAT(lowest, testing::FloatNear(97, 1));
    EXPECT_THAT(highest, testing::FloatNear(103, 1));
    // A shake without amplitude ends the running one and puts the layer back on its resting
    // position.
    run_effects({{shake, 0, 0}});
    EXPECT_EQ(pose().position, (vec2_t{100, 50}));
}

TEST_F(Program, ScrollingWrapsRoundAndKeepsTheColour) {
    gfx::image_t halves({200, 100}, red);
    halves.fill({100, 0, 200, 100}, green);
    write_picture("bmp/visual/halves.png", halves);
    show_image(u"halves", u"A");
    run_effects({{scroll, 0.5, 0}, {alpha, 0.5}});
    RenderScene();
    // At half a width per second this is 1000.5 widths. Whole widths drop out and 0.5 remains, so
    // the red and green halves change places, each at half alpha over black.
    UpdateScene(2001);
    EXPECT_THAT(seen_at(50, 50), test::IsColor(0xff007f00));
    EXPECT_THAT(seen_at(150, 50), test::IsColor(0xff7f0000));
    EXPECT_EQ(FindSceneLayer(u"A")->vertices()[0].u, 0.5f);
}

TEST_F(Program, SetsBlendModeAndPriority) {
    show_color(0xff404040, u"grey", 0);
    set_last_entry_name(u"A");
    // Mode 2 adds to the grey, with red held at ff; mode 3 subtracts from it, with red held at 0.
    // Mode 99 looks the same as 3 here, and 0 restores plain drawing.
    const std::pair<double, gfx::color_t> modes[] = {{2, 0xffff4040}, {3, 0xff004040}, {99, 0xff004040}, {0, red}};
    for (const auto& [mode, expected] : modes) {
        run_effects({{blend, mode}});
        EXPECT_EQ(seen_at(5, 5), expected) << mode;
    }
    run_effects({{priority, -1}});
    EXPECT_EQ(seen_at(5, 5), 0xff404040);
}

TEST_F(Program, ASoundPlaysOnceHoweverLongItsRecordLasts) {
    test::sound_device_t sound_device;
    test::put_wave("sound/bell.wav", test::steady_sound(1000));
    run_effects({{.type = sound, .x = 90, .text = u"bell", .seconds = 1}});
    UpdateScene(0.1);
    UpdateScene(0.1);
    ASSERT_EQ(DirectSound::GetBufferList().size(), 1u);
    // DirectSound counts in hundredths of a decibel, so a volume of 90 arrives as 10 dB below
    // full.
    EXPECT_EQ(DirectSound::GetBufferList()[0]->GetVolume(), -1000);
}

TEST_F(Program, StartsPatternsAndMotions) {
    place_sprite(u"dot", u"dot", 0, 0, "", false);
    run_effects({{.type = play, .x = 1, .text = u"show"}});
    EXPECT_EQ(FindSceneSprite(u"dot")->flags, 25u);
    make_model_layer(u"s_mia", u"mia", -1);
    // Records go to the last used entry, now the model, so the same type starts a motion group
    // instead of a sprite pattern.
    run_effects({{.type = play, .text = u"wave"}});
    EXPECT_EQ(FindSceneModel(u"mia")->playing_group(), "wave");
}

TEST_F(Program, SurvivesAnyNumbersFromAScript) {
    for (const double wild : {std::nan(""), HUGE_VAL, -1e30}) {
        for (std::int32_t type = pivot; type <= label; ++type) {
            // A fresh layer is needed in every round, since some types, such as end, remove it.
            show_image(u"red", u"A");
            set_transition(u"A", u"fade", static_cast<float>(wild));
            // to_int makes the integer because a plain cast of NaN or of a number out of range is
            // undefined in C++.
            run_effects({{type, wild, wild, {}, {}, wild, math::to_int(wild)}});
            UpdateScene(0.1);
            UpdateScene(wild);
            RenderScene();
        }
    }
    show_image(u"green", u"A");
    EXPECT_EQ(seen_at(5, 5), green);
}

} // namespace
