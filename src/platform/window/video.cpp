#include "platform/window/video.h"

#include "platform/window/x_errors.h"

#include <SDL.h>

#include <atomic>
#include <string_view>

namespace window {
namespace {

std::atomic<bool> started{false};

void set_hints() {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The game decides what losing the focus, an activating click and closing a window mean.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
}

} // namespace

bool start_video() {
    if (started) {
        return true;
    }
    set_hints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // Without this reference the library would be unloaded with the last window. Making a window reports a failure.
    SDL_GL_LoadLibrary(nullptr);
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
        pass_over_x_errors();
    }
    // The input method would swallow the game's keys, so it stays closed until someone wants text.
    SDL_StopTextInput();
    started = true;
    return true;
}

bool video_started() {
    return started;
}

bool has_desktop() {
    if (!start_video()) {
        return false;
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

} // namespace window
