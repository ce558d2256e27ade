#pragma once

#include "platform/graphics/capabilities.h"
#include "platform/os/result.h"

#include <functional>
#include <memory>
#include <optional>

enum class reset_phase_t { before = 0, after = 1 };

/// `succeeded` is false before the reset, and after one that failed.
using device_callback_fn = std::function<void(reset_phase_t phase, bool succeeded)>;
/// The callback is registered for as long as this lives.
using device_callback_t = std::shared_ptr<const device_callback_fn>;

namespace D3DApplication {

/// Callbacks run in the order in which they were added.
[[nodiscard]] device_callback_t AddDeviceCallback(device_callback_fn callback);
/// False when it was not registered.
bool RemoveDeviceCallback(device_callback_t& callback);

/// Gives the device a new back buffer and default states, and tells every callback before and after. Textures,
/// planes, surfaces and effects keep their contents. A lost device is left alone, and nobody is told.
HRESULT Reset(const std::optional<gfx::present_parameters_t>& parameters = {});

} // namespace D3DApplication
