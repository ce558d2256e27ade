#include "field/drawing/field_scene.h"
#include "field/drawing/glare.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace test;

struct FieldGlare : field_scene_t {
    FieldGlare() : field_scene_t({1280, 720}) {}

    /// The glare of the scene that the last frame left, drawn again copy by copy into the back buffer.
    gfx::image_t glare_copy_by_copy(const math::rect_t& view) {
        const field_resources_t& kept = field_resources();
        D3D_SetRenderTarget(nullptr);
        D3D_SetViewport({view.left, view.top, view.width(), view.height()});
        set_glare_states();
        draw_glare(*kept.scene_target, *kept.glare_target, nullptr, field, view);
        return screenshot();
    }
};

/// For each pixel, the largest difference of its colour channels.
std::vector<int> differences(const gfx::image_t& a, const gfx::image_t& b) {
    std::vector<int> found;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            int largest = 0;
            for (const int shift : {0, 8, 16}) {
                const int one = static_cast<int>(a.at(x, y) >> shift & 0xff);
                const int other = static_cast<int>(b.at(x, y) >> shift & 0xff);
                largest = std::max(largest, std::abs(one - other));
            }
            found.push_back(largest);
        }
    }
    return found;
}

int largest_difference(const gfx::image_t& a, const gfx::image_t& b) {
    return std::ranges::max(differences(a, b));
}

// Each copy rounds to 8 bits where it is added. Away from hard edges the sum does the same, so the two pictures differ
// by at most one step there; where a copy crosses a hard edge between two texels of the sum, stretching the sum blends
// what the copies had each blended on their own grids, and the difference grows with the edge's contrast.
TEST_F(FieldGlare, AddingTheCopiesAtTheSmallSizeGivesNearlyTheSamePicture) {
    // Bright tiles on a dark ground, seen at an angle: edges in every direction for the copies to smear.
    configure("@bg_color 10 10 40 @glare 0.5 0 0.06 4 2 @camera 0 0 0 30 35 70");
    load(x_floor("grey", {0, -1, 0}, 40) + x_floor("white", {-12, 0, 5}, 6) + x_floor("red", {10, 0, -8}, 5) +
         x_floor("green", {14, 0, 14}, 3));
    frame();
    ASSERT_TRUE(field_resources().glare_sum_target && glare_sums_at_small_size());
    const gfx::image_t summed = screenshot();
    keep_screenshot("field_glare");

    const math::rect_t view = math::rect_t::at({}, {1280, 720});
    const gfx::image_t copied = glare_copy_by_copy(view);
    const std::vector<int> found = differences(summed, copied);
    const auto within_a_step = std::ranges::count_if(found, [](int difference) { return difference <= 1; });
    EXPECT_GE(static_cast<double>(within_a_step) / static_cast<double>(found.size()), 0.95);
    EXPECT_LE(std::ranges::max(found), 8);
    // The glare shows: without it the dimmed scene alone is darker by the added copies somewhere.
    field.glare_value1 = 0;
    EXPECT_GE(largest_difference(copied, glare_copy_by_copy(view)), 8);
}

} // namespace
