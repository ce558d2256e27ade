/*
 * Plugs virtual controllers in and out and checks that each keeps its slot and identity, and that
 * SDL's axis values arrive in XInput's ranges.
 */
#include "platform/window/pads.h"

#include "platform/support/virtual_joystick.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(Pads, KeepTheirSlotsAsOthersComeAndGo) {
    if (!window::list_joysticks().empty()) {
        GTEST_SKIP() << "a real controller is plugged in";
    }
    std::optional<test::virtual_joystick_t> first(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    test::virtual_joystick_t second(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    ASSERT_TRUE(window::read_gamepad(1));
    const auto both = window::list_joysticks();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0].identity, both[1].identity);

    first.reset();
    second.button(SDL_CONTROLLER_BUTTON_Y, true);
    second.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    second.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    second.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    // The second controller must stay in slot 1 although slot 0 is now empty.
    EXPECT_FALSE(window::read_gamepad(0));
    EXPECT_FALSE(window::read_joystick(both[0].identity));
    // SDL counts up as negative and XInput as positive, so -32768 turns into 32768 and is held at
    // 32767. A trigger's full travel becomes 0 to 255.
    EXPECT_EQ(window::read_gamepad(1),
              (window::gamepad_t{.buttons = XINPUT_GAMEPAD_Y, .left_trigger = 255, .left_y = 32767}));

    first.emplace(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    EXPECT_TRUE(window::read_gamepad(0));
    EXPECT_TRUE(window::read_joystick(both[0].identity));
}

} // namespace
