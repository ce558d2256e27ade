/*
 * Holds two tables of named eight-byte slots and a list of names, each created at its first use,
 * and turns a table into a block of bytes and back. The named getters and the setter all work on
 * the script table, so an integer and a real of the same name share one slot. Reading a block
 * replaces the table as a whole: it is emptied first, and emptied again if an entry turns out to
 * be cut short.
 */
#include "script/variables.h"

#include <algorithm>

namespace {

constexpr std::string_view block_magic = "SCR ";
constexpr std::uint32_t block_version = 1;
constexpr std::size_t block_size_position = 8;
// The magic, the version and the block's size, four bytes each; the entries follow.
constexpr std::size_t block_header_size = 12;

std::vector<std::string>& memory_names() {
    static std::vector<std::string> names;
    return names;
}

std::string read_name(os::byte_reader_t& reader) {
    std::string name;
    while (const char c = reader.read<char>()) {
        name += c;
    }
    return name;
}

} // namespace

namespace script {

slot_t variable_table_t::get(std::string_view name) const {
    const auto found = entries_.find(name);
    return found == entries_.end() ? slot_t() : found->second;
}

void variable_table_t::set(std::string_view name, slot_t slot) {
    // The lookup works on the view itself, so a string is built only for a new name.
    if (const auto found = entries_.find(name); found != entries_.end()) {
        found->second = slot;
    } else {
        entries_.emplace(name, slot);
    }
}

void variable_table_t::erase(std::string_view name) {
    if (const auto found = entries_.find(name); found != entries_.end()) {
        entries_.erase(found);
    }
}

} // namespace script

script::variable_table_t& ScriptVarTable() {
    static script::variable_table_t table;
    return table;
}

script::variable_table_t& GlobalVarTable() {
    static script::variable_table_t table;
    return table;
}

std::int32_t get_named_int(std::string_view name) {
    return GetNamedPair(name).first;
}

void set_named_int(std::string_view name, std::int32_t value) {
    // The second word is cleared too, so a real that was held under this name is lost.
    ScriptVarTable().set(name, {value, 0});
}

double GetNamedDouble(std::string_view name) {
    return GetNamedPair(name).real();
}

script::slot_t GetNamedPair(std::string_view name) {
    return ScriptVarTable().get(name);
}

const std::vector<std::string>& MemoryVarNames() {
    return memory_names();
}

void AddMemoryVarName(std::string_view name) {
    // Keeps each name once, in the order of the first additions.
    if (std::ranges::find(memory_names(), name) == memory_names().end()) {
        memory_names().emplace_back(name);
    }
}

void AddDefaultMemoryVars() {
    for (const std::string_view name : {"SystemFlag", "CompleteFlag", "MazeClear", "MazeID"}) {
        AddMemoryVarName(name);
    }
}

void reset_script_variables() {
    ScriptVarTable().clear();
    GlobalVarTable().clear();
    // The default names go as well, so AddDefaultMemoryVars has to run again before they count.
    memory_names().clear();
}

os::bytes_t WriteNamedValueBlock(const script::variable_table_t& table) {
    os::byte_writer_t writer;
    // The size is not known yet; its zero is patched once the entries are written.
    writer.text(block_magic).u32(block_version).u32(0);
    for (const auto& [name, slot] : table.entries()) {
        // The zero byte ends the name, so a name must not hold one itself. A single variable "A"
        // takes 2 + 8 bytes and makes a block of 22.
        writer.text(name).u8(0).i32(slot.first).i32(slot.second);
    }
    writer.patch(block_size_position, static_cast<std::uint32_t>(writer.size()));
    return writer.take();
}

std::optional<std::size_t> ReadNamedValueBlock(script::variable_table_t& table, os::byte_view_t bytes) {
    table.clear();
    os::byte_reader_t header(bytes);
    header.seek(block_size_position);
    const std::size_t size = header.u32();
    // The size must lie between the header's and that of the input, or the subtraction and the
    // subspan below would go out of range.
    if (!os::as_text(bytes).starts_with(block_magic) || size < block_header_size || size > bytes.size()) {
        return std::nullopt;
    }
    os::byte_reader_t entries(bytes.subspan(block_header_size, size - block_header_size));
    while (!entries.at_end()) {
        const std::string name = read_name(entries);
        // Braces evaluate from left to right, which keeps the two words in their stored order.
        const script::slot_t slot{entries.i32(), entries.i32()};
        if (!entries.ok()) {
            table.clear();
            return std::nullopt;
        }
        // Of entries with the same name, the first one counts.
        if (!table.has(name)) {
            table.set(name, slot);
        }
    }
    return size;
}
