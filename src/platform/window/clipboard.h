#pragma once

#include <string>
#include <string_view>

namespace window {

/// False when the desktop cannot be reached.
bool set_clipboard_text(std::u16string_view text);
/// Empty when the clipboard holds no text.
[[nodiscard]] std::u16string clipboard_text();

} // namespace window
