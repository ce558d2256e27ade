// How CMenu2 draws itself.

#include "ui/menu2/grid/menu.h"

#include "device/text/font.h"
#include "platform/math/convert.h"
#include "settings/screen.h"
#include "ui/menu2/look/scopes.h"

namespace menu2 {
namespace {

math::rect_t clip_of(const math::rectf_t& area) {
    // Turns an area into whole pixels and cuts it to the screen: one from x -10 to 300 gives a
    // clip from 0 to 300.
    const math::rect_t pixels{math::to_int(area.left), math::to_int(area.top), math::to_int(area.right),
                              math::to_int(area.bottom)};
    return pixels.intersected(math::rect_t::at({}, settings::screen().size));
}

/// Hands the cells in view to the menu's DrawItemFunc, strip by strip.
class cell_painter_t {
public:
    cell_painter_t(const CMenu2& menu, D3DFont& font, ClipScope& clip)
        : menu_(menu), layout_(menu.layout()), font_(font), clip_(clip), first_(layout_.first_visible()) {
        // Items write no depth, and pixels with an alpha of 0 are dropped, since the test asks for
        // more than 0.
        states_.render(D3DRS_ZWRITEENABLE, false)
            .render(D3DRS_ALPHATESTENABLE, true)
            .render(D3DRS_ALPHAFUNC, D3DCMP_GREATER)
            .render(D3DRS_ALPHAREF, 0);
    }

    void paint_body() {
        // Both loops start at the first visible cell and stop at the first that does not show.
        // Rows may differ in length: a short one just ends its inner loop early.
        for (std::int32_t row = first_.row; row_shows(row); ++row) {
            for (GridT cell{row, first_.column}; item_shows(cell); ++cell.column) {
                paint(*menu_.GetItem(cell), cell, {corner(cell), layout_.pitch()});
            }
        }
    }

    void paint_header_items() {
        if (layout_.header().x == 0) {
            return;
        }
        const math::rectf_t body = layout_.body();
        const float left = layout_.position().x;
        clip_.Change(clip_of({left, body.top, body.left, body.bottom}));
        // Header items keep their x beside the body but take their y from the scrolled cells, so
        // they follow vertical scrolling only.
        for (GridT cell{GridT::header, first_.column}; item_shows(cell); ++cell.column) {
            paint(*menu_.GetItem(cell), cell, {{left, corner(cell).y}, {layout_.header().x, layout_.pitch().y}});
        }
    }

    void paint_row_titles() {
        if (layout_.header().y == 0) {
            return;
        }
        const math::rectf_t body = layout_.body();
        const float top = layout_.position().y;
        clip_.Change(clip_of({body.left, top, body.right, body.top}));
        // The other way round from the header items: titles scroll sideways with their rows and
        // keep their y.
        for (GridT cell{first_.row, GridT::header}; row_shows(cell.row); ++cell.row) {
            paint(menu_.rows().rows()[cell.row].title, cell,
                  {{corner(cell).x, top}, {layout_.pitch().x, layout_.header().y}});
        }
    }

private:
    [[nodiscard]] bool row_shows(std::int32_t row) const {
        return row < menu_.GetRowCount() && layout_.shows({row, 0}, axis_t::horizontal);
    }

    [[nodiscard]] bool item_shows(GridT cell) const {
        // The test for null comes first, and the loops rely on it when they dereference GetItem.
        return menu_.GetItem(cell) && layout_.shows(cell, axis_t::vertical);
    }

    [[nodiscard]] math::vec2_t corner(GridT cell) const {
        const math::rectf_t rect = layout_.cell_rect(cell);
        return {rect.left, rect.top};
    }

    void paint(const CMenu2Item& item, GridT cell, const text_cell_t& area) {
        // DrawItemFunc is handed clip_ and could alter it, so the clip is applied anew before each
        // item.
        clip_.Apply();
        menu_.DrawItemFunc(menu_, {font_, item, menu_.GetDrawState(), cell, area, clip_});
    }

    const CMenu2& menu_;
    const grid_layout_t& layout_;
    D3DFont& font_;
    ClipScope& clip_;
    // Initialized from layout_, so it has to be declared after it.
    GridT first_;
    velmora::graphic::saved_states_t states_;
};

} // namespace

void CMenu2::PrepareDraw() {
    // Sizes come first because resolving them can make the layout stale. Refresh then settles
    // scroll and cursor, and the chrome is arranged around the result.
    ResolveAutoSize();
    Refresh();
    LayoutChrome();
}

void CMenu2::Draw(bool mask_pass) {
    const auto self = keep_alive();
    if (PreDrawFunc) {
        // PreDrawFunc gets to see a current layout. Since it may lead to changes in the menu,
        // everything is prepared once more below before drawing.
        PrepareDraw();
        const saved_texture_t texture;
        if (!PreDrawFunc(*this, mask_pass)) {
            return;
        }
    }
    PrepareDraw();
    chrome_.draw(mask_pass);
    // The mask pass draws the chrome alone. Without a font the content is left out too, but
    // PostDrawFunc still runs.
    if (const font_ptr font = mask_pass ? nullptr : GetFont()) {
        draw_content(*font);
    }
    if (PostDrawFunc) {
        const saved_texture_t texture;
        PostDrawFunc(*this, mask_pass);
    }
}

void CMenu2::draw_content(D3DFont& font) {
    const saved_texture_t texture;
    ClipScope clip(clip_of(layout_.body()));
    // Drawn ahead of the items, so that their text lies on top of the cursor.
    if (options.show_cursor && !rows_.has_flag(cursor_.cell(), item_flags::hide_cursor)) {
        cursor_.draw(layout_);
    }
    if (DrawItemFunc) {
        cell_painter_t painter(*this, font, clip);
        // The body has to come first: it uses the clip set above, which the other two replace with
        // their own strips.
        painter.paint_body();
        painter.paint_header_items();
        painter.paint_row_titles();
    }
}

} // namespace menu2
