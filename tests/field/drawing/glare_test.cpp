#include "field/drawing/field_scene.h"
#include "field/drawing/glare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace test;

constexpr std::int32_t nearest = 0;
constexpr std::int32_t linear = 1;

struct FieldGlare : field_scene_t {
    FieldGlare() : field_scene_t({1280, 720}) {}

    void show(const std::string& configuration, const std::string& models, std::int32_t filter) {
        SetTextureFilters(1, filter, filter);
        configure(configuration);
        load(models);
        frame();
    }

    /// The models shown with the glare, their plain scene kept in the glare's scene target for the glare to be drawn
    /// again: without the sharp overlay, the frame draws the scene straight into the back buffer instead.
    void show_glaring(const std::string& configuration, std::string_view glare, const std::string& models,
                      std::int32_t filter) {
        show(configuration + " @glare 0 0 0 0 0", models, filter);
        const gfx::image_t plain = screenshot();
        show(configuration + " " + std::string(glare), models, filter);
        ASSERT_TRUE(field_resources().scene_target);
        EXPECT_TRUE(SUCCEEDED(field_resources().scene_target->surface().write(plain)));
    }

    /// Bright tiles on a dark ground, seen at an angle: edges in every direction for the copies to smear.
    void show_tiles(std::string_view glare, std::int32_t filter) {
        show_glaring("@bg_color 10 10 40 @camera 0 0 0 30 35 70", glare,
                     x_floor("grey", {0, -1, 0}, 40) + x_floor("white", {-12, 0, 5}, 6) +
                         x_floor("red", {10, 0, -8}, 5) + x_floor("green", {14, 0, 14}, 3),
                     filter);
    }

    enum class way_t { copy_by_copy, in_one_pass, summed_small };

    /// The glare of the scene in the scene target, drawn again over the view of the back buffer: from the scene target,
    /// or over a copy of it in the back buffer.
    gfx::image_t glare(const math::rect_t& view, way_t way, bool over_scene = false) {
        const field_resources_t& kept = field_resources();
        gfx::device_t& device = D3D_Device();
        // Outside the view, either way leaves the scene.
        EXPECT_TRUE(
            SUCCEEDED(device.stretch_rect(kept.scene_target->surface(), {}, device.back_buffer(), {}, D3DTEXF_POINT)));
        set_glare_states();
        if (!over_scene) {
            D3D_SetRenderTarget(kept.glare_target.get());
            kept.scene_target->DrawRect(kept.glare_target->surface().bounds(), view);
        }
        D3D_SetRenderTarget(nullptr);
        D3D_SetViewport({view.left, view.top, view.width(), view.height()});
        gfx::effect_t* const effect = way == way_t::copy_by_copy ? nullptr : kept.glare_effect.get();
        const D3DTexture* const sum = way == way_t::summed_small ? kept.glare_sum_target.get() : nullptr;
        if (over_scene) {
            draw_glare_over_scene(*kept.glare_target, field, view, effect, sum);
        } else {
            draw_glare(*kept.scene_target, *kept.glare_target, field, view, effect, sum);
        }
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

/// The mean difference between two pictures over every colour channel.
double mean_difference(const gfx::image_t& a, const gfx::image_t& b) {
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            for (const int shift : {0, 8, 16}) {
                total += std::abs(static_cast<int>(a.at(x, y) >> shift & 0xff) -
                                  static_cast<int>(b.at(x, y) >> shift & 0xff));
            }
        }
    }
    return total / (3.0 * a.width() * a.height());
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
        keep_screenshot(os::format("field_glare_%d", ++shots));
        const gfx::image_t framed = screenshot();
        const math::rect_t screen = math::rect_t::at({}, {1280, 720});
        // The frame sums the copies in the small target when they are filtered and each covers the view, and draws
        // them over the scene where it lies unless the sharp overlay needs it apart.
        const bool summed = filter == linear && field.glare_value3 > 0;
        const way_t framed_way = summed ? way_t::summed_small : way_t::in_one_pass;
        EXPECT_EQ(largest_difference(framed, glare(screen, framed_way, field.glare_value2 <= 0)), 0);
        EXPECT_LE(largest_difference(glare(screen, way_t::in_one_pass), glare(screen, way_t::copy_by_copy)), 1);
        // A view away from the screen's corner, whose copies reach past it.
        const math::rect_t inset{200, 100, 1000, 600};
        EXPECT_LE(largest_difference(glare(inset, way_t::in_one_pass), glare(inset, way_t::copy_by_copy)), 1);
        if (field.glare_value2 <= 0) {
            // Dimmed in place by the blend, the scene rounds once more or less than drawn dimmed.
            for (const way_t way : {way_t::copy_by_copy, way_t::in_one_pass, way_t::summed_small}) {
                SCOPED_TRACE(static_cast<int>(way));
                for (const math::rect_t& view : {screen, inset}) {
                    EXPECT_LE(largest_difference(glare(view, way, true), glare(view, way)), 1);
                }
            }
        }
    }
}

