#pragma once

#include "platform/os/byte_io.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Named values that scripts and the program share. They live outside the Lua state, so they can be saved.
// Main thread only.

namespace script {

/// Eight bytes, seen as one integer (the first word), as two, or as a real.
struct slot_t {
    std::int32_t first = 0;
    std::int32_t second = 0;

    [[nodiscard]] static slot_t of_real(double real) { return std::bit_cast<slot_t>(real); }
    [[nodiscard]] double real() const { return std::bit_cast<double>(*this); }
    bool operator==(const slot_t&) const = default;
};

/// Slots by name, in the order of the names' bytes.
class variable_table_t {
public:
    using entries_t = std::map<std::string, slot_t, std::less<>>;

    /// The zero slot for a name that is absent.
    [[nodiscard]] slot_t get(std::string_view name) const;
    [[nodiscard]] bool has(std::string_view name) const { return entries_.contains(name); }
    [[nodiscard]] const entries_t& entries() const { return entries_; }

    void set(std::string_view name, slot_t slot);
    void erase(std::string_view name);
    void clear() { entries_.clear(); }

    bool operator==(const variable_table_t&) const = default;

private:
    entries_t entries_;
};

} // namespace script

/// The variables that every save holds. Emptied when the script host closes.
[[nodiscard]] script::variable_table_t& ScriptVarTable();
/// The variables that last as long as the program runs, and are never saved.
[[nodiscard]] script::variable_table_t& GlobalVarTable();

// Views of ScriptVarTable.
[[nodiscard]] std::int32_t get_named_int(std::string_view name);
void set_named_int(std::string_view name, std::int32_t value);
[[nodiscard]] double GetNamedDouble(std::string_view name);
[[nodiscard]] script::slot_t GetNamedPair(std::string_view name);

/// The names of the script variables whose values all saves share.
[[nodiscard]] const std::vector<std::string>& MemoryVarNames();
void AddMemoryVarName(std::string_view name);
void AddDefaultMemoryVars();

/// Empties both tables and the list of names.
void reset_script_variables();

// The "SCR " block of a save.

[[nodiscard]] os::bytes_t WriteNamedValueBlock(const script::variable_table_t& table);
/// Replaces the table's content by that of the block at the start of the bytes, and gives the block's size.
/// Nothing, and an empty table, when they do not start with a whole and sound block.
[[nodiscard]] std::optional<std::size_t> ReadNamedValueBlock(script::variable_table_t& table, os::byte_view_t bytes);
