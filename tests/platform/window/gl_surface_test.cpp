/*
 * Checks on real OpenGL contexts where a surface places its picture, and that neither presenting
 * nor opening a second surface disturbs the state the game has set.
 */
#include "platform/window/gl_surface.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>

namespace {

struct bar_t : window::overlay_t {
    int reserved_height() const override { return 20; }
    void draw() override { ++draws; }
    int draws = 0;
};

TEST(GlSurface, FitsThePictureBelowTheBarAndKeepsTheGamesState) {
    const auto surface = window::gl_surface_t::create({200, 120});
    ASSERT_TRUE(surface) << window::gl_surface_t::last_error();
    EXPECT_GE(epoxy_gl_version(), 33);

    bar_t bar;
    std::array<int, 4> destination{};
    surface->set_overlay(&bar);
    surface->set_picture({50, 50}, [&](int x0, int y0, int x1, int y1) {
        destination = {x0, y0, x1, y1};
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    });
    glEnable(GL_SCISSOR_TEST);
    surface->present();

    // The bar leaves 200 by 100, so the 50 by 50 picture doubles to 100 by 100 and is centred from
    // x 50 to 150.
    EXPECT_EQ(surface->picture_area(), (math::rect_t{50, 20, 150, 120}));
    // OpenGL counts rows from the bottom, so the same area runs from 0 to 100 here.
    EXPECT_EQ(destination, (std::array{50, 0, 150, 100}));
    EXPECT_EQ(bar.draws, 1);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST(GlSurface, AnotherWindowLeavesTheCurrentContextInPlace) {
    const auto game = window::gl_surface_t::create({16, 16});
    ASSERT_TRUE(game);
    glEnable(GL_BLEND);
    {
        const window::context_keeper_t keeper;
        const auto other = window::gl_surface_t::create({16, 16});
        // Blending is off in a new context, which shows that the second surface is current until
        // the keeper goes out of scope.
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

} // namespace
