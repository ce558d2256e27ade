/*
 * Tests how menus are drawn by opening them through the fixture, drawing a frame and reading the
 * pixels back. The pieces of the frame have flat colours, so the bounding box of a colour shows
 * where a piece went, and the rectangles that the menu reports are checked as well. Unless a test
 * says otherwise, a menu's content starts at 100, 100, is 200 wide and has rows of 30. The last
 * suite draws over a striped scene at two screen sizes.
 */
#include "menu_fixture.h"
#include "platform/support/graphics_fixture.h"
#include "settings/screen.h"
#include "settings/settings.h"
#include "support/screen_size_name.h"
#include "ui/main_frame.h"

#include <gmock/gmock.h>

#include <numbers>

namespace {

using math::rect_t;
using test::IsColor;
using testing::HasSubstr;

class FrameMenuDrawing : public test::menu_fixture_t {
protected:
    using menu_fixture_t::menu_fixture_t;

    // Fills the list up with zeros to 16 numbers, the 64 bytes that the loader expects. The reset
    // comes after the write, so that the new file is what gets read next.
    void define_frame(std::vector<std::int32_t> numbers) {
        numbers.resize(16);
        os::byte_writer_t writer;
        for (const std::int32_t number : numbers) {
            writer.i32(number);
        }
        files.write("data/mainFrame.dat", writer.take());
        reset_mainframe_data();
    }

    /// The smallest rectangle around the pixels of one colour.
    static rect_t bounds_of(gfx::color_t color) {
        // Only this corner is searched, so a menu measured this way must lie inside it.
        const gfx::image_t image = screenshot().cropped({0, 0, 600, 400});
        // Starts inside out, so that the first match sets all four sides. Right and bottom lie one
        // past the last match: a single pixel at 5, 7 gives 5, 7, 6, 8.
        rect_t bounds{image.width(), image.height(), 0, 0};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.at(x, y) == color) {
                    bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1), y + 1};
                }
            }
        }
        // Without a match the bounds are still inside out; tests compare with the zero rectangle
        // instead.
        return bounds.empty() ? rect_t{} : bounds;
    }
};

// Three rows of 30 reach from 100 to 190, and the edges add 8 pixels on each side.
TEST_F(FrameMenuDrawing, EachPieceOfTheFrameLiesInItsPlace) {
    const auto menu = open(3, CMenu::display_only);
    frame();
    EXPECT_EQ(menu->frame_rect(), (rect_t{92, 92, 308, 198}));
    const std::pair<gfx::color_t, rect_t> pieces[] = {
        {background, {100, 100, 300, 190}}, {left_edge, {92, 100, 100, 190}},    {right_edge, {300, 100, 308, 190}},
        {top_edge, {100, 92, 300, 100}},    {bottom_edge, {100, 190, 300, 198}}, {corners[0], {92, 92, 100, 100}},
        {corners[1], {300, 92, 308, 100}},  {corners[2], {92, 190, 100, 198}},   {corners[3], {300, 190, 308, 198}},
    };
    for (const auto& [color, area] : pieces) {
        EXPECT_EQ(bounds_of(color), area) << std::hex << color;
    }

    menu->Destroy();
    open(1, CMenu::display_only, 60);
    frame();
    // A row height of 60 doubles the edges to 16 pixels: the left one covers 84 to 99, and 83 is
    // outside.
    EXPECT_EQ(pixel(88, 130), left_edge);
    EXPECT_EQ(pixel(83, 130), 0xff000000);
}

