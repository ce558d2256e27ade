#include "effect/classes/cut_in.h"
#include "effect/support/effect_recorder.h"
#include "settings/screen.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using efEffect::CCutIn;
using testing::ElementsAre;
using testing::Optional;

class CutIn : public effect_recorder_t {};

TEST(CutInNames, PicturesAreNamedByNumberAndLetter) {
    struct case_t {
        std::int32_t number;
        std::int32_t variant;
        bool lettered;
        const char* name;
    };
    for (const auto& [number, variant, lettered, name] :
         {case_t{10, -1, false, "effect\\cut010"}, case_t{1000, -1, false, "effect\\cut1000"},
          case_t{7, 2, true, "effect\\cutin07c"}, case_t{1000, 0, true, "effect\\cutin1000a"},
          case_t{5, 0, true, "effect\\cutin05a"}, case_t{120, 25, true, "effect\\cutin120z"}}) {
        EXPECT_THAT(CCutIn::ImageName(number, variant, lettered), Optional(std::string(name)));
    }
    // A letter past z would become a separator or end the name.
    for (const std::int32_t variant : {26, -50, 1000}) {
        EXPECT_EQ(CCutIn::ImageName(5, variant, true), std::nullopt) << variant;
    }
}

TEST_F(CutIn, TheSweepHoldsNearTheCentreAndTheCutInEndsAfterItsClosingFlash) {
    auto* cut_in = new CCutIn(10, -1, 0, 1.0f, {0, 0, 0}, {1, 1}, 10, false, 0);
    EXPECT_THAT(take_sounds(), ElementsAre("ef720"));
    ASSERT_TRUE(cut_in->HasTimeline());
    ASSERT_NE(cut_in->Sheet(0), nullptr);
    EXPECT_EQ(cut_in->ImageOffset(0), (math::vec2_t{0, 170})) << "one picture, swept down";
    const math::vec3_t d1 = normalize(math::vec3_t{-3, -1, 0});
    frame(0);
    frame(4.0 / 15);
    // The entry ends 40 pixels back along the sweep, then the hold crosses to 40 pixels ahead.
    EXPECT_NEAR(cut_in->TrailPosition(0, 0).x, -40 * d1.x, 1e-3f);
    frame(0.3);
    EXPECT_NEAR(cut_in->TrailPosition(0, 0).x, 0, 1e-3f) << "halfway through the hold";
    frame(0.01);
    EXPECT_NEAR(cut_in->TrailPosition(0, 0).x, 40 * d1.x * 0.01f / 0.3f, 1e-3f);
    EXPECT_NEAR(cut_in->TrailPosition(0, 1).x, 0, 1e-3f) << "the trail keeps the last step's place";
    frame(0.29 + 4.0 / 15 / 2);
    EXPECT_NEAR(cut_in->FlashLevel(), 0.5f, 1e-4f) << "the flash rises through the leave";
    frame(4.0 / 15 / 2);
    EXPECT_FLOAT_EQ(cut_in->FlashLevel(), 1.0f);
    frame(10.0 / 15 - 0.01);
    EXPECT_EQ(effects_of<CCutIn>().size(), 1u);
    frame(0.02);
    EXPECT_TRUE(effects_of<CCutIn>().empty());
}

TEST_F(CutIn, OtherPicturesStandStillUntilTheTableIsCleared) {
    auto* cut_in = new CCutIn(5, 0, 12, 1.0f, {30, -20, 0}, {2, 2}, 10, true, 1);
    EXPECT_THAT(take_sounds(), ElementsAre("ef70z2"));
    EXPECT_FALSE(cut_in->HasTimeline());
    EXPECT_EQ(cut_in->Sheet(0), nullptr);
    for (int i = 0; i < 100; ++i) {
        frame(1.0);
    }
    std::vector<std::string> later;
    for (const effect_frame_t& f : frames) {
        later.insert(later.end(), f.sounds.begin(), f.sounds.end());
    }
    EXPECT_THAT(later, ElementsAre("ef906", "ef907"));
    EXPECT_EQ(cut_in->TrailPosition(1, 9), (math::vec3_t{30, -20, 0}));
    EXPECT_EQ(effects_of<CCutIn>().size(), 1u);
    CEffect::ClearAll();
    EXPECT_EQ(live_effects(), 0u);
}

