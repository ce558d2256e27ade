/*
 * Checks the geometry of the aiming arrow, the parabola fit, and the way the arrow is drawn. The
 * fixture builds arrows from two world points and a height under the stage's camera, and projects
 * their vertices to measure widths in pixels. Most tests look at vertex lists without drawing. The
 * last one renders to the device and reads pixels back, so it depends on the depth, stencil and
 * blend states it sets up.
 */
#include "interface/hud/arrow.h"
#include "interface/hud/overlay_stage.h"
#include "platform/graphics/line.h"

#include <array>
#include <cmath>

namespace velmora::Interface {
namespace {

class Arrow : public test::overlay_stage_t {
protected:
    [[nodiscard]] arrow_t make(math::vec3_t start, math::vec3_t end, float height, float scale = 1) const {
        return arrow_t(arrow_t::aim_colour, start, end, height, camera(), scale);
    }
    [[nodiscard]] math::vec3_t on_screen(const arrow_t::vertex_t& vertex) const {
        return math::project({vertex.x, vertex.y, vertex.z}, camera().viewport, camera().view_projection);
    }
};

TEST(ArrowColours, TheFillHalvesTheAlphaAndTheOutlineTheColour) {
    // 0xff is 255, and half of it is cut to 127, which is 0x7f. The other channels stay as they
    // were.
    EXPECT_EQ(arrow_t::fill_of(0xffff0000U), 0x7fff0000U);
    EXPECT_EQ(arrow_t::outline_of(0xffff0000U), 0xff7f0000U);
}

TEST(Parabola, ThroughThreePointsAndNoneWithoutARun) {
    // The x values come first, then the y values: (0, 0), (5, 5) and (10, 0) lie on y = -0.2x² +
    // 2x.
    const auto arc = fit_parabola({0, 5, 10}, {0, 5, 0});
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->shift, 1) << "shifted until no x of the first two is 0";
    for (const double x : {0.0, 2.5, 5.0, 10.0}) {
        EXPECT_NEAR((*arc)(x), -0.2 * x * x + 2 * x, 1e-9) << x;
    }
    // Three points at one x fix no parabola, so the result is empty and must be tested before it
    // is called.
    EXPECT_FALSE(fit_parabola({0, 0, 0}, {0, 0, 0}));
}

TEST_F(Arrow, HeadsAreShortForSteepTipsAndLongArrows) {
    struct row_t {
        math::vec3_t end;
        float height;
        std::int32_t head_start;
    };
    // m = max(1, trunc(2500 / (1 + a) / len / 30)) with a = sqrt(atan2(tip, 0.2)).
    const row_t rows[] = {
        {{10, 0, 0}, 0, 22},  // a = 0, m = 8
        {{100, 0, 0}, 0, 29}, // m = max(1, 0)
        {{10, 0, 0}, 5, 26},  // tip 0.1333, a = 0.767, m = 4
    };
    // The head starts at 30 - m. For the first row 2500 / 10 / 30 = 8.33 is cut to 8, giving 22;
    // for the second 0.83 is cut to 0 and raised to 1, giving 29.
    for (const row_t& row : rows) {
        const arrow_t arrow = make({0, 0, 0}, row.end, row.height);
        EXPECT_EQ(arrow.head_start(), row.head_start) << row.end.x << " " << row.height;
        EXPECT_EQ(arrow.front().size(), 64U);
        EXPECT_EQ(arrow.back().size(), 64U);
        // 64 vertices are 32 pairs with 31 gaps between them, yet there are 30 groups of six
        // indices.
        EXPECT_EQ(arrow.indices().size(), 30U * 6);
        // The 64 edge points and the first one again, which closes the loop.
        ASSERT_EQ(arrow.outline().size(), 65U);
        EXPECT_EQ(arrow.outline().front(), arrow.outline().back());
        EXPECT_EQ(arrow.front().front().colour, 0x7fff0000U);
        EXPECT_EQ(arrow.back().front().colour, 0xff7f0000U);
    }
}

TEST_F(Arrow, WidthsOnScreenAtADisplayScaleOfOneAndAHalf) {
    const arrow_t arrow = make({0, 0, 0}, {10, 0, 0}, 0, 1.5F);
    const auto width_at = [&](std::size_t pair) {
        const math::vec3_t a = on_screen(arrow.front()[2 * pair]);
        const math::vec3_t b = on_screen(arrow.front()[2 * pair + 1]);
        return std::hypot(a.x - b.x, a.y - b.y);
    };
    // Pair n is the last of the shaft and n + 1 the first of the head, so the width jumps there
    // from 30 to 90 pixels.
    const auto n = static_cast<std::size_t>(arrow.head_start());
    EXPECT_NEAR(width_at(0), 2 * 15 * 0.05, 1e-3) << "the start";
    EXPECT_NEAR(width_at(n), 2 * 15.0, 1e-3) << "the shaft just before the head";
    EXPECT_NEAR(width_at(n + 1), 2 * 45.0, 1e-3) << "the head's base";
    EXPECT_NEAR(width_at(31), 2 * 15 * 0.05, 1e-3) << "the tip";
    ASSERT_NE(arrow.line(), nullptr);
    EXPECT_FLOAT_EQ(arrow.line()->width(), 2.25F);
}

TEST_F(Arrow, AnArrowAlongTheDepthOrdersEachPairByWorldX) {
    for (const float towards : {1.0F, -1.0F}) {
        // Both ends have x = 0, so the x values within a pair differ only through the arrow's
        // width.
        const arrow_t arrow = make({0, 0, 0}, {0, 0, 20 * towards}, 0);
        for (std::size_t pair = 0; pair < 32; ++pair) {
            const float first = arrow.front()[2 * pair].x;
            const float second = arrow.front()[2 * pair + 1].x;
            EXPECT_EQ(first<second, towards> 0) << pair;
        }
    }
}

TEST_F(Arrow, AStartOnTheEndDrawsNothing) {
    const arrow_t arrow = make({5, 0, 5}, {5, 0, 5}, 2);
    EXPECT_TRUE(arrow.front().empty());
    EXPECT_TRUE(arrow.indices().empty());
    EXPECT_TRUE(arrow.outline().empty());
    arrow_t drawn = make({5, 0, 5}, {5, 0, 5}, 2);
    // No check follows: it is enough that rendering an arrow without vertices returns.
    drawn.render({.pass = arrow_t::drawn_pass});
}

TEST_F(Arrow, DrawsOverTheSceneAndClearsTheStencilWithTheDepth) {
    gfx::device_t& device = D3D_Device();
    // The camera's matrix already contains the view, so the view slot gets a default matrix
    // instead of the view a second time.
    device.set_transform(D3DTS_VIEW, {});
    device.set_transform(D3DTS_PROJECTION, camera().view_projection);
    // A scene nearer than anything, and a stencil marked everywhere.
    clear();
    // Depth 0 is the nearest value, so an arrow drawn with the usual depth test would be hidden
    // behind it. The stencil is set to 1 for the check further down.
    static_cast<void>(device.clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 0.0F, 1));
    // Flat along world x: the shaft runs through the middle of the screen.
    make({-40, 0, 0}, {40, 0, 0}, 0).render({.pass = arrow_t::drawn_pass});
    const gfx::color_t shaft = pixel(640, 360);
    // Full red at alpha 0x7f over black leaves about 0x7f of red and nothing in green or blue.
    EXPECT_NEAR(static_cast<int>((shaft >> 16) & 0xff), 0x7f, 2) << std::hex << shaft;
    EXPECT_EQ(shaft & 0xffff, 0U) << std::hex << shaft;
    EXPECT_EQ(pixel(640, 300), 0xff000000U) << "nothing beside the shaft";

