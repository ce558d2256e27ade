/*
 * Checks how held inputs become menu events, at three levels. One fixture passes hand-made samples
 * with their own clock straight to the event builder, so repeat, wheel and long-cancel timing can
 * be tested to the hundredth of a second. A plain test covers the mapping from stick to direction.
 * The last fixture injects keys, pad states and pointer moves into the window and reads what
 * reaches a probe widget, whose events are emptied whenever they are taken.
 */
#include "foundation/util/points.h"
#include "platform/window/pads.h"
#include "settings/settings.h"
#include "ui/support/probe_widget.h"
#include "ui/support/ui_fixture.h"

#include <gmock/gmock.h>

namespace menu2 {
namespace {

using enum Input_ID;
using testing::ElementsAre;
using testing::IsEmpty;

event_t pressed(Input_ID id) {
    return {id, event_t::press};
}

event_t repeated(Input_ID id) {
    return {id, event_t::press | event_t::repeat};
}

// A release is an event without the press flag.
event_t released(Input_ID id) {
    return {id, 0};
}

class MenuEvents : public testing::Test {
protected:
    // Polls once with nothing held, so that a test's first press is a change from an earlier
    // sample.
    MenuEvents() { at(0); }

    // One poll at the time `now`, with a repeat delay of 0.5 and an interval of 0.25 seconds. The
    // default Keep stands for nothing held and gives no event.
    std::vector<event_t> at(double now, Input_ID held = Keep, std::int32_t wheel = 0) {
        input_sample_t sample{.held = {}, .pointer = {}, .wheel = {wheel, 60, 59}, .repeat = {0.5, 0.25}, .now = now};
        sample.held[static_cast<std::size_t>(held)] = true;
        return events.build(sample, long_cancel != nullptr);
    }

    input_events_t events;
    std::shared_ptr<CLongCancel> long_cancel;
};

TEST_F(MenuEvents, AHeldInputRepeatsAndMakesUpHalfOfItsLateness) {
    EXPECT_THAT(at(1, Down), ElementsAre(pressed(Down)));
    EXPECT_THAT(at(1.49, Down), IsEmpty());
    // The repeat was due at 1.5 and comes 0.2 late. Half of that is taken off the next interval,
    // 1.7 + 0.25 - 0.1 = 1.85, so 1.84 is too early and 1.86 is not.
    EXPECT_THAT(at(1.7, Down), ElementsAre(repeated(Down)));
    EXPECT_THAT(at(1.84, Down), IsEmpty());
    EXPECT_THAT(at(1.86, Down), ElementsAre(repeated(Down)));
    EXPECT_THAT(at(2, Up), ElementsAre(released(Down), pressed(Up)));
}

TEST_F(MenuEvents, AnInputHeldThroughAResetIsSilentUntilItIsPressedAgain) {
    at(1, Decide);
    events.reset(0);
    // After the reset the pointer is sent again, but neither the held input nor its release at 3
    // gives an event.
    EXPECT_THAT(at(2, Decide), ElementsAre(event_t{MouseMove, event_t::resent}));
    EXPECT_THAT(at(3), IsEmpty());
    EXPECT_THAT(at(4, Decide), ElementsAre(pressed(Decide)));
}

TEST_F(MenuEvents, TheWheelStepsOnceAPollAndEagerlyWhenItTurnsBack) {
    const auto down = ElementsAre(pressed(WheelDown), released(WheelDown));
    // The turns add up: -60 gives nothing, and one more unit gives a step. A turn of -600 in one
    // poll still gives a single step, and 2 units the other way are enough to step back.
    EXPECT_THAT(at(1, Keep, -60), IsEmpty());
    EXPECT_THAT(at(1, Keep, -1), down);
    EXPECT_THAT(at(1, Keep, -119), IsEmpty());
    EXPECT_THAT(at(1, Keep, -600), down);
    EXPECT_THAT(at(1, Keep, 2), ElementsAre(pressed(WheelUp), released(WheelUp)));
}

TEST_F(MenuEvents, WithLongCancelAShortPressComesAtItsReleaseAndALongOneUntilItIsConsumed) {
    CLongCancel::Hold(long_cancel, true);
    at(0);
    // A press is held back until it is clear which kind it is. Let go after 0.4 seconds, it comes
    // as one press with no release event.
    EXPECT_THAT(at(1, Cancel), IsEmpty());
    EXPECT_THAT(at(1.4), ElementsAre(pressed(Cancel)));

    EXPECT_THAT(at(2, Cancel), IsEmpty());
    EXPECT_THAT(at(2.49, Cancel), IsEmpty());
    // From 0.5 seconds on, the press comes again at each poll until it is consumed. After that
    // both the hold and its release are silent.
    EXPECT_THAT(at(2.5, Cancel), ElementsAre(pressed(Cancel)));
    EXPECT_THAT(at(2.51, Cancel), ElementsAre(pressed(Cancel)));
    CLongCancel::Consume();
    EXPECT_THAT(at(4, Cancel), IsEmpty());
    EXPECT_THAT(at(5), IsEmpty());

    EXPECT_THAT(at(6, MouseRight), ElementsAre(pressed(MouseRight)));
    EXPECT_THAT(at(6.5, MouseRight), ElementsAre(pressed(MouseRight), released(MouseRight)));
    EXPECT_THAT(at(7), IsEmpty());
}

TEST_F(MenuEvents, APressFromBeforeTheLongCancelStateNeverBecomesALongOne) {
    at(1, Cancel);
    CLongCancel::Hold(long_cancel, true);
    // The press at 1 was already sent as an ordinary one, so it keeps its ordinary repeat and
    // release.
    EXPECT_THAT(at(1.1, Cancel), IsEmpty());
    EXPECT_THAT(at(3, Cancel), ElementsAre(repeated(Cancel)));
    EXPECT_THAT(at(4), ElementsAre(released(Cancel)));

    CLongCancel::Hold(long_cancel, false);
    EXPECT_EQ(CLongCancel::current(), nullptr);
}

TEST(MenuStick, CountsFromHalfItsTravelAndGivesEachDiagonalToOneSide) {
    // The length of the deflection counts, not its parts: (350, 350) is about 495 long and stays
    // below 500. On an exact diagonal one neighbour wins: Down, Left, Up and Right in turn, going
    // round clockwise.
    const std::pair<math::point_t, Input_ID> cases[] = {
        {{499, 0}, None},    {{350, 350}, None}, {{500, 0}, Right},    {{-500, 0}, Left},
        {{0, 500}, Down},    {{0, -500}, Up},    {{700, 699}, Right},  {{700, 700}, Down},
        {{-700, 700}, Left}, {{-700, -700}, Up}, {{700, -700}, Right},
    };
    for (const auto& [stick, expected] : cases) {
        EXPECT_EQ(stick_input(stick), expected) << stick.x << ", " << stick.y;
    }
}

class MenuDevices : public test::ui_fixture_t {
protected:
    MenuDevices() : ui_fixture_t({64, 64}) {
        // Drops the events that come with opening, so that tests see just their own.
        frames(2);
        probe->take_events();
    }

