#pragma once

#include "platform/math/geometry.h"
#include "ui/menu2/grid/hit.h"
#include "ui/menu2/root/event.h"

#include <cstdint>
#include <optional>

namespace menu2 {

class CMenu2;

/// The mouse over one grid menu: hovering and its balloon, clicks, and dragging a scroll bar's thumb.
class grid_pointer_t {
public:
    explicit grid_pointer_t(CMenu2& menu) : menu_(menu) {}
    grid_pointer_t(const grid_pointer_t&) = delete;
    grid_pointer_t& operator=(const grid_pointer_t&) = delete;
    ~grid_pointer_t() { clear_hover(); }

    /// Takes and answers the `dispatch` bits.
    [[nodiscard]] std::uint32_t on_move(const event_t& event, std::uint32_t state);
    /// What a press, a repeat or a release of a mouse button comes to; None for most of them.
    [[nodiscard]] Input_ID on_button(const event_t& event);
    /// A press is no longer a plain click once this has seen the pointer away from where it began.
    void note_position(math::point_t pointer);
    void drop_press() { press_.reset(); }

    void set_hover(GridT cell);
    void clear_hover();

private:
    struct press_t {
        Input_ID button;
        hit_t hit;
        math::vec2_t point;
        GridT cursor;
        math::vec2_t scroll;
        bool dragged = false;

        [[nodiscard]] bool holds_thumb() const {
            return hit.part == hit_t::part_t::thumb && button == Input_ID::MouseLeft;
        }
    };

    void DropStalePress();
    /// Takes the press out, and has the root send the pointer again.
    std::optional<press_t> end_press();
    void return_to(const press_t& press);

    [[nodiscard]] bool report_move(const event_t& event, std::uint32_t state);
    [[nodiscard]] std::uint32_t hover(const event_t& event, std::uint32_t state);
    [[nodiscard]] std::uint32_t move_pressed(press_t press, math::point_t pointer);
    [[nodiscard]] std::uint32_t drag_thumb(press_t press, math::vec2_t pointer);
    /// How far the thumb has been dragged, in pixels of the content. Nothing when the pointer has left the bar.
    [[nodiscard]] std::optional<float> thumb_offset(const press_t& press, math::vec2_t pointer) const;
    /// The part of that which the owner's filter lets through.
    [[nodiscard]] float filter_drag(axis_t axis, float offset, float pitch);

    [[nodiscard]] bool without_cell(Input_ID button) const;
    [[nodiscard]] bool is_click(const press_t& press, const hit_t& hit);

    CMenu2& menu_;
    std::optional<press_t> press_;
    GridT hover_ = no_cell;
    std::uint32_t balloon_ = 0;
};

} // namespace menu2
