/*
 * Shows message boxes captioned from the system messages, either at once in the calling thread or
 * as a task on the window queue.
 */
#include "process/message_box.h"

#include "data/locale/messages.h"
#include "platform/window/queue.h"
#include "process/commands.h"
#include "process/dialog_box_mode.h"

#include <utility>

namespace {

using dialog::buttons_t;
using dialog::icon_t;

} // namespace

void show_error(std::u16string_view text) {
    dialog::message_box(text, system_message(message_caption::error), icon_t::error);
}

bool ask_question(std::u16string_view text) {
    return dialog::message_box(text, system_message(message_caption::question), icon_t::question, buttons_t::yes_no) ==
           IDYES;
}

bool confirm_with_warning(std::u16string_view text) {
    return dialog::message_box(text, system_message(message_caption::warning), icon_t::warning,
                               buttons_t::yes_no_default_no) == IDYES;
}

void post_message_box(message_box_request_t request) {
    // The task owns the request, so its texts last until the box is closed, however early the
    // caller returns.
    window::post_task([request = std::move(request)] {
        // Lives to the end of the task, so the mode covers both the box and the posting of the
        // close message.
        const dialog_box_scope_t dialog_box_mode;
        if (dialog::message_box(request.text, request.caption, request.icon, request.buttons) == request.quit_answer) {
            post_to_main_window(WM_CLOSE_NOW);
        }
    });
}
