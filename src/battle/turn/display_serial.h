#pragma once

#include <cstdint>

/// The battle's display serial: log lines, log orders and actions copy it when they are built, so that the log panel
/// can tell lines of one step from the next. The npc phase, the step entry points and the second actions advance it.
/// The battle system sets it to 1 when it is built.
namespace velmora::battle::turn {

[[nodiscard]] std::uint64_t display_serial();
/// Returns the new value.
std::uint64_t advance_display_serial();

} // namespace velmora::battle::turn
