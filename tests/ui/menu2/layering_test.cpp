/*
 * Checks how menu widgets in different groups cover one another, by reading back pixels.
 * Half-transparent bands on a tiny screen show whether a lower group blends into a higher one, and
 * the tests change the depth-stencil format to see how that depends on the stencil bits. The
 * second part draws full panels over a scenery at two screen sizes and compares a panel's inside
 * with and without another panel beneath it. The test's pointers own the widgets, so dropping one
 * takes the widget off the screen.
 */
#include "device/d3d/reset.h"
#include "platform/support/graphics_fixture.h"
#include "settings/screen.h"
#include "support/screen_size_name.h"
#include "ui/menu2/look/button.h"
#include "ui/menu2/look/cursor.h"
#include "ui/menu2/look/frame.h"
#include "ui/menu2/look/scroll_bar.h"
#include "ui/menu2/text/menu_text.h"
#include "ui/menu2/text/shared_font.h"
#include "ui/support/probe_widget.h"
#include "ui/support/ui_fixture.h"

namespace menu2 {
namespace {

using test::IsColor;

class MenuLayers : public test::ui_fixture_t {
protected:
    MenuLayers() : ui_fixture_t({64, 16}) {}

    /// A half-transparent band from `left` to 24 pixels further, in a group of its own.
    test::probe_ptr band(float left, gfx::color_t color) {
        // Bands made later lie further in front. At half alpha over black, a full channel of 0xff
        // reads back as 0x80, and starts 16 apart let neighbours overlap by 8 pixels.
        auto probe = std::make_shared<test::probe_t>();
        probe->on_draw = [=](bool) {
            const screen_quad_t quad = screen_quad_t::covering(snap_to_pixels({left, 0}, {24, 16}));
            draw_quads(nullptr, {&quad, 1}, {.alpha = 0.5f}, color);
        };
        root.BringToFront(*probe);
        return probe;
    }

    CWidgets& root = CWidgets::Instance();
};

TEST_F(MenuLayers, ALowerGroupNeverShinesThroughAHigherOne) {
    // Red covers x 0 to 24, green 16 to 40 and blue 32 to 56. At 20 a trace of red would show that
    // the lower group had come through green, and at 36 the same holds for green under blue.
    const auto red = band(0, 0xffff0000), green = band(16, 0xff00ff00), blue = band(32, 0xff0000ff);
    frames();
    EXPECT_THAT(pixel(8, 8), IsColor(0xff800000));
    EXPECT_THAT(pixel(20, 8), IsColor(0xff008000));
    EXPECT_THAT(pixel(36, 8), IsColor(0xff000080));

    // Groups below the floor are left out, so red's own part goes black, while the group at the
    // floor is still drawn.
    root.set_draw_floor(green->GetGroup());
    frames();
    EXPECT_EQ(pixel(8, 8), 0xff000000);
    EXPECT_THAT(pixel(20, 8), IsColor(0xff008000));
}

TEST_F(MenuLayers, WithoutAStencilBufferTheGroupsBlendFromBackToFront) {
    gfx::present_parameters_t parameters = device().present_parameters();
    // This format has no stencil bits to keep the groups apart. Red is 0x80 on black, and green at
    // half alpha over it halves that to 0x40, which gives 0xff408000.
    parameters.depth_stencil_format = D3DFMT_D16;
    D3DApplication::Reset(parameters);
    const auto red = band(0, 0xffff0000), green = band(16, 0xff00ff00);
    frames();
    EXPECT_THAT(pixel(20, 8), IsColor(0xff408000));
}

TEST_F(MenuLayers, AShallowStencilBufferKeepsTheFrontGroupApartAndLetsTheLowerOnesShareALevel) {
    // Red, green and blue from the back; at 20 red and green overlap, at 36 green and blue.
    const std::pair<D3DFORMAT, gfx::color_t> red_under_green[] = {
        {D3DFMT_D24S8, 0xff008000},
        {D3DFMT_D24X4S4, 0xff008000},
        {D3DFMT_D15S1, 0xff408000},
    };
    for (const auto& [format, seen] : red_under_green) {
        gfx::present_parameters_t parameters = device().present_parameters();
        parameters.depth_stencil_format = format;
        // Stops the test if the device refuses the format, since the colours would then belong to
        // the format before.
        ASSERT_EQ(D3DApplication::Reset(parameters), S_OK);
        // The bands end with the loop body, so no group is left over when the next format is set.
        const auto red = band(0, 0xffff0000), green = band(16, 0xff00ff00), blue = band(32, 0xff0000ff);
        frames();
        EXPECT_THAT(pixel(20, 8), IsColor(seen)) << format;
        EXPECT_THAT(pixel(36, 8), IsColor(0xff000080)) << format;
    }
}

TEST_F(MenuLayers, AWidgetIsDrawnOnceAFrameAndMayCloseMeanwhile) {
    const auto owned = band(0, 0xffff0000), other = band(32, 0xff00ff00);
    auto closing = band(0, 0xff0000ff);
    // The widget drops its own last pointer while it is being drawn. The root must keep it alive
    // until the call returns and then go on to the other widgets, which the green pixel at 40
    // confirms.
    closing->on_draw = [&](bool) { closing = nullptr; };
    int draws = 0;
    owned->on_draw = [&](bool) { ++draws; };
    // The owner draws the widget during the scene, and the root must not draw it a second time in
    // that frame.
    on_draw = [&] { owned->DrawByOwner(); };
    frames();
    EXPECT_EQ(draws, 1);
    EXPECT_THAT(pixel(40, 8), IsColor(0xff008000));
}

/// All the standard looks around a few lines of text.
class panel_t final : public CWidget {
public:
    // Takes position and size for a screen 720 high and scales them itself.
    panel_t(math::vec2_t position, math::vec2_t size) : position_(position * scale_), size_(size * scale_) {
        frame_.backdrop = true;
        frame_.SetSize(size_);
        cursor_.SetSize({size_.x, line_});
        for (CScrollBarAppearance* bar : {&down_, &across_}) {
            // The tracks get their length unscaled, because the bars are given the scale when they
            // are shown.
            bar->SetTrackLength((bar == &down_ ? size.y : size.x) - 8);
            bar->SetModel({.position = 30, .visible_fraction = 0.3f});
        }
        CWidgets::Instance().BringToFront(*this);
    }