TEST_F(CutIn, SpawnedCutInsAreStageEffectsAndClearTheFlag) {
    CEffect::StageFlag = true;
    CCutIn* cut_in = efEffect::SpawnCutIn(20, 1, 1.5f, -1, 0);
    EXPECT_FALSE(CEffect::StageFlag) << "cleared, not put back";
    EXPECT_EQ(cut_in->updateMask, 2u);
    EXPECT_EQ(cut_in->ImageScale(0), (math::vec2_t{1.45f, 1.45f}));
    EXPECT_EQ(cut_in->group, 8);
}

// A still picture, red on its left half and blue on its right, drawn as it stands and mirrored.
TEST_F(CutIn, AMirroredPictureIsDrawnWithItsSidesSwapped) {
    gfx::image_t picture({16, 16}, 0xffff0000);
    for (int y = 0; y < 16; ++y) {
        for (int x = 8; x < 16; ++x) {
            picture.at(x, y) = 0xff0000ff;
        }
    }
    write_picture("bmp/effect/cutin05a.png", picture);
    // At the centre of the 64 x 64 view, 40 pixels high and wide.
    const auto scale = static_cast<float>(20.0 / (512 * settings::screen().scale));
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        CEffect::ClearAll();
        auto* cut_in = new CCutIn(5, 0, 0, 1.0f, {0, 0, 0}, {scale, scale}, 1, mirrored, 0);
        ASSERT_NE(cut_in->Image(0), nullptr);
        // The device's own culling, which a quad with its sides swapped would fall to.
        device().set_render_state(D3DRS_CULLMODE, D3DCULL_CCW);
        update_and_draw(8);
        keep_screenshot(mirrored ? "cut_in_mirrored" : "cut_in_plain");
        const gfx::color_t left = pixel(20, 32);
        const gfx::color_t right = pixel(44, 32);
        EXPECT_EQ(left & 0x00ffffff, mirrored ? 0x0000ffu : 0xff0000u);
        EXPECT_EQ(right & 0x00ffffff, mirrored ? 0xff0000u : 0x0000ffu);
        EXPECT_EQ(pixel(4, 32) & 0x00ffffff, 0u) << "nothing beyond the picture";
    }
}

// A red picture through the leave and the close: the flash pass brightens it while its own alpha falls, and once
// the flash is full nothing of it is left.
TEST_F(CutIn, TheClosingFlashBrightensThePictureAsItFadesAndThenHidesIt) {
    write_picture("bmp/effect/cut010.png", gfx::image_t({16, 16}, 0xffff0000));
    write_picture("bmp/effect/cutin.png", gfx::image_t({4, 4}, 0x00000000));
    // Laid out for the full screen, the picture is 1,024 pixels high and covers the small view all through its sweep.
    settings::set_screen_size(settings::logical_screen);
    auto* cut_in = new CCutIn(10, -1, 0, 1.0f, {0, 0, 0}, {1, 1}, 1, false, 0);
    // Three quarters into the leave the flash level is 0.75: the picture at half its alpha (127 of red), and the
    // flash pass adds four times the texel under a grey of 191, clamped, at the same alpha: 127 more.
    frame(0);
    frame(4.0 / 15 + 0.6 + 0.75 * 4.0 / 15);
    ASSERT_NEAR(cut_in->FlashLevel(), 0.75f, 1e-4f);
    update_and_draw(8);
    EXPECT_NEAR(static_cast<int>((pixel(32, 32) >> 16) & 0xff), 254, 2);
    EXPECT_EQ(pixel(32, 32) & 0x00ffff, 0u) << "the flash keeps the picture's own colours";
    // In the close the flash is full and the picture has no alpha left.
    frame(0.1);
    ASSERT_FLOAT_EQ(cut_in->FlashLevel(), 1.0f);
    update_and_draw(8);
    EXPECT_EQ(lit_pixels(), 0);
}

} // namespace
} // namespace test
