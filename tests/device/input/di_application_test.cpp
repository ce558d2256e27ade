/*
 * Feeds made-up window, mouse and pad events to the input device and checks the state that a poll
 * makes of them. Events are injected first and show up at the next poll, which also works out what
 * was pressed or released since the poll before. Most tests run on a rig that sets the device up;
 * the one without raw input calls Initialize and Release itself. The last test needs no device, as
 * it only converts a pad reading into the common layout.
 */
#include "device/input/di_application.h"

#include "device/support/input_rig.h"
#include "foundation/support/log_capture.h"
#include "platform/support/virtual_joystick.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The rig is a protected base, so test bodies, which derive from this class, can call poll, input
// and key_triggered directly.
class Input : public testing::Test, protected test::input_rig_t {};

TEST_F(Input, TellsTheSidesAndTheTwoEnterKeysApart) {
    for (const std::uint8_t key : {VK_LSHIFT, VK_RSHIFT, VK_NUMPADENTER, VK_RMENU}) {
        window::inject_key(key, true);
    }
    poll();
    // Exactly four keys are down, so a side key does not also set the code shared by both sides.
    EXPECT_EQ(input().keys().now().count(), 4u);
    EXPECT_TRUE(key_triggered(VK_NUMPADENTER) && key_triggered(VK_RSHIFT) && key_triggered(VK_RMENU));
    EXPECT_TRUE(input().take_input_arrived());

    // A repeated press of a held key is no new trigger, and neither it nor pointer or wheel motion
    // counts as arrived input.
    window::inject_key(VK_LSHIFT, true);
    window::inject_pointer({5, 6});
    window::inject_wheel(WHEEL_DELTA);
    poll();
    EXPECT_FALSE(key_triggered(VK_LSHIFT));
    EXPECT_FALSE(input().take_input_arrived());
    EXPECT_EQ(input().mouse_motion().y, 6);
    EXPECT_EQ(input().mouse_motion().wheel, 120);
    poll();
    // Wheel motion belongs to one poll and does not carry over.
    EXPECT_EQ(input().mouse_motion().wheel, 0);
}

TEST_F(Input, AHeldKeyFiresAfterTheDelayAndThenAtEachInterval) {
    window::inject_key('Z', true);
    std::vector<int> fired;
    for (int step = 0; step < 24; ++step) {
        // A step of 1/32 second is exact in binary, so no rounding error builds up. The press
        // fires at step 0, the delay of half a second ends at step 16, and from there every second
        // step fires.
        poll(1.0 / 32);
        if (input().keys().fires('Z')) {
            fired.push_back(step);
        }
    }
    EXPECT_THAT(fired, ElementsAre(0, 16, 18, 20, 22));
}

TEST_F(Input, AnInactiveWindowReadsNothingAndCentresTheStick) {
    window::inject_key('Z', true);
    window::inject_button(VK_RBUTTON, true);
    window::inject_gamepad(0, window::gamepad_t{.buttons = XINPUT_GAMEPAD_A, .right_trigger = 31, .left_x = 32767});
    poll();
    EXPECT_TRUE(input().mouse_buttons().pressed(DIApplication::right_button));
    EXPECT_EQ(velmora::input_info::trigger_state(), 2u);

    // The key, the buttons and the stick are never let go. Losing the window alone has to produce
    // the releases and the centred direction.
    window::inject_activation(false);
    DIApplication::Poll();
    EXPECT_TRUE(input().keys().released('Z'));
    EXPECT_TRUE(input().mouse_buttons().now().none());
    EXPECT_TRUE(input().pad().buttons().released(0));
    EXPECT_EQ(input().pad().now().direction, math::point_t{});
    EXPECT_EQ(velmora::input_info::trigger_state(), 0u);
}

TEST_F(Input, TakingTheHeldKeysAgainLeavesNoneStuck) {
    window::inject_key(VK_RCONTROL, true);
    window::inject_button(VK_LBUTTON, true);
    poll();
    // With true everything is emptied although the keys are still held; with false the held ones
    // are taken up again. The releases that follow must then clear them.
    DIApplication::ClearState(true);
    EXPECT_TRUE(input().keys().now().none());
    DIApplication::ClearState(false);
    EXPECT_TRUE(input().keys().down(VK_RCONTROL));
    EXPECT_TRUE(input().mouse_buttons().down(DIApplication::left_button));

    window::inject_key(VK_RCONTROL, false);
    window::inject_button(VK_LBUTTON, false);
    poll();
    EXPECT_TRUE(input().keys().now().none());
}

TEST_F(Input, AStickThatSpringsAcrossDoesNotFireTheOtherWay) {
    window::inject_gamepad(0, window::gamepad_t{.left_x = 32767});
    poll();
    EXPECT_TRUE(input().pad().directions().fires(pad_t::right));
    // The stick goes from one end to the other between two polls, as it can when it is let go and
    // swings past the centre. Left counts as down but does not fire.
    window::inject_gamepad(0, window::gamepad_t{.left_x = -32768});
    poll();
    EXPECT_TRUE(input().pad().directions().down(pad_t::left));
    EXPECT_FALSE(input().pad().directions().fires(pad_t::left));
}

