#include "ui/widget/menu/menu.h"

#include "foundation/util/numeric.h"
#include "platform/math/convert.h"
#include "settings/screen.h"
#include "ui/menu2/look/scopes.h"
#include "ui/menu2/root/widgets.h"
#include "ui/widget/frame_box.h"
#include "ui/widget/primitive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace velmora::widget::menu {
namespace {

using menu2::CMenu2;
using menu2::GridT;
using menu2::Input_ID;

/// Alive while any opened node is.
std::weak_ptr<void>& shared_open_token() {
    static std::weak_ptr<void> token;
    return token;
}

math::vec2_t position_of(const menu_setup_t& setup) {
    return {setup.x.value_or(settings::logical_screen.width / 2),
            setup.y.value_or(settings::logical_screen.height / 2)};
}

/// The two columns are one list, so what would go sideways pages it instead.
Input_ID as_page_input(Input_ID id) {
    switch (id) {
    case Input_ID::Left:
    case Input_ID::PageLeft: return Input_ID::PageUp;
    case Input_ID::Right:
    case Input_ID::PageRight: return Input_ID::PageDown;
    case Input_ID::LeftEnd: return Input_ID::Top;
    case Input_ID::RightEnd: return Input_ID::Bottom;
    default: return Input_ID::Keep;
    }
}

void move_cursor_to_last_row(CMenu2& grid, GridT cursor) {
    if (cursor.row != grid.GetRowCount() - 1) {
        grid.SetCursorAt(grid.GetRowCount() - 1, cursor.column);
    }
}

} // namespace

menu_t::menu_t(const menu_setup_t& setup)
    : inputter::node_t(setup.input_priority), writable_position_t(position_of(setup)), writable_align_t(setup.align),
      lines_t(setup.two_columns), setup_(setup), lettering_(setup.two_columns) {
    grid().SetVisible(false);
    grid().options.wrap_items = true;
    grid().CancelPlacement();
    grid().SetBackdrop(menu_backdrop_enabled());
    connect_grid();
    if (two_columns()) {
        set_up_two_columns();
    }
}

void menu_t::connect_grid() {
    const auto node = [link = std::weak_ptr(link_)]() -> menu_t* {
        const std::shared_ptr<menu_t*> alive = link.lock();
        return alive ? *alive : nullptr;
    };
    grid().ActivateFunc = [node](CMenu2&, bool decided, const GridT* cell, bool by_mouse) {
        if (menu_t* self = node()) {
            self->activations_.push_back({decided, cell ? cell->column : -1, by_mouse});
        }
    };
    grid().InputAfterFunc = [node](CMenu2&, const menu2::input_t& input) {
        return node() ? node()->default_filter(input) : Input_ID::None;
    };
    grid().DrawItemFunc = [node](const CMenu2& menu, const item_t::SDrawParam& param) {
        if (const menu_t* self = node()) {
            self->lettering_.draw(menu, param, self->indent());
        }
    };
    grid().PostDrawFunc = [node](const CMenu2&, bool mask_pass) {
        if (menu_t* self = node(); self && !mask_pass) {
            self->draw_buttons();
        }
    };
}

void menu_t::set_up_two_columns() {
    grid().GetCursorAppearance()->full_width = true;
    grid().RestartCursor();
    grid().InputFunc = [](CMenu2&, const menu2::input_t& input) {
        return input.from_drag ? Input_ID::Keep : as_page_input(input.id);
    };
    grid().CursorFunc = move_cursor_to_last_row;
}

void menu_t::open() {
    menu2::CWidgets& root = menu2::CWidgets::Instance();
    if (!open_token_) {
        open_token_ = shared_open_token().lock();
        if (!open_token_) {
            shared_open_token() = open_token_ = std::make_shared<int>();
        }
        root.BringToFront(grid());
    }
    root.Activate(grid());
}

void menu_t::set_icons(std::u16string_view sheet) {
    if (lettering_.set_icons(sheet)) {
        ++geometry_count_;
    }
}

void menu_t::set_angle_tags(bool on) {
    if (lettering_.set_angle_tags(on)) {
        ++geometry_count_;
    }
}

float menu_t::scroll() const {
    return pending_scroll_ ? *pending_scroll_ : grid().GetScroll().y;
}

std::int32_t menu_t::cursor_screen_row() const {
    const auto self = weak_from_this().lock();
    const std::int32_t last_line = std::max(line_count() - 1, 0);
    const std::int32_t line = pending_line_ ? std::min(resolved(*pending_line_), last_line) : grid().GetCursor().column;
    return line - math::to_int(std::round(grid().GetScroll().y / grid().GetPitch().y));
}

void menu_t::notify_cursor() {
    const auto self = weak_from_this().lock();
    const GridT cursor = grid().GetCursor();
    if (grid().CursorFunc) {
        grid().CursorFunc(grid(), cursor);
    }
}

void menu_t::transform(const draw::draw_param_t& param) {
    const auto self = weak_from_this().lock();
    follow(param.matrix);
    const bool realigned = seen_content_.catch_up(content_count_);
    if (seen_geometry_.catch_up(geometry_count_) || realigned) {
        size_grid();
        if (const auto hook = layout_hook) {
            hook(grid());
        }
        place_grid(param.matrix);
    }
    apply_pending();
    if (std::exchange(first_update_, false)) {
        place_first();
    }
}

