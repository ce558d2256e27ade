#pragma once

#include "ui/menu2/grid/item.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velmora::widget::menu {

/// The fonts and icons of a menu node, and how its items are measured and drawn with them. The left column has the
/// grid's own font; a right column has one of fixed pitch.
class lettering_t {
public:
    explicit lettering_t(bool two_columns) : two_columns_(two_columns) {}

    // Each answers whether that is a change. It takes effect with the next build().
    bool set_icons(std::u16string_view sheet);
    bool set_angle_tags(bool on);

    /// Gives the grid its font. New fonts are made only for a new size or new icons.
    void build(menu2::CMenu2& grid, std::int32_t pixel_size);
    /// Of the widest line of two columns, the titles included.
    [[nodiscard]] std::int32_t two_column_width(const menu2::CMenu2& grid) const;
    void draw(const menu2::CMenu2& grid, const menu2::CMenu2Item::SDrawParam& param, std::u16string_view indent) const;

private:
    void make_fonts(menu2::CMenu2& grid);

    bool two_columns_;
    std::u16string icon_sheet_;
    bool angle_tags_ = false;
    /// 0 while the fonts are to be made.
    std::int32_t pixel_size_ = 0;
    std::shared_ptr<D3DFont> right_font_;
};

} // namespace velmora::widget::menu
