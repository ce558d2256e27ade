#pragma once

#include "platform/dialog/message_box.h"

#include <string>
#include <string_view>

// The desktop's message boxes, with the game's captions. Over the running game, enter dialog-box mode first.

/// The system messages that caption the game's boxes.
namespace message_caption {
inline constexpr int error = 235;
inline constexpr int warning = 236;
inline constexpr int question = 237;
inline constexpr int information = 238;
} // namespace message_caption

void show_error(std::u16string_view text);
/// Yes or No.
[[nodiscard]] bool ask_question(std::u16string_view text);
/// The same, with No as the default.
[[nodiscard]] bool confirm_with_warning(std::u16string_view text);

struct message_box_request_t {
    std::u16string text;
    std::u16string caption;
    dialog::icon_t icon = dialog::icon_t::none;
    dialog::buttons_t buttons = dialog::buttons_t::ok;
    /// The answer that closes the main window; 0 for none.
    int quit_answer = 0;
};

/// From any thread: has the main thread show the box, in dialog-box mode.
void post_message_box(message_box_request_t request);
