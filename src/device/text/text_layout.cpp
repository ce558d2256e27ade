/*
 * Makes, places and draws framed text boxes with a tail that points at an anchor. A box enters a
 * shared live list when it is constructed and leaves it when it is destroyed, and its callback, if
 * set, hears of draws and of the release. A frame goes in order: text_layout_begin_frame clears
 * the drawn flags, owners may draw their boxes with text_layout_draw, and text_layout_draw_all
 * draws those that are left. Since a callback may release its box, drawing looks the ticket up in
 * the list before it goes on with the box.
 */
#include "device/text/text_layout.h"

#include "data/locale/font_sets.h"
#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "foundation/files/file_kinds.h"
#include "foundation/util/live_list.h"
#include "settings/screen.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using velmora::graphic::saved_states_t;
using phase_t = text_layout::phase_t;

constexpr gfx::color_t title_color = 0xff40c0ff;
constexpr gfx::color_t black = 0xff000000;
/// In cells of the frame.
constexpr std::int32_t icon_side = 4;

live_list_t<text_layout>& boxes() {
    return live_list_t<text_layout>::instance();
}

bool has(const text_layout& box, text_layout::flag_t flag) {
    return (box.flags & flag) != 0;
}

bool call_back(text_layout& box, phase_t phase, std::optional<math::point_t> point = {}) {
    // A copy, as the callback may replace itself.
    const text_layout::callback_t callback = box.callback;
    return callback && callback(box, phase, point);
}

text_layout_ptr make_box(math::point_t anchor, std::uint32_t flags) {
    auto box = std::make_unique<text_layout>();
    box->frame = D3D_LoadTexture(CreateFileName(FILE_KIND::image, u"balloon")).object;
    box->anchor = anchor;
    box->flags = flags;
    return box->frame ? std::move(box) : nullptr;
}

font::description_t default_font() {
    font::description_t description = interface_font_set().front();
    description.font.height = settings::screen().base_font_height;
    description.font.weight = FW_BOLD;
    return description;
}

// The CR of a CR LF pair is skipped and its LF copied on the next round; a lone CR stays. A slash
// breaks the line as well, unless slashes are kept.
std::u16string with_line_feeds(std::u16string_view text, bool keep_slashes) {
    std::u16string body;
    for (; !text.empty(); text.remove_prefix(1)) {
        if (!text.starts_with(u"\r\n")) {
            body += text[0] == u'/' && !keep_slashes ? u'\n' : text[0];
        }
    }
    return body;
}

/// The far edges win when it is too large.
math::rect_t pushed_inside(math::rect_t rect, const math::rect_t& area) {
    const math::extent_t size = rect.size();
    // A box 700 wide in an area from 0 to 640 starts at -60, with its right edge on 640.
    const math::point_t last = math::point_t{area.right, area.bottom} - math::point_t{size.width, size.height};
    return math::rect_t::at(
        {std::min(std::max(rect.left, area.left), last.x), std::min(std::max(rect.top, area.top), last.y)}, size);
}

void draw_frame(const text_layout& box) {
    const math::extent_t cell = box.cell_size();
    const math::point_t corner{cell.width, cell.height};
    const math::point_t start = box.rect.origin();
    const math::point_t end{box.rect.right, box.rect.bottom};
    // Corners keep the size of a cell and the rest stretches: from 100 to 260 with cells of 16,
    // the cuts are 100, 116, 244 and 260.
    const std::array cuts{start, start + corner, end - corner, end};
    for (std::int32_t row = 0; row < 3; ++row) {
        for (std::int32_t column = 0; column < 3; ++column) {
            box.frame->DrawRect({cuts[column].x, cuts[row].y, cuts[column + 1].x, cuts[row + 1].y},
                                math::rect_t::at({column * cell.width, row * cell.height}, cell), box.frame_color);
        }
    }
}

// The tail is the picture's fourth column, two cells high, and is flipped for the top. It is
// centred on the anchor rather than the box, so it still points there after the box was pushed
// sideways. At the bottom it starts a cell above the box's edge and ends a cell below it.
void draw_tail(const text_layout& box) {
    const auto [width, height] = box.cell_size();
    const bool on_top =
        has(box, text_layout::tail_on_top) || (!has(box, text_layout::tail_at_bottom) && box.anchor.y < box.rect.top);
    math::rect_t source{3 * width, 0, 4 * width, 2 * height};
    if (on_top) {
        std::swap(source.top, source.bottom);
    }
    const math::point_t at = on_top ? math::point_t{box.anchor.x, box.rect.top} - math::point_t{width / 2, height + 1}
                                    : math::point_t{box.anchor.x, box.rect.bottom} - math::point_t{width / 2, height};
    box.frame->DrawRect(math::rect_t::at(at, {width, 2 * height}), source, box.frame_color);
}

