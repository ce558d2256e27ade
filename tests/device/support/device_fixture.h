#pragma once

#include "device/d3d/app.h"
#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "platform/graphics/image.h"

#include <gtest/gtest.h>

#include <string_view>

namespace test {

/// The device layer without a display, on the test's own game folder, with default settings. The back buffer starts
/// opaque black, with depth and stencil, and the log starts empty.
class device_fixture_t : public testing::Test {
protected:
    explicit device_fixture_t(math::extent_t screen = {64, 64});
    ~device_fixture_t() override;

    [[nodiscard]] static gfx::device_t& device() { return D3D_Device(); }
    static void clear(gfx::color_t color = 0xff000000);
    [[nodiscard]] static gfx::image_t screenshot() { return device().back_buffer().read(); }
    [[nodiscard]] static gfx::color_t pixel(int x, int y);

    /// Puts a PNG file into the game folder.
    void write_picture(std::string_view path, const gfx::image_t& image) const;
    /// Keeps the back buffer as NAME.png in $FOLGRIN_SHOTS, if that is set, for a person to look at.
    static void keep_screenshot(std::string_view name);

    log_capture_t log;
    game_files_t files;
};

} // namespace test