TEST_F(FrameMenuDrawing, TheDefinitionFileSetsThicknessInsetsAndOffsets) {
    // The first two numbers are the thickness: 100 - 6 = 94 and 100 - 4 = 96. The next four draw
    // the background in from the frame's sides: 94 + 1, 96 + 2, 306 - 3 and 254 - 4.
    define_frame({6, 4, 1, 2, 3, 4, 10, 1, 0, -20, 5, 20});
    const auto menu = open(20, CMenu::no_edges);
    menu->down_arrow_offset = {100, 0};
    menu->MoveCursor(7);
    frame();
    EXPECT_EQ(menu->frame_rect(), (rect_t{94, 96, 306, 254}));
    EXPECT_EQ(bounds_of(background), (rect_t{95, 98, 303, 250}));
    // The thumb has come 90 / 450 of 150 - 16.
    EXPECT_EQ(bounds_of(thumb_body), (rect_t{310, 127, 326, 143}));
    // The whole thumb has 8 pixels more than its body at each end.
    EXPECT_EQ(menu->scroll_pieces().thumb, (rect_t{310, 119, 326, 151}));
    // Centred on 200, an arrow of 16 pixels starts at 192. The up arrow is lifted by 20: 100 - 16
    // - 20 = 64. The down arrow adds the file's offset and the menu's own: 192 + 5 + 100 = 297.
    EXPECT_EQ(bounds_of(up_arrow), (rect_t{192, 64, 208, 80}));
    EXPECT_EQ(bounds_of(down_arrow), (rect_t{297, 270, 313, 286}));

    // A move past the end stops at the last row, and with nothing left below, the down arrow goes
    // away.
    menu->MoveCursor(100);
    frame();
    EXPECT_EQ(bounds_of(down_arrow), rect_t{});
    EXPECT_TRUE(menu->scroll_pieces().down_arrow.empty());
    menu->Destroy();

    // At one and a half times the size, pieces are 24 pixels, the thumb moves -3 and the up arrow -5.
    define_frame({0, 0, 0, 0, 0, 0, -2, 0, 0, -3});
    const auto larger = open(20, CMenu::no_edges, 45);
    larger->MoveCursor(7);
    frame();
    EXPECT_EQ(larger->scroll_pieces().up_arrow, (rect_t{188, 71, 212, 95}));
    EXPECT_EQ(larger->scroll_pieces().thumb.left, 297);
}

TEST_F(FrameMenuDrawing, ABadDefinitionFileDoesNoHarm) {
    files.write("data/mainFrame.dat", os::bytes_t(63, 1));
    EXPECT_EQ(open(1)->frame_rect().left, 92);
    EXPECT_THAT(log.take(), HasSubstr("error: mainFrame size error. 64 != 63"));

    // There is no expectation on the result here: the menu only has to get through opening, moving
    // and drawing.
    for (const std::int32_t extreme : {INT32_MIN, INT32_MAX}) {
        define_frame(std::vector(16, extreme));
        open(20)->MoveCursor(7);
        frame();
    }
}

TEST_F(FrameMenuDrawing, AMenuFitsItsRowsAndStaysOnTheScreen) {
    const auto menu = CMenu::Create();
    // Without a given size the menu grows with its rows and is centred on the screen: two rows of
    // 30 start at (720 - 60) / 2 = 330.
    ASSERT_TRUE(menu->Open(std::nullopt, 30, {}));
    menu->AddTextItem({.text = u"short"});
    EXPECT_EQ(menu->AddTextItem({.text = u"a longer row"}), 1);
    const std::int32_t width = menu->GetItem(1).extent.width;
    EXPECT_GT(width, menu->GetItem(0).extent.width);
    EXPECT_EQ(menu->content_rect(), rect_t::at({(1280 - width) / 2, 330}, {width, 60}));
    EXPECT_THROW((void)menu->GetItem(2), std::out_of_range);
    EXPECT_EQ(menu->GetItemRect(2), std::nullopt);

    // The limits apply to the frame with its edges, not just to the content. A frame wider than
    // the screen keeps its left side in view.
    menu->SetPosition(1270, -50);
    EXPECT_EQ(menu->frame_rect().right, 1280);
    EXPECT_EQ(menu->frame_rect().top, 0);
    menu->SetSize(2000, std::nullopt);
    EXPECT_EQ(menu->frame_rect().left, 0);
    menu->SetFrame({});
    EXPECT_EQ(menu->frame_rect(), menu->content_rect());

    menu->AddTextItem({.text = u"two\nlines"});
    EXPECT_EQ(menu->row_height(), 70); // 2.8 lines of 25.
    // Only the new row is taller: 30 + 30 + 70.
    EXPECT_EQ(menu->content_rect().height(), 130);

    EXPECT_FALSE(CMenu::Create()->Open(0, 30, [](CMenu&, const CMenu::event_t&) { return true; }));
    EXPECT_EQ(CMenu::All().size(), 1u);
}

