/*
 * Tests what the scene looks like by reading pixels after drawing. It covers mask transitions,
 * mosaics, captures, the background, models met while skipping, and a screen of another shape. The
 * last part builds one crowded scene at two screen sizes and compares the pictures. Coordinates
 * given to seen_at count from the top left of the screen, and effects without a name apply to the
 * last used entry.
 */
#include "device/d3d/color_fill.h"
#include "platform/support/graphics_fixture.h"
#include "process/process.h"
#include "scenario/entries/stage.h"
#include "scenario/entries/stands.h"
#include "scenario/state/flags.h"
#include "scenario/state/waits.h"
#include "scenario/support/stage_fixture.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace scenario;
using test::IsColor;

constexpr std::int32_t pivot = 1, move_to = 2, alpha = 4, scale = 5, rotate = 6, blend = 9;

/// Colour layers and images go through a mask in different ways.
class Transition : public test::stage_fixture_t, public testing::WithParamInterface<bool> {
protected:
    Transition() {
        show_color(blue, u"");
        // The red picture of 200 by 100 is stretched by 6.4 and 7.2 to 1280 by 720, so both
        // variants cover the whole screen and share their expected pixels.
        GetParam() ? make_layer(u"red", u"new", 0, -1, {6.4f, 7.2f}) : show_color(red, u"new");
    }
};

TEST_P(Transition, WipesInByItsRuleWithASoftEdge) {
    set_transition(u"", u"fade", 0.25f);
    run_effects({{alpha, 0.5}});
    // The edge spans the rule's values from 0.375 to 0.625.
    EXPECT_EQ(seen_at(470, 300), red);
    // The rule rises from left to right, so its soft edge lies between x 480 and 800. The middle
    // is an even mix of red and blue, while 470 and 810 are just outside the edge.
    EXPECT_THAT(seen_at(640, 300), IsColor(0xff7d0082, 4));
    EXPECT_EQ(seen_at(810, 300), blue);
    // At alpha 0 and 1 the soft edge must be pushed off the screen completely, or a trace of it
    // would remain at the sides.
    run_effects({{alpha, 0}});
    EXPECT_EQ(seen_at(0, 0), blue);
    run_effects({{alpha, 1}});
    EXPECT_EQ(seen_at(1279, 719), red);
    EXPECT_EQ(log.take(), "");
}

TEST_P(Transition, HasAHardEdgeWithoutShaders) {
    settings::graphics().shader_enable = false;
    set_transition(u"", u"fade", 0.25f);
    run_effects({{alpha, 0.25}});
    // The hard edge stands at a quarter of 1280, x 320.
    EXPECT_EQ(seen_at(310, 300), red);
    EXPECT_EQ(seen_at(330, 300), blue);
    EXPECT_EQ(pose_of(u"new").color >> 24, 63u);
    run_effects({{alpha, 0}});
    EXPECT_EQ(seen_at(0, 0), blue);
    run_effects({{alpha, 1}});
    EXPECT_EQ(seen_at(1279, 719), red);
}

TEST_P(Transition, ANegativeSmoothnessMultipliesAndAnEmptyRuleUnmasks) {
    set_transition(u"", u"fade", -1);
    show_image(u"green", u"above", 9);
    // The rule is 0.75 here and leaves a quarter of the red, 0x3f. The blue behind does not show
    // through, so the colour is darkened rather than made transparent. The layer above stays pure
    // green, which shows that the mask does not spread to it.
    EXPECT_THAT(seen_at(960, 300), IsColor(0xff3f0000));
    EXPECT_EQ(seen_at(190, 90), green);
    set_transition(u"new", u"", -1);
    EXPECT_EQ(seen_at(960, 300), red);
}

INSTANTIATE_TEST_SUITE_P(Textured, Transition, testing::Bool(), testing::PrintToStringParamName());

using Render = test::stage_fixture_t;

