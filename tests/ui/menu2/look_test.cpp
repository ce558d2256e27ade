/*
 * Draws the menu looks and works the drawing scopes, then compares screenshots and rectangles with
 * values worked out by hand. The fixture gives a 200 by 160 screen; show clears it and draws one
 * look inside a DrawStateScope, and covered or pixel reads the result afterwards. Tests that need
 * other pictures replace or delete them on disk before they construct the look. Expected colours
 * follow from the test::menu_art constants blended over a known clear colour.
 */
#include "device/d3d/reset.h"
#include "platform/support/graphics_fixture.h"
#include "settings/screen.h"
#include "support/sandbox.h"
#include "ui/menu2/look/button.h"
#include "ui/menu2/look/cursor.h"
#include "ui/menu2/look/frame.h"
#include "ui/menu2/look/scopes.h"
#include "ui/menu2/look/scroll_bar.h"
#include "ui/support/ui_fixture.h"

#include <filesystem>
#include <numbers>

namespace menu2 {
namespace {

namespace art = test::menu_art;
using math::rectf_t;
using part_t = CScrollBarAppearance::part_t;
using test::IsColor;

constexpr gfx::color_t black = 0xff000000;

class MenuLook : public test::ui_fixture_t {
protected:
    MenuLook() : ui_fixture_t({200, 160}) {}

    static void show(CAppearance& look, const draw_param_t& param) {
        clear();
        const DrawStateScope states;
        look.Show(param);
    }

    /// The bounds of all that is not black.
    static math::rect_t covered() {
        const gfx::image_t image = screenshot();
        // Starts inside out, so that the first coloured pixel sets every side. On an all-black
        // screen it stays that way, counts as empty and becomes a zero rectangle that tests can
        // compare with rect_t{}. Right and bottom are exclusive.
        math::rect_t bounds{image.width(), image.height(), 0, 0};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.at(x, y) != black) {
                    bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1), y + 1};
                }
            }
        }
        return bounds.empty() ? math::rect_t{} : bounds;
    }

    static void remove_picture(int number) {
        std::filesystem::remove(test::game_folder() / "bmp" / ("frame" + std::to_string(number) + ".png"));
    }
};

// Opacity is held between 0 and 1, so -1 acts as 0 and 2 as 1. Half of 0xff is 127.5, which must
// round to 0x80, and half of 0xa0 is 0x50.
TEST(MenuFade, ScalesOnlyTheAlphaAndRoundsIt) {
    const std::tuple<gfx::color_t, float, gfx::color_t> fades[] = {
        {0xffffffff, 0, 0x00ffffff}, {0xffffffff, -1, 0x00ffffff},   {0xffffffff, 1, 0xffffffff},
        {0xffffffff, 2, 0xffffffff}, {0xffffffff, 0.5f, 0x80ffffff}, {0xa01020ff, 0.5f, 0x501020ff},
    };
    for (const auto& [color, opacity, expected] : fades) {
        EXPECT_EQ(faded(color, opacity), expected) << std::hex << color << " at " << opacity;
    }
}

TEST_F(MenuLook, TheFramesPiecesCoverTheBorderOnceWithoutGaps) {
    // Half-transparent pieces show where two overlap.
    remove_picture(0);
    for (const int number : {1, 2, 3}) {
        // White at alpha 0x80 over black gives 0x80 where one piece lies, about 0xc0 where two do,
        // and black in a gap.
        write_picture("bmp/frame" + std::to_string(number) + ".png", gfx::image_t({16, 16}, 0x80ffffff));
    }
    for (const auto& [scale, thickness] : {std::pair{1.0f, 8}, {1.5f, 12}}) {
        CStandardFrameAppearance frame({59.5f, 40.4f});
        frame.SetScale(scale);
        show(frame, {.position = {50, 30}});

        gfx::image_t expected({200, 160}, black);
        // The edges snap to whole pixels: 50 + 59.5 = 109.5 is expected at 110, and 30 + 40.4 =
        // 70.4 at 70. Around that, the border spans 43 to 118 across at scale 1, and 39 to 122 at
        // scale 1.5.
        expected.fill({51 - thickness, 31 - thickness, 110 + thickness, 70 + thickness}, 0xff808080);
        expected.fill({51, 31, 110, 70}, black);
        EXPECT_EQ(screenshot(), expected) << scale;
    }
}

