/*
 * Feeds the input layer from a window of its own: raw input messages go to DIApplication, and poll
 * advances the clock by a given time.
 */
#include "device/support/input_rig.h"

#include "platform/window/main_window.h"

namespace test {

input_rig_t::input_rig_t() {
    window::create_main_window(nullptr, [](const window::message_t& message) {
        return DIApplication::OnRawInput(message) ? 1 : window::default_procedure(message);
    });
    window::show();
    DIApplication::Initialize();
    DIApplication::SetMouseDevice();
    DIApplication::SetKeyboardDevice();
    // The gamepad is plugged in first, so that SetPadDevice finds one in slot 0.
    window::inject_gamepad(0, window::gamepad_t{});
    DIApplication::SetPadDevice(std::nullopt, 0);
}

input_rig_t::~input_rig_t() {
    DIApplication::Release();
    window::inject_gamepad(0, std::nullopt);
    window::destroy(window::main_window());
}

HRESULT input_rig_t::poll(double seconds) {
    // Waiting messages must reach OnRawInput before Poll collects the input.
    window::dispatch_pending();
    input().advance_clock(seconds);
    return DIApplication::Poll();
}

} // namespace test
