#pragma once

#include "platform/os/byte_io.h"

#include <string_view>

namespace content {

/// The PNG file of an SVG document, at the width and height that it states. Throws std::runtime_error.
[[nodiscard]] os::bytes_t render_svg(std::string_view document);

} // namespace content
