/*
 * Gives graphics tests a hidden OpenGL window with a device on it, and ways to draw, read back and
 * compare pixels. A test draws through the device, then reads either the back buffer, with screen
 * or pixel, or the composed window, with window_pixels. Colours are compared by a matcher with a
 * tolerance and printed in hexadecimal. Without OpenGL or a device the set-up throws, so a test
 * does not go on with a null pointer.
 */
#include "platform/support/graphics_fixture.h"

#include "platform/graphics/picture.h"
#include "support/sandbox.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

std::string hex(gfx::color_t color) {
    // Eight digits and the closing zero.
    std::array<char, 9> text{};
    std::snprintf(text.data(), text.size(), "%08x", color);
    return text.data();
}

// The alias is_gtest_matcher is what lets GoogleTest take this plain struct as a matcher, with no
// base class.
struct color_matcher_t {
    using is_gtest_matcher = void;

    gfx::color_t expected;
    int tolerance;

    bool MatchAndExplain(gfx::color_t color, std::ostream* out) const {
        if (out) {
            *out << "which is " << hex(color);
        }
        // The tolerance is inclusive and holds for each channel by itself: with 1, a red of 80
        // matches 81 but not 82, however close the other channels are.
        for (const auto channel : {gfx::alpha_of, gfx::red_of, gfx::green_of, gfx::blue_of}) {
            if (std::abs(channel(color) - channel(expected)) > tolerance) {
                return false;
            }
        }
        return true;
    }
    void DescribeTo(std::ostream* out) const { *out << "is within " << tolerance << " of " << hex(expected); }
    void DescribeNegationTo(std::ostream* out) const { *out << "is not near " << hex(expected); }
};

std::unique_ptr<gfx::device_t> make_device(const std::shared_ptr<window::gl_surface_t>& window, math::extent_t size,
                                           D3DFORMAT format) {
    auto created = gfx::device_t::create(window, {.back_buffer_size = size,
                                                  .back_buffer_format = format,
                                                  .depth_stencil_format = D3DFMT_D24S8,
                                                  .presentation_interval = D3DPRESENT_INTERVAL_IMMEDIATE});
    if (FAILED(created.result)) {
        throw std::runtime_error("cannot make a device: " + hex(created.result));
    }
    return std::move(created.object);
}

} // namespace

// GoogleTest finds this function by the argument's namespace, so it must stay in gfx. Larger
// images show only their top left 16 x 16 pixels, below a line with the full size.
void gfx::PrintTo(const image_t& image, std::ostream* out) {
    constexpr int most_shown = 16;
    *out << image.width() << " x " << image.height();
    for (int y = 0; y < std::min(image.height(), most_shown); ++y) {
        for (int x = 0; x < std::min(image.width(), most_shown); ++x) {
            *out << (x == 0 ? "\n" : " ") << hex(image.at(x, y));
        }
    }
}

namespace test {

std::shared_ptr<window::gl_surface_t> headless_window(math::extent_t size) {
    auto surface = window::gl_surface_t::create(size);
    if (!surface) {
        throw std::runtime_error("no OpenGL: " + window::gl_surface_t::last_error());
    }
    return surface;
}

testing::Matcher<gfx::color_t> IsColor(gfx::color_t expected, int tolerance) {
    return color_matcher_t{expected, tolerance};
}

gfx::image_t pattern_image(math::extent_t size) {
    gfx::image_t image(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // Blue flips between 0 and 255 at each step across or down, while red grows to the
            // right and green downwards. So (1, 0) has red 45 and green 8, but (0, 1) has red 16
            // and green 45. Red stays within a byte for up to 9 columns, green for up to 7 rows.
            image.at(x, y) = gfx::argb(0xff, 16 + x * 29, 8 + y * 37, (x + y) % 2 * 0xff);
        }
    }
    return image;
}

void save_png(const gfx::image_t& image, const std::filesystem::path& path) {
    write_file(path, gfx::encode_image(image, gfx::picture_kind_t::png));
}

void save_shot(const gfx::image_t& image, std::string_view name) {
    // Without the variable nothing is saved, so tests may call this freely.
    if (const char* const folder = std::getenv("FOLGRIN_SHOTS")) {
        save_png(image, std::filesystem::path(folder) / (std::string(name) + ".png"));
    }
}

gfx::image_t window_pixels(window::gl_surface_t& surface) {
    const window::context_keeper_t keeper;
    surface.make_current();
    surface.compose();
    const math::extent_t size = surface.size();
    gfx::image_t upside_down(size);
    GLint bound = 0;
    // Reading the window needs framebuffer 0 bound. The earlier binding is put back afterwards, so
    // that code relying on it does not read from the wrong place.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, size.width, size.height, GL_BGRA, GL_UNSIGNED_BYTE, upside_down.pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
    gfx::image_t image(size);
    // OpenGL delivers the bottom row first. With 64 rows, row 0 of the result comes from row 63.
    for (int y = 0; y < size.height; ++y) {
        std::ranges::copy(upside_down.row(size.height - 1 - y), image.row(y).begin());
    }
    return image;
}

// Members are initialised in the order the class declares them, whatever is written here. The
// window must come before the device made on it, and the owner before the reference to what it
// owns.
graphics_test_t::graphics_test_t(math::extent_t size, D3DFORMAT format)
    : window(headless_window(size)), owned_device_(make_device(window, size, format)), device(*owned_device_) {}

gfx::color_t graphics_test_t::pixel(int x, int y) {
    return device.back_buffer().read(math::rect_t::at({x, y}, {1, 1})).at(0, 0);
}

std::shared_ptr<gfx::texture_t> graphics_test_t::make_texture(const gfx::image_t& image, D3DFORMAT format) {
    auto texture = device.create_texture(gfx::texture_desc_t{image.size(), format}).object;
    EXPECT_EQ(gfx::surface_t(texture).write(image), S_OK);
    return texture;
}

void graphics_test_t::draw_quad(math::rect_t area, gfx::color_t color, float depth) {
    // Direct3D 9 puts pixel centres at whole coordinates, so the half pixel moves the edges
    // between them. An area from 0 to 2 becomes -0.5 to 1.5 and covers just the centres 0 and 1.
    const auto corner = [&](int x, int y, float u, float v) {
        return gfx::textured_screen_vertex_t{x - 0.5f, y - 0.5f, depth, 1, color, u, v};
    };
    // A triangle strip needs this zigzag order; going round the corners would leave part of the
    // area undrawn.
    const std::array corners{corner(area.left, area.top, 0, 0), corner(area.right, area.top, 1, 0),
                             corner(area.left, area.bottom, 0, 1), corner(area.right, area.bottom, 1, 1)};
    device.set_fvf(gfx::textured_screen_vertex_t::fvf);
    EXPECT_EQ(device.draw(D3DPT_TRIANGLESTRIP, corners), S_OK) << device.shader_log();
}

} // namespace test
