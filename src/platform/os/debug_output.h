#pragma once

#include <functional>
#include <string_view>

namespace os {

/// Writes the text to standard error as UTF-8, with line feeds for line ends. Any thread may call it.
void debug_output(std::u16string_view text);

/// Receives that UTF-8 text in place of standard error, one call at a time.
using debug_listener_t = std::function<void(std::string_view text)>;

/// Returns the listener before. An empty one stands for standard error.
debug_listener_t set_debug_listener(debug_listener_t listener);

} // namespace os
