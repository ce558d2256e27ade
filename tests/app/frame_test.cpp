/*
 * Checks what a frame of the game does: how much time it hands out, which processes it updates,
 * what it draws and in which order. A probe process records the time of its updates and counts its
 * draws, and the tests steer the frame through shared state such as frame_requests(), run_state(),
 * the app hooks and the list of processes. take_times() empties the record, so a later check sees
 * just the frames since then.
 */
#include "app/frame/frame.h"

#include "app/frame/frame_clock.h"
#include "app/frame/frame_overlay.h"
#include "app/hooks.h"
#include "app/support/idle_game.h"
#include "device/d3d/app.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "platform/window/input.h"
#include "platform/window/main_window.h"
#include "process/dialog_box_mode.h"
#include "process/run_state.h"
#include "process/system_menus.h"
#include "process/top_level_draw.h"
#include "script/host.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using namespace testing;
using test::probe_process_t;
using Frame = test::idle_game_t;

constexpr gfx::color_t red = 0xffff0000;

auto Seconds(double expected) {
    return DoubleNear(expected, 1e-6);
}

void fill(gfx::color_t color) {
    D3D_Device().clear(D3DCLEAR_TARGET, color);
}

TEST_F(Frame, KeepsItsTimeWithinLimits) {
    // Five updates, five times: a plain frame gets 1/60, the 0.2 s gap is cut to 1/15, a Present()
    // with no time gone by gets the floor of 1/990, a redraw gets 0, and an inactive game gets the
    // smallest positive double.
    game->frames();
    game->clock().advance(0.2);
    game->frames();
    D3DApplication::Present(D3DApplication::frame_kind_t::advance);
    D3DApplication::Redraw();
    run_state().active = false;
    game->frames();
    EXPECT_THAT(probe->times, ElementsAre(Seconds(1.0 / 60), Seconds(1.0 / 15), Seconds(1.0 / 990), 0,
                                          std::numeric_limits<double>::min()));
}

TEST_F(Frame, DiscardsTheTimeOfSkippedFramesButNotForARedraw) {
    // The redraw gets 0 and uses up no skip: the frames before and after it take the two, with
    // 1/990 each, and the last is back at 1/60.
    frame_requests().time_skips = 2;
    game->frames();
    D3DApplication::Redraw();
    game->frames(2);
    EXPECT_THAT(probe->times, ElementsAre(Seconds(1.0 / 990), 0, Seconds(1.0 / 990), Seconds(1.0 / 60)));
}

TEST_F(Frame, PausesAndStepsByKeys) {
    // A key press lasts two frames, hence two times for each. Paused frames still draw, so two
    // keys make four draws, and Space gives a single frame 1/30 before time stops again.
    game->key("Pause");
    EXPECT_THAT(probe->take_times(), ElementsAre(0, 0));
    game->key("Space");
    EXPECT_THAT(probe->take_times(), ElementsAre(Seconds(1.0 / 30), 0));
    EXPECT_EQ(probe->draws, 4);
    game->key("Pause");
    game->key("Space");
    EXPECT_THAT(probe->take_times(), Each(Seconds(1.0 / 60)));
}

TEST_F(Frame, RepeatsTheUpdateWithoutTimeForANewNameOnTop) {
    std::shared_ptr<probe_process_t> other;
    std::shared_ptr<probe_process_t> namesake;
    probe->in_next_update = [&] {
        other = StartProcess<probe_process_t>("Other");
        // Runs in the repeated pass. The new process is on top but its name is not new, so no
        // third pass follows and it is drawn once without having been updated.
        other->in_next_update = [&] { namesake = StartProcess<probe_process_t>("Other"); };
    };
    const frame_counters_t before = frame_counters();
    game->frames();
    EXPECT_THAT(other->times, ElementsAre(0));
    EXPECT_THAT(namesake->times, IsEmpty());
    EXPECT_EQ(frame_counters().updates, before.updates + 2);
    EXPECT_EQ(frame_counters().draws, before.draws + 1);
    EXPECT_EQ(namesake->draws, 1);
    EXPECT_EQ(probe->draws + other->draws, 0);
}

TEST_F(Frame, CountsANewTopFromBeforeTheUpdatePass) {
    std::shared_ptr<probe_process_t> menu_scene;
    app::hooks().frame_menus.update = [&](double) {
        if (!menu_scene) {
            menu_scene = StartProcess<probe_process_t>("Opened by a menu");
        }
    };
    game->frames();
    // The scene is opened ahead of the frame's pass over the processes, so it takes the 1/60 there
    // and, as a new top, brings a second pass with 0.
    EXPECT_THAT(menu_scene->times, ElementsAre(Seconds(1.0 / 60), 0));
}

