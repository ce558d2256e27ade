/*
 * Drives frame menus through injected input and records the events they send. The constructor
 * supplies the frame's pictures, open gives a test an active menu, and the key, pad, click and
 * wheel helpers run the frames in which that input takes effect. The menu's events pass through
 * one private handler, which stores the notable ones for take and then asks the test's own answer,
 * if one is set.
 */
#pragma once

#include "device/support/device_fixture.h"
#include "device/support/input_rig.h"
#include "device/text/text_layout.h"
#include "foundation/files/file_kinds.h"
#include "platform/window/pads.h"
#include "process/cursor/auto_move.h"
#include "ui/frame_menu/menu.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace test {

/// Frame menus with a frame whose every piece has a colour of its own. Edges and corners are 8 pixels, and the scroll
/// pieces 16.
class menu_fixture_t : public device_fixture_t {
protected:
    using code_t = CMenu::code_t;
    using heard_t = std::pair<code_t, std::int32_t>;

    static constexpr gfx::color_t background = 0xff203020;
    static constexpr gfx::color_t left_edge = 0xffc04040, right_edge = 0xff40c040;
    static constexpr gfx::color_t top_edge = 0xff4040c0, bottom_edge = 0xffc0c040;
    static constexpr std::array<gfx::color_t, 4> corners{0xffff80ff, 0xff80ffff, 0xffff8000, 0xff808080};
    static constexpr gfx::color_t thumb_cap = 0xffffffff, thumb_body = 0xffa0a0ff;
    static constexpr gfx::color_t down_arrow = 0xff00ff80, up_arrow = 0xffff0080;

    // The numbered pictures are in place before the frame is set by their common name, frame.png.
    // Halving a 16 x 16 picture gives pieces of 8 pixels, and halving the 32 x 32 one gives pieces
    // of 16.
    explicit menu_fixture_t(math::extent_t screen = {1280, 720}) : device_fixture_t(screen) {
        write_picture("bmp/frame0.png", gfx::image_t({16, 16}, background));
        write_picture("bmp/frame1.png", quadrants({16, 16}, {left_edge, right_edge, left_edge, right_edge}));
        write_picture("bmp/frame2.png", quadrants({16, 16}, {top_edge, top_edge, bottom_edge, bottom_edge}));
        write_picture("bmp/frame3.png", quadrants({16, 16}, corners));
        write_picture("bmp/frame4.png", quadrants({32, 32}, {thumb_cap, thumb_body, down_arrow, up_arrow}));
        CMenu::SetDefaultFrame(CreateFileName(FILE_KIND::image, u"frame.png"));
    }

    ~menu_fixture_t() override {
        // A test's answer may refer to its locals, which are gone by now, so it is dropped before
        // ReleaseAll can cause further events.
        answer = nullptr;
        CMenu::ReleaseAll();
        reset_cursor_auto_move();
    }

    static gfx::image_t quadrants(math::extent_t size, std::array<gfx::color_t, 4> colors) {
        gfx::image_t image(size);
        const math::extent_t half{size.width / 2, size.height / 2};
        for (int i = 0; i < 4; ++i) {
            // The remainder picks the column and the quotient the row, so colours go top left, top
            // right, bottom left, bottom right: 2 gives column 0, row 1.
            image.fill(math::rect_t::at({i % 2 * half.width, i / 2 * half.height}, half), colors[i]);
        }
        return image;
    }

    /// An active menu of rows 30 high, with its content at (100, 100), 200 wide and showing at most five rows.
    std::shared_ptr<CMenu> open(int rows, std::uint32_t flags = 0, int row_height = 30) {
        const auto menu = CMenu::Create();
        menu->Open(
            0, row_height, [this](CMenu& from, const CMenu::event_t& event) { return hear(from, event); }, flags);
        for (int row = 0; row < rows; ++row) {
            menu->AddTextItem({.text = u"Row " + std::u16string(1, static_cast<char16_t>(u'A' + row % 26))});
        }
        // 150 is five rows of the default height. It does not follow row_height, so rows of 50
        // show three.
        menu->SetSize(200, rows > 5 ? std::optional(150) : std::nullopt);
        menu->SetPosition(100, 100);
        menu->Activate();
        // Events caused by opening and activating are dropped, so the first take holds only what
        // the test itself brought about.
        heard.clear();
        return menu;
    }

    void frame(double seconds = 1.0 / 60) {
        // Input is polled before the update, so that a press injected just before is handled in
        // this same frame.
        rig.poll(seconds);
        CMenu::UpdateAll(seconds);
        clear();
        text_layout_begin_frame();
        CMenu::DrawAll();
        text_layout_draw_all();
    }

    void tap(std::uint8_t key) {
        // The frame with the key up ends the press, so two taps in a row are two presses and not
        // one held key.
        for (const bool down : {true, false}) {
            window::inject_key(key, down);
            frame();
        }
    }

    void tap_pad(std::uint16_t buttons) {
        for (const std::uint16_t held : {buttons, std::uint16_t{0}}) {
            window::inject_gamepad(0, window::gamepad_t{.buttons = held});
            frame();
        }
    }

    static void point_at(math::point_t position) {
        window::inject_pointer(position);
        CMenu::OnWindowMessage(WM_MOUSEMOVE);
    }

    void click(math::point_t position, std::uint8_t button = VK_LBUTTON) {
        point_at(position);
        for (const bool down : {true, false}) {
            window::inject_button(button, down);
            frame();
        }
    }

    void turn_wheel(int motion) {
        window::inject_wheel(motion);
        frame();
    }

    /// What the callbacks were told since the last call, apart from what comes with every frame or pointer move.
    std::vector<heard_t> take() { return std::exchange(heard, {}); }

    input_rig_t rig;
    CMenu::Callback answer;

private:
    bool hear(CMenu& menu, const CMenu::event_t& event) {
        // The range test relies on the order of the codes: whatever is declared between
        // before_draw and overlay counts as routine.
        const bool routine = (event.code >= code_t::before_draw && event.code <= code_t::overlay) ||
                             event.code == code_t::pointer_over_frame || event.code == code_t::pointer_over_piece;
        if (!routine) {
            heard.emplace_back(event.code, event.value);
        }
        // Routine events reach the answer too, although they are not stored. Without an answer the
        // result is false.
        return answer && answer(menu, event);
    }

    std::vector<heard_t> heard;
};

} // namespace test
