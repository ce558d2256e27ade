/*
 * Queues requests for the main window, so that callers need not wait for them, and drops them
 * while there is no such window.
 */
#include "process/commands.h"

#include "platform/window/main_window.h"
#include "platform/window/queue.h"

void post_to_main_window(std::uint32_t message, window::wparam_t wparam, window::lparam_t lparam) {
    if (const window::handle_t main = window::main_window(); main != window::handle_t::none) {
        window::post(main, message, wparam, lparam);
    }
}

void post_command(command::id_t id, std::uint16_t high_word) {
    post_to_main_window(WM_COMMAND, window::pack_words(id, high_word));
}