TEST_F(MenuLook, TheFramesBackgroundReachesToItsInsetsAndFades) {
    CStandardFrameAppearance frame({60, 40});
    frame.SetScale(1);
    const draw_param_t at{.position = {50, 30}};
    EXPECT_EQ(frame.GetRect(at), (rectf_t{50, 30, 110, 70}));
    // The border's outer edge is at 51 - 8 = 43 and the background begins 3 further in, at 46. On
    // the right it ends at 118 - 3 = 115.
    EXPECT_EQ(frame.GetOuterRect(at), (rectf_t{46, 26, 115, 75}));

    show(frame, at);
    EXPECT_THAT(pixel(80, 50), IsColor(0xff0c183c));
    for (const math::point_t on_line : {math::point_t{45, 50}, {115, 50}, {80, 25}, {80, 75}, {113, 73}}) {
        EXPECT_EQ(pixel(on_line.x, on_line.y), art::line_color);
    }
    frame.SetAlpha(0.5f);
    show(frame, {.position = at.position, .alpha = 0.5f});
    // The look's own alpha and the one in the parameters multiply, so a quarter of the line's
    // colour is left: 0xe0 gives 0x38. Column 116 lies past the background, so only the line is
    // blended with black.
    EXPECT_THAT(pixel(116, 50), IsColor(0xff383428));

    frame.SetLayout({});
    EXPECT_FALSE(frame.changed());
    frame.SetLayout(default_frame_layout);
    EXPECT_TRUE(frame.changed());
    frame.SetScale(2);
    EXPECT_EQ(frame.GetOuterRect({}), (rectf_t{-29, -29, 90, 70}));
}

TEST_F(MenuLook, WithoutTheirPicturesTheLooksDrawNothingAndStillAnswer) {
    for (int number = 0; number <= 5; ++number) {
        remove_picture(number);
    }
    CStandardFrameAppearance frame({60, 40});
    CStandardButtonAppearance button(arrow_t::left);
    CStandardScrollBarAppearance bar(orientation_t::vertical, 100, {}, {1, 1, 1, 1});
    for (CAppearance* look : std::initializer_list<CAppearance*>{&frame, &button, &bar}) {
        show(*look, {.position = {50, 30}});
        EXPECT_EQ(covered(), math::rect_t{});
    }
    EXPECT_FALSE(button.HitTest({0, 0}, {}));
    EXPECT_EQ(bar.GetRect(part_t::track, {}), (rectf_t{-8, -8, 8, 108}));
}

TEST_F(MenuLook, TheCursorAddsPulsingLightWhileItsMenuIsActive) {
    CStandardCursorAppearance cursor({30, 10});
    const auto shown = [&] {
        clear(0xff202020);
        const DrawStateScope states;
        cursor.Show({.position = {5, 6}});
        return pixel(5, 6);
    };
    show(cursor, {.position = {5, 6}});
    EXPECT_EQ(covered(), (math::rect_t{5, 6, 35, 16}));
    // The light is added to the grey: blue rises by 0xa0 from 0x20 to 0xc0. A third of pi later
    // the gain has halved to 0x50, which makes 0x70.
    EXPECT_THAT(shown(), IsColor(0xff2020c0));

    CAdvancables::Advance(std::numbers::pi / 3);
    EXPECT_THAT(shown(), IsColor(0xff202070));
    cursor.freeze = true;
    // Restart returns the pulse to full strength, and with freeze set the following Advance leaves
    // it there.
    cursor.Restart();
    CAdvancables::Advance(std::numbers::pi / 3);
    EXPECT_THAT(shown(), IsColor(0xff2020c0));

    cursor.state = draw_state_t::in_front_group;
    EXPECT_EQ(shown(), 0xff202020);
}

