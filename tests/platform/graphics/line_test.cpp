/*
 * Draws lines on a 64 x 64 target and compares the pixels with an image filled by hand. Flat lines
 * go straight through draw; lines in space are drawn between begin and end. Coordinates count from
 * pixel centres, which decides the expected rows and shades.
 */
#include "platform/graphics/line.h"
#include "platform/support/graphics_fixture.h"

#include <array>
#include <cmath>

namespace {

using gfx::color_t;
using gfx::image_t;
using math::vec2_t;
using math::vec3_t;
using test::IsColor;

constexpr color_t black = 0xff000000;
constexpr color_t white = 0xffffffff;
constexpr color_t red = 0xffff0000;

struct Line : test::graphics_test_t {
    gfx::line_t line{device};
};

TEST_F(Line, HasItsWidthAndLeavesTheStatesAlone) {
    const auto texture = make_texture(image_t({1, 1}, 0xff0000ff));
    device.set_texture(0, texture);
    line.set_width(3);
    ASSERT_EQ(line.draw(std::array<vec2_t, 4>{{{4, 10}, {20, 10}, {20, 10}, {20, 30}}}, red), S_OK);

    image_t expected({64, 64}, black);
    // Width 3 about row 10 spans 8.5 to 11.5, so rows 9, 10 and 11. The repeated point makes a
    // segment of no length, which adds no pixels.
    expected.fill({4, 9, 20, 12}, red);
    expected.fill({19, 10, 22, 30}, red);
    EXPECT_EQ(screen(), expected);
    EXPECT_EQ(device.render_state(D3DRS_ALPHABLENDENABLE), 0u);
    draw_quad({0, 0, 1, 1});
    EXPECT_EQ(pixel(0, 0), 0xff0000ff);

    EXPECT_EQ(line.draw(std::array<vec2_t, 1>{}, red), D3DERR_INVALIDCALL);
    EXPECT_EQ(line.draw(std::array<vec2_t, 2>{{{0, 0}, {NAN, 5}}}, red), S_OK);
}

TEST_F(Line, AntialiasingShadesEachPixelByHowMuchIsCovered) {
    line.set_antialias(true);
    line.set_width(2);
    line.draw(std::array<vec2_t, 2>{{{4, 10.25f}, {20, 10.25f}}}, white);
    // The line spans 9.25 to 11.25. Row 9 reaches from 8.5 to 9.5 and is a quarter covered, 0x40;
    // row 11 is three quarters covered, 0xbf.
    EXPECT_THAT(device.back_buffer().read({{10, 8, 11, 13}}).pixels(),
                testing::ElementsAre(black, IsColor(0xff404040), white, IsColor(0xffbfbfbf), black));

    line.set_width(0.5f);
    line.draw(std::array<vec2_t, 2>{{{4, 20}, {20, 20}}}, white);
    EXPECT_THAT(pixel(10, 20), IsColor(0xff808080));
}

TEST_F(Line, InSpaceIsCutAtTheNearPlaneAndHiddenByNearerThings) {
    // One unit below the eye, from behind it to depth 8: up the middle of the screen to row 32 + 32 / 8.
    const auto projection = math::matrix_t::perspective_fov(math::pi / 2, 1, 0.5f, 100);
    draw_quad({0, 50, 64, 54}, white, 0);
    ASSERT_EQ(line.begin(), S_OK);
    // The first segment is wholly behind the eye. The second meets the near plane at row 32 + 32 /
    // 0.5 = 96, below the screen, so red runs to the bottom edge.
    line.draw_transform(std::array<vec3_t, 3>{{{5, -1, -9}, {0, -1, -4}, {0, -1, 8}}}, projection, red);
    ASSERT_EQ(line.end(), S_OK);

    image_t expected({64, 64}, black);
    expected.fill({32, 36, 33, 64}, red);
    expected.fill({0, 50, 64, 54}, white);
    EXPECT_EQ(screen(), expected);
}

} // namespace
