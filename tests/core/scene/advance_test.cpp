/*
 * Tests how a scene turns frame time into steps and what it does along the way: input freshness,
 * fast-forward, sub-steps, delayed releases, settings hooks and the pointer shape. A node entered
 * by the fixture records the state of every advance, and the tests compare these records after
 * driving the scene with update(). Window, key, pad and pointer events are injected.
 */
#include "core/scene/cursor_service.h"
#include "core/scene/skip_input.h"
#include "core/scene/take_along.h"
#include "core/support/function_nodes.h"
#include "core/support/scene_fixture.h"
#include "platform/window/pads.h"
#include "process/commands.h"
#include "process/cursor/cursor.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using namespace velmora;
using testing::DoubleEq;
using testing::ElementsAre;

// The smallest positive normalized double: a step that still counts as movement but takes
// practically no time.
constexpr double instant = std::numeric_limits<double>::min();

class SceneAdvance : public test::scene_fixture_t {
protected:
    SceneAdvance() {
        // The pointer returned by enter() keeps the node alive, so it is handed to the scene to
        // hold.
        core.hold(core.enter(test::on_advance([this](const auto& state) { states.push_back(state); })));
    }

    test::state_t next_state(double seconds = 0.1) {
        update(seconds);
        // When the frame was cut into several steps, this is the state of the last one.
        return states.back();
    }

    std::vector<double> steps_of(double seconds) {
        // Clearing first limits the result to the steps of this single frame.
        states.clear();
        update(seconds);
        std::vector<double> steps;
        for (const auto& state : states) {
            steps.push_back(state.step);
        }
        return steps;
    }

    std::string fresh_frames(int count) {
        std::string frames;
        while (count-- > 0) {
            frames += next_state().fresh_input ? 'y' : '-';
        }
        return frames;
    }

    std::vector<test::state_t> states;
    core::core_t& core = start_scene();
};

TEST_F(SceneAdvance, StandsStillWhenTheSceneMayNotRun) {
    const auto describe = [&] {
        // Polling and updating separately lets the test also update without a new poll, which must
        // leave the input stale.
        input.poll();
        scenes.body()->update(0.1);
        const test::state_t& state = states.back();
        return std::string(state.runs ? "runs " : "") + (state.step > 0 ? "moves " : "") +
               (state.input ? "input " : "") + (state.fresh_input ? "fresh" : "");
    };
    EXPECT_EQ(describe(), "runs moves input fresh");
    scenes.body()->update(0.1);
    EXPECT_FALSE(states.back().fresh_input) << "there was no poll in between";

    scenes.body()->set_run_mode(process::run_mode_t::held);
    // A held scene still counts as running but neither moves nor takes input; a stopped one does
    // not run either.
    EXPECT_EQ(describe(), "runs ");
    scenes.body()->set_run_mode(process::run_mode_t::stopped);
    EXPECT_EQ(describe(), "");
    scenes.body()->set_run_mode(process::run_mode_t::running);

    const auto cover = StartProcess<test::plain_process_t>("Script");
    // Another process on top takes the input away but does not stop the scene.
    EXPECT_EQ(describe(), "runs moves ");
    cover->Release();

    auto blocker = std::make_shared<int>();
    core.state_maker().block_input(blocker);
    // Blocking input clears the run flag as well, while the steps go on.
    EXPECT_EQ(describe(), "moves ");
    blocker.reset();

    window::inject_activation(false);
    // An inactive window only loses fresh input, until the setting below makes it pause the scene
    // altogether.
    EXPECT_EQ(describe(), "runs moves input ");
    settings::shell().pause_inactive = true;
    EXPECT_EQ(describe(), "");
    window::inject_activation(true);

    set_open_menu_count(1);
    EXPECT_EQ(describe(), "");
    set_open_menu_count(0);
}

TEST_F(SceneAdvance, IgnoresInputForAQuarterSecondAfterGettingItBack) {
    EXPECT_FALSE(scenes.body()->message(WM_ACTIVATE, 1, 0)) << "the window must still see the message";
    // Frames last 0.1 seconds. After two of them 0.05 of the 0.25 seconds are left, so the third
    // is still ignored and the fourth is the first with fresh input.
    EXPECT_EQ(fresh_frames(4), "---y");

    set_open_menu_count(1);
    set_open_menu_count(0);
    EXPECT_EQ(fresh_frames(4), "---y");

    auto closer = core.enter(test::on_input([&](test::state_t&) { core.suppress_input(); }));
    // Suppressing during the input pass already affects the advance of the same frame. That frame
    // does not use up any of the wait, since three more ignored ones follow.
    EXPECT_EQ(fresh_frames(1), "-");
    closer.reset();
    EXPECT_EQ(fresh_frames(4), "---y");
}

