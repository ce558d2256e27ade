// The input pass of menu_t. Callbacks are called on copies, so that they may replace themselves.

#include "ui/widget/menu/menu.h"

#include "device/input/di_application.h"

#include <utility>

namespace velmora::widget::menu {
namespace {

using menu2::Input_ID;

/// With a trigger held, the pad's buttons mean something else to the scene.
bool is_trigger_chord(Input_ID id) {
    const DIApplication* devices = DIApplication::get();
    if (!devices || input_info::trigger_state() == 0) {
        return false;
    }
    const auto& buttons = devices->pad().buttons();
    switch (id) {
    case Input_ID::Decide: return buttons.down(0) || buttons.down(3);
    case Input_ID::Cancel: return buttons.down(1) || buttons.down(2);
    case Input_ID::PageUp: return buttons.down(4);
    case Input_ID::PageDown: return buttons.down(5);
    default: return false;
    }
}

template <class T>
T take_first(std::deque<T>& queue) {
    const T first = queue.front();
    queue.pop_front();
    return first;
}

} // namespace

Input_ID menu_t::default_filter(const menu2::input_t& input) {
    if (input.from_drag) {
        return Input_ID::Keep;
    }
    if (input.by_mouse || !is_trigger_chord(input.id)) {
        device_inputs_.push_back(input);
    }
    return Input_ID::None;
}

void menu_t::inject(Input_ID id, std::optional<std::int32_t> line) {
    injected_.push_back({id, line});
}

void menu_t::input(inputter::state_t& state) {
    const auto self = shared_from_this();
    if (!state.fresh_input) {
        device_inputs_.clear();
        activations_.clear();
    } else if (!device_inputs_.empty()) {
        reset_buttons(state);
        execute_queued(state);
    } else if (!injected_.empty()) {
        reset_buttons(state);
        take_injected();
    } else {
        for (const button_place_t place : {button_place_t::close, button_place_t::left, button_place_t::right}) {
            run_button(place, state);
        }
    }
}

void menu_t::execute_queued(inputter::state_t& state) {
    bool handled = dispatch_activations(state);
    while (!device_inputs_.empty()) {
        menu2::input_t input = take_first(device_inputs_);
        if (const auto hook = input_hook) {
            const Input_ID queued = input.id;
            handled |= hook(state, grid(), input);
            if (input.id == Input_ID::Keep) {
                input.id = queued;
            }
        }
        handled |= grid().ExecuteInput(input);
        handled |= dispatch_activations(state);
    }
    if (handled) {
        state.fresh_input = false;
    }
}

bool menu_t::dispatch_activations(inputter::state_t& state) {
    if (!on_decide && !on_cancel) {
        activations_.clear();
    }
    const bool any = !activations_.empty();
    bool close_taken = false;
    while (!activations_.empty()) {
        const activation_t activation = take_first(activations_);
        item_t* item = grid().GetItemAt(0, activation.line);
        const aux_button_t* close = button(button_place_t::close);
        const bool close_click =
            activation.decided && !item && !close_taken && close && close->close_guard && close->just_released();
        close_taken |= close_click;

        const activate_fn callback = activation.decided && !close_click ? on_decide : on_cancel;
        const any::CAny close_value = close_click ? close->value() : any::CAny{};
        if (callback) {
            callback(state, item, close_click ? &close_value : value_of(item), activation.by_mouse);
        }
    }
    return any;
}

void menu_t::take_injected() {
    if (const auto line = std::exchange(injected_.front().line, std::nullopt)) {
        pending_line_ = line;
    }
    if (!pending_line_) {
        device_inputs_.push_back({.id = take_first(injected_).id});
    }
}

void menu_t::reset_buttons(const inputter::state_t& state) {
    for (const auto& each : buttons_) {
        if (each) {
            each->reset_to_normal(state, *this);
        }
    }
}

void menu_t::run_button(button_place_t place, inputter::state_t& state) {
    aux_button_t* pressed = button(place);
    const auto fire = pressed ? pressed->handle_pointer(state, shared_from_this()) : std::nullopt;
    if (!fire) {
        return;
    }
    const any::CAny value = pressed->value();
    if (place != button_place_t::close) {
        if (const arrow_fn callback = place == button_place_t::left ? on_left : on_right) {
            callback(state, nullptr, &value, fire->repeated, true);
        }
    } else if (const activate_fn callback = on_cancel; callback && !fire->repeated) {
        callback(state, nullptr, &value, true);
    }
}

} // namespace velmora::widget::menu
