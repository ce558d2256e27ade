#pragma once

#include "platform/audio/output.h"

#include <cstdint>
#include <string>
#include <string_view>

struct SoundDriverInfo {
    std::string name;
    /// The driver's module or, when it has none, the card's hardware ID.
    std::string driver_file;
    /// Major and minor, in the upper and lower half.
    std::uint32_t version_high = 0;
    /// Build and revision.
    std::uint32_t version_low = 0;

    /// Such as "2.26.05.0000".
    [[nodiscard]] std::string version_text() const;
};

/// Writes the driver's lines to the log, and returns its record. The hardware ID is empty when the sound system
/// does not tell it, and then it is not logged.
SoundDriverInfo ReportSoundDriver(const audio::driver_info_t& driver, std::string_view hardware_id = {});
