#pragma once

#include "platform/os/clock.h"

/// The game's one time source: seconds since its first use, never decreasing. An os::manual_clock_t replaces it.
[[nodiscard]] inline double ElapsedSeconds() {
    return os::clock_seconds();
}