void menu_t::follow(const math::matrix_t& matrix) {
    if (const auto parts = draw::decompose_transform(matrix)) {
        change(scale_, parts->scale, geometry_count_);
        change(translation_, parts->translation, geometry_count_);
    }
}

void menu_t::size_grid() {
    const std::int32_t pixel_size =
        std::max(math::to_int(round_half_even(static_cast<float>(setup_.font_size) * scale_.y)), 1);
    lettering_.build(grid(), pixel_size);
    const auto line = static_cast<float>(math::wrapping_mul(line_spacing_, pixel_size) / 100);
    if (setup_.visible_lines == 1) {
        grid().options.show_scroll_bars = false;
    }

    menu2::grid_shape_t shape = grid().shape();
    const bool has_header = grid().HasRowTitles();
    if (has_header) {
        shape.header = {menu2::auto_value, line};
    }
    const std::int32_t lines = setup_.visible_lines < 0 ? line_count() : setup_.visible_lines;
    shape.size = {menu2::auto_value, (has_header ? line : 0) + static_cast<float>(lines) * line};
    shape.pitch.y = line;
    if (setup_.width || two_columns()) {
        shape.size.x = setup_.width ? round_half_even(scale_.x * *setup_.width)
                                    : static_cast<float>(lettering_.two_column_width(grid()));
        shape.pitch.x = two_columns() ? std::floor(shape.size.x / 2) : shape.size.x;
    }
    grid().SetShape(shape);
    grid().ResolveAutoSize();
}

void menu_t::place_grid(const math::matrix_t& matrix) {
    const math::vec2_t size = grid().shape().size;
    const auto [horizontal, vertical] = align();
    const bool from_bottom = vertical == align_t::end || vertical == align_t::text_bottom;
    math::vec2_t corner = to_screen(position(), matrix, false);
    corner.x -= horizontal == align_t::centre ? size.x / 2 : horizontal == align_t::end ? size.x : 0;
    corner.y -= vertical == align_t::centre ? size.y / 2 : from_bottom ? size.y : 0;
    grid().SetPosition({round_half_even(corner.x), round_half_even(corner.y)});
    menu_width_ = std::ceil(size.x / static_cast<float>(settings::screen().scale));
}

std::int32_t menu_t::resolved(std::int32_t line) const {
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // Beyond the last line, where the grid stops the cursor.
    return line < 0 ? static_cast<std::int32_t>(std::min(std::int64_t{line_count()} - line, highest)) : line;
}

void menu_t::apply_pending() {
    constexpr float scroll_margin = 0.25F;
    if ((pending_scroll_ || pending_line_) && scroll_mode_ == scroll_mode_t::none) {
        scroll_mode_ = scroll_mode_t::nearest;
    }
    if (const auto offset = std::exchange(pending_scroll_, std::nullopt)) {
        grid().SetScroll({0, round_half_even(*offset)});
    }
    if (const auto line = std::exchange(pending_line_, std::nullopt)) {
        const GridT cell{two_columns() ? 1 : 0, resolved(*line)};
        if (const auto hook = cursor_placement_hook) {
            hook(grid(), cell);
        } else {
            grid().SetCursor(cell);
        }
    }
    if (const scroll_mode_t mode = std::exchange(scroll_mode_, scroll_mode_t::none); mode != scroll_mode_t::none) {
        grid().ScrollIntoView(grid().GetCursor(), mode == scroll_mode_t::with_margin ? scroll_margin : 0);
    }
}

void menu_t::place_first() {
    if (two_columns()) {
        move_cursor_to_last_row(grid(), grid().GetCursor());
    }
    // A cursor that an owner moved before this first layout scrolled a grid that had no size yet; the list opens with
    // the cursor's line in view all the same.
    grid().ScrollIntoView(grid().GetCursor());
    grid().RequestPlacement(menu2::placement_t::glide);
}

void menu_t::draw(const draw::draw_param_t&) {
    const auto self = weak_from_this().lock();
    grid().SetVisible(true);
    if (shared_open_token().expired()) {
        const menu2::DrawStateScope states;
        grid().DrawByOwner();
        grid().SetVisible(false);
    }
}

void menu_t::draw_buttons() {
    const auto self = weak_from_this().lock();
    const bool has_turn = grid().IsFirstOfGroup() && grid().InFrontGroup();
    for (const button_place_t place : {button_place_t::left, button_place_t::right, button_place_t::close}) {
        if (aux_button_t* shown = button(place); shown && has_turn) {
            shown->draw(grid().layout(), setup_.font_size);
        } else if (shown) {
            shown->retire();
        }
    }
}

repeat_storage_ptr menu_t::make_button(button_place_t place, std::unique_ptr<button_traits_t> traits,
                                       const aux_button_t::images_t& images, any::CAny value,
                                       const std::optional<aux_button_t::hit_area_t>& extra_area,
                                       const inputter::state_t* state) {
    auto& made = buttons_[static_cast<std::size_t>(place)];
    made = std::make_unique<aux_button_t>(std::move(traits), images, extra_area, std::move(value));
    made->resume(state, weak_from_this().lock());
    return made->storage();
}

aux_button_t& menu_t::add_close_button(any::CAny value) {
    constexpr aux_button_t::images_t close_images{.normal = 1021, .hover = 1022, .pressed = 1023};
    make_button(button_place_t::close, std::make_unique<close_traits_t>(), close_images, std::move(value));
    return *button(button_place_t::close);
}

} // namespace velmora::widget::menu
