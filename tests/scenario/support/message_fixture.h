#pragma once

#include "device/support/sound_fixture.h"
#include "ui/support/ui_fixture.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace test {

/// The story's process over coloured stripes, without a script, with the window of message_art.h and a sound device
/// that goes by the clock. Text appears at once until a test chooses a speed.
///
/// At 1280 x 720 the text is 27 pixels high, its three lines start at (262, 584), and they are 39 pixels apart.
class message_fixture_t : public ui_fixture_t {
protected:
    explicit message_fixture_t(math::extent_t screen = {1280, 720}, bool japanese = false);
    ~message_fixture_t() override;

    /// What a script's page does, and then one frame.
    void say(std::u16string_view speaker, std::initializer_list<std::u16string_view> lines);
    /// Writes "voice/NAME.wav", or with a folder any other sound.
    static void put_voice(std::string_view name, double seconds, std::string_view folder = "voice");
    /// The box around the pixels of about this colour, within an area. Empty when there are none.
    [[nodiscard]] static math::rect_t ink(const math::rect_t& area, gfx::color_t color = 0xffffffff);

    sound_device_t sound{sound_output_t::silent};
};

} // namespace test