void draw_line(D3DFont& font, math::point_t at, std::u16string_view text, gfx::color_t color) {
    font_style_t style = font.style;
    const auto draw = [&](math::point_t where, gfx::color_t in) {
        style.color = in;
        font.Draw(where.x, where.y, text, style);
    };
    if (color != black) {
        draw(at + math::point_t{1, 1}, black);
    }
    draw(at, color);
    // A faint second coat firms up the edges.
    if (const std::uint32_t faint = gfx::alpha_of(color) / 4; faint != 0) {
        draw(at, gfx::with_alpha(color, faint));
    }
}

void draw_lines(const text_layout& box, math::point_t pen) {
    const math::point_t down{0, box.line_height};
    if (box.title) {
        draw_line(*box.font, pen, *box.title, title_color);
        pen = pen + down;
    }
    for (std::u16string_view rest = box.body; !rest.empty();) {
        const std::u16string_view line = rest.substr(0, rest.find(u'\n'));
        // The last line has no LF, so the count is capped: with "ab" left, 2 units go and not 3.
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        if (!line.empty()) {
            draw_line(*box.font, pen, line, black);
            pen = pen + down;
        }
    }
}

void draw_icon(const text_layout& box) {
    const auto [width, height] = box.cell_size();
    // The icon's foot is 1.4 cells above the box's bottom: cells 16 high give 22 + 64 = 86 up to
    // its top.
    const std::int32_t rise = math::to_int(1.4 * height) + icon_side * height;
    const math::point_t at = math::point_t{box.rect.left, box.rect.bottom} + math::point_t{width, -rise};
    box.icon->DrawRect(math::rect_t::at(at, {icon_side * width, icon_side * height}));
}

