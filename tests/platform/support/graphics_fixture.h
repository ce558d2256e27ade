#pragma once

#include "platform/graphics/device.h"
#include "platform/graphics/image.h"
#include "platform/window/gl_surface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string_view>

namespace gfx {

/// Shows a small image's pixels in a failed test's message.
void PrintTo(const image_t& image, std::ostream* out);

} // namespace gfx

namespace test {

/// A hidden window with real OpenGL. Throws when there is none to be had.
[[nodiscard]] std::shared_ptr<window::gl_surface_t> headless_window(math::extent_t size);

/// A colour whose four channels each lie within the tolerance of those expected.
[[nodiscard]] testing::Matcher<gfx::color_t> IsColor(gfx::color_t expected, int tolerance = 1);

/// An image in which no two neighbours are alike, and whose corners tell which way up it is.
[[nodiscard]] gfx::image_t pattern_image(math::extent_t size);

void save_png(const gfx::image_t& image, const std::filesystem::path& path);
/// Saves NAME.png for a person to look at, when $FOLGRIN_SHOTS names a folder for it.
void save_shot(const gfx::image_t& image, std::string_view name);
/// What the window shows, menu bar and dialogs included, with its top row first.
[[nodiscard]] gfx::image_t window_pixels(window::gl_surface_t& surface);

/// A test with a device of its own: a black back buffer, and depth with stencil.
class graphics_test_t : public testing::Test {
protected:
    explicit graphics_test_t(math::extent_t size = {64, 64}, D3DFORMAT format = D3DFMT_X8R8G8B8);

    [[nodiscard]] gfx::image_t screen() { return device.back_buffer().read(); }
    [[nodiscard]] gfx::color_t pixel(int x, int y);

    [[nodiscard]] std::shared_ptr<gfx::texture_t> make_texture(const gfx::image_t& image,
                                                               D3DFORMAT format = D3DFMT_A8R8G8B8);
    /// Covers exactly these pixels, with the texture coordinates running from 0 to 1, under the current states.
    void draw_quad(math::rect_t area, gfx::color_t color = 0xffffffff, float depth = 0);

    std::shared_ptr<window::gl_surface_t> window;

private:
    std::unique_ptr<gfx::device_t> owned_device_;

protected:
    gfx::device_t& device;
};

} // namespace test
