#pragma once

#include "platform/os/byte_io.h"

#include <string>
#include <string_view>

/// Escapes reserved characters, blanks, control characters and all beyond ASCII as %XX. The text is in the thread code
/// page, and both bytes of a double-byte character are escaped.
[[nodiscard]] std::string url_encode(std::string_view text);
/// Turns each %XX into its byte. All else stays, a plus sign too.
[[nodiscard]] std::string url_decode(std::string_view text);

/// Base64 with a CR LF after every 76th byte of output, line ends counted. With escape, "+" and "/" become %2b and %2f.
[[nodiscard]] std::string base64_encode(os::byte_view_t bytes, bool escape);
