#pragma once

#include "ui/menu2/grid/pointer.h"
#include "ui/menu2/root/event.h"

#include <cstdint>

namespace menu2 {

class CMenu2;

/// A logical input on its way through a grid menu.
struct input_t {
    Input_ID id = Input_ID::None;
    bool repeat = false;
    bool by_mouse = false;
    /// One cell of a thumb's drag. A filter can only let it pass or refuse it.
    bool from_drag = false;
};

/// What a sideways input means where there is only up and down. Keep for any other input.
[[nodiscard]] Input_ID as_list_input(Input_ID id);

/// Takes the root's events to one grid menu through the owner's filters, and has the menu execute what is left.
class grid_input_t {
public:
    explicit grid_input_t(CMenu2& menu) : menu_(menu), pointer_(menu) {}

    [[nodiscard]] std::uint32_t handle(const event_t& event, std::uint32_t state);
    [[nodiscard]] grid_pointer_t& pointer() { return pointer_; }

private:
    struct wheel_step_t {
        Input_ID id = Input_ID::None;
        double time = 0;
    };

    [[nodiscard]] input_t input_of(const event_t& event);
    [[nodiscard]] bool may_repeat(Input_ID id);
    [[nodiscard]] bool lacks_key(const input_t& input) const;
    [[nodiscard]] input_t filtered(input_t input);
    [[nodiscard]] input_t from_wheel(input_t input);

    CMenu2& menu_;
    grid_pointer_t pointer_;
    wheel_step_t last_wheel_;
};

} // namespace menu2
