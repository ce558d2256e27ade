/*
 * Copies an image view into a new SDL surface that frees itself, or gives null when the size and
 * pixels disagree or SDL cannot create it.
 */
#include "platform/window/sdl_image.h"

#include <SDL.h>

#include <cstring>

namespace window {

sdl_image_t to_sdl_image(image_view_t image) {
    const auto [width, height] = image.size;
    if (width <= 0 || height <= 0 || image.pixels.size() != static_cast<std::size_t>(width) * height) {
        return {nullptr, SDL_FreeSurface};
    }
    sdl_image_t copy(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (copy) {
        // At 32 bits a pixel SDL's rows have no padding, so one block copy fits.
        std::memcpy(copy->pixels, image.pixels.data(), image.pixels.size_bytes());
    }
    return copy;
}

} // namespace window
