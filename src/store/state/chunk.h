#pragma once

#include "platform/os/byte_io.h"

/// The store chunk: the whole game state as one kdl document. See docs/save-format.md.
namespace velmora::data {

/// Appends the chunk.
void write_store_state(os::bytes_t& out);

/// Whether the bytes are a whole chunk. Damage within a table does not count: that table reads as far as it can.
[[nodiscard]] bool is_store_state(os::byte_view_t chunk);

/// Resets the game state and installs the chunk. False, with nothing changed, when it is none.
bool load_script_data_state(os::byte_view_t chunk);

} // namespace velmora::data
