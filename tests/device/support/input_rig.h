#pragma once

#include "device/input/di_application.h"
#include "platform/window/input.h"
#include "platform/window/queue.h"

namespace test {

/// An active main window without a surface, and the input holder with keyboard, mouse and XInput pad 0. Act with the
/// `window::inject_` functions, then `poll`.
class input_rig_t {
public:
    input_rig_t();
    input_rig_t(const input_rig_t&) = delete;
    input_rig_t& operator=(const input_rig_t&) = delete;
    ~input_rig_t();

    /// Delivers the waiting messages, lets the input clock run, and polls.
    HRESULT poll(double seconds = 0);

    [[nodiscard]] DIApplication& input() const { return *DIApplication::get(); }
};

} // namespace test
