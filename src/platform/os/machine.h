#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Facts about the computer. One that cannot be had is zero or empty, and a count is then 1.
namespace os {

/// What an x86 processor says of itself.
struct processor_id_t {
    std::string vendor;
    std::string name;
    std::uint32_t signature = 0;           ///< EAX of leaf 1
    std::uint32_t brand_index = 0;         ///< the low byte of its EBX
    std::uint32_t basic_features = 0;      ///< its EDX
    std::uint32_t basic_features_2 = 0;    ///< its ECX
    std::uint32_t structured_features = 0; ///< EBX of leaf 7
    std::uint32_t extended_features = 0;   ///< EDX of leaf 0x80000001
    std::uint32_t extended_features_2 = 0; ///< its ECX
};

/// Nothing on other kinds of processor.
[[nodiscard]] std::optional<processor_id_t> identify_processor();
/// The time stamp counter's rate in hundredths of a MHz. Measuring takes half a millisecond.
[[nodiscard]] std::uint32_t measure_processor_frequency();

struct processor_counts_t {
    int physical_cores = 1;
    int threads = 1;
    int usable = 1; ///< the threads that this program may run on
};

[[nodiscard]] processor_counts_t count_processors();

struct memory_status_t {
    std::uint64_t total_physical = 0;
    std::uint64_t available_physical = 0;
};

[[nodiscard]] memory_status_t memory_status();

/// Such as "Debian GNU/Linux 12 (bookworm) (x86_64) 6.1.0".
[[nodiscard]] std::u16string operating_system_text();

enum class drive_type_t { unknown, removable, fixed, remote, optical, ram };

/// A mounted file system.
struct drive_t {
    drive_type_t type = drive_type_t::unknown;
    std::u16string volume_name; ///< where it is mounted
    std::u16string file_system;
    std::uint64_t total_bytes = 0; ///< of fixed and RAM drives only: asking the others can take long
    std::uint64_t free_bytes = 0;
    bool holds_system = false;
    bool holds_temporary = false;
    bool holds_swap_file = false;
};

/// The file systems that hold the user's data, the root first.
[[nodiscard]] std::vector<drive_t> list_drives();

} // namespace os
