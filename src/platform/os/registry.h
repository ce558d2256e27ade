#pragma once

#include "platform/os/byte_io.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace os {

enum registry_type_t : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

struct registry_value_t {
    registry_type_t type = REG_NONE;
    bytes_t data;

    bool operator==(const registry_value_t&) const = default;
};

/// A value to set, or without one, to erase.
struct registry_change_t {
    std::u16string section;
    std::u16string name;
    std::optional<registry_value_t> value;
};

/// One product's typed values, in a text file (docs/settings-file.md).
///
/// Section and value names ignore case. Every operation goes to the file, and a change replaces it atomically, so
/// threads and processes may share it.
class registry_t {
public:
    /// The folder, which ends with a backslash, is made by the first write.
    explicit registry_t(std::u16string folder) : folder_(std::move(folder)) {}

    [[nodiscard]] std::optional<registry_value_t> read(std::u16string_view section, std::u16string_view name) const;
    [[nodiscard]] bool write(std::u16string_view section, std::u16string_view name, const registry_value_t& value);
    /// Whether the value is gone afterwards.
    [[nodiscard]] bool erase(std::u16string_view section, std::u16string_view name);
    /// Makes the changes in order, replacing the file once.
    [[nodiscard]] bool change(std::span<const registry_change_t> changes);

    std::u16string folder_;
};

} // namespace os

using enum os::registry_type_t;