TEST_F(FrameMenuDrawing, TheCursorBarPulsesAndThePointerGlidesToIt) {
    const auto menu = open(3);
    window::inject_pointer({900, 600});
    menu->MoveCursor(1);
    frame(0);
    EXPECT_EQ(cursor_target(), (math::point_t{292, 145}));
    EXPECT_THAT(pixel(290, 145), IsColor(0xff2030c0));
    EXPECT_EQ(pixel(290, 115), background);
    // The bar is at full strength at 0, gone after pi / 4 seconds and back at pi / 2.
    frame(std::numbers::pi / 4);
    EXPECT_THAT(pixel(290, 145), IsColor(background));
    frame(std::numbers::pi / 4);
    EXPECT_THAT(pixel(290, 145), IsColor(0xff2030c0));
}

TEST_F(FrameMenuDrawing, RowsAreAlignedShrunkOrLeftToTheOwner) {
    const auto menu = open(0, CMenu::display_only);
    menu->shrink_rows = true;
    constexpr gfx::color_t red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff, cyan = 0xff00ffff;
    menu->AddTextItem({.flags = CMenu::SItem::centred, .text = u"HH", .color = red});
    menu->AddTextItem({.flags = CMenu::SItem::right_aligned, .text = u"HH", .color = green});
    menu->AddTextItem({.text = u"HHHHHHHHHHHHHHHHHHHH", .color = blue});
    menu->AddTextItem({.text = u"HH", .color = cyan});
    // A true answer to a row's event leaves its drawing to the owner. The fourth row starts at 100
    // + 3 * 30 = 190, so its cyan text must not appear.
    answer = [](CMenu&, const CMenu::event_t& event) { return event.row && event.row->rect.top == 190; };
    frame();
    EXPECT_NEAR((bounds_of(red).left + bounds_of(red).right) / 2, 200, 3);
    EXPECT_NEAR(bounds_of(green).right, 298, 4);
    EXPECT_GT(menu->GetItem(2).extent.width, 220);
    EXPECT_NEAR(bounds_of(blue).right, 290, 11);
    EXPECT_EQ(bounds_of(cyan), rect_t{});
}

TEST_F(FrameMenuDrawing, TheActiveMenuIsInFrontAndThenTheNewest) {
    const auto first = open(3);
    const auto second = open(3);
    const auto third = open(3);
    second->SetPosition(150, 120);
    third->SetPosition(200, 140);
    first->Activate();
    const std::uint32_t depth_test = device().render_state(D3DRS_ZENABLE);
    frame();
    // The first menu's right edge lies over both others here. At 354 the second menu has its right
    // edge, but the newer third one covers it with background.
    EXPECT_EQ(pixel(304, 170), right_edge);
    EXPECT_EQ(pixel(354, 170), background);
    EXPECT_EQ(device().render_state(D3DRS_ZENABLE), depth_test);
    EXPECT_EQ(settings::depth_2d(), 0);

    // At one depth, the older menu is drawn over the newer.
    second->layer = third->layer = 1;
    frame();
    EXPECT_EQ(pixel(354, 170), right_edge);

    second->flags |= CMenu::hidden;
    third->flags |= CMenu::passive;
    frame();
    EXPECT_EQ(pixel(354, 170), 0xff000000);
    // Neither menu leaves a pixel, yet a hidden one still counts as drawn and a passive one does
    // not.
    EXPECT_TRUE(second->has(CMenu::drawn));
    EXPECT_FALSE(third->has(CMenu::drawn));
}