    // Whatever draws next and tests the stencil sees it cleared.
    struct corner_t {
        float x, y, z, rhw;
        gfx::color_t colour;
    };
    const std::array<corner_t, 4> screen{{{0, 0, 0.5F, 1, 0xff00ff00},
                                          {1280, 0, 0.5F, 1, 0xff00ff00},
                                          {0, 720, 0.5F, 1, 0xff00ff00},
                                          {1280, 720, 0.5F, 1, 0xff00ff00}}};
    // These vertices are already in screen coordinates, so the matrices set above do not touch
    // them.
    device.set_fvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device.set_render_state(D3DRS_ZENABLE, 0);
    device.set_render_state(D3DRS_ALPHABLENDENABLE, 0);
    device.set_render_state(D3DRS_STENCILENABLE, 1);
    // Passes only where the stencil is 0. It was 1 everywhere, so green at (20, 20), far from the
    // shaft, shows that the clear reached beyond the arrow itself.
    device.set_render_state(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device.set_render_state(D3DRS_STENCILREF, 0);
    device.draw(D3DPT_TRIANGLESTRIP, screen);
    device.set_render_state(D3DRS_STENCILENABLE, 0);
    device.set_render_state(D3DRS_ZENABLE, 1);
    EXPECT_EQ(pixel(20, 20), 0xff00ff00U);
}

} // namespace
} // namespace velmora::Interface