TEST_F(Frame, LetsTheSystemMenuDecideWhetherTheSceneRuns) {
    const auto menu = StartProcess<probe_process_t>("SystemMenu");
    menu->set_active(false);
    const auto updates = [&](const std::shared_ptr<probe_process_t>& process) {
        // Drops the times recorded so far, so that the size counts the updates of this one frame.
        process->take_times();
        game->frames();
        return process->times.size();
    };
    EXPECT_EQ(updates(menu), 1);
    EXPECT_EQ(updates(probe), 1);
    probe->set_active(false);
    EXPECT_EQ(updates(probe), 0);
    probe->set_active(true);
    menu->lets_others_run = false;
    EXPECT_EQ(updates(probe), 0);

    menu->lets_others_run = true;
    // With the scene raised above it, the menu goes on and the scene stands still, although the
    // menu lets others run.
    RaiseProcess(probe.get());
    EXPECT_EQ(updates(menu), 1);
    EXPECT_EQ(updates(probe), 0);
}

TEST_F(Frame, RunsAnotherAtOnceInPlaceOfOneThatIsNotDrawn) {
    // The first frame is left undrawn and the second follows within the same call, so one frames()
    // gives two updates and one draw.
    probe->in_next_update = [] { frame_requests() = {.skip_draw = true, .present_again = true}; };
    game->frames();
    EXPECT_THAT(probe->times, SizeIs(2));
    EXPECT_EQ(probe->draws, 1);
}

TEST_F(Frame, OnlyDrawsWhenADialogRepaintsFromInsideAnUpdate) {
    probe->in_next_update = [] {
        const dialog_box_scope_t dialog_box_mode;
        // A full frame here would enter the update again from inside itself; the redraw adds a
        // draw but no second time.
        D3DApplication::Redraw();
    };
    game->frames();
    EXPECT_THAT(probe->times, SizeIs(1));
    EXPECT_EQ(probe->draws, 2);
}

TEST_F(Frame, IsBlackWithoutAScriptAndIsLeftOutWhileMinimised) {
    draw_frames();
    probe->paint = [] { fill(red); };
    game->frames();
    EXPECT_EQ(game->screen().at(9, 9), red);
    CloseScriptHost();
    game->frames();
    EXPECT_EQ(game->screen().at(9, 9), 0xff000000);

    window::minimise();
    probe->take_times();
    game->frames();
    EXPECT_THAT(probe->times, IsEmpty());
}

TEST_F(Frame, DrawsInOrderAndLeavesTheTopLevelOutUnderASystemMenu) {
    struct flash_t : top_level_draw_t {
        std::string* order;
        void draw() override { *order += "flash "; }
    } flash;
    std::string order;
    flash.order = &order;
    probe->paint = [&] { order += "scene "; };
    app::hooks().frame_menus.draw = [&] { order += "menus "; };
    app::hooks().widgets.draw = [&] { order += "widgets "; };
    app::hooks().scenario.take_snapshot_if_requested = [&] { order += "snapshot "; };
    game->frames();
    EXPECT_EQ(std::exchange(order, ""), "scene menus widgets flash snapshot ");
    set_open_menu_count(1);
    game->frames();
    EXPECT_EQ(order, "scene menus widgets snapshot ");
}

TEST_F(Frame, ShowsTheOverlayWhileItIsSwitchedOn) {
    draw_frames();
    const auto has_green = [&] {
        const gfx::image_t corner = game->screen().cropped({0, 0, 200, 60});
        // The scene is filled with a grey whose green is 64, so a value above 200 has to come from
        // the overlay.
        return std::ranges::any_of(corner.pixels(), [](gfx::color_t color) { return gfx::green_of(color) > 200; });
    };
    probe->paint = [] { fill(0xff404040); };
    game->click({12, 34});
    game->hold("Left Shift");
    game->key("I");
    EXPECT_TRUE(has_green());
    test::save_shot(*game, "frame_overlay");
    EXPECT_THAT(os::to_utf8(app::frame_overlay_text(59.944)),
                MatchesRegex("FPS=59.94\r\n1280x720\\(Win:[0-9]+Hz\\)\r\n.*X8R8G8B8\\(.*D24S8\\)\r\n\\(12,34\\)"));
    game->key("I");
    EXPECT_FALSE(has_green());
}

TEST(FrameRate, IsThatOfTheLastWholeWindow) {
    app::frame_rate_t rate;
    for (const double now : {10.0, 10.25, 10.5, 10.75, 11.0}) {
        rate.count_frame(now);
    }
    EXPECT_EQ(rate.per_second(), 0);
    // At 11.0 the window is exactly one second old and still open. The frame at 12.5 closes it:
    // five intervals over 2.5 seconds give a rate of 2.
    rate.count_frame(12.5);
    EXPECT_EQ(rate.per_second(), 5 / 2.5);
}

} // namespace
