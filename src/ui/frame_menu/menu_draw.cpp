// How frame menus are drawn.
#include "device/d3d/app.h"
#include "device/d3d/color_fill.h"
#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "device/text/font.h"
#include "platform/window/input.h"
#include "process/cursor/auto_move.h"
#include "settings/screen.h"
#include "ui/frame_menu/menu.h"
#include "ui/frame_menu/shared_state.h"
#include "ui/main_frame.h"
#include "ui/menu2/look/bokeh.h"

#include <algorithm>
#include <cmath>
#include <ranges>

using frame_menu::shared;
using math::extent_t;
using math::point_t;
using math::rect_t;
using velmora::graphic::saved_states_t;

namespace {

/// At this row height the frame's pictures have their own size.
constexpr double natural_row_height = 30;
// Tint for the scroll pieces, which keep their own colours; the other parts of the frame take the
// menu's color.
constexpr gfx::color_t white = 0xffffffff;
// Has no alpha of its own; draw_cursor_bar() puts in the blink's.
constexpr gfx::color_t cursor_bar_color = 0x0000a0;
// In radians per second. The absolute cosine peaks every pi, so the bar is brightest about every
// 1.57 seconds.
constexpr double blink_rate = 2;
/// A gliding pointer stops this far inside the cursor bar.
constexpr std::int32_t glide_margin = 8;
/// What is at least this opaque hides the menus behind it.
constexpr std::uint32_t covering_alpha = 0x60;
// Distance between neighbouring depths. The active menu is drawn at one step, and the others start
// at two.
constexpr float depth_step = 0.01f;

// Point filtering keeps the pictures sharp, but only where one texel falls on one screen pixel.
// That takes both a menu at scale 1 and a screen at scale 1; otherwise linear filtering smooths
// the stretching.
void set_filters(bool natural_size) {
    const auto filter = natural_size && settings::screen().scale == 1 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    D3D_Device().set_sampler_state(0, D3DSAMP_MINFILTER, filter);
    D3D_Device().set_sampler_state(0, D3DSAMP_MAGFILTER, filter);
}

void set_alpha_blending() {
    D3D_Device().set_render_state(D3DRS_ALPHABLENDENABLE, true);
    D3D_Device().set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    D3D_Device().set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// With a destination factor of one, the bar adds light to the background instead of covering it.
// The source factor stays the caller's, so source alpha must already be set, as draw_rows() does.
// The alpha test is off so that the faint end of the blink is not cut away.
void draw_cursor_bar(const rect_t& bar) {
    saved_states_t states;
    states.render(D3DRS_ZENABLE, false)
        .render(D3DRS_ZWRITEENABLE, false)
        .render(D3DRS_ALPHATESTENABLE, false)
        .render(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // The phase comes from the shared rest clock, so the bar is at full strength whenever that
    // clock restarts: at 0 seconds the alpha is 255, and at about 0.79 seconds it is near 0.
    const double brightness = std::abs(std::cos(blink_rate * shared().rest.seconds()));
    D3D_ColorFillRect(bar,
                      gfx::with_alpha(cursor_bar_color, static_cast<std::uint32_t>(math::to_int(brightness * 255))));
}

// The font's extent leaves out the horizontal style scale, so it is applied here. Alignment and
// fitting need the width as it appears on the screen.
std::int32_t drawn_width(const D3DFont& font, std::u16string_view text) {
    return math::to_int(static_cast<float>(font.GetTextExtent(text).width) * font.style.scale.x);
}

/// The font made narrower and lower as far as it takes for a text of this size to fit the room.
font_ptr shrunk_font(font::description_t description, std::u16string_view text, extent_t size, extent_t room) {
    // Reduces a length in proportion to the lack of room and never enlarges it. A length of 24 for
    // a text that needs 200 pixels but has 150 becomes 18. The result is at least 1, because a
    // zero in a font description asks for a default size.
    const auto fit = [](std::int32_t length, std::int32_t needed, std::int32_t available) {
        return std::max(1,
                        available < needed ? math::to_int(static_cast<double>(length) * available / needed) : length);
    };
    // A font height may be negative, so its magnitude is used. Where the description leaves the
    // width at 0, half the height serves as the starting width.
    const std::int32_t height = std::abs(description.font.height);
    description.font.width =
        fit(description.font.width != 0 ? description.font.width : height / 2, size.width, room.width);
    description.font.height = fit(height, size.height, room.height);
    font_ptr font = D3DFont::CreateFromDesc(description).object;
    // A proportional face takes no notice of the width.
    if (const std::int32_t width = font ? drawn_width(*font, text) : 0; width > room.width && room.width > 0) {
        // Squeezes what is still too wide: a text of 200 pixels in a room of 150 gets a horizontal
        // scale of 0.75.
        font->style.scale.x = static_cast<float>(room.width) / static_cast<float>(width);
    }
    // May be null when no font could be made. draw_text() then uses the menu's own font and tries
    // again at the next draw.
    return font;
}

} // namespace

/// One draw of one menu.
class CMenu::painter_t {
public:
    explicit painter_t(CMenu& menu) : menu_(menu) {}

    // Paints from back to front: background, edges, scroll pieces, rows. The rows come last
    // because they lie on top, and because their callbacks may change or destroy the menu.
    void draw() {
        saved_states_t addressing;
        // Wrapping lets a source rectangle larger than its picture repeat it, which the background
        // and the edge strips rely on.
        const auto mode = menu_.has(no_background) ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
        addressing.sampler(0, D3DSAMP_ADDRESSU, mode).sampler(0, D3DSAMP_ADDRESSV, mode);
        set_alpha_blending();
        set_filters(scale_ == 1);

        if (!menu_.has(no_background)) {
            draw_background();
        }
        if (!menu_.has(no_edges)) {
            draw_corners();
            draw_sides();
            draw_top_and_bottom();
        }
        // Emptied first, so that a piece left out of this draw keeps no old rectangle that would
        // still take clicks.
        menu_.pieces_ = {};
        if (menu_.item_count() >= 2 && menu_.images_[frame_images_t::scroll_pieces]) {
            draw_thumb();
            draw_arrows();
        }
        draw_rows();
    }

private:
    // Turns picture pixels into screen pixels. With a row height of 45 the scale is 1.5, and a
    // length of 10 becomes 15.
    [[nodiscard]] std::int32_t scaled(std::int32_t length) const { return math::to_int(length * scale_); }
    [[nodiscard]] extent_t scaled(extent_t size) const { return {scaled(size.width), scaled(size.height)}; }
    /// Offsets may be negative, and go down to the pixel that they reach into.
    [[nodiscard]] std::int32_t floored(std::int32_t offset) const { return math::to_int(std::floor(offset * scale_)); }
    [[nodiscard]] point_t floored(point_t offset) const { return {floored(offset.x), floored(offset.y)}; }
    // To the nearest pixel, halves upward: at scale 1.5 an offset of 3 gives 5 and one of -3 gives
    // -4, where floored() gives 4 and -5.
    [[nodiscard]] std::int32_t rounded(std::int32_t offset) const {
        return math::to_int(std::floor(offset * scale_ + 0.5));
    }

    // A part whose picture is missing is left out without an error, so a frame may come with only
    // some of its pictures.
    void draw_piece(frame_images_t::part_t part, const rect_t& destination, const rect_t& source) const {
        if (const D3DTexture* texture = menu_.images_[part]) {
            texture->DrawRect(destination, source, part == frame_images_t::scroll_pieces ? white : menu_.color);
        }
    }

    void draw_background() {
        if (!menu_.images_[frame_images_t::background]) {
            return;
        }
        // The insets pull the background in from the outer edge of the frame. They are scaled for
        // the destination but not for the source, which is measured in picture pixels.
        const rect_t& inset = mainframe_data().inset;
        const extent_t unscaled = menu_.frame_rect_.size();
        const rect_t area{outer_.left + floored(inset.left), outer_.top + floored(inset.top),
                          outer_.right - floored(inset.right), outer_.bottom - floored(inset.bottom)};
        // The blurred backdrop goes beneath the background picture and fades with the menu's
        // alpha. When the flag is off the backdrop is released here, and backdrop_live is kept in
        // step with it. Neither happens without a background picture, because of the return above.
        if (menu_.has(blurred_backdrop)) {
            menu2::draw_bokeh(menu_.backdrop_, area, gfx::color_value_t::from(menu_.color).a);
            menu_.flags |= backdrop_live;
        } else {
            menu_.backdrop_.reset();
            menu_.flags &= ~backdrop_live;
        }
        draw_piece(frame_images_t::background, area,
                   {inset.left, inset.top, unscaled.width - inset.right, unscaled.height - inset.bottom});
    }

    void draw_corners() const {
        const extent_t corner = menu_.thickness_.corner;
        if (corner.width == 0 || corner.height == 0) {
            return;
        }
        const extent_t picture = menu_.images_.size(frame_images_t::corners);
        // The corners sit in the four corners of a single picture. In a picture of 64 by 64 with
        // corners of 16, the bottom right one starts at (48, 48). Sources use the unscaled size
        // and destinations the scaled one.
        for (const bool bottom : {false, true}) {
            for (const bool right : {false, true}) {
                const point_t from{right ? picture.width - corner.width : 0,
                                   bottom ? picture.height - corner.height : 0};
                const point_t to{right ? outer_.right - corner_.width : outer_.left,
                                 bottom ? outer_.bottom - corner_.height : outer_.top};
                draw_piece(frame_images_t::corners, rect_t::at(to, corner_), rect_t::at(from, corner));
            }
        }
    }

    void draw_sides() const {
        const auto& [edge, corner] = menu_.thickness_;
        if (edge.width == 0) {
            return;
        }
        // Without a top and a bottom edge, the corners lie within the content's height.
        const std::int32_t corners = edge.height == 0 ? 2 : 0;
        // The source is as long as the content rather than the picture, so the pattern repeats
        // down the side. With content 200 high, corners 16 high and no top edge, the strip at
        // scale 1 starts 16 below the top and is 168 long.
        const rect_t source{0, 0, edge.width, content_.height() - corners * corner.height};
        const rect_t left = rect_t::at({outer_.left, outer_.top + corner_.height},
                                       {edge_.width, content_.height() - corners * corner_.height});
        draw_piece(frame_images_t::sides, left, source);
        // The right strip comes from the right end of the picture. The shift puts it at the
        // content's right border when corners and edges are equally wide.
        draw_piece(frame_images_t::sides, left.moved({content_.width() + corner_.width, 0}),
                   source.moved({menu_.images_.size(frame_images_t::sides).width - edge.width, 0}));
    }

    void draw_top_and_bottom() const {
        const auto& [edge, corner] = menu_.thickness_;
        if (edge.height == 0) {
            return;
        }
        // The counterpart of draw_sides(): without side edges the corners take their room from the
        // content's width, so both are subtracted.
        const std::int32_t corners = edge.width == 0 ? 2 : 0;
        const rect_t source{0, 0, content_.width() - corners * corner.width, edge.height};
        const rect_t top = rect_t::at({outer_.left + corner_.width, outer_.top},
                                      {content_.width() - corners * corner_.width, edge_.height});
        draw_piece(frame_images_t::top_and_bottom, top, source);
        draw_piece(frame_images_t::top_and_bottom, top.moved({0, content_.height() + corner_.height}),
                   source.moved({0, menu_.images_.size(frame_images_t::top_and_bottom).height - edge.height}));
    }

    // The scroll picture is a grid of two by two cells: thumb caps at the top left, thumb body at
    // the top right, down arrow at the bottom left, up arrow at the bottom right.
    [[nodiscard]] extent_t quadrant() const {
        const extent_t picture = menu_.images_.size(frame_images_t::scroll_pieces);
        return {picture.width / 2, picture.height / 2};
    }

    void draw_thumb() {
        const std::int32_t view = content_.height();
        const std::int32_t all = menu_.rows_size_.height;
        // Past this test the rows' height is above zero and above the view's, so neither division
        // below can be by zero.
        if (menu_.has(cursorless | no_thumb) || all <= std::max(view, 0)) {
            return;
        }
        const extent_t cell = quadrant();
        const extent_t piece = scaled(cell);
        // Cramped means that the thumb would have less than about one pixel of travel for each
        // row. With 20 rows of 30 pixels and a piece of 32, that is a view below 52. The thumb
        // then shrinks to the visible share of the rows, computed in 64 bits because the view's
        // height is squared.
        const bool cramped = view < all / menu_.row_pitch() + piece.height;
        const std::int32_t height =
            cramped ? static_cast<std::int32_t>(std::min<std::int64_t>(piece.height, std::int64_t{view} * view / all))
                    : piece.height;
        const point_t offset = mainframe_data().thumb_offset;
        // Maps the scroll range onto the room left for the thumb. With a view of 150, a thumb of
        // 32, rows of 600 and a scroll of 225, it is 118 * 225 / 450 = 59. At the full scroll of
        // 450 the body ends level with the view.
        const double travel = static_cast<double>(view - height) * menu_.scroll_ / (all - view);
        const rect_t body =
            rect_t::at({content_.right + rounded(offset.x), content_.top + rounded(offset.y) + math::to_int(travel)},
                       {piece.width, height});
        if (!body.empty()) {
            draw_piece(frame_images_t::scroll_pieces, body, {cell.width, 1, 2 * cell.width, cell.height - 1});
        }
        // The caps stick out beyond the body by half a piece at each end, so the thumb is taller
        // than the height computed above, and its click area includes them.
        const std::int32_t cap = piece.height / 2;
        const rect_t cap_source{0, 0, cell.width, cell.height / 2};
        draw_piece(frame_images_t::scroll_pieces, {body.left, body.top - cap, body.right, body.top}, cap_source);
        draw_piece(frame_images_t::scroll_pieces, {body.left, body.bottom, body.right, body.bottom + cap},
                   cap_source.moved({0, cell.height / 2}));
        menu_.pieces_.thumb = {body.left, body.top - cap, body.right, body.bottom + cap};
    }

    void draw_arrows() {
        if (menu_.has(cursorless | no_arrows)) {
            return;
        }
        const extent_t cell = quadrant();
        const extent_t piece = scaled(cell);
        const std::int32_t left = content_.left + content_.width() / 2 - piece.width / 2;
        // Returns the rectangle it has drawn to, which the callers store as the arrow's click
        // area.
        const auto draw_arrow = [&](std::int32_t top, point_t offset, std::int32_t source_left) {
            const rect_t area = rect_t::at(point_t{left, top} + offset, piece);
            draw_piece(frame_images_t::scroll_pieces, area, rect_t::at({source_left, cell.height}, cell));
            return area;
        };
        // An arrow needs both hidden rows on its side and a cursor that is not yet at that end.
        // The frame's offset is scaled with the pictures; the menu's own is added as plain screen
        // pixels.
        if (menu_.scroll_ + content_.height() < menu_.rows_size_.height && menu_.current_ < menu_.item_count() - 1) {
            menu_.pieces_.down_arrow =
                draw_arrow(content_.bottom, floored(mainframe_data().down_arrow_offset) + menu_.down_arrow_offset, 0);
        }
        if (menu_.scroll_ > 0 && menu_.current_ > 0) {
            menu_.pieces_.up_arrow =
                draw_arrow(content_.top - piece.height,
                           floored(mainframe_data().up_arrow_offset) + menu_.up_arrow_offset, cell.width);
        }
    }

    void draw_rows() {
        saved_states_t states;
        // The limit for the whole menu would cut the soft edges of the letters. Here only pixels
        // with an alpha of 0 are dropped.
        states.render(D3DRS_ALPHAREF, 1);
        set_alpha_blending();
        const std::int32_t row_height = menu_.row_height_;
        // Without smooth scrolling the rows snap to whole ones. At a scroll of 70 with rows of 30,
        // the remainder 10 is dropped and the list starts 60 above the view, so row 2 lies exactly
        // at its top. With smooth scrolling it starts 70 above, and row 2 is cut by 10.
        const std::int32_t part_row = menu_.has(smooth_scroll) ? 0 : menu_.scroll_ % menu_.row_pitch();
        std::int32_t y = content_.top - (menu_.scroll_ - part_row);
        // The count and alive_ are read again for each row, because the draw_item callback may
        // change the rows or destroy the menu.
        for (std::int32_t index = 0; index < menu_.item_count() && y < content_.bottom && menu_.alive_; ++index) {
            const SItem& item = menu_.item_at(index);
            if (y + row_height <= content_.top) {
                y += item.extent.height;
                continue;
            }
            const std::int32_t top = std::max(y, content_.top);
            // A row that would reach past the view ends at its bottom, which also ends the loop.
            // Any other row ends at its own height, counted from its uncut top: one that starts 10
            // above the view with a height of 30 shows 20 pixels.
            const std::int32_t bottom = top + row_height > content_.bottom ? content_.bottom : y + item.extent.height;
            draw_row({index, rect_t::at({content_.left, y}, {item.extent.width, row_height}), item},
                     {content_.left, top, content_.right, bottom});
            y = bottom;
        }
    }

    void draw_row(const SItemDrawParam& row, const rect_t& visible) {
        if (menu_.is_active() && !menu_.has(cursorless) && row.index == menu_.current_ &&
            (row.item.flags & SItem::no_cursor_bar) == 0) {
            draw_cursor_bar(visible);
            // Only here is the visible part of the cursor row known, so the pointer is placed
            // while drawing. If that row is not drawn, the request lapses when Draw() clears the
            // flag.
            if (menu_.has(placement_pending)) {
                place_pointer(visible);
            }
        }
        const bool drawn_by_owner = menu_.Notify({.code = code_t::draw_item, .value = row.index, .row = &row});
        // The callback may have taken the font, with the menu or without it.
        if (!drawn_by_owner && menu_.font_ && !row.item.text.empty()) {
            draw_text(menu_.rows_[static_cast<std::size_t>(row.index)], visible);
        }
    }

    void draw_text(row_t& row, const rect_t& visible) const {
        const SItem& item = row.item;
        // The smaller font is made once and kept with the row, so later draws need not measure the
        // text again.
        if (menu_.shrink_rows && !row.shrunk_font) {
            const extent_t text = menu_.font_->GetTextExtent(item.text);
            if (visible.width() < text.width || visible.height() < text.height) {
                row.shrunk_font = shrunk_font(menu_.font_description_, item.text, text, visible.size());
            }
        }
        D3DFont& font = row.shrunk_font ? *row.shrunk_font : *menu_.font_;
        std::int32_t x = visible.left;
        if ((item.flags & (SItem::centred | SItem::right_aligned)) != 0) {
            // With 200 pixels of room and a text of 120, centring moves it by 40 and right
            // alignment by 80. Centring wins if both flags are set.
            const std::int32_t spare = visible.width() - drawn_width(font, item.text);
            x += (item.flags & SItem::centred) != 0 ? spare / 2 : spare;
        }
        // Rows share the menu's font object, so the colour has to be set before each text.
        font.style.color = item.color;
        font.style.pending_color = 0;
        // Centres a block of max_lines_ lines in the menu's own font, even for a shrunk row: one
        // line of 24 in a row of 30 starts 3 pixels down.
        font.Draw(x, visible.top + (visible.height() - menu_.max_lines_ * menu_.font_->height()) / 2, item.text);
    }

    void place_pointer(const rect_t& bar) {
        const std::int32_t middle = (bar.top + bar.bottom) / 2;
        // The pointer does not jump while a scroll piece is held down. In that case
        // pointer_jumps_once stays set for a later placement.
        if (menu_.has(pointer_jumps | pointer_jumps_once) && shared().pressed_piece == frame_menu::piece_t::none) {
            jump_cursor_to({bar.right - 1, middle});
            menu_.flags &= ~pointer_jumps_once;
        } else {
            // Keeps the pointer's own x where it can, so that it mostly glides up or down. For a
            // bar from 100 to 300, a pointer at 50 goes to 108 and one at 500 to 292.
            const std::int32_t x = std::max(window::pointer_position().x, bar.left + glide_margin);
            set_cursor_target({std::min(x, bar.right - glide_margin), middle});
        }
    }

    CMenu& menu_;
    // A copy, so that a callback which moves the menu does not shift the rest of this draw.
    // Members are initialised in the order of declaration: this one and the scale must stay above
    // those computed from them.
    const rect_t content_ = menu_.content_rect_;
    const double scale_ = menu_.row_height_ / natural_row_height;
    // The frame as it is drawn, at that scale.
    const extent_t edge_ = scaled(menu_.thickness_.edge);
    const extent_t corner_ = scaled(menu_.thickness_.corner);
    const rect_t outer_{content_.left - edge_.width, content_.top - edge_.height, content_.right + edge_.width,
                        content_.bottom + edge_.height};
};

bool CMenu::Draw() {
    // A menu with nothing to draw counts as success; false is kept for a font that cannot be made.
    if (!alive_ || has(passive)) {
        return true;
    }
    // Holds the menu until the end of the call, since any of the callbacks below may destroy it
    // and drop the last other owner.
    const auto self = shared_from_this();
    // Set before any callback runs, and for hidden menus too, so that draw_other_menus() does not
    // visit this one again.
    flags |= drawn;
    if (has(hidden)) {
        flags &= ~placement_pending;
        return true;
    }
    if (Notify(code_t::before_draw) || !alive_) {
        return true;
    }
    // Comes after before_draw, whose callback may still change the font or the rows. A menu
    // without rows needs no font and draws only its frame.
    if (!rows_.empty() && !ensure_font()) {
        return false;
    }
    painter_t(*this).draw();
    flags &= ~placement_pending;
    Notify(code_t::after_draw);
    return true;
}

namespace {

/// A callback may hand activity to another menu meanwhile, which then belongs in front as well.
void draw_active_menu() {
    // Sets the front depth outright instead of adding to it, so the active menu lies in front
    // whether it is drawn before or after the others.
    settings::depth_2d() = depth_step;
    if (const auto active = CMenu::Active()) {
        active->Draw();
        if (const auto successor = CMenu::Active(); successor && successor != active) {
            successor->Draw();
        }
    }
}

/// From the front to the back: the depth test keeps each behind those drawn before it.
void draw_other_menus(const CMenu* active) {
    std::optional<std::int32_t> shared_layer;
    // A copy of the list, so callbacks can create or destroy menus during the loop. Those
    // destroyed meanwhile are still in it, hence the check for is_alive().
    const auto menus = CMenu::All();
    for (const auto& menu : menus | std::views::reverse) {
        // The active menu is passed over by pointer as well as by flag, because with a layer other
        // than 0 it has not been drawn yet.
        if (menu.get() == active || !menu->is_alive() || menu->has(CMenu::drawn | CMenu::passive)) {
            continue;
        }
        // Going back through layers 2, 2, 0, 0 gives the depths 0.02, 0.02, 0.03 and 0.04. A layer
        // of 0 or less is never remembered, so such menus always take a new step.
        if (shared_layer != menu->layer) {
            settings::depth_2d() += depth_step;
        }
        shared_layer = menu->layer > 0 ? std::optional(menu->layer) : std::nullopt;
        menu->Draw();
    }
}

void draw_overlays() {
    D3D_Device().set_render_state(D3DRS_ZWRITEENABLE, false);
    D3D_Device().set_render_state(D3DRS_ALPHATESTENABLE, false);
    D3D_Device().set_render_state(D3DRS_ALPHAREF, covering_alpha);
    const auto menus = CMenu::All();
    for (const auto& menu : menus | std::views::reverse) {
        // Hidden menus are told too. One destroyed during the loop has lost its callback, so
        // Notify() does nothing for it.
        if (!menu->has(CMenu::passive)) {
            menu->Notify(CMenu::code_t::overlay);
        }
    }
}

} // namespace

void CMenu::DrawAll() {
    // The widgets drawn after the menus clear stencil before they use it, so it goes with depth: the cheaper clear.
    D3D_Device().clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0);
    saved_states_t states;
    // Less-or-equal lets the later parts of a menu cover its earlier ones at the same depth. The
    // alpha test drops faint pixels before they write depth, so menus behind show through there.
    states.render(D3DRS_ZENABLE, true)
        .render(D3DRS_ZWRITEENABLE, true)
        .render(D3DRS_ZFUNC, D3DCMP_LESSEQUAL)
        .render(D3DRS_ALPHATESTENABLE, true)
        .render(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL)
        .render(D3DRS_ALPHAREF, covering_alpha);
    set_filters(true);
    // Kept for the end of the function, because the depth is a global setting that the code around
    // the menus uses too.
    const float outer_depth = std::exchange(settings::depth_2d(), depth_step);

    const auto active = Active();
    // An active menu with another layer is drawn after the rest, so its translucent parts blend
    // over menus that are already there.
    const bool active_first = active && active->layer == 0;
    if (active_first) {
        draw_active_menu();
    }
    draw_other_menus(active.get());
    if (!active_first) {
        draw_active_menu();
    }
    draw_overlays();
    settings::depth_2d() = outer_depth;
}