TEST_F(Render, AMosaicShowsTheSceneBehindItCoarsely) {
    write_picture("bmp/trans/all.png", gfx::image_t({1, 1}, white));
    show_image(u"red", u"");
    make_layer({}, u"mosaic", white, -1, {500, 300});
    // Moves the layer's corner to (-100, -100), so 400 by 200 pixels remain visible, in blocks of
    // 100. Without a rule it is still drawn as plain white.
    run_effects({{move_to, -100.0 / 1280, -100.0 / 720}, {blend, -1, 100}});
    EXPECT_EQ(seen_at(200, 20), white);

    // Four by two texels are left on the screen, of which two are red.
    set_transition(u"", u"all", -1);
    EXPECT_EQ(seen_at(20, 20), red);
    // Lies on the border between a red and a black block, where filtering mixes them evenly.
    EXPECT_THAT(seen_at(200, 20), IsColor(0xff7e0000, 3));
    show_image(u"green", u"");
    EXPECT_EQ(seen_at(20, 20), green);
}

TEST_F(Render, APeriodicCaptureIsTakenAgainAndKeepsItsAlpha) {
    show_color(red, u"");
    make_capture(u"ghost", u"", -1, 1, 0.5);
    run_effects({{alpha, 0.5}});
    show_color(black, u"");
    // The capture holds red at half alpha over black, 0x7f. The refresh at 0.3 seconds is too
    // early; the one at 0.6 takes the screen again, ghost included, and half of 0x7f is 0x3f.
    for (const gfx::color_t expected : {0xff7f0000, 0xff7f0000, 0xff3f0000}) {
        UpdateScene(0.3);
        EXPECT_THAT(seen_at(9, 9), IsColor(expected));
        refresh_periodic_capture();
    }
}

TEST_F(Render, AnotherSceneIsTheBackground) {
    struct green_process_t : CProcess {
        explicit green_process_t(std::string name) : CProcess(std::move(name)) {}
        void draw() override { D3D_ColorFill({}, green); }
    };
    set_background_color(blue);
    show_image(u"red", u"");
    StartProcess<green_process_t>("Script");
    // The process named "Script" does not replace the background colour, though it would draw
    // green. "Camp" does, and the entries still lie on top of it.
    EXPECT_EQ(seen_at(500, 500), blue);
    StartProcess<green_process_t>("Camp");
    EXPECT_EQ(seen_at(500, 500), green);
    EXPECT_EQ(seen_at(5, 5), red);
    ReleaseAllProcesses();
}

TEST_F(Render, AModelSkippedIntoHasSettled) {
    make_model_layer(u"s_mia", u"", -1);
    CL2DModel& model = *FindSceneModel(u"BG");
    store_flag(flag_t::skip_active, true);
    // The first drawing while skipping ends the motion at once. The same motion started after that
    // plays on, so this happens just once for a model.
    for (const std::string_view playing : {"", "wave"}) {
        model.StartMotionGroup("wave", 0);
        RenderScene();
        EXPECT_EQ(model.playing_group(), playing);
    }
}

struct Letterbox : test::stage_fixture_t {
    Letterbox() : stage_fixture_t({640, 480}) {}
};

TEST_F(Letterbox, PicturesStayInsideTheLogicalScreen) {
    make_layer({}, u"", red, -1, {2000, 2000});
    // 1280 by 720 fits 640 by 480 at half size as 640 by 360, which leaves bars of 60 rows above
    // and below. The layer is far larger and must be cut off there.
    EXPECT_EQ(seen_at(0, 59), black);
    EXPECT_EQ(seen_at(0, 60), red);
    EXPECT_EQ(seen_at(639, 419), red);
    EXPECT_EQ(seen_at(639, 420), black);
}

TEST_F(Letterbox, TheCurtainsAlphaDoesNotWrap) {
    show_color(white, u"");
    // The curtain takes half a second. Opening, its alpha is the time left divided by 0.5;
    // closing, it is one minus that. At 0.75 seconds these give 1.5 and -0.5, which must be held
    // to 1 and 0: as a byte, 1.5 would wrap to about half.
    const std::pair<curtain_t, gfx::color_t> cases[] = {
        {{false, 0.25}, 0xff808080}, {{false, 0.75}, black},      {{false, 0}, white},
        {{true, 0.75}, white},       {{true, 0.125}, 0xff404040}, {{true, 0}, black},
    };
    for (const auto& [state, expected] : cases) {
        curtain() = state;
        EXPECT_THAT(seen_at(320, 240), IsColor(expected)) << state.closing << " " << state.seconds_left;
    }
}

