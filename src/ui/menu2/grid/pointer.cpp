/*
 * Turns mouse events over one grid menu into cursor moves, scrolling, balloon changes and menu
 * inputs. on_move first reports the position, then takes one of three paths: a held thumb scrolls,
 * another held press is compared with the part it began on, and a free pointer hovers. on_button
 * records a press together with the cursor and scroll of that moment, which later moves start from
 * or go back to. Both entry points share that press, and DropStalePress discards it once the menu
 * is not in front.
 */
#include "ui/menu2/grid/pointer.h"

#include "platform/math/convert.h"
#include "platform/window/input.h"
#include "settings/screen.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/root/widgets.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace menu2 {
namespace {

using part_t = hit_t::part_t;

math::vec2_t to_vec(math::point_t point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

/// What the left button does on an arrow or on a bar's track.
Input_ID chrome_input(const hit_t& hit) {
    // The arrow's value is the index, so the entries keep the order of arrow_t: down is 2 and
    // gives Input_ID::Down.
    constexpr std::array by_arrow{Input_ID::Up, Input_ID::Left, Input_ID::Down, Input_ID::Right};
    const bool vertical = hit.bar == axis_t::vertical;
    switch (hit.part) {
    case part_t::arrow: return by_arrow.at(static_cast<std::size_t>(hit.arrow));
    case part_t::before_thumb: return vertical ? Input_ID::PageUp : Input_ID::PageLeft;
    case part_t::after_thumb: return vertical ? Input_ID::PageDown : Input_ID::PageRight;
    default: return Input_ID::None;
    }
}

} // namespace

void grid_pointer_t::set_hover(GridT cell) {
    if (!menu_.BalloonFunc || cell == hover_) {
        return;
    }
    // clear_hover also resets hover_, so the new cell is stored after it. The old balloon goes
    // even if the new cell turns out to have no item.
    clear_hover();
    hover_ = cell;
    const math::rectf_t area = menu_.GetCellRect(cell);
    if (const CMenu2Item* item = cell.row >= 0 ? menu_.GetItem(cell) : nullptr) {
        balloon_ = menu_.BalloonFunc(menu_, {*item, menu_.GetDrawState(), area});
    }
}

void grid_pointer_t::clear_hover() {
    hover_ = no_cell;
    if (balloon_ != 0) {
        // The handle is zeroed as it is handed over, so a second call, such as the destructor's,
        // does not release it twice.
        CWidgets::Instance().ReleaseBalloon(std::exchange(balloon_, 0));
    }
}

void grid_pointer_t::DropStalePress() {
    if (press_ && !menu_.IsFront()) {
        press_.reset();
    }
}

std::optional<grid_pointer_t::press_t> grid_pointer_t::end_press() {
    DropStalePress();
    const std::optional<press_t> press = std::exchange(press_, std::nullopt);
    if (press) {
        if (press->holds_thumb()) {
            // A thumb drag scrolls by pixels but moves the cursor by whole steps, so at its end
            // the two have to be brought together.
            menu_.ScrollIntoView(menu_.GetCursor());
        }
        CWidgets::Instance().ForgetPointer();
    }
    return press;
}

void grid_pointer_t::return_to(const press_t& press) {
    menu_.SetCursor(press.cursor, false);
    // The scroll comes last, so that it overrides whatever SetCursor has done to it.
    menu_.SetScroll(press.scroll);
}

void grid_pointer_t::note_position(math::point_t pointer) {
    if (press_) {
        const math::vec2_t moved = to_vec(pointer) - press_->point;
        // The longer axis counts, not the diagonal: a move by 3 and 4 measures 4. The mark stays
        // when the pointer comes back.
        press_->dragged |= std::max(std::abs(moved.x), std::abs(moved.y)) > window::drag_distance;
    }
}

std::uint32_t grid_pointer_t::on_move(const event_t& event, std::uint32_t state) {
    if (!report_move(event, state)) {
        end_press();
        return state;
    }
    if ((state & dispatch::consumed) != 0) {
        drop_press();
        return state;
    }
    DropStalePress();
    if (press_ && press_->holds_thumb()) {
        return state | drag_thumb(*press_, to_vec(event.pointer));
    }
    if (!press_ || event.has(event_t::resent)) {
        return state | hover(event, state);
    }
    return state | move_pressed(*press_, event.pointer);
}

bool grid_pointer_t::report_move(const event_t& event, std::uint32_t state) {
    const bool first_to_see = (state & dispatch::received) == 0;
    const bool taken = (state & dispatch::wants_pointer) != 0;
    // The first menu to see an event sets the balloon. A resent event sets it later in the order
    // too, as long as no menu has taken the pointer.
    if (menu_.BalloonFunc && (first_to_see || (event.has(event_t::resent) && !taken))) {
        set_hover(menu_.HitTest(event.pointer).cell);
    }
    return !menu_.PointerFunc || menu_.PointerFunc(menu_, event.pointer, menu_.HitTest(event.pointer));
}

std::uint32_t grid_pointer_t::hover(const event_t& event, std::uint32_t state) {
    // Where two menus of a group overlap, they would otherwise take the pointer from each other in every frame.
    if ((state & dispatch::wants_pointer) != 0) {
        return 0;
    }
    const bool moved = !event.has(event_t::resent);
    hit_t hit = menu_.HitTest(event.pointer);
    if (hit.part != part_t::nothing && (state & dispatch::received) != 0) {
        CWidgets::Instance().Activate(menu_);
        // A resent event does not ask for another one, which could otherwise go on without end.
        if (moved) {
            CWidgets::Instance().ForcePointerEvent();
        }
        // Activation can change what lies under the pointer, so the earlier hit is not relied on.
        hit = menu_.HitTest(event.pointer);
    }
    if (!hit.on_cell()) {
        return hit.on_chrome() ? dispatch::wants_pointer : 0;
    }
    // A resent event leaves the cursor alone, so a pointer at rest does not pull it back after the
    // keys have moved it.
    if (moved && !menu_.rows().has_flag(hit.cell, item_flags::skip)) {
        menu_.SetCursor(hit.cell, true);
    }
    const CMenu2Item* item = menu_.GetItem(hit.cell);
    return item && !item->has(item_flags::no_click) ? dispatch::wants_pointer : 0;
}

std::uint32_t grid_pointer_t::move_pressed(press_t press, math::point_t pointer) {
    // The hit is taken with the same without_cell rule as in on_button, or the two could differ
    // with the pointer still in place. The press stays recorded after a mismatch, so coming back
    // to its part resumes it.
    if (menu_.HitTest(pointer, without_cell(press.button)) != press.hit) {
        return_to(press);
        return dispatch::consumed;
    }
    menu_.RestartCursor();
    const bool inert = press.hit.part == part_t::nothing || menu_.rows().has_flag(press.hit.cell, item_flags::no_click);
    return inert ? 0 : dispatch::wants_pointer;
}

// Cursor and scroll are worked out from the start of the press, not from the last move, so
// rounding does not add up. With a pitch of 20, an offset of 45 scrolls by 45 and moves the cursor
// by 2 steps. The press is a copy, which stays valid if a callback resets press_.
std::uint32_t grid_pointer_t::drag_thumb(press_t press, math::vec2_t pointer) {
    const axis_t axis = press.hit.bar;
    const float pitch = along(menu_.GetPitch(), axis);
    const bool filtered = menu_.InputFunc || menu_.InputAfterFunc;
    std::optional<float> offset = thumb_offset(press, pointer);
    if (offset && filtered) {
        offset = filter_drag(axis, *offset, pitch);
    }
    const std::int32_t steps = offset ? math::to_int(std::round(*offset / pitch)) : 0;
    if (!offset || (filtered && steps == 0)) {
        return_to(press);
        return dispatch::consumed;
    }
    menu_.SetCursor(with(press.cursor, axis, math::wrapping_add(along(press.cursor, axis), steps)), false);
    menu_.SetScroll(with(press.scroll, axis, along(press.scroll, axis) + *offset));
    menu_.RestartCursor();
    return dispatch::stop | dispatch::consumed | dispatch::wants_pointer;
}

std::optional<float> grid_pointer_t::thumb_offset(const press_t& press, math::vec2_t pointer) const {
    constexpr float reach = 96;
    const axis_t axis = press.hit.bar;
    menu_.LayoutChrome();
    const grid_chrome_t::bar_t& bar = menu_.chrome().bar(axis);
    if (!bar.visible) {
        return std::nullopt;
    }
    const CScrollBarAppearance& look = *bar.appearance;
    const math::vec2_t centre = look.GetRect(CScrollBarAppearance::part_t::track, bar.place).center();
    // The distance is measured across the bar, from the middle of the track: 96 pixels aside still
    // drags, 97 does not. Along the bar there is no limit.
    if (std::abs(along(pointer - centre, across(axis))) > reach) {
        return std::nullopt;
    }
    // The way the thumb can go is the part of the track it does not cover. A track of 200 with a
    // quarter visible leaves 150; if 600 pixels of content are out of view, 10 pixels of pointer
    // scroll 40.
    const float travel = look.GetScale() * static_cast<float>(settings::screen().scale) * look.track_length() *
                         (1 - look.model().visible_fraction);
    const float range = along(menu_.layout().content() - menu_.layout().view(), axis);
    return travel > 0 ? along(pointer - press.point, axis) * range / travel : 0;
}

float grid_pointer_t::filter_drag(axis_t axis, float offset, float pitch) {
    const bool back = offset < 0;
    const Input_ID step =
        axis == axis_t::vertical ? (back ? Input_ID::Up : Input_ID::Down) : (back ? Input_ID::Left : Input_ID::Right);
    const CMenu2::filter_t& filter = menu_.InputAfterFunc ? menu_.InputAfterFunc : menu_.InputFunc;
    const std::int32_t wanted = std::min(math::to_int(std::abs(offset) / pitch), along(menu_.layout().counts(), axis));
    float allowed = 0;
    // The filter is asked once for each whole pitch, at most as often as there are rows or
    // columns. It is a reference to the menu's own member, which a call might empty, hence the
    // check in every round.
    for (std::int32_t offered = 0; offered < wanted && filter; ++offered) {
        const Input_ID answer = filter(menu_, {.id = step, .by_mouse = true, .from_drag = true});
        if (answer == Input_ID::Keep || answer == step) {
            allowed += back ? -pitch : pitch;
        }
    }
    // The rest below one pitch is kept only if some step was let through. With a pitch of 20 and
    // an offset of -45, one allowed step of two gives -20 - 5 = -25.
    return allowed != 0 ? allowed + std::fmod(offset, pitch) : 0;
}

bool grid_pointer_t::without_cell(Input_ID button) const {
    return button == Input_ID::MouseLeft ? menu_.options.decide_without_cell : menu_.options.cancel_without_cell;
}

Input_ID grid_pointer_t::on_button(const event_t& event) {
    const bool left = event.id == Input_ID::MouseLeft;
    const hit_t hit = menu_.HitTest(event.pointer, without_cell(event.id));
    if (!event.has(event_t::press)) {
        const std::optional<press_t> press = end_press();
        if (!press || press->button != event.id || press->holds_thumb() || !is_click(*press, hit)) {
            return Input_ID::None;
        }
        return left ? Input_ID::Decide : Input_ID::Cancel;
    }

    DropStalePress();
    // A repeat keeps the first press, so a held arrow stops when the pointer leaves it and goes on
    // when it returns.
    if (!event.has(event_t::repeat)) {
        press_ = press_t{event.id, hit, to_vec(event.pointer), menu_.GetCursor(), menu_.GetScroll()};
    }
    const bool still_there = press_ && press_->button == event.id && press_->hit == hit;
    return left && still_there ? chrome_input(hit) : Input_ID::None;
}

bool grid_pointer_t::is_click(const press_t& press, const hit_t& hit) {
    const bool on_clickable = hit.on_cell() && !menu_.rows().has_flag(hit.cell, item_flags::no_click);
    if (without_cell(press.button)) {
        // Here the release may be on another cell than the press, provided the pointer was not
        // dragged. The right button counts anywhere, the left one on a clickable cell or outside
        // the menu.
        return !press.dragged && (press.button == Input_ID::MouseRight || on_clickable || hit.part == part_t::outside);
    }
    if (!on_clickable || hit != press.hit) {
        return false;
    }
    const GridT cursor = menu_.GetCursor();
    const auto& look = menu_.GetCursorAppearance();
    // A full-width cursor spans the rows, so only the column has to match: with the cursor in row
    // 0, column 3, a click in row 2, column 3 counts.
    const bool under_cursor = look && look->full_width ? cursor.column == hit.cell.column : cursor == hit.cell;
    return under_cursor && menu_.GetItem(hit.cell);
}

} // namespace menu2
