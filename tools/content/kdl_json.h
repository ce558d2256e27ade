#pragma once

#include "klib/kdl_writer.h"
#include "platform/os/byte_io.h"

#include <string_view>

namespace content {

/// The kdl document of a JSON text whose root is an array or an object. Members keep their order, repeated keys too.
/// Throws std::runtime_error for a text that is no such JSON.
[[nodiscard]] os::bytes_t kdl_from_json(std::string_view json,
                                        velmora::kdl_strings_t strings = velmora::kdl_strings_t::inlined);

} // namespace content
