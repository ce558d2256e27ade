/*
 * Paints the menu pictures from formulas, so that tests know where each colour lies. A painter
 * function turns the offset of a pixel from the picture's middle into a colour, paint runs it over
 * a whole picture, and the frame and balloon functions paste such cells into sheets.
 */
#include "ui/support/menu_art.h"

#include <algorithm>
#include <cmath>

namespace test::menu_art {
namespace {

constexpr int cell = 16;

/// The painter gets each pixel's centre, measured from the middle of the picture.
template <class Painter>
gfx::image_t paint(math::extent_t size, Painter color_at) {
    gfx::image_t image(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // The half moves to the pixel's centre, so a cell of 16 runs from -7.5 to 7.5 and is
            // symmetrical.
            image.at(x, y) = color_at(x + 0.5 - size.width / 2.0, y + 0.5 - size.height / 2.0);
        }
    }
    return image;
}

/// Clear pixels keep the colour, so that filtering draws no dark seam.
gfx::color_t shown_if(bool shown, gfx::color_t color) {
    return shown ? color : gfx::with_alpha(color, 0);
}

// A weight of 0 ignores that axis: (1, 0) gives two upright lines, (0, 1) two level ones and (1,
// 1) a ring whose quarters are the corners. Offsets 4.5, 5.5 and 6.5 pass, so a line is 3 pixels
// thick.
gfx::image_t border_line(double weight_x, double weight_y) {
    return paint({cell, cell}, [=](double x, double y) {
        const double distance = std::hypot(x * weight_x, y * weight_y);
        return shown_if(distance > 4 && distance < 7, line_color);
    });
}

gfx::image_t thumb(double weight_y) {
    return paint({cell, cell},
                 [=](double x, double y) { return shown_if(std::hypot(x, y * weight_y) < 5, thumb_color); });
}

// Exactly one argument may be nonzero, 1 or -1, because across relies on the other term vanishing.
// At -3.5 along, the limit is 9.5 * 0.6 = 5.7, making the base 12 pixels wide; it narrows towards
// 6.
gfx::image_t arrow(int toward_x, int toward_y) {
    return paint({cell, cell}, [=](double x, double y) {
        const double along = x * toward_x + y * toward_y;
        const double across = std::abs(x * toward_y + y * toward_x);
        return shown_if(along > -4 && across < (6 - along) * 0.6, arrow_color);
    });
}

} // namespace

gfx::image_t frame(int number) {
    switch (number) {
    case 0: return gfx::image_t({cell, cell}, background_color);
    case 1: return border_line(1, 0);
    case 2: return border_line(0, 1);
    case 3: return border_line(1, 1);
    case 4: {
        gfx::image_t sheet({2 * cell, 2 * cell});
        sheet.paste(thumb(1), {0, 0});
        sheet.paste(thumb(0), {cell, 0});
        sheet.paste(arrow(0, 1), {0, cell});
        sheet.paste(arrow(0, -1), {cell, cell});
        return sheet;
    }
    default: {
        gfx::image_t sheet({2 * cell, cell});
        sheet.paste(arrow(-1, 0), {0, 0});
        sheet.paste(arrow(1, 0), {cell, 0});
        return sheet;
    }
    }
}

gfx::image_t balloon() {
    constexpr gfx::color_t fill = 0xfffff8e0;
    const auto shade = [](double depth) -> gfx::color_t { return depth > 2 ? fill : shown_if(depth > 0, 0xff303030); };
    const auto beyond_middle = [](double offset) { return std::max(std::abs(offset) - cell / 2, 0.0); };
    // Distance counts from the middle 16 by 16 square, which rounds the corners. Along an edge the
    // two outermost pixels are clear, the next two dark and the rest filled.
    const auto body = [&](double x, double y) { return shade(14 - std::hypot(beyond_middle(x), beyond_middle(y))); };
    // Its upper cell lies over the body's lower edge, and only opens the line there.
    const auto tail = [&](double x, double y) -> gfx::color_t {
        // The width shrinks by 1 on each side for every 2.5 rows and reaches nothing at the bottom
        // of the picture.
        const double depth = (cell - y) / 2.5 - std::abs(x);
        return y < -4 ? 0 : y < -2 ? shown_if(depth > 0, fill) : shade(depth);
    };
    gfx::image_t sheet({4 * cell, 4 * cell});
    sheet.paste(paint({3 * cell, 3 * cell}, body), {0, 0});
    sheet.paste(paint({cell, 2 * cell}, tail), {3 * cell, 0});
    return sheet;
}

gfx::image_t scenery(math::extent_t size) {
    constexpr gfx::color_t stripes[] = {0xffe08060, 0xff70c080, 0xffe0d070, 0xff70a0e0};
    gfx::image_t image(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            image.at(x, y) = (x / 4 + y / 4) % 2 == 0 ? stripes[(x + y) / 160 % 4] : 0xff505060;
        }
    }
    return image;
}

} // namespace test::menu_art
