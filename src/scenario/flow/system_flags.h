#pragma once

#include <cstdint>

// The flags of state/flags.h as scripts see them. A number that is no flag's reads false, and writing it does nothing.
namespace scenario {

[[nodiscard]] bool get_system_flag(std::int32_t number);

/// Tells the value before. The quitting flag, the player's skip setting and the strict wait's outcome cannot be
/// written. The two skip flags work the skip switch, which may refuse. All five answer false.
bool set_system_flag(std::int32_t number, bool value);

/// On for loading, restarting and the debug output, and off for all others, saving too. The player's settings stay.
void reset_system_flag(std::int32_t number);

} // namespace scenario
