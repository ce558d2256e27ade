/*
 * Resets the device between two rounds of callbacks. The list holds weak pointers, so a
 * registration ends when its last owner lets go.
 */
#include "device/d3d/reset.h"

#include "device/d3d/app.h"
#include "device/d3d/errors.h"

#include <utility>
#include <vector>

namespace D3DApplication {
namespace {

std::vector<device_callback_t::weak_type> callbacks;

void tell_owners(reset_phase_t phase, bool succeeded) {
    // A callback may add and remove others.
    for (const auto& entry : std::vector(callbacks)) {
        // The lock keeps the function alive while it runs, even if it drops its own registration.
        // One removed earlier in the round is skipped.
        if (const device_callback_t callback = entry.lock()) {
            (*callback)(phase, succeeded);
        }
    }
}

} // namespace

device_callback_t AddDeviceCallback(device_callback_fn callback) {
    std::erase_if(callbacks, [](const auto& entry) { return entry.expired(); });
    auto registered = std::make_shared<const device_callback_fn>(std::move(callback));
    callbacks.push_back(registered);
    return registered;
}

// Empties the caller's pointer, so a second call returns false. Another copy of it would keep the
// callback registered.
bool RemoveDeviceCallback(device_callback_t& callback) {
    return std::exchange(callback, nullptr) != nullptr;
}

HRESULT Reset(const std::optional<gfx::present_parameters_t>& parameters) {
    constexpr const char* operation = "D3DApplication::Reset";
    if (!D3D_HasDevice()) {
        return log_operation_error(operation, E_FAIL);
    }
    gfx::device_t& device = D3D_Device();
    if (device.test_cooperative_level() == D3DERR_DEVICELOST) {
        return log_operation_error(operation, D3DERR_DEVICELOST);
    }

    // From here on no path returns before the second round, so owners hear the end of a failed
    // reset too.
    tell_owners(reset_phase_t::before, false);
    const HRESULT result =
        log_operation_error(operation, device.reset(parameters.value_or(device.present_parameters())));
    if (SUCCEEDED(result)) {
        // A reset returns device states to Direct3D's defaults, so the base states are set again
        // before owners are told.
        D3D_SetBaseStates();
        D3D_App().kept.viewport = device.viewport();
        D3D_App().LogDisplayMode();
    }
    tell_owners(reset_phase_t::after, SUCCEEDED(result));
    return result;
}

} // namespace D3DApplication
