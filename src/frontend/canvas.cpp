/*
 * Draws the front end's rectangles, pictures and text. Callers turn logical areas into whole
 * pixels with on_screen and pass the result to the drawing functions. Rectangles and pictures all
 * end in draw_quad, a plain colour being a quad without a texture. Text goes through a pen_t,
 * which picks its font once, for the scale in force when the pen is made.
 */
#include "frontend/canvas.h"

#include "foundation/files/file_kinds.h"
#include "platform/math/convert.h"
#include "settings/screen.h"
#include "ui/menu2/look/quad.h"
#include "ui/menu2/look/scopes.h"
#include "ui/menu2/text/menu_text.h"
#include "ui/menu2/text/shared_font.h"

#include <algorithm>
#include <cmath>

namespace frontend {
namespace {

// Direct3D 9 has its pixel centres at whole coordinates, so a quad moves by half a pixel for its
// texels to meet the pixels.
constexpr math::vec2_t half_pixel{-0.5F, -0.5F};

void draw_quad(const D3DTexture* texture, const math::rectf_t& area, const math::rectf_t& uv, gfx::color_t color) {
    const menu2::screen_quad_t quad = menu2::screen_quad_t::covering(area.moved(half_pixel), uv);
    menu2::draw_quads(texture, {&quad, 1}, {}, color);
}

} // namespace

float on_screen(float logical_length) {
    return std::round(logical_length * static_cast<float>(settings::screen().scale));
}

math::rectf_t on_screen(const math::rectf_t& logical) {
    const math::rectf_t view = math::rectf_t::from(settings::screen().view);
    // Each edge is rounded by itself, not the width, so areas that share a logical edge still
    // meet: at scale 1.5, edges 0, 5 and 10 become 0, 8 and 15. The view's offset is added after
    // the rounding.
    return math::rectf_t{on_screen(logical.left), on_screen(logical.top), on_screen(logical.right),
                         on_screen(logical.bottom)}
        .moved({view.left, view.top});
}

math::rectf_t inset(const math::rectf_t& area, float by) {
    return {area.left + by, area.top + by, area.right - by, area.bottom - by};
}

texture_ptr load_picture(std::u16string_view name) {
    // Has to live until the load below is done.
    const menu2::full_size_scope_t full_size;
    return name.empty() ? nullptr : D3D_LoadTexture(CreateFileName(FILE_KIND::image, name)).object;
}

void fill(const math::rectf_t& area, gfx::color_t color) {
    draw_quad(nullptr, area, {}, color);
}

void fill_screen(gfx::color_t color) {
    fill(math::rectf_t::from(math::rect_t::at({}, settings::screen().size)), color);
}

void outline(const math::rectf_t& area, gfx::color_t color) {
    // At a scale below one half, a logical pixel rounds to 0 and the outline would vanish.
    const math::rectf_t inner = inset(area, std::max(on_screen(1), 1.0F));
    fill({area.left, area.top, area.right, inner.top}, color);
    fill({area.left, inner.bottom, area.right, area.bottom}, color);
    // The sides run only between the top and bottom bars, so no corner is drawn twice, which a
    // translucent colour would show.
    fill({area.left, inner.top, inner.left, inner.bottom}, color);
    fill({inner.right, inner.top, area.right, inner.bottom}, color);
}

void draw_picture(const D3DTexture& picture, const math::rectf_t& area, gfx::color_t color) {
    velmora::graphic::saved_states_t states;
    states.sampler(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR).sampler(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // Clamping keeps linear filtering at the border from mixing in the opposite edge.
    states.sampler(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP).sampler(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    const math::rectf_t whole = math::rectf_t::from(math::rect_t::at({}, picture.source_size()));
    draw_quad(&picture, area, picture.coordinates_of(whole), color);
}

void draw_plate(const math::rectf_t& area, gfx::color_t color) {
    fill(area, color);
    outline(area, palette::edge);
}

pen_t::pen_t(float logical_height) {
    constexpr float tallest = 256;
    // The limits apply to the logical height, before scaling. A small scale can still round the
    // result to 0, hence the second minimum below.
    const float height = on_screen(std::clamp(logical_height, 1.0F, tallest));
    font_ = menu2::get_shared_font({.size = std::max(math::to_int(height), 1), .face = font_set_id_t::interface_p});
}

void pen_t::write(const math::rectf_t& area, std::u16string_view text, gfx::color_t color, std::uint32_t mode,
                  gfx::color_t outline) const {
    if (font_ && !text.empty()) {
        menu2::text_cache_t measured;
        menu2::DrawMenuText(*font_, {{area.left, area.top}, {area.width(), area.height()}}, text,
                            {.color = color, .outline = outline, .mode = mode | menu2::text_mode::shrink_x}, &measured);
    }
}

float pen_t::width_of(std::u16string_view text) const {
    // The font measures in screen pixels: at scale 1.5, an extent of 30 is 20 logical pixels.
    // Without a font the width is 0.
    return font_ ? static_cast<float>(font_->GetTextExtent(text).width / settings::screen().scale) : 0;
}

} // namespace frontend
