// The pad's shortcut slots on the proving ground's first floor. While a trigger is held the pad's buttons belong to
// the slots (the left trigger's to slots 1 to 5, the right one's to 6 to 10) and act as nothing else, and a button
// that a slot's own binding shares with another action is not taken from the slot by the refresh at the turn's
// start. FOLGRIN_SHOTS keeps a picture of a slot that the pad opened.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/shortcut_list.h"
#include "camp/scene/system.h"
#include "platform/window/pads.h"
#include "store/keys/key_config.h"
#include "ui/widget/menu/menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::uint8_t pulled = 255;

class ProvingPadShortcuts : public cellars_fixture_t {
protected:
    ProvingPadShortcuts() : cellars_fixture_t("pad_shortcuts", ground_t::proving) {}

    void TearDown() override { window::inject_gamepad(0, std::nullopt); }

    /// The pad in the first slot holds these buttons and triggers from the next frame on.
    static void pad(std::uint16_t buttons, std::uint8_t left = 0, std::uint8_t right = 0) {
        window::inject_gamepad(0, window::gamepad_t{.buttons = buttons, .left_trigger = left, .right_trigger = right});
    }

    /// The slot, from 1, that the open shortcut list points at; 0 when no shortcut list is open.
    static std::int32_t open_slot() {
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        if (!list || !dynamic_cast<camp::shortcuts_menu_t::plugin_t*>(&list->plugin()) || !list->widget()) {
            return 0;
        }
        return list->widget()->grid().GetCursor().column + 1;
    }

    void close_camp() {
        for (int back = 0; back < 4 && camp::current_camp(); ++back) {
            press("Escape", 30);
        }
        ASSERT_FALSE(camp::current_camp()) << log.take();
        wait_for_turn();
    }

    /// Runs single frames until the floor run's turn begins: the frame of its key refresh.
    bool frames_until_the_turn_begins() {
        for (int frame = 0; frame < 600; ++frame) {
            game->frames();
            const auto battle = battle::current_battle();
            if (battle && battle->run() && battle->run()->player_turn) {
                return true;
            }
        }
        return false;
    }
};

// Each trigger gives its own five slots: the first four buttons one each and the shoulder buttons the fifth. The
// buttons then act as nothing else: the A button, which acts on its own, takes no turn while a trigger holds it. With
// both triggers held no button gives a slot.
TEST_F(ProvingPadShortcuts, AHeldTriggerGivesThePadsButtonsToItsSlots) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    pad(0);
    game->frames(2);
    const struct {
        std::uint8_t left;
        std::uint8_t right;
        std::uint16_t button;
        std::int32_t slot;
    } presses[] = {
        {pulled, 0, XINPUT_GAMEPAD_A, 1},
        {pulled, 0, XINPUT_GAMEPAD_Y, 4},
        {pulled, 0, XINPUT_GAMEPAD_RIGHT_SHOULDER, 5},
        {0, pulled, XINPUT_GAMEPAD_B, 7},
        {0, pulled, XINPUT_GAMEPAD_LEFT_SHOULDER, 10},
        {pulled, pulled, XINPUT_GAMEPAD_A, 0},
    };
    for (const auto& [left, right, button, slot] : presses) {
        const std::int32_t turn = scene().turn().turn_number;
        pad(0, left, right);
        game->frames(2);
        pad(button, left, right);
        game->frames(2);
        pad(0);
        game->frames(40);
        EXPECT_EQ(open_slot(), slot) << "button " << button << " with the triggers " << +left << ", " << +right;
        if (slot == 1) {
            shot("pad_slot_1");
        }
        if (slot != 0) {
            ASSERT_NO_FATAL_FAILURE(close_camp());
        }
        EXPECT_FALSE(camp::current_camp());
        EXPECT_EQ(scene().turn().turn_number, turn) << "the button took no turn";
    }
}

// The first slot's binding shares the pad's B button with the skip, so it fires when B comes up, unless the refresh at
// the turn's start found B held and took it. Held with a trigger the pad is not the floor's: the refresh leaves B to
// the slot, and a player who lets the trigger go and then B opens the slot. Without the trigger B was the skip's while
// the turn came back, and its release opens nothing.
TEST_F(ProvingPadShortcuts, ATriggerHeldAsTheTurnBeginsLeavesASharedButtonToItsSlot) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    data::KEYCFG& keys = data::KEYCFG::instance();
    ASSERT_TRUE(keys.set_pad(data::key_action::first_shortcut, 1));
    keys.relink();
    ASSERT_EQ(keys.binding(data::key_action::first_shortcut).pad, keys.binding(data::key_action::skip).pad);
    pad(0);
    game->frames(2);
    for (const bool trigger : {true, false}) {
        ASSERT_TRUE(stand_above_open_column(3));
        wait_for_turn();
        pad(XINPUT_GAMEPAD_B);
        game->frames(2);
        const math::point_t from = mira()->position();
        game->hold("Down");
        for (int frame = 0; frame < 60 && mira()->position() == from; ++frame) {
            game->frames();
        }
        game->release("Down");
        ASSERT_NE(mira()->position(), from) << "Mira steps";
        pad(XINPUT_GAMEPAD_B, trigger ? pulled : 0);
        ASSERT_TRUE(frames_until_the_turn_begins());
        // The trigger goes first, in the next frame, and B in the one after.
        pad(XINPUT_GAMEPAD_B);
        game->frames();
        pad(0);
        game->frames(40);
        EXPECT_EQ(open_slot(), trigger ? 1 : 0) << (trigger ? "with the trigger" : "without it");
        if (trigger) {
            shot("pad_slot_after_the_turn");
            ASSERT_NO_FATAL_FAILURE(close_camp());
        }
    }
}

} // namespace
} // namespace test