    // Hands the state back unchanged, so the panel takes no input.
    std::uint32_t HandleEvent(const event_t&, std::uint32_t state) override { return state; }

    // In the mask pass the frame is drawn without its backdrop, and the cursor and the text, which
    // lie within the frame, are left out. The bars and arrows stand outside it and are therefore
    // drawn in both passes.
    void Draw(bool mask_pass) override {
        frame_.suppress_backdrop = mask_pass;
        frame_.Show({position_});
        const float gap = 14 * scale_;
        down_.Show({position_ + math::vec2_t{size_.x + gap, 0}, scale_});
        across_.Show({position_ + math::vec2_t{0, size_.y + gap}, scale_});
        up_.Show({position_ + math::vec2_t{size_.x / 2, -gap}, scale_});
        left_.Show({position_ + math::vec2_t{-gap, size_.y / 2}, scale_});
        if (!mask_pass) {
            cursor_.Show({position_});
            draw_lines();
        }
    }

private:
    void draw_lines() {
        const std::pair<std::u16string_view, std::uint32_t> lines[] = {
            {u"On the left, [ffff40]in colour[]", 0},
            {u"In the middle", text_mode::center},
            {u"On the right", text_mode::right},
            {u"A line that is a good deal too long for its cell is squeezed to fit", text_mode::shrink_x},
            {u"[ffff40]No tags[]", text_mode::no_tags},
        };
        text_cell_t cell{position_, {size_.x, line_}};
        for (const auto& [text, mode] : lines) {
            // Each text gets a cache of its own, so nothing from the line before is used for the
            // next.
            text_cache_t cache;
            DrawMenuText(*font_, cell, text, {.outline = 0xff000000, .mode = mode}, &cache);
            cell.position.y += line_;
        }
    }

    // The scale must stay the first member: the line height, position, size and font below are
    // computed from it, and members are initialised in the order of their declaration.
    float scale_ = static_cast<float>(settings::screen().scale);
    float line_ = 32 * scale_;
    math::vec2_t position_;
    math::vec2_t size_;
    font_ptr font_ = get_shared_font({.size = math::to_int(24 * scale_)});
    CStandardFrameAppearance frame_;
    CStandardCursorAppearance cursor_;
    CStandardScrollBarAppearance down_{orientation_t::vertical, 0, {}, {}};
    CStandardScrollBarAppearance across_{orientation_t::horizontal, 0, {}, {}};
    CStandardButtonAppearance up_{arrow_t::up};
    CStandardButtonAppearance left_{arrow_t::left};
};

class MenuPanels : public test::ui_fixture_t, public testing::WithParamInterface<math::extent_t> {
protected:
    MenuPanels() : ui_fixture_t(GetParam()) {}
};

TEST_P(MenuPanels, APanelLooksTheSameWhateverPanelsLieUnderIt) {
    const auto scale = static_cast<float>(settings::screen().scale);
    const auto scaled = [&](int x, int y) { return math::point_t{math::to_int(x * scale), math::to_int(y * scale)}; };
    const auto inside_top = [&] {
        // Away from its rim, where the blur takes in the surroundings.
        return screenshot().cropped(math::rect_t::at(scaled(470, 270), {scaled(400, 0).x, scaled(0, 200).y}));
    };
    on_draw = [this] { draw_scenery(); };
    auto lower = std::make_shared<panel_t>(math::vec2_t{140, 140}, math::vec2_t{500, 300});
    const auto top = std::make_shared<panel_t>(math::vec2_t{460, 230}, math::vec2_t{440, 260});
    CWidgets::Instance().ShowBalloon(u"A balloon/of two lines", math::vec2_t{1000, 240} * scale);
    CWidgets::Instance().Update(1);
    frames();
    keep_screenshot("menu_panels_" + std::to_string(GetParam().height));
    // Kept as an image of its own, because the next frame overwrites the screen.
    const gfx::image_t stacked = inside_top();

    // Removes the lower panel, so that just the scenery is left behind the top one. Its inside
    // must not change by a single pixel.
    lower = nullptr;
    frames();
    EXPECT_TRUE(inside_top() == stacked);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuPanels, testing::Values(math::extent_t{1280, 720}, math::extent_t{1920, 1080}),
                         test::screen_size_name_t());

} // namespace
} // namespace menu2