TEST_F(MenuLook, EachArrowPointsItsWayAroundItsPosition) {
    // Beside the base of an arrow there is colour, and beside its tip there is none.
    const std::pair<arrow_t, math::point_t> bases[] = {
        {arrow_t::up, {4, 3}}, {arrow_t::down, {4, -3}}, {arrow_t::left, {3, 4}}, {arrow_t::right, {-3, 4}}};
    for (const auto& [arrow, base] : bases) {
        CStandardButtonAppearance button(arrow);
        const draw_param_t at{.position = {50, 50}};
        show(button, at);
        // For the up arrow this is 4 right of and 3 below the centre, where the triangle is wide.
        // The mirrored pixel lies beside the narrow tip.
        EXPECT_EQ(pixel(50 + base.x, 50 + base.y), art::arrow_color);
        EXPECT_EQ(pixel(50 - base.x, 50 - base.y), black);
        EXPECT_TRUE(button.HitTest({43, 43}, at));
        EXPECT_FALSE(button.HitTest({57, 50}, at));

        const math::rect_t normal = covered();
        button.state = CButtonAppearance::state_t::pressed;
        show(button, at);
        EXPECT_EQ(covered(), normal.moved({1, 2}));
    }
}

TEST_F(MenuLook, TheThumbFollowsItsModelDownOrToTheRight) {
    write_picture("bmp/frame4.png", gfx::image_t({32, 32}, art::thumb_color));
    CStandardScrollBarAppearance bar(orientation_t::vertical, 100, {-2, 0}, {0.25f, 0.25f, 0.25f, 0.25f});
    // A fraction of 0.2 makes the thumb 20 long on the track of 100 and leaves 80 to travel.
    // Position 500 of 1000 puts it 40 along, at 70 to 90 on the screen, and the 4 added at each
    // end give 66 to 94.
    bar.SetModel({.maximum = 1000, .position = 500, .visible_fraction = 0.2f});
    const draw_param_t at{.position = {50, 30}};
    EXPECT_EQ(bar.GetRect(part_t::track, at), (rectf_t{46, 26, 54, 134}));
    EXPECT_EQ(bar.GetRect(part_t::before_thumb, at), (rectf_t{46, 26, 54, 66}));
    EXPECT_EQ(bar.GetRect(part_t::thumb, at), (rectf_t{46, 66, 54, 94}));
    EXPECT_EQ(bar.GetRect(part_t::after_thumb, at), (rectf_t{46, 94, 54, 134}));
    show(bar, at);
    EXPECT_EQ(covered(), (math::rect_t{41, 62, 57, 98}));

    bar.SetOrientation(orientation_t::horizontal);
    EXPECT_EQ(bar.GetRect(part_t::thumb, at), (rectf_t{86, 26, 114, 34}));
    show(bar, at);
    EXPECT_EQ(covered(), (math::rect_t{82, 24, 118, 40}));

    bar.SetModel({.minimum = 5, .maximum = 5, .position = 5});
    EXPECT_EQ(bar.GetRect(part_t::thumb, at), (rectf_t{46, 26, 54, 34})) << "an empty range";

    // The thumb stays on its track of 100 whatever the model says; its ends reach 4 beyond it.
    bar.SetOrientation(orientation_t::vertical);
    // The last range is wider than a signed 32-bit integer can hold, so its length has to be
    // computed in a wider type for the thumb to land in the middle.
    const std::pair<scroll_model_t, rectf_t> unruly_models[] = {
        {{.minimum = 10, .maximum = 0, .position = 5, .visible_fraction = 0.2f}, {46, 26, 54, 54}},
        {{.maximum = 1000, .position = 2000, .visible_fraction = 0.2f}, {46, 106, 54, 134}},
        {{.maximum = 1000, .position = -50, .visible_fraction = 0.2f}, {46, 26, 54, 54}},
        {{.maximum = 1000, .position = 500, .visible_fraction = 1.5f}, {46, 26, 54, 134}},
        {{.minimum = INT32_MIN, .maximum = INT32_MAX, .position = 0, .visible_fraction = 0.2f}, {46, 66, 54, 94}},
    };
    for (const auto& [model, thumb] : unruly_models) {
        bar.SetModel(model);
        EXPECT_EQ(bar.GetRect(part_t::thumb, at), thumb)
            << model.minimum << ".." << model.maximum << " at " << model.position << ", " << model.visible_fraction;
    }
}

