/*
 * Turns events into logical inputs and has the menu execute them. Mouse moves go straight to the
 * pointer; other events, unless already consumed, are translated, checked for repetition and then
 * filtered. The filter's order matters: the key check comes first, then the owner's InputFunc, the
 * translation for a single row, the wheel, and last InputAfterFunc, which sees the final form.
 */
#include "ui/menu2/grid/input.h"

#include "device/input/di_application.h"
#include "foundation/system/elapsed.h"
#include "ui/menu2/grid/menu.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace menu2 {
namespace {

bool is_wheel(Input_ID id) {
    return id == Input_ID::WheelUp || id == Input_ID::WheelDown;
}

bool any_down(std::initializer_list<std::size_t> keys, std::size_t pad_button) {
    // Without devices nothing counts as down, so an input that needs a key is refused.
    const DIApplication* devices = DIApplication::get();
    return devices && (devices->pad().buttons().down(pad_button) ||
                       std::ranges::any_of(keys, [&](std::size_t key) { return devices->keys().down(key); }));
}

/// Whether there was an answer to take.
bool take_answer(input_t& input, Input_ID answer) {
    if (answer != Input_ID::Keep) {
        input.id = answer;
    }
    return answer != Input_ID::Keep;
}

} // namespace

Input_ID as_list_input(Input_ID id) {
    using enum Input_ID;
    switch (id) {
    case Left:
    case PageLeft: return PageUp;
    case Right:
    case PageRight: return PageDown;
    case ScrollLeft: return ScrollUp;
    case ScrollRight: return ScrollDown;
    case LeftEnd: return Top;
    case RightEnd: return Bottom;
    default: return Keep;
    }
}

std::uint32_t grid_input_t::handle(const event_t& event, std::uint32_t state) {
    if (event.id == Input_ID::MouseMove) {
        return pointer_.on_move(event, state);
    }
    if ((state & dispatch::consumed) != 0) {
        pointer_.drop_press();
    } else if (const input_t input = input_of(event);
               input.id != Input_ID::None && (!input.repeat || may_repeat(input.id))) {
        menu_.ExecuteInput(filtered(input));
    }
    // Whatever is not a mouse move ends here, even if it led to no input, as a key's release does.
    return state | dispatch::stop | dispatch::consumed;
}

input_t grid_input_t::input_of(const event_t& event) {
    const bool repeat = event.has(event_t::repeat);
    pointer_.note_position(event.pointer);
    // The pointer gets both the press and the release of a button. Other ids count only when
    // pressed.
    if (event.id == Input_ID::MouseLeft || event.id == Input_ID::MouseRight) {
        return {.id = pointer_.on_button(event), .repeat = repeat, .by_mouse = true};
    }
    return event.has(event_t::press) ? input_t{.id = event.id, .repeat = repeat, .by_mouse = is_wheel(event.id)}
                                     : input_t{};
}

bool grid_input_t::may_repeat(Input_ID id) {
    // This relies on the order of Input_ID: ids before Up or after the limit do not repeat.
    if (id < Input_ID::Up || id > menu_.options.repeat_limit) {
        return false;
    }
    return id != Input_ID::Decide || !menu_.rows().has_flag(menu_.GetCursor(), item_flags::no_repeat);
}

bool grid_input_t::lacks_key(const input_t& input) const {
    constexpr std::size_t decide_button = 0;
    constexpr std::size_t cancel_button = 1;
    if (input.by_mouse) {
        return false;
    }
    if (input.id == Input_ID::Decide) {
        return menu_.options.decide_needs_key && !any_down({VK_RETURN, VK_NUMPADENTER}, decide_button);
    }
    return input.id == Input_ID::Cancel && menu_.options.cancel_needs_key &&
           !any_down({VK_ESCAPE, VK_BACK, VK_SPACE}, cancel_button);
}

input_t grid_input_t::filtered(input_t input) {
    // A refused input never reaches InputFunc, but InputAfterFunc still sees it, as None, and may
    // put another in its place.
    if (lacks_key(input)) {
        input.id = Input_ID::None;
    } else {
        const bool replaced = menu_.InputFunc && take_answer(input, menu_.InputFunc(menu_, input));
        // An answer from InputFunc is taken literally: a Left that it returns stays Left even in a
        // single row.
        if (!replaced && menu_.GetRowCount() == 1) {
            take_answer(input, as_list_input(input.id));
        }
        if (is_wheel(input.id)) {
            input = from_wheel(input);
        }
    }
    if (menu_.InputAfterFunc) {
        take_answer(input, menu_.InputAfterFunc(menu_, input));
    }
    return input;
}

input_t grid_input_t::from_wheel(input_t input) {
    // A spinning wheel stops at the end of a list that wraps. It goes round only after this long a pause.
    constexpr double pause = 0.3;
    const bool up = input.id == Input_ID::WheelUp;
    const wheel_step_t step{input.id, ElapsedSeconds()};
    // Steps are recorded wherever the cursor is, so steady spinning never builds up a pause. After
    // steps at 0 and 0.2 s, one at 0.4 s still counts as spinning, but one at 0.8 s does not.
    const wheel_step_t last = std::exchange(last_wheel_, step);
    const bool spinning = last.id == step.id && step.time - last.time <= pause;
    const std::int32_t item = menu_.GetCursor().column;
    const bool at_end = up ? item <= 0 : item >= menu_.GetColumnCount() - 1;
    if (menu_.options.wrap_items && at_end && spinning) {
        // It keeps its wheel id here instead of becoming Up or Down.
        return input;
    }
    // The new input no longer has by_mouse set.
    return {.id = up ? Input_ID::Up : Input_ID::Down, .repeat = input.repeat};
}

} // namespace menu2