TEST_F(SceneAdvance, FastForwardsWhileTheSkipInputIsHeld) {
    window::inject_key(VK_RCONTROL, true);
    // Fast-forward multiplies by five, from 0.1 to 0.5.
    EXPECT_THAT(next_state().step, DoubleEq(0.5));
    EXPECT_TRUE(core.boosted());

    auto blocker = std::make_shared<int>();
    // The block lasts as long as the token lives; resetting it is enough to lift it.
    core.state_maker().block_boost(blocker);
    EXPECT_FALSE(next_state().boosted);
    blocker.reset();

    const auto binding = core::skip_bindings().add([] { return core::skip_binding_t{VK_LSHIFT, 3}; });
    // With a binding present the control key no longer speeds up the scene, though the scenario
    // skip still answers to it.
    EXPECT_FALSE(next_state().boosted);
    EXPECT_TRUE(core::scenario_skip_held(false));
    window::inject_gamepad(0, window::gamepad_t{.buttons = XINPUT_GAMEPAD_X});
    core.state_maker().set_time_scale(2);
    // The time scale multiplies with the boost: 0.1 * 5 * 2 = 1.
    EXPECT_THAT(next_state().step, DoubleEq(1));
    // The same button no longer counts while the left trigger is pulled.
    window::inject_gamepad(0, window::gamepad_t{.buttons = XINPUT_GAMEPAD_X, .left_trigger = 200});
    EXPECT_FALSE(next_state().boosted);
    core::skip_bindings().remove(binding);

    window::inject_key(VK_RCONTROL, false);
    update();
    EXPECT_FALSE(core::scenario_skip_held(true));
    StartProcess<test::plain_process_t>("Script");
    EXPECT_TRUE(core::scenario_skip_held(true));
}

TEST_F(SceneAdvance, TellsASceneOfFastForwardOnlyIfItHasARate) {
    struct rated_t : core::core_t {
        void on_boost(bool boosted) override { heard += boosted ? '+' : '-'; }
        double boost_rate() const override { return rate; }
        double rate = 1;
        std::string heard;
    };
    process::immediate::process_t<rated_t> camp("Camp");
    camp.start([] { return pre_shared::make<rated_t>(); });
    window::inject_key(VK_LCONTROL, true);
    for (const double rate : {1, 5, 5, 1}) {
        camp.scene()->rate = rate;
        update();
        camp.scene()->heard += '|';
    }
    // A rate of 1 counts as no fast-forward, so the held key is not reported in the first frame.
    // The scene hears of the change to 5 once, not again in the third frame, and of the end when
    // the rate drops back to 1.
    EXPECT_EQ(camp.scene()->heard, "|+||-|");
}

TEST_F(SceneAdvance, CutsFramesIntoSubStepsWhileBoosted) {
    int input_passes = 0;
    const auto counter = core.enter(test::on_input([&](test::state_t&) { ++input_passes; }));
    core.boost_advance(0.06);
    core.boost_advance(0.01);
    EXPECT_THAT(steps_of(1.0 / 60), ElementsAre(DoubleEq(1.0 / 120), DoubleEq(1.0 / 120)));
    EXPECT_EQ(input_passes, 3);
    // A frame without time is cut as well, but its second step is tiny instead of zero.
    EXPECT_THAT(steps_of(0), ElementsAre(0, instant));
    // Only 1/60 of a second of the boost is used up so far, so this frame is still cut, and cut as
    // a whole. Together the two frames exceed even the sum of both requests, 0.07, so the next one
    // arrives in one piece.
    EXPECT_THAT(steps_of(0.06), ElementsAre(DoubleEq(0.015), DoubleEq(0.015), DoubleEq(0.015), DoubleEq(0.015)));
    EXPECT_THAT(steps_of(0.06), ElementsAre(0.06));
}

TEST_F(SceneAdvance, CutsAShortFrameOnlyWhenVsyncMakesItLast) {
    gfx::present_parameters_t parameters = device().present_parameters();
    // Without vsync a frame of 1/200 second really is that short and stays whole despite the
    // boost. The scene is started after the reset so that it runs with these parameters.
    parameters.presentation_interval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_TRUE(SUCCEEDED(device().reset(parameters)));
    process::immediate::process_t<core::core_t> camp("Camp");
    camp.start([] { return pre_shared::make<core::core_t>(); });
    std::vector<double> steps;
    camp.scene()->hold(camp.scene()->enter(test::on_advance([&](const auto& state) { steps.push_back(state.step); })));
    camp.scene()->boost_advance(1);
    update(1.0 / 200);
    EXPECT_THAT(steps, ElementsAre(DoubleEq(1.0 / 200)));
}

