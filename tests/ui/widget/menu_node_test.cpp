/*
 * Drives a menu node through a scene's input and draw passes with an injected wheel, pad, keys and
 * mouse. The fixture runs both passes from on_draw, so each call of frames() takes input and then
 * draws the outcome. The handlers write decisions and cancels to `reports`, the hook counts its
 * calls, and `state` tells whether the last frame's input was used up. Tests compare these with
 * where(), which gives the current line and the first line in view.
 */
#include "core/scene/cursor_service.h"
#include "data/support/data_folder.h"
#include "data/tables/image.h"
#include "device/d3d/guards.h"
#include "device/text/text_layout.h"
#include "platform/window/input.h"
#include "platform/window/pads.h"
#include "settings/settings.h"
#include "ui/grid_menu/grid_fixture.h"
#include "ui/widget/menu/menu.h"

#include <array>

namespace velmora::widget::menu {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A node of a hundred lines, ten in view, at (100, 100) and 200 wide, alone in a scene that takes input every frame.
/// Its button pictures are 18 x 18 and centred on their anchors.
class MenuNodeInput : public test::grid_fixture_t {
protected:
    static constexpr gfx::color_t normal = 0xffe02020, hovered = 0xff20e020, pressed = 0xff2020e0;
    /// The middle of the right edge of the body.
    static constexpr math::point_t on_right_arrow{304, 220};

    MenuNodeInput() {
        std::vector<imageinf_t> images;
        gfx::image_t picture({60, 20}, normal);
        for (int i = 0; i < 3; ++i) {
            picture.fill({20 * i, 0, 20 * i + 20, 20}, std::array{normal, hovered, pressed}[i]);
            const auto left = static_cast<float>(20 * i);
            // Each record leaves out a one pixel margin of its own colour, so filtering at the
            // edges cannot pick up the neighbouring picture.
            images.push_back({1021 + i, 0, -10, -10, left + 1, 1, left + 19, 19, "buttons"});
        }
        write_picture("bmp/buttons.png", picture);
        data.put_table(image_table, images);

        node->on_decide = [this](auto&, auto*, const any::CAny* value, bool) {
            // A decision without a value would read as -1, which no line has.
            reports.push_back("decide " + std::to_string(value ? value->to_int() : -1));
            return true;
        };
        node->on_cancel = [this](auto&&...) {
            reports.emplace_back("cancel");
            return true;
        };
        node->input_hook = [this](auto&, auto&, menu2::input_t&) {
            ++hooked;
            // False lets the input go on to the list; the wheel test relies on the hook being
            // called and the list still moving.
            return false;
        };
        for (int line = 0; line < 100; ++line) {
            node->add_text_row(test::numbered(u"Item", line), line);
        }
        drawers.insert(node);
        inputters.insert(node);
        on_draw = [this] {
            cursor.update();
            // Made anew every frame with fresh input; a false flag afterwards means that the node
            // took it in that very frame.
            state = {.fresh_input = true, .inputters = &inputters, .cursor = &cursor, .current_node = {}};
            inputters.input(state);
            const graphic::scope_2d_t scope;
            // Nodes are transformed before they are drawn, as drawing uses the result.
            drawers.transform_nodes(draw::root_param());
            drawers.draw_nodes(draw::root_param());
        };
        // A widget takes no events in its first frame, so the node is run in before the tests send
        // it anything.
        frames(2);
        // Right of and above the node, so that the resting pointer does not choose a line.
        point_at({500, 20});
    }

    // Negative notches move down the list.
    void wheel(int notches) {
        window::inject_wheel(notches * WHEEL_DELTA);
        frames();
    }

    // Holds the state for two frames and does not release it, unlike tap_pad(). The buttons and
    // trigger stay as they are until another call changes them.
    void pad(std::uint16_t buttons, std::uint8_t trigger) {
        window::inject_gamepad(0, window::gamepad_t{.buttons = buttons, .left_trigger = trigger});
        frames(2);
    }

    // The frame adds its own 1/60 second to the time given.
    void wait(double seconds) {
        clock.advance(seconds);
        frames();
    }

