/*
 * Checks how keyboard and gamepad input becomes a shortcut slot number, with -1 standing for no
 * slot. A test injects a device state, polls the rig so that the state is taken in, and then asks
 * for the slot. The key configuration is one shared instance, so the fixture resets it before and
 * after a test.
 */
#include "camp/menu/shortcut_keys.h"

#include "device/support/input_rig.h"
#include "foundation/support/game_files.h"
#include "platform/window/pads.h"
#include "store/keys/key_config.h"

#include <gtest/gtest.h>

namespace {

using namespace velmora;

struct ShortcutKeys : testing::Test {
    ShortcutKeys() { data::KEYCFG::reset_instance(); }
    ~ShortcutKeys() override { data::KEYCFG::reset_instance(); }

    std::int32_t pad(window::gamepad_t state) {
        window::inject_gamepad(0, state);
        rig.poll();
        return camp::shortcut_slot_pressed();
    }

    test::game_files_t files;
    test::input_rig_t rig;
};

TEST_F(ShortcutKeys, ASlotsOwnKeyPicksIt) {
    data::KEYCFG& keys = data::KEYCFG::instance();
    keys.set_key(data::key_action::first_shortcut + 3, 'Q');
    keys.relink();
    window::inject_key('Q', true);
    rig.poll();
    EXPECT_EQ(camp::shortcut_slot_pressed(), 3);
    window::inject_key('Q', false);
    rig.poll();
    EXPECT_EQ(camp::shortcut_slot_pressed(), -1);
}

TEST_F(ShortcutKeys, OneHeldTriggerMakesSixButtonsPickFiveSlots) {
    // 255 is the largest value an 8-bit trigger can have. The left trigger gives slots 0 to 4 and
    // the right one adds 5, so B is 0 or 5 and BACK is 4 or 9.
    constexpr std::uint8_t held = 255;
    const struct {
        window::gamepad_t press;
        std::int32_t slot;
    } cases[] = {
        {{.buttons = XINPUT_GAMEPAD_B, .left_trigger = held}, 0},
        {{.buttons = XINPUT_GAMEPAD_RIGHT_SHOULDER, .left_trigger = held}, 4},
        {{.buttons = XINPUT_GAMEPAD_BACK, .left_trigger = held}, 4},
        {{.buttons = XINPUT_GAMEPAD_B, .right_trigger = held}, 5},
        {{.buttons = XINPUT_GAMEPAD_Y, .right_trigger = held}, 7},
        {{.buttons = XINPUT_GAMEPAD_BACK, .right_trigger = held}, 9},
        {{.buttons = XINPUT_GAMEPAD_B, .left_trigger = held, .right_trigger = held}, -1},
        {{.buttons = XINPUT_GAMEPAD_B}, -1},
        // Button 0 picks nothing.
        {{.buttons = XINPUT_GAMEPAD_A, .left_trigger = held}, -1},
    };
    for (const auto& [press, slot] : cases) {
        // The triggers go down one poll early, which leaves the button as the one new thing in the
        // next poll.
        pad({.left_trigger = press.left_trigger, .right_trigger = press.right_trigger});
        EXPECT_EQ(pad(press), slot) << press.buttons;
        // Only a new press counts.
        EXPECT_EQ(pad(press), -1) << press.buttons;
        pad({});
    }
}

} // namespace
