/*
 * Lays out a message slot and draws its background and frame, along with sprite helpers that the
 * button strip uses too. The constructor loads the frame's sheet first, because the sheet's
 * attachment points can override the default places of text, name, indicator and background. draw
 * then paints the background picture, or a plain band where a wanted picture is missing, and puts
 * the frame on top. Sheet coordinates are logical and are scaled to screen pixels on the way into
 * the layout.
 */
#include "scenario/message/frame.h"

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "platform/graphics/vertex_format.h"
#include "scenario/message/fonts.h"
#include "scenario/message/message_layout.h"
#include "settings/message_window.h"
#include "settings/screen.h"

#include <algorithm>
#include <array>

namespace scenario {
namespace {

constexpr std::u16string_view default_sheet = u"message";
constexpr std::u16string_view default_background = u"MsgBack.png";
// In screen pixels, whatever the scale.
constexpr float band_fade_height = 32;

std::unique_ptr<ISprite> make_sprite(std::u16string_view sheet) {
    std::unique_ptr<ISprite> sprite = ISprite::Create(sheet);
    if (sprite) {
        const auto scale = static_cast<float>(settings::screen().scale);
        sprite->scale = {scale, scale, scale};
        sprite->filter = screen_filter();
    }
    return sprite;
}

std::unique_ptr<ISprite> make_frame_sprite(std::u16string_view sheet) {
    // An empty name means the default sheet, which may be absent. A name that starts with an
    // asterisk asks for no frame at all.
    std::unique_ptr<ISprite> sprite = sheet.empty()             ? make_optional_sprite(default_sheet)
                                      : sheet.starts_with(u'*') ? nullptr
                                                                : make_sprite(sheet);
    if (sprite) {
        sprite->SetPatternByName("FRAME", sprite_flags::playing);
    }
    return sprite;
}

texture_ptr load_background(std::u16string_view name) {
    const std::u16string path = CreateFileName(FILE_KIND::image, name.empty() ? default_background : name);
    // The default picture is looked for first and may be absent; a picture asked for by name goes
    // straight to the loader.
    return name.empty() && !ResolveFilePath(path) ? nullptr : D3D_LoadTexture(path).object;
}

math::point_t scaled(math::point_t point) {
    const double scale = settings::screen().scale;
    return {math::to_int(point.x * scale), math::to_int(point.y * scale)};
}

} // namespace

math::rect_t slot_layout_t::text_area() const {
    const settings::screen_t& screen = settings::screen();
    // Starts at the higher of name and text and runs to the bottom of the screen, not of the view.
    return {screen.view.left, std::min(name.y, text.y), screen.view.right, screen.size.height};
}

slot_layout_t lay_out_slot(bool upper, std::span<const math::point_t> sheet_points) {
    const settings::screen_t& screen = settings::screen();
    const std::int32_t size = message_font_size();
    const std::int32_t line = message_line_height();
    // base is the lower end of the slot. For the upper slot it is chosen so that the default name
    // lands three characters below the top of the view: with a size of 20, lines of 30 and a top
    // of 0, base is 185 and the name is at 185 - 120 - 15 + 10 = 60.
    const std::int32_t base = upper ? screen.view.top + 3 * size + 4 * line + line / 2 - size / 2 : screen.view.bottom;
    // Centres a column of default_text_column characters in the view.
    const std::int32_t margin = (screen.view.width() - default_text_column * size) / 2;

    slot_layout_t layout{
        .origin = {screen.view.left, base},
        .indicator = {screen.view.left + margin + (default_text_column + 1) * size,
                      math::to_int(base - line / 2 + 2 * screen.scale)},
        .name = {margin, base - 4 * line - line / 2 + size / 2},
        .text = {margin, base - 3 * line - line / 2},
    };
    // A sheet may have fewer points than four: each missing one leaves the default, and the
    // background stays unset.
    const auto take = [&](std::size_t index, auto& point, math::point_t from) {
        if (index < sheet_points.size()) {
            point = from + scaled(sheet_points[index]);
        }
    };
    take(0, layout.indicator, layout.origin);
    // Each point has its own starting place; the name's is half a character above base.
    take(1, layout.name, {0, base - size / 2});
    take(2, layout.text, {0, base});
    take(3, layout.background, layout.origin);
    return layout;
}

std::unique_ptr<ISprite> make_optional_sprite(std::u16string_view sheet) {
    return ResolveFilePath(CreateFileName(FILE_KIND::sprite, sheet)) ? make_sprite(sheet) : nullptr;
}

void place_sprite(ISprite& sprite, math::point_t at) {
    sprite.position = {static_cast<float>(at.x), static_cast<float>(at.y), 0};
}

void draw_sprite(ISprite& sprite, double opacity) {
    // A sprite leaves its blend factors and filters behind.
    velmora::graphic::saved_states_t states;
    // These have to be saved before the sprite is drawn.
    states.render(D3DRS_SRCBLEND).render(D3DRS_DESTBLEND).sampler(0, D3DSAMP_MINFILTER).sampler(0, D3DSAMP_MAGFILTER);
    // Replaces the alpha and keeps the rest of the colour.
    sprite.color = gfx::with_alpha(sprite.color, to_alpha(opacity));
    sprite.Draw();
}

std::uint8_t to_alpha(double opacity) {
    // Clamped after scaling, so an opacity of 1.2 gives 255 instead of wrapping round in the
    // narrow type.
    return static_cast<std::uint8_t>(std::clamp(math::to_int(opacity * 255), 0, 255));
}

D3DTEXTUREFILTERTYPE screen_filter() {
    // Unscaled pictures keep their exact pixels; scaled ones are smoothed.
    return settings::screen().scale == 1 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
}

// layout_ reads sprite_, and background_ reads wants_background_. Members are initialised in the
// order of their declaration in the class, so that order has to match this list.
message_frame_t::message_frame_t(bool upper, std::u16string_view sheet, std::u16string_view background)
    : sprite_(make_frame_sprite(sheet)),
      layout_(lay_out_slot(upper, sprite_ ? sprite_->attachment_points() : std::span<const math::point_t>())),
      wants_background_(!background.starts_with(u'*')),
      background_(wants_background_ ? load_background(background) : nullptr) {
    if (sprite_) {
        place_sprite(*sprite_, layout_.origin);
    }
}

void message_frame_t::draw(double opacity) const {
    const gfx::color_t tint = settings::window_color().argb;
    // The player's own transparency and the fade multiply: a tint alpha of 200 at an opacity of
    // 0.2 gives 200 * 51 / 255 = 40.
    const gfx::color_t color = gfx::with_alpha(tint, gfx::alpha_of(tint) * to_alpha(opacity) / 255u);
    if (background_) {
        draw_background(color);
    } else if (wants_background_) {
        draw_band(color);
    }
    if (sprite_) {
        draw_sprite(*sprite_, opacity);
    }
}

void message_frame_t::draw_background(gfx::color_t color) const {
    const math::extent_t picture = background_->source_size();
    const math::point_t size = scaled({picture.width, picture.height});
    const math::point_t centred =
        layout_.origin + math::point_t{(settings::screen().view.width() - size.x) / 2, -size.y};
    // A negative coordinate counts as no place, and the picture is then centred in the view with
    // its lower edge on the origin.
    const bool placed = layout_.background && layout_.background->x >= 0 && layout_.background->y >= 0;

    const velmora::graphic::sampler_filter_guard_t filter(screen_filter());
    background_->DrawRect(math::rect_t::at(placed ? *layout_.background : centred, {size.x, size.y}), {}, color);
}

/// In place of a picture that is missing.
void message_frame_t::draw_band(gfx::color_t color) const {
    math::rect_t solid = layout_.text_area();
    // The text area runs to the bottom of the screen, but the band ends with the slot.
    solid.bottom = layout_.origin.y;
    // Direct3D 9 has pixel centres at whole coordinates, so half a pixel is taken off to make the
    // edges fall between pixels.
    const math::rectf_t box = math::rectf_t::from(solid).moved({-0.5f, -0.5f});
    const float z = settings::depth_2d();
    // The same colour with alpha 0, so that the fade changes nothing but the transparency.
    const gfx::color_t clear = gfx::with_alpha(color, 0);
    // Three pairs from top to bottom: the first two enclose the fade, the last two the solid part.
    const std::array<gfx::screen_vertex_t, 6> strip{{
        {box.left, box.top - band_fade_height, z, 1, clear},
        {box.right, box.top - band_fade_height, z, 1, clear},
        {box.left, box.top, z, 1, color},
        {box.right, box.top, z, 1, color},
        {box.left, box.bottom, z, 1, color},
        {box.right, box.bottom, z, 1, color},
    }};
    // A texture left bound by earlier drawing could otherwise show in the band.
    D3D_SetTexture(0, nullptr);
    D3D_Device().set_fvf(gfx::screen_vertex_t::fvf);
    D3D_Device().draw(D3DPT_TRIANGLESTRIP, std::span(strip));
}

} // namespace scenario