/// Tells where the text starts.
math::point_t draw_contents(const text_layout& box) {
    saved_states_t states;
    states.render(D3DRS_ZENABLE, false).render(D3DRS_ZWRITEENABLE, false);
    states.render(D3DRS_ALPHATESTENABLE, true).render(D3DRS_ALPHAFUNC, D3DCMP_GREATER).render(D3DRS_ALPHAREF, 0);
    D3D_Device().set_sampler_state(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    D3D_Device().set_sampler_state(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);

    const auto [width, height] = box.cell_size();
    // An icon takes four cells beside the text: cells 16 wide put the text 80 pixels in rather
    // than 16. The point is returned even when a negative text_visibility hides text and icon.
    const math::point_t start = box.rect.origin() + math::point_t{(box.icon ? 1 + icon_side : 1) * width, height};
    if (box.text_visibility >= 0 && box.font) {
        draw_lines(box, start);
    }
    if (box.text_visibility >= 0 && box.icon) {
        draw_icon(box);
    }
    return start;
}

void use_point_filter(gfx::device_t& device) {
    device.set_sampler_state(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device.set_sampler_state(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
}

void set_frame_states(gfx::device_t& device) {
    device.set_sampler_state(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device.set_sampler_state(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    use_point_filter(device);
    device.set_render_state(D3DRS_ALPHABLENDENABLE, true);
    device.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

} // namespace

text_layout::text_layout() : ticket_(boxes().add(*this)) {}

text_layout::~text_layout() {
    // Comes first, so the list no longer holds the box during the released callback, though its
    // members are still whole.
    boxes().remove(ticket_);
    call_back(*this, phase_t::released);
}

math::extent_t text_layout::cell_size() const {
    const math::extent_t size = frame ? frame->source_size() : math::extent_t{};
    // The frame picture is a grid of 4 by 4 cells; without one, both sides are 0.
    return {size.width / 4, size.height / 4};
}

text_layout_ptr text_layout_create(std::int32_t x, std::int32_t y, std::u16string_view text,
                                   const font::description_t* description, std::uint32_t flags) {
    text_layout_ptr box = make_box({x, y}, flags);
    if (!box) {
        return nullptr;
    }
    box->font = D3DFont::Allocate(description ? *description : default_font()).object;
    box->body = with_line_feeds(text, has(*box, text_layout::keep_slashes));

    std::int32_t lines = 1;
    const std::int32_t width = box->font ? box->font->GetTextExtent(box->body, &lines).width : 0;
    const std::int32_t font_height = box->font ? box->font->height() : 0;
    box->line_height = font_height * 120 / 100;
    // The spacing after the last line is taken off: 3 lines of height 20 give 24 * 3 - 4 = 68.
    const std::int32_t height = box->line_height * lines - font_height * 20 / 100;

    const math::extent_t cell = box->cell_size();
    // At the origin, as text_layout_place reads the size from right and bottom.
    box->rect = {0, 0, width + 2 * cell.width, height + 2 * cell.height};
    text_layout_place(*box);
    return box;
}

text_layout_ptr text_layout_create_empty(std::int32_t x, std::int32_t y, math::extent_t content,
                                         text_layout::callback_t callback, std::uint32_t flags) {
    text_layout_ptr box = make_box({x, y}, flags);
    if (!box) {
        return nullptr;
    }
    const math::extent_t cell = box->cell_size();
    const std::int32_t frame_rows = has(*box, text_layout::centred) ? 2 : 3;
    box->line_height = 1;
    box->rect = {0, 0, content.width + 2 * cell.width, content.height + frame_rows * cell.height};
    text_layout_place(*box);
    box->callback = std::move(callback);
    // A true answer turns the box down. It is destroyed on return, and the callback then also gets
    // the released phase.
    return call_back(*box, phase_t::created) ? nullptr : std::move(box);
}

// Expects a rect at the origin, so it must not be called again on a placed box. With a tail, an
// anchor at y 300, a height of 100 and cells of 16, the box lies from 184 to 284, and the tail
// fills the cell down to the anchor. When the anchor's y is less than the height, the box goes
// below instead, a line height under the anchor.
void text_layout_place(text_layout& box) {
    const std::int32_t height = box.rect.bottom;
    const std::int32_t cell = box.cell_size().height;
    const std::int32_t tail = box.no_tail ? cell : -cell;
    std::int32_t down = tail - height;
    if (has(box, text_layout::centred)) {
        down = -(height / 2);
    } else if (box.anchor.y < height) {
        down = cell + box.line_height + tail;
    }
    box.rect = box.rect.moved(box.anchor + math::point_t{-(box.rect.right / 2), down});
}

void text_layout_draw(text_layout& box) {
    // The callback may release the box.
    const auto gone = [ticket = box.ticket_] { return !boxes().contains(ticket); };

    // Set before the callback is asked, so text_layout_draw_all does not ask again for a box that
    // declined to be drawn.
    box.flags |= text_layout::drawn;
    if (call_back(box, phase_t::before_draw) || gone()) {
        return;
    }
    set_frame_states(D3D_Device());
    // Kept to be put back at the end: the push into the screen holds for this draw only, and the
    // next one starts from the true place again.
    const math::rect_t placed = box.rect;
    if (!has(box, text_layout::may_leave_screen)) {
        box.rect = pushed_inside(box.rect, settings::screen().view);
    }
    if (box.frame && !has(box, text_layout::no_frame)) {
        draw_frame(box);
    }
    if (box.frame && !box.no_tail) {
        draw_tail(box);
    }
    call_back(box, phase_t::after_draw, draw_contents(box));
    if (!gone()) {
        box.rect = placed;
    }
}

void text_layout_begin_frame() {
    boxes().for_each([](text_layout& box) { box.flags &= ~text_layout::drawn; });
}

void text_layout_draw_all() {
    if (boxes().empty()) {
        return;
    }
    saved_states_t states;
    states.render(D3DRS_ZENABLE, false).render(D3DRS_ZWRITEENABLE, true).render(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    states.render(D3DRS_ALPHATESTENABLE, true).render(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL).render(D3DRS_ALPHAREF, 1);
    use_point_filter(D3D_Device());
    boxes().for_each([](text_layout& box) {
        // Boxes already drawn this frame are not drawn twice, and owner_draws keeps a box out even
        // if its owner did not draw it.
        if (!has(box, text_layout::drawn) && !has(box, text_layout::owner_draws)) {
            text_layout_draw(box);
        }
    });
}
