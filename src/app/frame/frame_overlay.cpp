/*
 * Writes a few diagnostic lines over the game's picture, in black as a shadow and then in green.
 * The switch and the font are shared by the functions here: the first frame that shows the text
 * makes the font, and it is kept until reset_frame_overlay drops it. A failed attempt leaves it
 * null, so the next shown frame tries again.
 */
#include "app/frame/frame_overlay.h"

#include "data/locale/font_sets.h"
#include "device/d3d/app.h"
#include "device/d3d/format_names.h"
#include "device/text/font.h"
#include "platform/math/convert.h"
#include "platform/os/format.h"
#include "platform/window/displays.h"
#include "platform/window/input.h"
#include "process/display/display_modes.h"
#include "settings/screen.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr double base_font_height = 13;
constexpr int shadow_offset = 2;
constexpr gfx::color_t shadow_color = 0xff000000;
constexpr gfx::color_t text_color = 0xff00ff00;

bool shown = false;
font_ptr font;

// The height grows with the square root of the screen's width against the logical width, and never
// falls below the base: at twice the width 13 * 1.41 gives 18, at half of it the height stays 13.
font_ptr make_font() {
    const double widening = 1.0 * settings::screen().size.width / settings::logical_screen.width;
    font::description_t description = font_set_default().front();
    description.font.height = math::to_int(base_font_height * std::max(1.0, std::sqrt(widening)));
    return D3DFont::CreateFromDesc(description).object;
}

} // namespace

void toggle_frame_overlay() {
    shown = !shown;
}

std::u16string frame_overlay_text(double frames_per_second) {
    const gfx::present_parameters_t& parameters = D3D_App().present_parameters();
    const math::extent_t size = settings::screen().size;
    const math::point_t pointer = window::pointer_position();
    // For example "FPS=59.94 REC", "1280x720(Win:60Hz)", the two buffer formats and the pointer;
    // REC stands there while Scroll Lock is on.
    return os::format(u"FPS=%.02f%s\r\n%dx%d(%s:%dHz)\r\n%S(%S)\r\n(%ld,%ld)", frames_per_second,
                      window::scroll_lock_is_on() ? u" REC" : u"", size.width, size.height,
                      parameters.windowed ? u"Win" : u"Full", window::desktop_mode(device_adapter()).refresh_rate,
                      D3DFormatName(parameters.back_buffer_format).name,
                      D3DFormatName(parameters.depth_stencil_format).name, pointer.x, pointer.y);
}

void DrawFrameOverlay(double frames_per_second) {
    if (!shown) {
        return;
    }
    gfx::device_t& device = D3D_Device();
    device.set_render_state(D3DRS_ALPHABLENDENABLE, true);
    device.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    if (!font && !(font = make_font())) {
        return;
    }

    const std::u16string text = frame_overlay_text(frames_per_second);
    const math::rect_t& view = settings::screen().view;
    font->style.color = shadow_color;
    // The shadow has to come first, or it would cover the text.
    font->Draw(view.left + shadow_offset, view.top + shadow_offset, text);
    font->style.color = text_color;
    font->Draw(view.left, view.top, text);
}

void reset_frame_overlay() {
    shown = false;
    font = nullptr;
}

} // namespace app
