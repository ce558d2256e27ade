#pragma once

#include <cstdint>

/// The serial of the current use of a skill, or of the current turn phase. Support skills roll at most once a serial.
/// The action serial is the counter that effect objects take their serials from; advancing it makes its new value the
/// current use serial. Neither is ever reset, and both skip 0.
namespace velmora::battle::logic {

/// Returns the new serial.
std::int32_t advance_use_serial();
[[nodiscard]] std::int32_t current_use_serial();
[[nodiscard]] std::int32_t action_serial();

} // namespace velmora::battle::logic
