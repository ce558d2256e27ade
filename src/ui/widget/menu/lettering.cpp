/*
 * Supplies a menu grid with its fonts, measures its two columns and draws its items. build() has
 * to run after set_icons() or set_angle_tags() for the change to reach the fonts, and it makes
 * them again only when the size or the icon sheet differs. The flags live in the fonts themselves,
 * so draw() changes them briefly and puts them back.
 */
#include "ui/widget/menu/lettering.h"

#include "foundation/files/file_kinds.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/text/shared_font.h"

#include <algorithm>
#include <utility>

namespace velmora::widget::menu {
namespace {

using menu2::CMenu2Item;

constexpr std::int32_t icon_cell_size = 20;

user_icons_ptr load_icons(std::u16string_view sheet) {
    if (sheet.empty()) {
        return empty_user_icons(icon_cell_size);
    }
    auto icons = std::make_shared<D3DFont_UserIcon>();
    icons->Load(CreateFileName(FILE_KIND::image, sheet), icon_cell_size);
    return icons;
}

font_ptr make_font(std::int32_t size, font_set_id_t face, const user_icons_ptr& icons) {
    font_ptr font = menu2::get_shared_font({.size = size, .face = face});
    if (font) {
        font->style.user_icons = icons;
        // Assigned whole, which drops the other flags; build() adds the angle tags afterwards.
        font->style.flags = text_flags::measure_icons | text_flags::grey_icons | text_flags::offset_icons;
    }
    return font;
}

/// All pieces start at the same place, so a text sets its later pieces off with leading blanks.
void draw_pieces(const CMenu2Item::SDrawParam& param, std::u16string_view indent) {
    const std::u16string_view text = param.item.text();
    // With the separator at index 2 of a text of 4, the pieces are 0 to 2 and 3 to 4. The <= lets
    // an empty text still make one piece, and the step to size + 1 ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(u'`', start), text.size());
        std::u16string piece(start == 0 ? u"" : indent);
        piece += text.substr(start, end - start);
        menu2::text_cache_t measured;
        menu2::DrawMenuText(param.font, param.area, piece, param.item.look(param.state), &measured);
        start = end + 1;
    }
}

} // namespace

bool lettering_t::set_icons(std::u16string_view sheet) {
    if (sheet == icon_sheet_) {
        return false;
    }
    icon_sheet_ = sheet;
    // No longer matches the size that build() is given, so the next build makes the fonts with the
    // new icons.
    pixel_size_ = 0;
    return true;
}

bool lettering_t::set_angle_tags(bool on) {
    return std::exchange(angle_tags_, on) != on;
}

void lettering_t::build(menu2::CMenu2& grid, std::int32_t pixel_size) {
    if (std::exchange(pixel_size_, pixel_size) != pixel_size) {
        make_fonts(grid);
    }
    for (const font_ptr& font : {grid.GetFont(), right_font_}) {
        if (font) {
            // Cleared on every build, since fonts kept from the last one may still carry the tags
            // after they were turned off.
            font->style.flags &= ~(text_flags::angle_tags | text_flags::layout_bits);
            font->style.flags |= angle_tags_ ? text_flags::angle_tags : 0;
        }
    }
}

void lettering_t::make_fonts(menu2::CMenu2& grid) {
    const user_icons_ptr icons = load_icons(icon_sheet_);
    grid.SetFont(make_font(pixel_size_, font_set_id_t::interface_p, icons));
    if (two_columns_) {
        right_font_ = make_font(pixel_size_, font_set_id_t::monospace, icons);
    }
}

// A left text of 100 and a right one of 60 at size 20 need 100 + 10 + 60 = 170. A missing item
// counts as 0, but the gap stays.
std::int32_t lettering_t::two_column_width(const menu2::CMenu2& grid) const {
    const auto width = [](const font_ptr& font, const CMenu2Item* item) {
        return font && item ? menu2::text_width(*font, *item) : 0;
    };
    const auto line_width = [&](const CMenu2Item* left, const CMenu2Item* right) {
        return width(grid.GetFont(), left) + pixel_size_ / 2 + width(right_font_, right);
    };
    const auto& rows = grid.rows().rows();
    std::int32_t widest = grid.HasRowTitles() ? line_width(&rows.front().title, &rows.back().title) : 0;
    for (std::int32_t line = 0; line < grid.GetColumnCount(); ++line) {
        widest = std::max(widest, line_width(grid.GetItem({0, line}), grid.GetItem({1, line})));
    }
    return widest;
}

void lettering_t::draw(const menu2::CMenu2& grid, const CMenu2Item::SDrawParam& param,
                       std::u16string_view indent) const {
    const CMenu2Item::CDefaultDraw draw_whole;
    // The second column just swaps the font and never comes to the flag change or the pieces.
    if (right_font_ && param.cell.row == 1) {
        draw_whole(grid, {*right_font_, param.item, param.state, param.cell, param.area, param.clip});
        return;
    }
    // The icons of a header keep their brightness whatever its colour.
    const bool header = param.cell.row < 0 || param.cell.column < 0;
    std::uint32_t& flags = param.font.style.flags;
    // The font is used beyond this item, so without the restore at the end the items after a
    // header would lose their grey icons too.
    const std::uint32_t saved = std::exchange(flags, header ? flags & ~text_flags::grey_icons : flags);
    if (param.cell.row == 0 && param.item.has(menu2::item_flags::in_pieces)) {
        draw_pieces(param, indent);
    } else {
        draw_whole(grid, param);
    }
    flags = saved;
}

} // namespace velmora::widget::menu
