/*
 * Paints the program's icon in code, pixel by pixel, as a faceted gem on a rounded tile, and hands
 * it over as a shared image once it has been shrunk.
 */
#include "app/window/icon.h"

#include "platform/graphics/image.h"

#include <cmath>

namespace app {
namespace {

constexpr int icon_side = 64;
/// Drawn this many times larger, so that shrinking it smooths the edges.
constexpr int oversampling = 2;

/// Both coordinates run from -1 to 1.
gfx::color_t color_at(double x, double y) {
    constexpr gfx::color_t facets[2][2] = {{0xffffe29a, 0xfff2b950}, {0xffe0a03c, 0xffb87428}};
    constexpr gfx::color_t tile = 0xff232b4a;
    // A diamond that reaches 0.55 sideways and 0.75 up and down; the signs of x and y pick one of
    // its four facets.
    if (std::abs(x) / 0.55 + std::abs(y) / 0.75 < 1) {
        return facets[y > 0][x > 0];
    }
    const double x_squared = x * x;
    const double y_squared = y * y;
    return x_squared * x_squared + y_squared * y_squared < 1 ? tile : gfx::with_alpha(tile, 0);
}

} // namespace

std::shared_ptr<const dialog::image_t> make_program_icon() {
    constexpr int side = icon_side * oversampling;
    gfx::image_t large({side, side});
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Samples the middle of each pixel: with 128 to a side, 0 maps to -0.9921875 and 127
            // to 0.9921875, so the picture is symmetric.
            large.at(x, y) = color_at((2.0 * x + 1) / side - 1, (2.0 * y + 1) / side - 1);
        }
    }
    const gfx::image_t icon = large.scaled({icon_side, icon_side});
    return std::make_shared<dialog::image_t>(icon.size(), std::vector(icon.pixels().begin(), icon.pixels().end()));
}

} // namespace app
