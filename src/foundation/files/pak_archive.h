#pragma once

#include "platform/os/byte_io.h"
#include "platform/os/file.h"
#include "platform/os/file_time.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// What an archive's directory says of one file or folder.
struct PakEntry {
    static constexpr std::uint32_t folder_attribute = 0x10;

    std::uint64_t data_offset = 0;
    std::uint64_t size = 0; ///< of a folder, the number of its children
    std::uint64_t packed_size = 0;
    std::uint32_t attributes = 0;
    os::file_time_t write_time;

    [[nodiscard]] bool is_folder() const { return (attributes & folder_attribute) != 0; }
};

/// One open .pak file whose directory has been checked. Any number of threads may read from it.
class PakArchive {
public:
    static constexpr std::string_view magic{"PAK\0", 4};
    static constexpr std::size_t header_size = 16;
    static constexpr std::size_t descriptor_size = 24;
    static constexpr std::size_t max_depth = 128;

    struct record_t {
        PakEntry entry;
        std::size_t depth = 0; ///< 0 at the top
        std::string name;
    };

    /// Logs why, when the file is no sound archive, and tells it in `why` when that is given.
    [[nodiscard]] static std::optional<PakArchive> open(std::u16string_view path, std::string* why = nullptr);

    /// Each folder is followed by all that is in it.
    [[nodiscard]] std::span<const record_t> records() const { return records_; }
    /// If not, names are in the thread code page.
    [[nodiscard]] bool has_utf8_names() const { return utf8_names_; }

    /// Unpacks one of this archive's files, or its first limit bytes when limit is not 0. A failure is logged under
    /// the given name.
    [[nodiscard]] std::optional<os::bytes_t> read(const PakEntry& entry, std::size_t limit,
                                                  std::u16string_view name) const;

private:
    PakArchive() = default;

    // These throw std::runtime_error with the reason.
    void load_directory();
    void parse_records(os::byte_view_t directory, std::uint32_t top_count, std::uint64_t data_size);
    void unpack(const PakEntry& entry, std::span<std::uint8_t> output) const;
    [[nodiscard]] os::bytes_t read_block(std::uint64_t offset, std::size_t size) const;

    os::file_t file_;
    bool utf8_names_ = false;
    std::uint64_t data_start_ = 0;
    std::vector<record_t> records_;
};