TEST_F(SceneAdvance, GrantsExtraStepsWithANewPollForEach) {
    std::string presses;
    const auto node = core.enter(test::on_input([&](test::state_t&) {
        presses += input.input().keys().pressed('Z') ? 'z' : '-';
        if (presses.size() < 3) {
            // Asks twice, after the first and the second pass, so the frame gets two steps beyond
            // its own.
            core.step_again();
        }
    }));
    window::inject_key('Z', true);
    EXPECT_THAT(steps_of(0.1), ElementsAre(0.1, instant, instant));
    // The key counts as pressed only in the first pass. Without a new poll before each extra step
    // the press would be seen three times.
    EXPECT_EQ(presses, "z--");
}

TEST_F(SceneAdvance, HoldsObjectsForAsLongAsAsked) {
    const auto hand_over = [](const auto& keep) {
        const auto object = std::make_shared<int>();
        keep(object);
        // The local pointer dies on return, so the weak one tells whether the scene still holds
        // the object.
        return std::weak_ptr(object);
    };
    const auto timed = hand_over([&](auto object) { core.hold_for(0.5, object); });
    // Nothing has been drawn yet, so the next update is enough to release it. After a draw the
    // release waits for the next draw instead.
    const auto until_advance = hand_over([&](auto object) { core.defer_release(object); });
    update(0.25);
    EXPECT_TRUE(until_advance.expired());

    draw();
    const auto until_draw = hand_over([&](auto object) { core.defer_release(object); });
    update(0.25);
    EXPECT_FALSE(until_draw.expired());
    draw();
    EXPECT_TRUE(until_draw.expired());

    // The two updates add up to exactly 0.5 seconds, but the object goes only with the update
    // after that, even one of length zero.
    EXPECT_FALSE(timed.expired());
    update(0);
    EXPECT_TRUE(timed.expired());
}

TEST_F(SceneAdvance, EndsATakeAlongHolderOnceItIsEmpty) {
    struct holder_t : core::TAKE_ALONG_HOLDER::holder_i {
        bool empty() const override { return pruned; }
        // The answer of empty() changes only here, so the scene has to prune before it asks. The
        // test expects both within one update.
        void prune() override { pruned = anchor.expired(); }
        std::weak_ptr<int> anchor;
        bool pruned = false;
    };
    auto anchor = std::make_shared<int>();
    auto holder = std::make_shared<holder_t>();
    holder->anchor = anchor;
    const std::weak_ptr<void> weak_holder = holder;
    // Moving the holder leaves the scene as its only owner, so the weak pointer expires when the
    // scene drops it.
    core::make_take_along(core, std::move(holder));
    update();
    EXPECT_FALSE(weak_holder.expired());
    anchor.reset();
    update();
    EXPECT_TRUE(weak_holder.expired());
}

TEST_F(SceneAdvance, RunsTheSettingsHooksThatAreStillWanted) {
    std::string calls;
    std::shared_ptr<void> b;
    const auto a = core.add_settings_hook([&](core::core_t&) {
        calls += 'a';
        // Drops a hook that is due later in the same round; it must be skipped, not called. The
        // empty function must be passed over as well.
        b.reset();
    });
    b = core.add_settings_hook([&](core::core_t&) { calls += 'b'; });
    const auto empty = core.add_settings_hook({});
    const auto c = core.add_settings_hook([&](core::core_t&) { calls += 'c'; });
    scenes.body()->message(WM_SETTINGS_CHANGED, 0, 0);
    EXPECT_EQ(calls, "ac");
}

TEST_F(SceneAdvance, HidesThePointerUntilTheMouseMovesAndShowsRequestedShapes) {
    const auto shape_at = [&](int x, int y) {
        window::inject_pointer({x, y});
        update();
        return cursor_shape();
    };
    EXPECT_EQ(shape_at(100, 100), cursor_shape_pointer);
    core::cursor_service().refresh();
    // After the refresh a shift of 2 and 3 pixels leaves the pointer hidden, and so does a place
    // left of the view.
    EXPECT_EQ(shape_at(102, 103), cursor_shape_none);
    EXPECT_EQ(shape_at(-50, 100), cursor_shape_none);
    EXPECT_EQ(shape_at(104, 100), cursor_shape_pointer);

    auto hidden = core::request_cursor_type(cursor_shape_none);
    auto hover = core::request_cursor_type(cursor_shape_hover);
    // The later request wins while both live; dropping it brings back the earlier one.
    EXPECT_EQ(shape_at(104, 100), cursor_shape_hover);
    hover.reset();
    EXPECT_EQ(shape_at(200, 100), cursor_shape_none);
    hidden.reset();
    // With the last request gone the pointer stays hidden at first and needs one more move to
    // return.
    EXPECT_EQ(shape_at(300, 100), cursor_shape_none);
    EXPECT_EQ(shape_at(310, 100), cursor_shape_pointer);
}

} // namespace
