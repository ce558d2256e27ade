#include "field/drawing/field_scene.h"
#include "field/drawing/glare.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace test;

constexpr std::int32_t nearest = 0;
constexpr std::int32_t linear = 1;

struct FieldGlare : field_scene_t {
    FieldGlare() : field_scene_t({1280, 720}) {}

    /// Bright tiles on a dark ground, seen at an angle: edges in every direction for the copies to smear.
    void show_tiles(std::string_view glare, std::int32_t filter) {
        SetTextureFilters(1, filter, filter);
        configure("@bg_color 10 10 40 @camera 0 0 0 30 35 70 " + std::string(glare));
        load(x_floor("grey", {0, -1, 0}, 40) + x_floor("white", {-12, 0, 5}, 6) + x_floor("red", {10, 0, -8}, 5) +
             x_floor("green", {14, 0, 14}, 3));
        frame();
    }

    /// The glare of the scene that the last frame left, drawn again over the view of the back buffer.
    gfx::image_t glare(const math::rect_t& view, bool in_one_pass) {
        const field_resources_t& kept = field_resources();
        D3D_SetRenderTarget(nullptr);
        D3D_SetViewport({view.left, view.top, view.width(), view.height()});
        set_glare_states();
        draw_glare(*kept.scene_target, *kept.glare_target, field, view,
                   in_one_pass ? kept.glare_effect.get() : nullptr);
        return screenshot();
    }
};

/// The largest difference between two pictures in any colour channel.
int largest_difference(const gfx::image_t& a, const gfx::image_t& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            for (const int shift : {0, 8, 16}) {
                const int one = static_cast<int>(a.at(x, y) >> shift & 0xff);
                const int other = static_cast<int>(b.at(x, y) >> shift & 0xff);
                largest = std::max(largest, std::abs(one - other));
            }
        }
    }
    return largest;
}

// Adding up each pixel's copies at once rounds every copy as the target does when the copies are drawn one by one, so
// the two pictures may differ only where a sample falls so close to an edge between texels or a rounding step that the
// two ways of placing it land on either side: by one step at most.
TEST_F(FieldGlare, AddingEveryCopyInOnePassGivesThePictureOfDrawingThemOneByOne) {
    const struct {
        std::string_view glare;
        std::int32_t filter;
    } cases[] = {
        {"@glare 0.5 0 0.06 4 2", linear},  // the usual eight copies
        {"@glare 0.5 0 0.06 4 2", nearest}, // whole texels, each placed where its copy would place it
        {"@glare 0.9 0.4 0.1 8 5", linear}, // more copies than one draw takes, under a sharp overlay
        {"@glare 0.6 0 -0.4 1 3", linear},  // copies that shrink, each leaving the view's edge uncovered
    };
    int shots = 0;
    for (const auto& [settings, filter] : cases) {
        SCOPED_TRACE(settings);
        SCOPED_TRACE(filter);
        show_tiles(settings, filter);
        ASSERT_TRUE(field_resources().glare_effect);
        const gfx::image_t in_one_pass = screenshot();
        keep_screenshot(os::format("field_glare_%d", ++shots));
        const math::rect_t screen = math::rect_t::at({}, {1280, 720});
        EXPECT_LE(largest_difference(in_one_pass, glare(screen, false)), 1);
        // A view away from the screen's corner, whose copies reach past it.
        const math::rect_t inset{200, 100, 1000, 600};
        EXPECT_LE(largest_difference(glare(inset, true), glare(inset, false)), 1);
    }
}

// Far from the one small tile, every copy shows the background. Dimmed to 217 / 255 of it, plus eight copies at
// 0.5 / 8 = 16 / 255 each, every term rounded: red 200 gives 170 + 8 x 13 = 274, which saturates; green 60 gives
// 51 + 8 x 4 = 83; blue 30 gives 26 + 8 x 2 = 42.
TEST_F(FieldGlare, AddsEachCopysRoundedShareToTheDimmedBackground) {
    SetTextureFilters(1, linear, linear);
    configure("@bg_color 200 60 30 @glare 0.5 0 0.06 4 2");
    load(x_floor("white", {}, 1));
    frame();
    const math::rect_t screen = math::rect_t::at({}, {1280, 720});
    for (const bool in_one_pass : {true, false}) {
        SCOPED_TRACE(in_one_pass);
        EXPECT_EQ(glare(screen, in_one_pass).at(10, 10) & 0xffffff, 0xff532aU);
    }
}

} // namespace
