#pragma once

#include "platform/window/main_window.h"

#include <memory>

struct SDL_Surface;

namespace window {

using sdl_image_t = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

/// A copy of the pixels for SDL; null when they do not fill the size. For use inside the platform layer.
[[nodiscard]] sdl_image_t to_sdl_image(image_view_t image);

} // namespace window
