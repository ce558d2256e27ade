/*
 * Turns a key press into a WM_COMMAND for the message's own window, by way of the first table
 * entry that fits.
 */
#include "platform/window/accelerators.h"

#include "platform/window/queue.h"

namespace window {

bool translate_accelerator(std::span<const accelerator_t> table, const message_t& message) {
    if (message.id != WM_KEYDOWN && message.id != WM_SYSKEYDOWN) {
        return false;
    }
    constexpr int from_accelerator = 1;
    for (const accelerator_t& entry : table) {
        // Modifiers must be equal, not merely present: an entry for Ctrl+S does not answer
        // Ctrl+Shift+S.
        if (entry.key == message.wparam && entry.shift == ((message.held & MK_SHIFT) != 0) &&
            entry.control == ((message.held & MK_CONTROL) != 0) &&
            entry.alt == key_info_t::of(message.lparam).alt_held) {
            send(message.window, WM_COMMAND, pack_words(entry.command, from_accelerator));
            return true;
        }
    }
    return false;
}

} // namespace window
