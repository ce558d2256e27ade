#pragma once

#include "platform/os/machine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr int drive_letter_count = 26;

/// The computer, as the log and the settings dialog describe it.
struct SystemInfoRecord {
    std::optional<os::processor_id_t> processor;
    std::string processor_name;
    std::uint32_t frequency = 0; ///< in hundredths of a MHz; 0 when not measured
    int logical_processors = 1;  ///< those that the program may run on
    int physical_cores = 1;
    int processors = 1;
    std::u16string operating_system;
    std::u16string user_language;
    os::memory_status_t memory;
    /// By letter, from A. The mounted file systems take the letters from C on, the root first.
    std::array<std::optional<os::drive_t>, drive_letter_count> drives;
};

/// The first call, from any thread, gathers the record and writes the report to the log.
const SystemInfoRecord& SystemInformation();
/// The "[Information]" block of the log.
void write_system_report(const SystemInfoRecord& record);

/// The drive with that number as it is now; of unknown type when there is none.
[[nodiscard]] os::drive_t DriveInfo(int drive_number);
/// In bytes.
[[nodiscard]] std::uint64_t TotalPhysicalMemory();
