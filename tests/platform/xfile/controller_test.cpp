/*
 * Plays small animations on one frame, arm, and checks the matrix the controller writes into it.
 * The sets come from a text X file and run at 8 ticks per second, so a set whose last key is at
 * tick 8 lasts one second. Tests set up tracks, advance the time, and look at the arm or at the
 * callback keys reported on the way.
 */
#include "platform/support/near.h"
#include "platform/support/x_forms.h"
#include "platform/xfile/controller.h"

namespace {

using math::matrix_t;
using test::IsAt;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view motions = R"(
Frame Arm { }
AnimTicksPerSecond { 8; }
AnimationSet Slide { Animation { {Arm} AnimationKey { 2; 2; 0;3;0,0,0;;, 8;3;8,0,0;;; } } }
AnimationSet Turn { Animation { {Arm} AnimationKey { 0; 2; 0;4;1,0,0,0;;, 8;4;0,0,-1,0;;; } } }
AnimationSet Vanish { Animation { {Arm} AnimationKey { 4; 2;
    0;16; 0,4,0,0, -4,0,0,0, 0,0,4,0, 0,0,0,1;;,  8;16; 0,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,6,1;;; } } }
)";

// Must follow the order of the sets in motions, since a track names its set by index.
enum { slide, turn, vanish };

struct Controller : testing::Test {
    Controller() {
        // Any frame name leads to arm, which rests at height 5.
        controller.bind([this](std::string_view) { return &arm; });
    }

    std::vector<int> keys_passed_in(double seconds) {
        std::vector<int> ids;
        controller.advance(seconds, [&](int, int id) { ids.push_back(id); });
        return ids;
    }

    math::vec3_t fingertip() const { return transform_coord(math::vec3_t{1, 0, 0}, arm); }

    matrix_t arm = matrix_t::translation({0, 5, 0});
    xfile::controller_t controller{xfile::read_animation_sets(xfile::document_t(test::x_text(motions)))};
};

TEST_F(Controller, InterpolatesEachKindOfKeyAndRepeats) {
    controller.track(0) = {.set = slide, .enabled = true, .speed = 2};
    // At double speed this is 1.25 s, which wraps to 0.25 s of an 8 unit slide: 2, and 1 more for
    // the fingertip.
    controller.advance(0.625);
    EXPECT_THAT(fingertip(), IsAt(3, 0, 0));

    controller.track(0) = {.set = turn, .enabled = true};
    controller.advance(0.5);
    EXPECT_THAT(fingertip(), IsAt(0, 5, -1)) << "without position keys the frame stays where it rests";

    controller.track(0) = {.set = vanish, .enabled = true};
    controller.advance(0.5);
    // Halfway, the scale has gone from 4 to 2 and the offset from 0 to 3, while the quarter turn
    // stays.
    EXPECT_THAT(fingertip(), IsAt(0, 2, 3));
}

TEST_F(Controller, FadesBetweenTracksByTimedKeys) {
    // Moves the controller's own clock to 3, where the timed keys begin.
    controller.advance(3);
    controller.track(0) = {.set = slide, .enabled = true, .position = 0.5, .speed = 0};
    controller.track(1) = {.set = turn, .enabled = true, .speed = 0, .weight = 0};
    controller.key_weight(0, 0, 3, 2);
    controller.key_weight(1, 1, 3, 2);
    controller.key_enable(0, false, 5);

    controller.advance(0.5);
    // A quarter of the fade is over: 0.75 of the slide's x of 4, and 0.25 of the resting height 5.
    EXPECT_THAT(arm.row(3), IsAt(3, 1.25, 0));
    // The pending keys must move along with the clock, or the fade would jump; the next second
    // takes it from a quarter to three quarters.
    controller.reset_time();
    controller.advance(1);
    EXPECT_THAT(arm.row(3), IsAt(1, 3.75, 0));
    EXPECT_TRUE(controller.track(0).enabled);
    controller.advance(0.5);
    EXPECT_THAT(arm.row(3), IsAt(0, 5, 0));
    EXPECT_FALSE(controller.track(0).enabled);
}

TEST_F(Controller, ReportsEachKeyOncePerPassInOrderOfTime) {
    // Ticks 0, 4 and 8 are the start, middle and end of a pass; tick 9 lies beyond it and is not
    // reported.
    controller.set_callback_keys(slide, {{4, 1}, {4, 2}, {0, 3}, {8, 4}, {9, 5}});
    controller.track(1) = {.set = slide, .enabled = true};
    EXPECT_THAT(keys_passed_in(0), IsEmpty());
    // A key at the start of a step counts and one at its end waits for the next step, so none is
    // reported twice.
    EXPECT_THAT(keys_passed_in(0.5), ElementsAre(3));
    EXPECT_THAT(keys_passed_in(0.5), ElementsAre(1, 2));
    // From 1.0 to 2.25 s: the end of one pass and the start of the next, its middle, then end and
    // start again.
    EXPECT_THAT(keys_passed_in(1.25), ElementsAre(4, 3, 1, 2, 4, 3));
}

TEST_F(Controller, HandlerThatStopsATrackHearsNoMoreOfIt) {
    controller.set_callback_keys(slide, {{1, 1}, {2, 2}});
    controller.track(0) = {.set = slide, .enabled = true};
    int calls = 0;
    controller.advance(0.5, [&](int track, int) {
        ++calls;
        controller.track(track).enabled = false;
    });
    controller.advance(0.25);
    EXPECT_EQ(calls, 1);
    // The step in which the track was stopped still shows, at 0.5 s, but the later quarter second
    // adds nothing.
    EXPECT_THAT(arm.row(3), IsAt(4, 0, 0));
}

TEST_F(Controller, CopyPlaysOnItsOwn) {
    matrix_t other_arm;
    xfile::controller_t copy = controller;
    // Binding the copy to another matrix must leave the first controller's binding alone.
    copy.bind([&](std::string_view) { return &other_arm; });
    copy.track(0) = {.set = slide, .enabled = true};
    copy.advance(0.25);
    EXPECT_THAT(other_arm.row(3), IsAt(2, 0, 0));
    EXPECT_THAT(arm.row(3), IsAt(0, 5, 0));
}

} // namespace
