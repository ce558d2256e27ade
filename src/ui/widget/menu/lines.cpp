#include "ui/widget/menu/lines.h"

#include <utility>

namespace velmora::widget::menu {
namespace {

namespace item_flags = menu2::item_flags;
namespace text_mode = menu2::text_mode;

constexpr std::int32_t right_row = 1;

/// Makes another row the edit row for a while.
class edit_row_scope_t {
public:
    edit_row_scope_t(menu2::CMenu2& grid, std::int32_t row) : grid_(grid), saved_(grid.GetEditRow()) {
        grid.SetEditRow(row);
    }
    edit_row_scope_t(const edit_row_scope_t&) = delete;
    edit_row_scope_t& operator=(const edit_row_scope_t&) = delete;
    ~edit_row_scope_t() { grid_.SetEditRow(saved_); }

private:
    menu2::CMenu2& grid_;
    std::int32_t saved_;
};

} // namespace

gfx::color_t& default_menu_item_colour() {
    static gfx::color_t colour = 0;
    return colour;
}

lines_t::lines_t(bool two_columns) : two_columns_(two_columns) {
    grid_->SetRowCount(two_columns ? 2 : 1);
}

void lines_t::append_items(item_t left, item_t right) {
    if (line_count() == 0) {
        ++geometry_count_;
    }
    left.SetOutlineColor(outline_color_);
    grid_->AppendItem(std::move(left));
    if (two_columns_) {
        const edit_row_scope_t scope(*grid_, right_row);
        right.SetOutlineColor(outline_color_);
        grid_->AppendItem(std::move(right));
    }
}

void lines_t::add_row(item_t left, item_t right, any::CAny value) {
    values_.push_back(std::move(value));
    left.value = right.value = static_cast<std::int32_t>(values_.size());
    const bool in_pieces = left.text().find(u'`') != std::u16string::npos;
    left.SetFlags(in_pieces ? left.flags() | item_flags::in_pieces : left.flags() & ~item_flags::in_pieces);
    append_items(std::move(left), std::move(right));
}

void lines_t::add_text_row(std::u16string_view text, any::CAny value, gfx::color_t color, std::uint32_t flags) {
    add_row({flags | text_mode::center, indent_ + std::u16string(text) + indent_, color, {}}, {flags, u""},
            std::move(value));
}

void lines_t::add_row_ex(std::int32_t align, std::u16string_view text, any::CAny value, gfx::color_t color,
                         std::uint32_t flags) {
    if (align == align_t::centre) {
        add_text_row(text, std::move(value), color);
        return;
    }
    const std::uint32_t mode = align == align_t::end ? text_mode::right : 0;
    add_row({flags | mode, indent_ + std::u16string(text), color, {}}, {flags, u""}, std::move(value));
}

void lines_t::add_two_column_row(std::u16string_view left, std::u16string_view right, any::CAny value,
                                 gfx::color_t color, std::uint32_t left_flags, std::uint32_t right_flags) {
    add_row({left_flags, indent_ + std::u16string(left), color, {}},
            {right_flags | text_mode::right, std::u16string(right) + indent_, color, {}}, std::move(value));
}

void lines_t::add_numbered_row(std::u16string_view text, any::CAny value) {
    add_two_column_row(text, u"-1", std::move(value));
}

void lines_t::add_item(std::u16string_view text, gfx::color_t color) {
    // With two columns it is the right item that keeps the cursor off the line.
    append_items({item_flags::caption | text_mode::center, indent_ + std::u16string(text) + indent_, color, {}},
                 {item_flags::caption, u""});
}

void lines_t::add_two_column_item(std::u16string_view left, std::u16string_view right) {
    append_items({item_flags::caption, indent_ + std::u16string(left), caption_color, {}},
                 {item_flags::caption | text_mode::right, std::u16string(right) + indent_, caption_color, {}});
}

void lines_t::clear_rows() {
    if (line_count() != 0) {
        ++geometry_count_;
    }
    if (two_columns_) {
        const edit_row_scope_t scope(*grid_, right_row);
        grid_->ClearItems();
    }
    grid_->ClearItems();
    values_.clear();
}

void lines_t::reset_outlines() {
    constexpr gfx::color_t black = 0xff000000;
    grid_->SetOutlineColor(black);
}

void lines_t::for_each_row(const std::function<bool(any::CAny&, item_t&, item_t*)>& visit) {
    for (std::int32_t line = 0; item_t* left = grid_->GetItemAt(0, line); ++line) {
        any::CAny* value = value_of(left);
        if (value && !visit(*value, *left, two_columns_ ? grid_->GetItemAt(right_row, line) : nullptr)) {
            return;
        }
    }
}

any::CAny* lines_t::value_of(const item_t* item) {
    const std::int32_t number = item ? item->value.to_int() : 0;
    return number >= 1 && number <= std::ssize(values_) ? &values_[number - 1] : nullptr;
}

} // namespace velmora::widget::menu
