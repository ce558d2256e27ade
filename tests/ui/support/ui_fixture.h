#pragma once

#include "data/support/language.h"
#include "device/d3d/texture.h"
#include "device/support/device_fixture.h"
#include "device/support/input_rig.h"
#include "platform/os/clock.h"
#include "ui/support/menu_art.h"

#include <cstdint>
#include <functional>

namespace test {

/// A device, an active window with keyboard, mouse and pad, a manual clock, and the pictures of menu_art.h as
/// "bmp/frame0.png" to "frame5.png" and "bmp/balloon.png", with a "data/mainFrame.dat" that fits them.
class ui_fixture_t : public device_fixture_t {
protected:
    static constexpr double frame_seconds = 1.0 / 60;

    explicit ui_fixture_t(math::extent_t screen = {1280, 720});
    ~ui_fixture_t() override;

    /// Runs whole frames: input, `on_update`, the widgets' update, a black screen, `on_draw`, and the widgets' draw.
    /// A widget takes events from the frame after its first, and a key counts once it has been seen released.
    void frames(int count = 1);

    // Each holds for one frame, and lets go for one.
    void tap_key(std::uint8_t key);
    /// XINPUT_GAMEPAD_ bits.
    void tap_pad(std::uint16_t buttons);
    /// It spends a frame on getting there.
    void click(math::point_t at, std::uint8_t button = VK_LBUTTON);

    /// Covers the screen with menu_art::scenery().
    void draw_scenery();

    std::function<void(double seconds)> on_update;
    std::function<void()> on_draw;

    language_scope_t language;
    os::manual_clock_t clock;
    input_rig_t input;

private:
    texture_ptr scenery_;
};

} // namespace test
