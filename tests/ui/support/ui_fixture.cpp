/*
 * Sets up UI state for one test, drives frames by hand and puts the state back afterwards. The
 * widget root, the frame data and the cursor are not members of the fixture, so both ends of its
 * life reset them. The tap and click helpers inject one state at a time and run a frame after
 * each, because frames() polls the input before it updates the widgets.
 */
#include "ui/support/ui_fixture.h"

#include "platform/os/byte_io.h"
#include "platform/window/pads.h"
#include "process/cursor/auto_move.h"
#include "process/cursor/cursor.h"
#include "ui/main_frame.h"
#include "ui/menu2/root/widgets.h"

#include <array>
#include <string>

namespace test {
namespace {

constexpr int frame_picture_count = 6;

os::bytes_t frame_definition() {
    constexpr std::int32_t inset = menu_art::inset;
    // Six values are given and the other ten are zero, so the data comes to 16 x 4 = 64 bytes.
    const std::array<std::int32_t, 16> values{0, 0, inset, inset, inset, inset};
    os::byte_writer_t writer;
    for (const std::int32_t value : values) {
        writer.i32(value);
    }
    return writer.take();
}

} // namespace

ui_fixture_t::ui_fixture_t(math::extent_t screen) : device_fixture_t(screen) {
    for (int number = 0; number < frame_picture_count; ++number) {
        write_picture("bmp/frame" + std::to_string(number) + ".png", menu_art::frame(number));
    }
    write_picture("bmp/balloon.png", menu_art::balloon());
    files.write("data/mainFrame.dat", frame_definition());
    // The files are written before this reset, so that frame data loaded from here on finds them.
    reset_mainframe_data();
    menu2::CWidgets::Instance().Reset();
    menu2::CWidgets::Instance().ResetInput();
    window::inject_pointer({0, 0});
    input.poll();
    log.take();
}

ui_fixture_t::~ui_fixture_t() {
    // The callbacks may capture members of a derived fixture, which are already destroyed when
    // this body runs.
    on_update = nullptr;
    on_draw = nullptr;
    menu2::CWidgets::Instance().Reset();
    reset_mainframe_data();
    reset_cursor_auto_move();
    SetCursorShape(cursor_shape_pointer);
}

void ui_fixture_t::frames(int count) {
    menu2::CWidgets& root = menu2::CWidgets::Instance();
    for (int frame = 0; frame < count; ++frame) {
        clock.advance(frame_seconds);
        input.poll(frame_seconds);
        if (on_update) {
            on_update(frame_seconds);
        }
        root.Update(frame_seconds);
        // The test's own drawing comes after the clear and before the root's, so widgets lie on
        // top of it.
        clear();
        if (on_draw) {
            on_draw();
        }
        root.Draw();
        root.AdvanceFrame();
        AutoMoveCursor(frame_seconds);
    }
}

void ui_fixture_t::tap_key(std::uint8_t key) {
    for (const bool down : {true, false}) {
        window::inject_key(key, down);
        frames();
    }
}

void ui_fixture_t::tap_pad(std::uint16_t buttons) {
    // The second, empty state releases the buttons; without it they would stay held in later
    // frames.
    for (const window::gamepad_t& state : {window::gamepad_t{.buttons = buttons}, window::gamepad_t{}}) {
        window::inject_gamepad(0, state);
        frames();
    }
}

void ui_fixture_t::click(math::point_t at, std::uint8_t button) {
    window::inject_pointer(at);
    frames();
    for (const bool down : {true, false}) {
        window::inject_button(button, down);
        frames();
    }
}

void ui_fixture_t::draw_scenery() {
    const gfx::surface_t& screen = device().back_buffer();
    // Made on the first call, at the size of the back buffer, and reused after that.
    if (!scenery_) {
        scenery_ = D3D_CreateTexture(screen.size()).object;
        scenery_->surface().write(menu_art::scenery(screen.size()));
    }
    device().update_surface(scenery_->surface(), {}, screen);
}

} // namespace test