/// A scene with everything in it, drawn at the logical size and at another.
class Showcase : public test::stage_fixture_t {
protected:
    Showcase() : stage_fixture_t({1920, 1080}) {
        write_picture("bmp/visual/day.png", landscape(0xff70b0ff, 0xff40a040));
        write_picture("bmp/visual/night.png", landscape(0xff101040, 0xff103020));
        write_picture("bmp/stand/s_ann01.png", figure(0xffe05070));
        write_picture("bmp/stand/s_bob01.png", figure(0xff5060e0));
        write_picture("bmp/trans/all.png", gfx::image_t({1, 1}, white));
    }

    static gfx::image_t landscape(gfx::color_t sky, gfx::color_t ground) {
        gfx::image_t image({1280, 720}, sky);
        image.fill({0, 480, 1280, 720}, ground);
        for (int x = 40; x < 1280; x += 160) {
            image.fill({x, 400, x + 24, 560}, 0xffc0a070);
        }
        return image;
    }

    static gfx::image_t figure(gfx::color_t dress) {
        // The transparent ground has the colour of the skin, so filtering at the edges does not
        // mix in black.
        gfx::image_t image({300, 800}, 0x00ffd0b0);
        for (int y = 0; y < image.height(); ++y) {
            // The head is a circle of radius 80: at y 80 the half width is 80. The body widens
            // from 60 to 139, which still fits the half width of 150.
            const int half = y < 160 ? static_cast<int>(std::sqrt(y * (160 - y))) : 40 + y / 8;
            image.fill({150 - half, y, 150 + half, y + 1}, y < 160 ? 0xffffd0b0 : dress);
        }
        return image;
    }

    static void build(float smoothness) {
        // Both sizes must start from an empty scene. The order below matters, because
        // set_transition and run_effects act on the entry made just before them; the pivot and
        // scale, for example, reach the second figure but not the first.
        reset_entries();
        show_image(u"day", u"");
        show_image(u"night", u"night");
        set_transition(u"", u"fade", smoothness);
        run_effects({{alpha, 0.5}});
        show_image(u"blue", u"card", 5);
        run_effects({{move_to, 0.5, 0.2}, {rotate, 0.05}, {scale, 1.5, 1.5}});
        ShowStandPicture({u"s_ann01", 4, 0});
        ShowStandPicture({u"s_bob01", 8, 0});
        run_effects({{pivot, 0.1, 0.1}, {scale, 0.7, 0.7}});
        ShowStandModel({u"s_mia", 6, 0});
        place_sprite(u"dot", u"", 0.05, 0.05, "show", true);
        run_effects({{scale, 6, 6}});
        make_layer({}, u"mosaic", white, 150, {400, 300});
        set_transition(u"", u"all", -1);
        run_effects({{move_to, 0.05, 0.5}, {blend, -1, 20}});
    }

    static gfx::image_t miniature(math::extent_t screen, float smoothness) {
        // The size is set before building, so that the entries are made and drawn for this screen.
        // Cropping to the view and shrinking to 160 by 90 makes pictures of both sizes comparable
        // pixel by pixel.
        settings::set_screen_size(screen);
        build(smoothness);
        RenderScene();
        const gfx::image_t picture = screenshot().cropped(settings::screen().view);
        test::save_shot(picture, (smoothness > 0 ? "scene_soft_" : "scene_hard_") + std::to_string(screen.width));
        return picture.scaled({160, 90});
    }
};

TEST_F(Showcase, LooksTheSameAtEverySize) {
    for (const float smoothness : {0.0f, 0.3f}) {
        const gfx::image_t large = miniature({1920, 1080}, smoothness), logical = miniature({1280, 720}, smoothness);
        for (std::size_t i = 0; i < logical.pixels().size(); ++i) {
            // The wide tolerance of 40 allows for edges that are filtered differently at the two
            // sizes.
            ASSERT_THAT(large.pixels()[i], IsColor(logical.pixels()[i], 40)) << i % 160 << ", " << i / 160;
        }
    }
    EXPECT_EQ(log.take(), "");
}

} // namespace
