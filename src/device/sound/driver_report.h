#pragma once

#include "platform/audio/output.h"

#include <cstdint>
#include <string>

struct SoundDriverInfo {
    std::string name;
    std::string driver_file;
    /// Major and minor, in the upper and lower half.
    std::uint32_t version_high = 0;
    /// Build and revision.
    std::uint32_t version_low = 0;

    /// Such as "2.26.05.0000".
    [[nodiscard]] std::string version_text() const;
};

/// Writes the driver's lines to the log, and returns its record.
SoundDriverInfo ReportSoundDriver(const audio::driver_info_t& driver);
