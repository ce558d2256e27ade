#pragma once

#include "platform/os/byte_io.h"

#include <string_view>

namespace test {

// Each makes a whole X file from the text that follows the header.

[[nodiscard]] os::bytes_t x_text(std::string_view body);
/// A number is written as a float when it has a decimal point.
[[nodiscard]] os::bytes_t x_binary(std::string_view body, bool wide_floats = false);

/// The compressed form of a text or binary file. Small blocks make even a short file refer back across them.
[[nodiscard]] os::bytes_t x_compressed(os::byte_view_t file, std::size_t block_size = 200);

} // namespace test