TEST_F(Input, FindsAJoystickAndOutlivesItsUnplugging) {
    window::inject_gamepad(0, std::nullopt);
    // A search without an identity could pick the real controller, and the results below would
    // depend on it.
    if (!window::list_joysticks().empty()) {
        GTEST_SKIP() << "a real controller is plugged in";
    }
    test::log_capture_t log;
    EXPECT_EQ(poll(), S_FALSE);
    EXPECT_EQ(DIApplication::SetPadDevice(std::nullopt, -1), S_FALSE);
    EXPECT_EQ(DIApplication::SetPadDevice(window::joystick_identity_t{1}, -1), DIERR_DEVICENOTREG);
    EXPECT_THAT(log.take(), HasSubstr("DIApplication::SetPadDevice: "));
    {
        // The braces set the lifetime: leaving them unplugs the joystick while it is still the
        // chosen device.
        test::virtual_joystick_t joystick(SDL_JOYSTICK_TYPE_FLIGHT_STICK);
        ASSERT_EQ(DIApplication::SetPadDevice(std::nullopt, -1), S_OK);
        DIApplication::LogControllers();
        EXPECT_THAT(log.take(), HasSubstr("(0x17, sub:0x02)\n  Axes: 2\n  Buttons: 12\n  POVs: 1\n"));
        joystick.axis(0, -32768);
        joystick.hat(SDL_HAT_DOWN);
        joystick.button(11, true);
        poll();
        // The axis gives the x part and the hat the y part, and both end up in one direction.
        EXPECT_EQ(input().pad().now().direction, (math::point_t{-1000, 1000}));
        EXPECT_TRUE(input().pad().buttons().pressed(11));
    }
    EXPECT_EQ(poll(), DIERR_UNPLUGGED);
    EXPECT_TRUE(input().pad().buttons().released(11));
    // The log was emptied after LogControllers, so this shows that neither the use nor the
    // unplugging wrote anything.
    EXPECT_EQ(log.take(), "");
}

TEST_F(Input, LogsAPadSlotAsEmptyUntilAPadIsPluggedIn) {
    window::inject_gamepad(0, std::nullopt);
    test::log_capture_t log;
    // Choosing a slot succeeds with no pad in it, and LogControllers looks at the slot anew at
    // each call.
    ASSERT_EQ(DIApplication::SetPadDevice(std::nullopt, 0), S_OK);
    DIApplication::LogControllers();
    EXPECT_THAT(log.take(), HasSubstr("Game Controller: a game pad slot\n  User index: 0\n  No pad is plugged in.\n"));
    window::inject_gamepad(0, window::gamepad_t{});
    DIApplication::LogControllers();
    EXPECT_THAT(log.take(), HasSubstr("  User index: 0\n  Device Type: game pad (0x15, sub:0x02)\n  Axes: 5\n"));
}

TEST(InputWithoutRawInput, ReadsTheOrdinaryMessages) {
    test::log_capture_t log;
    DIApplication::Initialize();
    DIApplication::SetMouseDevice();
    DIApplication::SetKeyboardDevice();
    DIApplication::LogMouseAndKeyboard();
    EXPECT_THAT(log.take(),
                HasSubstr("DIApplication::SetKeyboardDevice: raw events of the desktop cannot be read, so window "
                          "events are. 0x80004005\nMouse: window events\nKeyboard: window events\n"));

    constexpr auto none = window::handle_t::none;
    // Bit 24 in the first message marks an extended key, which makes Return the Enter of the
    // number pad. The second brings a mouse button as a key, and that is left out of the keys. The
    // high word 2 in the third names the second extra button. The last has a negative y, so the
    // packed words must be read as signed.
    for (const window::message_t& message : {window::message_t{none, WM_KEYDOWN, VK_RETURN, 0x011C0001},
                                             {none, WM_KEYDOWN, VK_XBUTTON1, 1},
                                             {none, WM_XBUTTONDOWN, 0x20000},
                                             {none, WM_MOUSEMOVE, 0, window::pack_words(7, -3)}}) {
        // False is returned even for messages whose content is taken in, as the state after the
        // poll shows.
        EXPECT_FALSE(DIApplication::OnRawInput(message));
    }
    DIApplication::Poll();
    const DIApplication& input = *DIApplication::get();
    EXPECT_EQ(input.keys().now(), std::bitset<256>().set(VK_NUMPADENTER));
    EXPECT_TRUE(input.mouse_buttons().pressed(DIApplication::x_button_2));
    EXPECT_EQ(input.mouse_motion().y, -3);
    DIApplication::Release();
}

TEST(PadState, PutsAnXInputPadIntoTheCommonLayout) {
    const pad_state_t state =
        pad_state_of(window::gamepad_t{XINPUT_GAMEPAD_START, 51, 102, -16384, 32767, 16384, -32768});
    // Both triggers share z, left minus right: (51 - 102) / 255 is -0.2, hence -200. XInput counts
    // up as positive and this layout counts it as negative, so 32767 becomes -1000.
    EXPECT_THAT((std::array{state.x, state.y, state.z, state.rx, state.ry}), ElementsAre(-500, -1000, -200, 500, 1000));
    EXPECT_EQ(state.buttons, 1u << 7);

    // Opposite pad directions cancel and leave the stick's 250. A diagonal is scaled to length
    // 1000, so each part is 707. Right with the stick at 500 gives 750, midway between the two.
    // Across the pad's direction, a stick at 500 is kept but one at 250 is dropped.
    const struct {
        std::uint16_t dpad;
        std::int16_t stick_x;
        math::point_t direction;
    } cases[] = {
        {XINPUT_GAMEPAD_DPAD_LEFT | XINPUT_GAMEPAD_DPAD_RIGHT, 8192, {250, 0}},
        {XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_RIGHT, 0, {707, -707}},
        {XINPUT_GAMEPAD_DPAD_RIGHT, 16384, {750, 0}},
        {XINPUT_GAMEPAD_DPAD_DOWN, 16384, {500, 1000}},
        {XINPUT_GAMEPAD_DPAD_DOWN, 8192, {0, 1000}},
    };
    for (const auto& [dpad, stick_x, direction] : cases) {
        EXPECT_EQ(pad_state_of(window::gamepad_t{.buttons = dpad, .left_x = stick_x}).direction, direction) << dpad;
    }
}

} // namespace
