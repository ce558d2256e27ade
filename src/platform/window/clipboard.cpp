/*
 * Exchanges text with the desktop clipboard through SDL, which works in UTF-8, and starts video
 * first because the clipboard depends on it.
 */
#include "platform/window/clipboard.h"

#include "platform/os/code_page.h"
#include "platform/window/video.h"

#include <SDL.h>

#include <memory>

namespace window {

bool set_clipboard_text(std::u16string_view text) {
    return start_video() && SDL_SetClipboardText(os::to_utf8(text).c_str()) == 0;
}

std::u16string clipboard_text() {
    if (!start_video()) {
        return {};
    }
    // SDL allocates this copy, so SDL_free must release it.
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? os::from_utf8(text.get()) : std::u16string{};
}

} // namespace window