    test::data_folder_t data;
    draw::container_t drawers;
    inputter::container_t inputters;
    input_info::input_inf_t cursor;
    inputter::state_t state;
    std::shared_ptr<menu_t> node = std::make_shared<menu_t>(
        menu_setup_t{.x = 100, .y = 100, .width = 200, .visible_lines = 10, .align = {-1, -1}});
    int hooked = 0;
};

TEST_F(MenuNodeInput, TheWheelMovesTheListInTheScenesInputPass) {
    for (int i = 0; i < 12; ++i) {
        wheel(-1);
        EXPECT_FALSE(state.fresh_input) << "the scene's input is used up";
    }
    EXPECT_EQ(where(node->grid()), std::pair(12, 3));
    // One call for each wheel frame; the idle frames of the set-up did not reach the hook.
    EXPECT_EQ(hooked, 12);
    wheel(1);
    wheel(1);
    EXPECT_EQ(where(node->grid()), std::pair(10, 3));

    settings::input().wheel_enable = false;
    wheel(-3);
    EXPECT_EQ(where(node->grid()), std::pair(10, 3));
    // With the wheel turned off, its movement is left for others in the scene to use.
    EXPECT_TRUE(state.fresh_input);
    // Put back because the setting is not part of the fixture.
    settings::input().wheel_enable = true;
    tap_key(VK_RETURN);
    EXPECT_THAT(reports, ElementsAre("decide 10"));
}

TEST_F(MenuNodeInput, AHeldTriggerKeepsThePadsPageAndChoiceButtonsFromTheList) {
    constexpr std::uint8_t held = 255;
    for (const std::uint16_t button : {XINPUT_GAMEPAD_LEFT_SHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER, XINPUT_GAMEPAD_A,
                                       XINPUT_GAMEPAD_Y, XINPUT_GAMEPAD_B, XINPUT_GAMEPAD_X}) {
        pad(button, held);
        // Letting go between buttons makes each one a new press.
        pad(0, held);
    }
    EXPECT_EQ(where(node->grid()), std::pair(0, 0));
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_EQ(hooked, 0);

    pad(XINPUT_GAMEPAD_DPAD_DOWN, held);
    pad(0, held);
    EXPECT_EQ(where(node->grid()), std::pair(1, 0)) << "the trigger leaves the other buttons alone";
    pad(0, 0);
    tap_pad(XINPUT_GAMEPAD_RIGHT_SHOULDER);
    tap_pad(XINPUT_GAMEPAD_A);
    tap_pad(XINPUT_GAMEPAD_B);
    // A page moves the current line and the view together by the ten visible lines: 1 to 11, and 0
    // to 10.
    EXPECT_EQ(where(node->grid()), std::pair(11, 10));
    EXPECT_THAT(reports, ElementsAre("decide 11", "cancel"));
}

TEST_F(MenuNodeInput, ALineShowsItsBalloonWhileThePointerRestsOnIt) {
    node->grid().GetItemAt(0, 1)->SetBalloonText(u"Help");
    point_at(line(1));
    // 35 frames are a little over half a second, enough for the balloon to come up.
    frames(35);
    ASSERT_NE(menu2::CWidgets::Instance().shown_balloon(), nullptr);
    EXPECT_EQ(menu2::CWidgets::Instance().shown_balloon()->body, u"Help");
    point_at(line(2));
    EXPECT_EQ(menu2::CWidgets::Instance().shown_balloon(), nullptr);
    EXPECT_EQ(where(node->grid()), std::pair(2, 0));
}

TEST_F(MenuNodeInput, AnArrowDraggedOffStopsAndResumesAfterTheFirstDelay) {
    std::vector<bool> fires;
    // The 0 stands where the picture for a resting pointer would be, so the arrow keeps its normal
    // one.
    node->make_button(menu_t::button_place_t::right, std::make_unique<right_traits_t>(), {1021, 0, 1023}, 1);
    node->on_right = [&](auto&, auto* item, const any::CAny* value, bool repeated, bool by_mouse) {
        EXPECT_EQ(item, nullptr);
        EXPECT_TRUE(by_mouse);
        // True only for a repeat that carries the button's own value, so one list checks both.
        fires.push_back(repeated && value->to_int() == 1);
        return true;
    };
    const auto shown = [&] { return pixel(on_right_arrow.x, on_right_arrow.y); };
    const key_repeat_t repeat = input.input().repeat();
    frames();

    point_at(on_right_arrow);
    EXPECT_EQ(shown(), normal) << "it has no picture for the pointer's resting on it";
    EXPECT_TRUE(core::cursor_service().has_request());
    left_button(true);
    EXPECT_EQ(shown(), pressed);
    point_at({500, 220});
    EXPECT_EQ(shown(), normal);
    EXPECT_FALSE(core::cursor_service().has_request());
    // Twice the delay would be enough to fire if the time were still counted while the pointer is
    // away.
    wait(repeat.delay * 2);
    EXPECT_THAT(fires, IsEmpty());

    point_at(on_right_arrow);
    EXPECT_EQ(shown(), pressed);
    wait(repeat.delay / 2);
    EXPECT_THAT(fires, IsEmpty());
    // The two halves make up one full delay from the return. Time held before leaving is not
    // credited, or the first half could already have fired.
    wait(repeat.delay / 2);
    EXPECT_THAT(fires, ElementsAre(true)) << "a fire after leaving counts as repeated";
    left_button(false);
    EXPECT_THAT(fires, ElementsAre(true)) << "and its release is no click";
    // The button's handler took the input, so the list itself has not moved.
    EXPECT_EQ(where(node->grid()), std::pair(0, 0));
}

} // namespace
} // namespace velmora::widget::menu