TEST_F(MenuLook, TheBackdropBlursAndDarkensOnlyItsArea) {
    bokeh_ptr holder;
    const auto draw_over_an_edge = [&](const math::rect_t& area, float alpha) {
        clear();
        const math::rect_t white[] = {{100, 0, 200, 160}};
        device().clear(D3DCLEAR_TARGET, 0xffffffff, 1, 0, white);
        return draw_bokeh(holder, area, alpha);
    };
    settings::set_screen_size({1280, 720});
    // The second round uses the same holder after a device reset, so whatever it keeps must work
    // again or be made anew.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(draw_over_an_edge({60, -500, 140, 100}, 1));
        // White comes through the first copy at 178, and the eight others leave 19 % of the rest missing.
        EXPECT_THAT(pixel(120, 50), IsColor(0xfff0f0f0, 2));
        EXPECT_EQ(pixel(140, 50), 0xffffffff);
        EXPECT_EQ(pixel(120, 100), 0xffffffff);
        // The blur carries white two pixels across the edge at 100 but not four, so 98 is lit
        // while 96 stays black.
        EXPECT_EQ(pixel(96, 50), black);
        EXPECT_GT(gfx::red_of(pixel(98, 50)), 20);
        EXPECT_LT(gfx::red_of(pixel(101, 50)), 220);
        EXPECT_EQ(pixel(99, 100), black);
        D3DApplication::Reset();
    }
    // Alpha 0 succeeds without changing the picture, whereas an area one pixel wide or wholly
    // beyond the screen is refused.
    EXPECT_TRUE(draw_over_an_edge({60, 0, 140, 100}, 0));
    EXPECT_EQ(pixel(100, 50), 0xffffffff);
    EXPECT_FALSE(draw_over_an_edge({60, 0, 61, 100}, 1));
    EXPECT_FALSE(draw_over_an_edge({300, 0, 400, 100}, 1));
}

TEST_F(MenuLook, ScopesNestAndLeaveTheDeviceAsTheyFoundIt) {
    const texture_ptr texture = D3D_CreateTexture({4, 4}).object;
    D3D_SetTexture(0, texture.get());
    device().set_render_state(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);
    device().set_fvf(D3DFVF_XYZ);
    const texture_load_scope_t reduced({.divisor = 2});
    CStandardCursorAppearance bar({200, 160});
    {
        const DrawStateScope states;
        EXPECT_EQ(texture_load_settings().divisor, 1);
        ClipScope outer({0, 0, 5, 5});
        // When the inner scope ends, and again when Apply follows Close, this changed rectangle
        // must be in force and not the one outer began with.
        outer.Change({10, 20, 30, 40});
        { const ClipScope inner({50, 50, 60, 60}); }
        outer.Close();
        outer.Apply();
        bar.Show({});
    }
    EXPECT_EQ(covered(), (math::rect_t{10, 20, 30, 40}));
    EXPECT_EQ(device().render_state(D3DRS_SCISSORTESTENABLE), 0u);
    EXPECT_EQ(device().render_state(D3DRS_DESTBLEND), D3DBLEND_SRCCOLOR);
    EXPECT_EQ(device().fvf(), D3DFVF_XYZ);
    EXPECT_EQ(device().texture(0), texture->native());
    EXPECT_EQ(texture_load_settings().divisor, 2);
}

} // namespace
} // namespace menu2
