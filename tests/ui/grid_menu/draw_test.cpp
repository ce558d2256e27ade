/*
 * Checks what grid menus draw, either by hooking their draw callbacks or by reading pixels back
 * from the device. The hook tests compare the exact order of calls, cells and clip areas. The
 * pixel tests run frames first and then look for a colour at a point or anywhere in an area, so
 * they depend on exact colours rather than on whole pictures. The last test repeats its checks at
 * two screen sizes by scaling all its coordinates.
 */
#include "support/screen_size_name.h"
#include "ui/grid_menu/grid_fixture.h"
#include "ui/menu2/look/scopes.h"

#include <algorithm>

namespace {

using namespace menu2;
using math::rect_t;
using math::vec2_t;
using testing::ElementsAre;

class GridDraw : public test::grid_fixture_t {
protected:
    using grid_fixture_t::grid_fixture_t;

    // One pixel of exactly this colour, alpha included, is enough. A blended edge pixel does not
    // count, so the tests need text with solid areas.
    static bool shows(gfx::color_t color, const rect_t& area) {
        const gfx::image_t image = device().back_buffer().read(area);
        for (int y = 0; y < image.height(); ++y) {
            if (std::ranges::count(image.row(y), color) != 0) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(GridDraw, OffersOnlyTheCellsInViewStripByStrip) {
    const auto menu = make_list(10000, 5);
    // The strips leave a body of 150 x 48, which is two and a half rows of 60 across and two lines
    // of 24 down.
    menu->SetShape({.position = {100, 100}, .size = {170, 78}, .header = {20, 30}, .pitch = {60, 24}});
    menu->SetEditRow(2);
    // Row 2 loses its items but keeps its place, so its title is still expected below while its
    // cells are not.
    menu->ClearItems();
    menu->SetEditRow(GridT::header);
    // The side strip ends at item 5000, one short of the last line in view, so only one of its two
    // cells is expected.
    menu->ResizeItems(5001);
    // 60 is one row and 5000 * 24 is 5000 lines, so the first cell in view is (1, 5000).
    menu->SetScroll({60, 5000 * 24});
    std::vector<std::tuple<GridT, vec2_t, rect_t>> offered;
    menu->DrawItemFunc = [&](auto&, const CMenu2Item::SDrawParam& param) {
        offered.emplace_back(param.cell, param.area.position, param.clip.rect());
    };
    frames();

    const rect_t body{120, 130, 270, 178}, left{100, 130, 120, 178}, top{120, 100, 270, 130};
    // The order counts as well: the body row by row, then the side strip, then the titles, each
    // with the clip of its own strip. Row 3 starts at 240 and is cut off at 270.
    const decltype(offered) expected{{{1, 5000}, {120, 130}, body},  {{1, 5001}, {120, 154}, body},
                                     {{3, 5000}, {240, 130}, body},  {{3, 5001}, {240, 154}, body},
                                     {{-1, 5000}, {100, 130}, left}, {{1, -1}, {120, 100}, top},
                                     {{2, -1}, {180, 100}, top},     {{3, -1}, {240, 100}, top}};
    EXPECT_EQ(offered, expected);
}

TEST_F(GridDraw, HooksSurroundBothPassesAndMaySuppressThem) {
    const auto behind = make_list(1);
    const auto menu = make_list(1);
    CWidgets::Instance().BringToFront(*menu);
    bool goes_on = true;
    menu->PreDrawFunc = [&](auto&, bool) { return goes_on; };
    menu->DrawItemFunc = [&](auto&&...) { reports.emplace_back("cell"); };
    menu->PostDrawFunc = [&](auto&, bool mask_pass) { reports.emplace_back(mask_pass ? "masked" : "drawn"); };
    frames();
    goes_on = false;
    frames();
    // The three entries all come from the first call of frames. Once PreDrawFunc answers false,
    // neither the cells nor PostDrawFunc are reached, in either pass.
    EXPECT_THAT(reports, ElementsAre("masked", "cell", "drawn"));
}

TEST_F(GridDraw, TheCursorMarksItsCellUnlessHiddenOrOutOfView) {
    const auto menu = make_list(30, 2);
    menu->options.show_frame = false;
    const auto lit = [&] {
        frames();
        // Both points are at the height of item 2, which spans 148 to 172. With rows 100 wide, 196
        // lies in row 0 and 296 in row 1.
        return std::pair{pixel(196, 160) != 0xff000000, pixel(296, 160) != 0xff000000};
    };
    menu->SetCursorAt(1, 2);
    EXPECT_EQ(lit(), std::pair(false, true));
    menu->GetCursorAppearance()->full_width = true;
    EXPECT_EQ(lit(), std::pair(true, true));
    // 72 is three lines, which moves item 2 just above the view.
    menu->SetScroll({0, 72});
    EXPECT_EQ(lit(), std::pair(false, false));
    menu->SetScroll({0, 0});
    menu->GetCursorItem()->SetFlags(item_flags::hide_cursor);
    EXPECT_EQ(lit(), std::pair(false, false));
}

class GridScreens : public GridDraw, public testing::WithParamInterface<math::extent_t> {
protected:
    GridScreens() : GridDraw(GetParam()) {}
};

TEST_P(GridScreens, ALowerMenuIsDimmedAndHiddenUnderTheFrontOne) {
    // Halving 0xfe gives 0x7f, the green of a dimmed menu.
    constexpr gfx::color_t green = 0xff00fe00, dim_green = 0xff007f00;
    const float scale = static_cast<float>(GetParam().height) / 720;
    // Areas are written for a screen 720 high. At 1080 the scale is 1.5, so 200 becomes 300.
    const auto at = [&](const math::rectf_t& r) {
        return rect_t{math::to_int(r.left * scale), math::to_int(r.top * scale), math::to_int(r.right * scale),
                      math::to_int(r.bottom * scale)};
    };
    const auto open = [&](vec2_t position, vec2_t size, int rows) {
        const auto menu = make_list(40, rows, position * scale);
        menu->SetSize(size * scale);
        menu->SetFontSize(math::to_int(20 * scale));
        menu->SetBackdrop(true);
        CWidgets::Instance().BringToFront(*menu);
        return menu;
    };
    on_draw = [&] { draw_scenery(); };
    const auto lower = open({200, 100}, {500, 408}, 1);
    lower->SetRowTitle({text_mode::center, u"Belongings", 0xff00ffff, {}}, 0);
    std::for_each(lower->RowBegin(), lower->RowEnd(), [&](CMenu2Item& item) {
        // The full blocks give solid pixels of the pure text colour, and the length carries the
        // line past the menu's right edge at 700.
        item.SetText(item.text() + u" \u2588\u2588 a long line that runs on to the right \u2588\u2588\u2588\u2588");
        item.SetColor(green);
    });
    frames();
    // This area will lie under the front menu, so green must be seen here first for its later
    // absence to mean anything.
    EXPECT_TRUE(shows(green, at({520, 320, 690, 480})));

    const auto front = open({500, 300}, {420, 264}, 5);
    // Five rows of 120 need 600 in a body of 420, so the menu also scrolls sideways. The height of
    // 0 stays automatic.
    front->SetPitch({120 * scale, 0});
    for (int row = 0; row < 5; ++row) {
        front->SetRowTitle({0, test::numbered(u"Shelf", row), 0xff00ffff, {}}, row);
    }
    front->SetOutlineColor(0xff000000);
    front->SetCursorAt(3, 14);
    frames();
    keep_screenshot("grid_menus_" + std::to_string(GetParam().height));
    // In turn: the lower menu is dimmed above the front one, has no full green left, stays inside
    // its own right edge, and does not show through. The last check finds the thumb just right of
    // the front body, which ends at 920.
    EXPECT_TRUE(shows(dim_green, at({200, 130, 690, 280})));
    EXPECT_FALSE(shows(green, at({200, 130, 690, 500})));
    EXPECT_FALSE(shows(dim_green, at({705, 130, 800, 280}))) << "clipped to the body";
    EXPECT_FALSE(shows(dim_green, at({500, 300, 690, 500})));
    EXPECT_TRUE(shows(test::menu_art::thumb_color, at({920, 320, 945, 564})));
}

// Both sizes have the same proportions, so one scale taken from the height fits the width too.
INSTANTIATE_TEST_SUITE_P(Sizes, GridScreens, testing::Values(math::extent_t{1280, 720}, math::extent_t{1920, 1080}),
                         test::screen_size_name_t());

} // namespace
