#pragma once

#include "platform/os/byte_io.h"

#include <string_view>

struct lua_State;

namespace velmora::lua {

/// As luaL_loadbuffer, and it also takes a chunk that was precompiled for a 32-bit machine.
[[nodiscard]] int load_chunk(lua_State* state, os::byte_view_t chunk, std::string_view name);

} // namespace velmora::lua
