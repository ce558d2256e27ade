/*
 * Checks the box widgets mostly by drawing them and reading pixels back. covered_by() clears the
 * screen, transforms and draws the node, then returns the bounds of what is not black within the
 * top left 320 x 240 pixels, so measured shapes must stay inside that area and black ones would go
 * unseen. Setters return the widget itself, and many tests keep changing one object, so later
 * checks build on earlier settings. The Panel test instead layers many widgets with show(), which
 * does not clear, at two screen sizes.
 */
#include "platform/support/graphics_fixture.h"
#include "support/screen_size_name.h"
#include "ui/menu2/look/frame.h"
#include "ui/widget/font_text.h"
#include "ui/widget/frame_box.h"
#include "ui/widget/gradation_box.h"
#include "ui/widget/image_box.h"
#include "ui/widget/image_text.h"
#include "ui/widget/line_segment.h"
#include "ui/widget/solid_box.h"
#include "widget_fixture.h"

namespace velmora::widget {
namespace {

using math::matrix_t;
using math::rect_t;
using test::IsColor;

using Boxes = test::widget_fixture_t;

TEST_F(Boxes, SettersChainAndCountOnlyRealChanges) {
    solid_gauge_t gauge({0, 0, 10, 10}, directional_t::right, red);
    const auto counts = [&] {
        return std::array{gauge.geometry_count(), gauge.content_count(), gauge.appearance_count()};
    };
    // The second round sets the same values again and must leave the counts alone. The value 3 is
    // set before the range that holds it, so it has to be kept as given: a stored value cut to the
    // old range would differ from 3 and count again.
    for (int round = 0; round < 2; ++round) {
        gauge.set_rect({0, 0, 10, 20})
            .set_color(green)
            .set_alpha(0.5)
            .set_value(3)
            .set_range(0, 4)
            .set_dir(gauge.dir());
        // One change of rectangle, two of content (value and range) and two of appearance (colour
        // and alpha). Setting the direction it already has adds nothing.
        EXPECT_EQ(counts(), (std::array{1u, 2u, 2u}));
    }
}

TEST_F(Boxes, ASolidBoxFollowsItsParentsTransformAndOpacity) {
    solid_box_t box({10, 10, 30.4f, 20}, 0xc8ffffff, 0.5);
    const draw::draw_param_t param{.matrix = matrix_t::scaling({2, 3, 1}) * matrix_t::translation({0.5f, 1.5f, 0}),
                                   .alpha = 0.5};
    // Scaling comes first, then the shift: left 10 x 2 + 0.5 = 20.5 gives 20, top 10 x 3 + 1.5 =
    // 31.5 gives 32, right 60.8 + 0.5 = 61.3 gives 61, and bottom 61.5 gives 62.
    EXPECT_EQ(covered_by(box, param), (rect_t{20, 32, 61, 62})); // Ties go to even.
    // The colour's alpha, the box's and the parent's multiply: 200 x 0.5 x 0.5 = 50, which is 0x32
    // over black.
    EXPECT_THAT(pixel(40, 40), IsColor(0xff323232));

    // An invisible box must not reach the device at all, which the black screen alone would not
    // show.
    const std::uint64_t draws = device().submitted_draws();
    EXPECT_EQ(covered_by(box, {.alpha = 0}), rect_t{});
    EXPECT_EQ(covered_by(box.set_alpha(-1)), rect_t{});
    EXPECT_EQ(device().submitted_draws(), draws);
    // The product is limited, not the factor: 200 x 9 is cut to 255 and gives white, while an
    // alpha cut to 1 beforehand would leave a grey of 0xc8.
    covered_by(box.set_alpha(9));
    EXPECT_EQ(pixel(15, 15), white);
}

TEST_F(Boxes, GaugesFillTowardTheirEdge) {
    // The range starts at 10, so 12 of 10 to 20 fills a fifth: 8 of the 40 pixels across, or 2 of
    // the 10 down. The fill grows toward the named edge, so `top` starts from the bottom. A value
    // past the maximum fills the gauge and one below the minimum empties it, but an empty range,
    // 10 to 10, counts as full whatever the value.
    const struct {
        directional_t dir;
        double value, maximum;
        rect_t filled;
    } cases[] = {
        {directional_t::right, 12, 20, {100, 100, 108, 110}},
        {directional_t::left, 12, 20, {132, 100, 140, 110}},
        {directional_t::top, 12, 20, {100, 108, 140, 110}},
        {directional_t::bottom, 12, 20, {100, 100, 140, 102}},
        {directional_t::right, 99, 20, {100, 100, 140, 110}},
        {directional_t::right, 0, 10, {100, 100, 140, 110}},
        {directional_t::left, 9, 20, {}},
    };
    solid_gauge_t solid({100, 100, 140, 110}, directional_t::top, white);
    image_gauge_t image(bar, directional_t::top, {100, 100});
    for (const auto& [dir, value, maximum, filled] : cases) {
        EXPECT_EQ(covered_by(solid.set_dir(dir).set_range(10, maximum).set_value(value)), filled);
        EXPECT_EQ(covered_by(image.set_dir(dir).set_range(10, maximum).set_value(value)), filled);
    }

    // The picture is cut, not squeezed.
    covered_by(image.set_dir(directional_t::right).set_value(16));
    // 16 of 10 to 20 shows 24 of the 40 pixels. The change from red to green stays at 100 + 20; a
    // squeezed picture would have it at 112.
    EXPECT_EQ(pixel(119, 105), red);
    EXPECT_EQ(pixel(120, 105), green);
    EXPECT_EQ(covered_by(image.set_position({0, 0})), (rect_t{0, 0, 24, 10}));
}

TEST_F(Boxes, AGradationFadesInABandAlongItsEdge) {
    gradation_box_t box({0, 0, 100, 100}, directional_t::top, red, blue, 1, 20);
    // The second colour lies at the named edge and the first beyond the 20 pixel band. Halfway
    // into the band, 10 pixels from the edge, the two mix evenly, and the point mirrored through
    // the centre is plain red.
    const std::pair<directional_t, math::point_t> band_middles[] = {{directional_t::top, {50, 10}},
                                                                    {directional_t::right, {90, 50}},
                                                                    {directional_t::bottom, {50, 90}},
                                                                    {directional_t::left, {10, 50}}};
    for (const auto& [dir, middle] : band_middles) {
        EXPECT_EQ(covered_by(box.set_dir(dir)), (rect_t{0, 0, 100, 100}));
        EXPECT_THAT(pixel(middle.x, middle.y), IsColor(0xff800080, 8));
        EXPECT_EQ(pixel(100 - middle.x, 100 - middle.y), red);
    }
    const std::uint64_t draws = device().submitted_draws();
    EXPECT_EQ(covered_by(box.set_alpha(0)), rect_t{});
    // Two fully transparent colours count as invisible too, even with the box's own alpha at 1,
    // and submit no draw.
    gradation_box_t clear({0, 0, 100, 100}, directional_t::top, 0x00ff0000, 0x000000ff);
    EXPECT_EQ(covered_by(clear), rect_t{});
    EXPECT_EQ(device().submitted_draws(), draws);
    // A band longer than the box is cut to it, so 500 looks like `whole_box`. The centre of pixel
    // 25 is at 25.5 of 100, and 255 x 0.255 = 65 = 0x41.
    for (const float band : {gradation_box_t::whole_box, 500.0f}) {
        gradation_box_t whole({0, 0, 100, 100}, directional_t::right, 0x00ffffff, white, 1, band);
        covered_by(whole);
        EXPECT_THAT(pixel(25, 50), IsColor(0xff414141, 2));
    }
}

TEST_F(Boxes, AnImageBoxShowsItsRecordsPieceOfThePicture) {
    // An id without a record and a record without its picture both draw nothing. Their empty area
    // makes the colour check read pixel (0, 0), which must still be black.
    const struct {
        std::int32_t id;
        rect_t area;
        gfx::color_t first_pixel;
    } cases[] = {
        {bar, {100, 100, 140, 110}, red},
        {centred_bar, {80, 95, 120, 105}, red},
        {green_half, {100, 100, 120, 110}, green},
        {sprite_bar, {100, 100, 140, 110}, blue},
        {999, {}, black},
        {missing_picture, {}, black},
    };
    for (const auto& [id, area, first_pixel] : cases) {
        image_box_t box(id, {100, 100});
        EXPECT_EQ(covered_by(box), area) << id;
        EXPECT_EQ(pixel(area.left, area.top), first_pixel) << id;
    }
}

TEST_F(Boxes, AnImageIsSharpOnlyAtItsOwnSizeAndSnapsOnlyWhenAskedTo) {
    image_box_t box(centred_bar, {100.4f, 100});
    // The left edge at 80.4 is drawn at 80, so the colours meet exactly at 100 with no mixed
    // pixel.
    covered_by(box);
    EXPECT_EQ(pixel(99, 100), red);
    EXPECT_EQ(pixel(100, 100), green);

    covered_by(box.set_scale(2));
    // The rectangle it reports keeps the fraction; only the drawing is snapped.
    EXPECT_EQ(box.rect(), (math::rectf_t{100.4f - 40, 90, 100.4f + 40, 110}));
    // Drawn from 60, the centre of pixel 99 falls at (99.5 - 60) / 2 = 19.75 in the picture, a
    // quarter of the way from the last red texel to the first green one: 0xbf red and 0x40 green.
    EXPECT_THAT(pixel(99, 100), IsColor(0xffbf4000, 2));
    covered_by(box.set_round(false));
    // Drawn from 60.4, it falls at 19.55, so only a twentieth is green: 0x0d.
    EXPECT_THAT(pixel(99, 100), IsColor(0xfff20d00, 2));
}

TEST_F(Boxes, AnImageNameWithoutItsNulEndsWithinItsField) {
    const std::string name(31, 'n');
    write_picture("bmp/" + name + ".png", gfx::image_t({4, 4}, blue));
    // The next record starts with an id that has no zero byte, so a read that ran past the name
    // would not stop there.
    os::bytes_t table = content::write_fld(std::vector<imageinf_t>{{.id = 1, .file_name = name}, {.id = 0x41414141}});
    *std::ranges::search_n(table, 31, 'n').end() = 'n';
    data.put_file(image_table.name(), table);
    image_box_t box(1);
    EXPECT_EQ(covered_by(box), (rect_t{0, 0, 4, 4}));
}

TEST_F(Boxes, ALineRunsBetweenItsTransformedEnds) {
    line_segment_t line({10, 20}, {50, 20}, 0x80ffffff, 3);
    const rect_t covered = covered_by(line, {.matrix = matrix_t::scaling({2, 2, 1})});
    EXPECT_NEAR(covered.left, 20, 1);
    EXPECT_NEAR(covered.right, 100, 1);
    // The parent's scale moves the ends but does not thicken the line, which would otherwise be
    // about 6 high.
    EXPECT_NEAR(covered.height(), 4, 1);
    EXPECT_THAT(pixel(60, 40), IsColor(0xff808080));
    // The two negative alphas multiply to 1, so the sign has to be caught before the product is
    // taken.
    EXPECT_EQ(covered_by(line.set_alpha(-1), {.alpha = -1}), rect_t{});
}

TEST_F(Boxes, FramesAndBalloonsFollowAMovingParent) {
    frame_box_t frame({40, 40, 100, 80});
    balloon_box_t balloon({40, 40, 100, 80});
    for (draw::node_t* box : std::initializer_list<draw::node_t*>{&frame, &balloon}) {
        const rect_t before = covered_by(*box);
        // The borders reach equally far past the 60 x 40 body on opposite sides, so opposite edges
        // add up to twice the centre, (70, 60).
        EXPECT_NEAR(before.left + before.right, 140, 1);
        EXPECT_NEAR(before.top + before.bottom, 120, 1);
        EXPECT_GT(before.width(), 60);
        EXPECT_EQ(covered_by(*box, {.matrix = matrix_t::translation({7, 9, 0})}), before.moved({7, 9}));
        // Only the body stretches, from 60 to 120; the borders keep their width.
        EXPECT_EQ(covered_by(*box, {.matrix = matrix_t::scaling({2, 1, 1})}).width(), before.width() + 60);
        EXPECT_EQ(covered_by(*box, {.alpha = 0}), rect_t{});
    }

    // A balloon may change the filter while it draws, but has to put back what it found.
    const graphic::sampler_filter_guard_t filter(D3DTEXF_LINEAR);
    balloon.draw({});
    EXPECT_EQ(device().sampler_state(0, D3DSAMP_MAGFILTER), D3DTEXF_LINEAR);
}

class Panel : public test::widget_fixture_t, public testing::WithParamInterface<math::extent_t> {
protected:
    // The switch is shared by all tests, so the destructor turns it off again for those that
    // follow.
    Panel() : widget_fixture_t(GetParam()) { menu_backdrop_enabled() = true; }
    ~Panel() override { menu_backdrop_enabled() = false; }
};

TEST_P(Panel, EveryWidgetScalesWithTheScreen) {
    draw_scenery();
    // Binds to temporaries below because their setters return references, and a temporary lives
    // until the whole statement ends.
    const auto put = [](draw::node_t& node) { show(node, draw::root_param()); };
    frame_box_t frame({40, 40, 440, 300});
    EXPECT_TRUE(frame.appearance().backdrop);
    put(frame);
    put(balloon_box_t({500, 50, 760, 110}).set_backdrop(true));
    put(font_text_t(22, {630, 80}, 0xffffe080).set_text(u"A balloon / 吹き出し"));
    put(gradation_box_t({50, 50, 430, 84}, directional_t::right, 0xff804020, 0x00804020, 1, 200).set_alpha(1));
    put(font_text_t(26, {60, 67}).set_text(u"Status [80ff80]ステータス").set_align({align_t::start, align_t::centre}));
    put(line_segment_t({50, 92}, {430, 100}, white).set_width(2));
    put(solid_box_t({60, 110, 260, 126}, black).set_alpha(0.6));
    put(solid_gauge_t({60, 110, 260, 126}, directional_t::right, green).set_value(0.75));
    // The faint full bar lies under the gauge, so the quarter that the gauge leaves out can still
    // be seen.
    put(image_box_t(bar, {60, 140}, 0.3).set_scale({5, 1.6f}));
    put(image_gauge_t(bar, directional_t::right, {60, 140}).set_scale({5, 1.6f}).set_value(0.75));
    put(image_text_t(digit_font, {420, 126}).set_number(1234567890).set_align({align_t::end, align_t::baseline}));
    put(image_text_t(digit_font, {350, 180}, 1, 2).set_number(715).set_leading_glyph().set_color(0xffffe040));
    for (int mode = 0; mode < 4; ++mode) {
        const auto outline = static_cast<outline_mode_t>(mode);
        const auto y = static_cast<float>(170 + 36 * mode);
        put(font_text_t(16, {540, y}).set_text_format(u"Outline %d", mode).set_outline(outline));
        put(font_text_t(30, {690, y}).set_text_format(u"Outline %d", mode).set_outline(outline));
    }
    // The height in the name keeps the two sizes from overwriting each other's picture.
    keep_screenshot("widgets_" + std::to_string(GetParam().height));

    // The gauge is full to 60 + 200 x 0.75 = 210, which becomes 315 at a height of 1080. Using the
    // height for an x position works because both sizes have the same proportions.
    const int gauge_end = 210 * GetParam().height / 720;
    const int gauge_middle = 118 * GetParam().height / 720;
    EXPECT_EQ(pixel(gauge_end - 1, gauge_middle), green);
    EXPECT_NE(pixel(gauge_end, gauge_middle), green);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Panel, testing::Values(math::extent_t{1280, 720}, math::extent_t{1920, 1080}),
                         test::screen_size_name_t());

} // namespace
} // namespace velmora::widget
