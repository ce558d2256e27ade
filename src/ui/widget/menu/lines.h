#pragma once

#include "foundation/util/any.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/base.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velmora::widget::menu {

/// The outline colour that menus made from now on give their items. 0, for none, at the start.
[[nodiscard]] gfx::color_t& default_menu_item_colour();

/// A grid menu seen as a list of lines. Line i is item i of grid row 0 and, with two columns, of row 1, where the
/// cursor then lives. A line that is added as a "row" carries a value; a caption does not.
class lines_t : public virtual base_t {
public:
    using item_t = menu2::CMenu2Item;
    static constexpr gfx::color_t white = item_t::default_color;
    static constexpr gfx::color_t caption_color = 0xff00ffff;

    [[nodiscard]] menu2::CMenu2& grid() const { return *grid_; }
    [[nodiscard]] bool two_columns() const { return two_columns_; }
    [[nodiscard]] std::int32_t line_count() const { return grid_->GetRowItemCount(); }

    /// Put beside the texts of the lines that are added from now on.
    void set_indent(std::u16string indent) { indent_ = std::move(indent); }
    [[nodiscard]] const std::u16string& indent() const { return indent_; }

    /// With one column the right item is not used. The items' own values and outline colours are replaced.
    void add_row(item_t left, item_t right, any::CAny value);
    /// Centred.
    void add_text_row(std::u16string_view text, any::CAny value, gfx::color_t color = white, std::uint32_t flags = 0);
    /// `align` is one of align_t's. A centred row takes no flags.
    void add_row_ex(std::int32_t align, std::u16string_view text, any::CAny value, gfx::color_t color = white,
                    std::uint32_t flags = 0);
    void add_plain_row(std::u16string_view text) { add_row_ex(align_t::start, text, {}); }
    void add_two_column_row(std::u16string_view left, std::u16string_view right, any::CAny value,
                            gfx::color_t color = white, std::uint32_t left_flags = 0, std::uint32_t right_flags = 0);
    /// The number on its right is always -1.
    void add_numbered_row(std::u16string_view text, any::CAny value);

    /// A centred caption.
    void add_item(std::u16string_view text, gfx::color_t color = caption_color);
    void add_two_column_item(std::u16string_view left, std::u16string_view right);
    /// A line without a value.
    void append_items(item_t left, item_t right = {});
    /// Takes all lines and their values away. The row titles stay.
    void clear_rows();
    /// Gives every item a black outline.
    void reset_outlines();

    /// Visits the lines that have a value, for as long as it answers true. With one column `right` is null.
    void for_each_row(const std::function<bool(any::CAny& value, item_t& left, item_t* right)>& visit);
    // Null for a line without a value.
    [[nodiscard]] any::CAny* value_of(const item_t* item);
    [[nodiscard]] any::CAny* entry_at(std::int32_t line) { return value_of(grid_->GetItem({0, line})); }

protected:
    explicit lines_t(bool two_columns);

private:
    std::shared_ptr<menu2::CMenu2> grid_ = std::make_shared<menu2::CMenu2>();
    bool two_columns_;
    gfx::color_t outline_color_ = default_menu_item_colour();
    std::u16string indent_;
    /// An item's own value is its number in here, from 1.
    std::deque<any::CAny> values_;
};

} // namespace velmora::widget::menu