    // Steps a frame, empties the probe and leaves out releases, so a call gives the presses since
    // the last one.
    std::vector<Input_ID> presses() {
        frames();
        std::vector<Input_ID> ids;
        for (const event_t& event : probe->take_events()) {
            if (event.has(event_t::press)) {
                ids.push_back(event.id);
            }
        }
        return ids;
    }

    test::probe_ptr probe = std::make_shared<test::probe_t>();
};

TEST_F(MenuDevices, KeyboardPadAndMouseGiveTheSameInputs) {
    for (const std::uint8_t key : {VK_NUMPAD8, VK_PRIOR, VK_END, VK_TAB, VK_NUMPADENTER, VK_SPACE}) {
        tap_key(key);
    }
    EXPECT_THAT(presses(), ElementsAre(Up, PageUp, Bottom, NextMenu, Decide, Cancel));

    for (const std::uint16_t button : {XINPUT_GAMEPAD_DPAD_UP, XINPUT_GAMEPAD_LEFT_SHOULDER, XINPUT_GAMEPAD_START,
                                       XINPUT_GAMEPAD_Y, XINPUT_GAMEPAD_X}) {
        tap_pad(button);
    }
    EXPECT_THAT(presses(), ElementsAre(Up, PageUp, NextMenu, Decide, Cancel));

    // Four buttons are clicked, but three presses come before the wheel's, so one of the buttons
    // has no menu input.
    for (const std::uint8_t button : {VK_LBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2}) {
        click({5, 5}, button);
    }
    window::inject_wheel(-WHEEL_DELTA);
    EXPECT_THAT(presses(), ElementsAre(MouseLeft, PageDown, PageUp, WheelDown));
    settings::input().wheel_enable = false;
    window::inject_wheel(-WHEEL_DELTA);
    EXPECT_THAT(presses(), IsEmpty());
}

TEST_F(MenuDevices, ShiftTurnsPagingSidewaysAndOppositesCancelOut) {
    window::inject_key(VK_RSHIFT, true);
    tap_key(VK_PRIOR);
    EXPECT_THAT(probe->take_events(),
                ElementsAre(event_t{PageLeft, event_t::shift | event_t::press}, event_t{PageLeft, event_t::shift}));
    window::inject_key(VK_RSHIFT, false);

    window::inject_key(VK_UP, true);
    // Up on the pad is positive, whereas stick_input() takes positive y as Down. The stick stays
    // where it is, so Down begins as soon as the Up key no longer cancels it.
    window::inject_gamepad(0, window::gamepad_t{.left_y = -32000});
    EXPECT_THAT(presses(), IsEmpty());
    window::inject_key(VK_UP, false);
    EXPECT_THAT(presses(), ElementsAre(Down));
}

TEST_F(MenuDevices, ThePointerIsSentWhenItMovesOrIsAskedForAndIsUndefinedBehindOtherWindows) {
    const math::point_t at{7, 9};
    window::inject_pointer(at);
    frames(2);
    CWidgets::Instance().ForcePointerEvent();
    frames(2);
    CWidgets::Instance().ForgetPointer();
    frames(2);
    window::inject_activation(false);
    frames(2);
    // One event for each of the four steps, though two frames are run after each. A forgotten
    // pointer counts as moved even at the same place, so its event lacks the resent flag.
    EXPECT_THAT(probe->take_events(), ElementsAre(event_t{MouseMove, 0, at}, event_t{MouseMove, event_t::resent, at},
                                                  event_t{MouseMove, 0, at}, event_t{MouseMove, 0, undefined_point}));
}

} // namespace
} // namespace menu2
