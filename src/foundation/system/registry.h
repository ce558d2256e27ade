#pragma once

#include "platform/os/byte_io.h"
#include "platform/os/registry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The stored settings: named values in sections ("main", "voice", "custom"; empty for the product key itself).
// Names ignore case. Every write is on disk when it returns, unless a registry_batch_t holds it. Nothing here logs or
// throws.

/// While one lives, writes are held in memory, where reads find them, and the file is replaced once, when the
/// outermost one ends. For a start-up that settles many values before the player sees anything. Batches nest; one
/// thread makes them.
class registry_batch_t {
public:
    registry_batch_t();
    registry_batch_t(const registry_batch_t&) = delete;
    registry_batch_t& operator=(const registry_batch_t&) = delete;
    ~registry_batch_t();
};

/// Whether the value exists.
[[nodiscard]] bool RegistryValue(std::u16string_view section, std::u16string_view name);

// Every read names the largest value that it takes: the file is anyone's to edit.

/// Copies the value's bytes, whatever its type, and returns how many. A value that is missing, or larger than the
/// buffer, gives nothing and leaves the buffer as it was.
std::optional<std::size_t> RegistryRead(std::u16string_view section, std::u16string_view name,
                                        std::span<std::uint8_t> buffer);
/// The value's bytes, when there are no more than the given number of them.
[[nodiscard]] std::optional<os::bytes_t> RegistryRead(std::u16string_view section, std::u16string_view name,
                                                      std::size_t largest_size);
/// A value of exactly four bytes.
[[nodiscard]] std::optional<std::int32_t> RegistryReadDword(std::u16string_view section, std::u16string_view name);

inline constexpr std::size_t longest_registry_text = 32767;

/// Wide text, up to its first NUL. A value of more than longest_registry_text characters gives nothing.
[[nodiscard]] std::optional<std::u16string> RegistryReadText(std::u16string_view section, std::u16string_view name);

bool RegistryWrite(std::u16string_view section, std::u16string_view name, os::registry_type_t type,
                   os::byte_view_t data);
/// Writes as many bytes of the number as the type holds: 4, 8, or none for a type of no fixed size.
bool RegistryWriteTyped(std::u16string_view section, std::u16string_view name, os::registry_type_t type,
                        std::uint64_t number);
bool RegistryWriteDword(std::int32_t value, std::u16string_view section, std::u16string_view name);
/// Writes a REG_SZ, with its NUL.
bool RegistryWriteText(std::u16string_view section, std::u16string_view name, std::u16string_view text);

enum class registry_write_t { skipped = -1, failed = 0, written = 1 };

/// A setting at its default never creates a value, but a stored one is always brought up to date.
registry_write_t RegistryWriteDwordUnlessDefault(std::u16string_view section, std::u16string_view name,
                                                 std::int32_t value, std::int32_t default_value);

/// Whether the value is gone afterwards.
bool RegistryDelete(std::u16string_view section, std::u16string_view name);

inline constexpr int custom_key_count = 12;

/// A key code of the custom key table, or 0 for no key. The table is kept once it could be read.
[[nodiscard]] std::int32_t GetCustomKey(int index);
/// Makes the next GetCustomKey() read the table again.
void ForgetCustomKeys();
