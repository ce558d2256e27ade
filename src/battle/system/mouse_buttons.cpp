/*
 * Forwards the floor run's mouse questions to the input application's bank of eight buttons,
 * looked up anew on every call. Without an application the null test comes first, so the answer is
 * false and no bank is read.
 */
#include "battle/system/mouse_buttons.h"

#include "device/input/di_application.h"

namespace velmora::battle {

namespace {

const button_bank_t<8>* mouse() {
    const DIApplication* input = DIApplication::get();
    return input != nullptr ? &input->mouse_buttons() : nullptr;
}

} // namespace

bool mouse_down(std::size_t button) {
    const auto* buttons = mouse();
    return buttons != nullptr && buttons->down(button);
}

bool mouse_pressed(std::size_t button) {
    const auto* buttons = mouse();
    return buttons != nullptr && buttons->pressed(button);
}

bool mouse_released(std::size_t button) {
    const auto* buttons = mouse();
    return buttons != nullptr && buttons->released(button);
}

} // namespace velmora::battle
