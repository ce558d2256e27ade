#pragma once

#include "platform/os/byte_io.h"

#include <cstdint>
#include <optional>
#include <vector>

/// The store chunk: the whole game state as one kdl document. See docs/save-format.md.
namespace velmora::data {

/// Appends the chunk.
void write_store_state(os::bytes_t& out);

/// Whether the bytes are a chunk, as an earlier title's save holds one. Damage within a table does not count: that
/// table reads as far as it can.
[[nodiscard]] bool is_store_state(os::byte_view_t chunk);
/// Whether the bytes are a whole chunk as this game writes one: one whole document of its members and no others, each
/// in its shape, and each table and the battle a whole document of its own. A value within a table that does not fit
/// still reads as far as it can.
[[nodiscard]] bool is_whole_store_state(os::byte_view_t chunk);

/// A battle saved in the middle of a floor, as a chunk holds it: the battle's document and the script values that
/// its restore reads.
struct saved_battle_t {
    os::bytes_t document;
    std::vector<std::int32_t> ivalues;
};

/// The battle that a whole chunk holds; none when it holds no battle. Changes nothing.
[[nodiscard]] std::optional<saved_battle_t> saved_battle_in(os::byte_view_t chunk);

/// Resets the game state and installs the chunk. False, with nothing changed, when it is none.
bool load_script_data_state(os::byte_view_t chunk);

} // namespace velmora::data
