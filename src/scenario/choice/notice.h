#pragma once

#include <string_view>

namespace scenario {

/// Shows a few lines in a frame until the reader closes it, and enters them into the back-log. Line ends and slashes
/// divide the text. A line that starts with '*' is a heading, and one with '+' is centred.
///
/// `y` is a fraction of the screen's height. While fast-forwarding, nothing shows.
void show_message_menu(std::u16string_view text, float y, bool modal);

} // namespace scenario