TEST_F(FrameMenuDrawing, ABalloonComesUpWhenTheCursorHasRested) {
    constexpr gfx::color_t paper = 0xffe0d0b0;
    write_picture("bmp/balloon.png", gfx::image_t({32, 32}, paper));
    const auto menu = open(3);
    menu->GetItem(0).balloon = u"Help";
    // The times of successive calls add up: 0.45 seconds of rest are too few, 0.45 + 0.06 = 0.51
    // are enough.
    const auto shows_after = [&](double seconds) {
        frame(seconds);
        return !bounds_of(paper).empty();
    };
    EXPECT_FALSE(shows_after(0.45));
    EXPECT_TRUE(shows_after(0.06));
    settings::shell().balloon_enable = false;
    EXPECT_FALSE(shows_after(0));
    // The time already rested is kept while balloons are off, so this one returns without a new
    // wait.
    settings::shell().balloon_enable = true;
    EXPECT_TRUE(shows_after(0));
    menu->MoveCursor(1);
    EXPECT_FALSE(shows_after(1));
}

class FrameMenuScreen : public FrameMenuDrawing, public testing::WithParamInterface<math::extent_t> {
protected:
    FrameMenuScreen() : FrameMenuDrawing(GetParam()) {}
};

TEST_P(FrameMenuScreen, TheBackdropBlursTheSceneBehindAMenu) {
    write_picture("bmp/frame0.png", gfx::image_t({16, 16}, 0x70102040));
    CMenu::ReleaseAll();
    D3D_ClearImageCache();
    CMenu::SetDefaultFrame(CreateFileName(FILE_KIND::image, u"frame.png"));
    const std::int32_t row_height = settings::screen().base_font_height * 6 / 5;
    const auto plain = open(4, CMenu::display_only, row_height);
    const auto menu = open(0, CMenu::blurred_backdrop, row_height);
    for (const char16_t* text : {u" Go down the stairs ", u" 階段を下りる ", u" [ffff40]Rest[] a while ", u" Talk ",
                                 u" Look around ", u" Wait ", u" Leave ", u" Return "}) {
        menu->AddTextItem({.text = text});
    }
    menu->SetSize(std::nullopt, 5 * row_height);
    menu->SetPosition(260, 170);
    menu->MoveCursor(5);
    menu->MoveCursor(-2);

    clear(0xff000000);
    std::vector<rect_t> stripes;
    for (int x = 0; x < GetParam().width; x += 4) {
        stripes.push_back({x, 0, x + 2, GetParam().height});
    }
    // The stripes go straight to the target and DrawAll follows without a frame, because the
    // backdrop needs a scene that is already there to blur.
    device().clear(D3DCLEAR_TARGET, 0xff80c080, 1, 0, stripes);
    CMenu::DrawAll();
    keep_screenshot("frame_menu_" + std::to_string(GetParam().height));

    // Compares a stripe with the gap two pixels on: x = 283 gives 280 and 282. Bare, their greens
    // differ by 0xc0, or 192; blurring draws them together, while the plain menu must leave them
    // sharp.
    const auto contrast = [](int x, int y) {
        return std::abs(gfx::green_of(pixel(x / 4 * 4, y)) - gfx::green_of(pixel(x / 4 * 4 + 2, y)));
    };
    EXPECT_GT(contrast(280, 110), 90);
    EXPECT_LT(contrast(menu->content_rect().right - 20, menu->content_rect().bottom - 10), 45);
    EXPECT_TRUE(menu->has(CMenu::backdrop_live));
}

// Screenshots are named by height alone, so two sizes of the same height would share a name.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameMenuScreen, testing::Values(math::extent_t{1280, 720}, math::extent_t{1920, 1080}),
                         test::screen_size_name_t());

} // namespace