// Each texel of the sum holds what drawing the copies one by one leaves at its centre, every copy rounded; the stretch
// blends between those as filtering blends the small picture's own texels. Drawn copy by copy, each pixel rounds each
// copy anew instead: up to half a step a copy away from the exact sum, as the sum's texels are, and the stretch rounds
// once more. Over a picture without sharp edges the two agree to within that, and to under a step on average; a copy
// placed half a texel of the sum amiss would be off by some ten steps on these waves. (Where the small picture has a
// hard edge between two texels, the stretch also softens it across the sum's texels, which no bound in steps covers.)
TEST_F(FieldGlare, SummingTheCopiesInTheSmallTargetGivesThePerPixelSumOverASmoothPicture) {
    SetTextureFilters(1, linear, linear);
    configure("@bg_color 10 10 40 @glare 0.5 0 0.06 4 2");
    load(x_floor("white", {}, 1));
    frame();
    // Waves a few small texels long in each direction, so that a copy placed half a texel amiss would show.
    gfx::image_t waves({1280, 720});
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const auto wave = [](float at, float length) { return std::sin(at * 2 * math::pi / length); };
            const float level = 128 + 127 * wave(static_cast<float>(x), 160) * wave(static_cast<float>(y), 120);
            const auto byte = static_cast<std::uint8_t>(level);
            waves.at(x, y) = gfx::argb(255, byte, static_cast<std::uint8_t>(255 - byte), byte / 2);
        }
    }
    const field_resources_t& kept = field_resources();
    ASSERT_TRUE(SUCCEEDED(kept.scene_target->surface().write(waves)));

    const int copies = 8;
    for (const math::rect_t& view : {math::rect_t::at({}, {1280, 720}), math::rect_t{200, 100, 1000, 600}}) {
        SCOPED_TRACE(view.left);
        const gfx::image_t summed = glare(view, way_t::summed_small);
        const gfx::image_t copy_by_copy = glare(view, way_t::copy_by_copy);
        EXPECT_LE(largest_difference(summed, copy_by_copy), copies + 1);
        EXPECT_LT(mean_difference(summed, copy_by_copy), 1.0);
        EXPECT_LE(largest_difference(glare(view, way_t::summed_small, true), summed), 1);
    }
    keep_screenshot("field_glare_summed");
}

// Far from the one small tile, every copy shows the background. Dimmed to 217 / 255 of it, plus each copy's share,
// every term rounded. Eight copies at 0.5 / 8 = 16 / 255 each: red 200 gives 170 + 8 x 13 = 274, which saturates; green
// 60 gives 51 + 8 x 4 = 83; blue 30 gives 26 + 8 x 2 = 42. Forty copies, more than one draw takes, at 0.9 / 40 = 6 /
// 255 each: red 170 + 40 x 5 saturates; green 51 + 40 x 1 = 91; blue 26 + 40 x 1 = 66.
TEST_F(FieldGlare, AddsEachCopysRoundedShareToTheDimmedBackground) {
    const struct {
        std::string_view glare;
        gfx::color_t expected;
    } cases[] = {
        {"@glare 0.5 0 0.06 4 2", 0xff532a},
        {"@glare 0.9 0 0.06 8 5", 0xff5b42},
    };
    for (const auto& [settings, expected] : cases) {
        SCOPED_TRACE(settings);
        show_glaring("@bg_color 200 60 30", settings, x_floor("white", {}, 1), linear);
        const math::rect_t screen = math::rect_t::at({}, {1280, 720});
        for (const way_t way : {way_t::copy_by_copy, way_t::in_one_pass, way_t::summed_small}) {
            SCOPED_TRACE(static_cast<int>(way));
            for (const bool over_scene : {false, true}) {
                EXPECT_EQ(glare(screen, way, over_scene).at(10, 10) & 0xffffff, expected) << over_scene;
            }
        }
    }
}

} // namespace
