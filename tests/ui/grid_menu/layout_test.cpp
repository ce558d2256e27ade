/*
 * Checks the arithmetic behind grid menus: pitch, cell areas, hit tests, scroll limits, automatic
 * sizes and the places of bars and arrows. The tests mostly set a shape and ask the menu directly,
 * without looking at pixels. Unless a test changes it, the numbers start from a menu at (100,
 * 100), 200 x 240 with lines of 24. Bars and arrows are placed by LayoutChrome, so it is called
 * after a change and before they are read.
 */
#include "device/text/font.h"
#include "platform/os/byte_io.h"
#include "ui/grid_menu/grid_fixture.h"
#include "ui/main_frame.h"

namespace {

using namespace menu2;
using math::rectf_t;
using math::vec2_t;
using part_t = hit_t::part_t;

class GridLayout : public test::grid_fixture_t {};

TEST(GridItem, DimsItsColourAndCountsRealChanges) {
    CMenu2Item item(0, u"a", 0x80ff0000, {});
    // Dimming halves the colour channels, ff to 7f, and leaves alpha as it was.
    EXPECT_EQ(item.color(draw_state_t::behind), 0x807f0000);
    item.SetColor(0x80ff0000);
    // Setting the colour it already has is no change. SetMarkColor then counts as three, and its
    // colour is not dimmed behind another menu.
    EXPECT_EQ(item.revision(), 1);
    item.SetMarkColor();
    EXPECT_EQ(item.revision(), 4);
    EXPECT_EQ(item.color(draw_state_t::behind), 0xff40ff80);
    // A copy starts its own count instead of taking over the 4.
    EXPECT_EQ(CMenu2Item(item).revision(), 1);

    // A row title is moved into place.
    CMenu2Item title;
    title = std::move(item);
    EXPECT_EQ(title.revision(), 2);
    // A move counts as a change on both sides, since the source has lost its content.
    EXPECT_EQ(item.revision(), 5); // NOLINT(bugprone-use-after-move)
}

TEST_F(GridLayout, AnswersRowsAndItemsThatAreNotThere) {
    const auto menu = make_list(2, 4);
    // Row -1 is the side strip, which has no items yet, and column -1 the titles, of which none is
    // set.
    for (const GridT cell : {GridT{-2, 0}, {-1, 0}, {4, 0}, {0, -1}, {0, 2}}) {
        EXPECT_EQ(menu->GetItem(cell), nullptr);
    }
    EXPECT_NE(menu->GetRowItem(1), nullptr);
    EXPECT_EQ(menu->GetRowItem(2), nullptr);
    EXPECT_EQ(menu->GetRowItem(-1), nullptr);
    EXPECT_FALSE(menu->SetRowTitle({0, u"Title"}, 4));

    menu->SetEditRow(3);
    menu->SetEditRow(4);
    // Rows cannot be cut off while the edit row is among them. With row 0 being edited the same
    // kind of call succeeds.
    EXPECT_FALSE(menu->SetRowCount(2));
    EXPECT_EQ(menu->GetRowCount(), 4);
    menu->SetCursorAt(3, 1);
    menu->SetEditRow(0);
    EXPECT_TRUE(menu->SetRowCount(0));
    // The cursor's row was removed, so it drops to row 0 but keeps its item.
    EXPECT_EQ(menu->GetCursor(), (GridT{0, 1}));
}

TEST_F(GridLayout, HeaderStripsTakeTheirRoomFromTheBody) {
    const auto menu = make_list(3, 2);
    menu->SetSize({300, 240});
    EXPECT_EQ(menu->GetPitch(), (vec2_t{150, 24}));

    menu->SetEditRow(GridT::header);
    menu->AppendItem({0, u"Side"});
    menu->SetRowTitle({0, u"Top"}, 1);
    // The side strip takes a third of the width, leaving two rows of 100, and the title one line
    // of 24. So row 1 starts at 300 and item 2 at 100 + 24 + 2 * 24 = 172.
    EXPECT_EQ(menu->GetCellRect({1, 2}), (rectf_t{300, 172, 400, 196}));
    EXPECT_EQ(menu->GetPageSize(), (GridT{2, 9}));

    menu->SetHeaderSize({40, 30});
    // A strip of 40 leaves 260, so each row is 130 wide.
    EXPECT_EQ(menu->GetCellRect({0, 0}), (rectf_t{140, 130, 270, 154}));
    EXPECT_EQ(menu->HitTest({399, 178}).cell, (GridT{1, 2}));
    // These lie one pixel past the right edge, in the side strip, in the title strip, and just
    // below the last item at 130 + 3 * 24 = 202.
    for (const math::point_t miss : {math::point_t{400, 178}, {139, 140}, {150, 129}, {150, 202}}) {
        EXPECT_EQ(menu->HitTest(miss).part, part_t::nothing);
        EXPECT_EQ(menu->HitTest(miss, true).part, part_t::outside);
    }
    menu->HitFunc = [](auto&, const GridT& cell, auto&, auto) { return cell.row == 0; };
    // The point hit item (1, 2) before; HitFunc now refuses that row.
    EXPECT_FALSE(menu->HitTest({399, 178}).on_cell());
}

TEST_F(GridLayout, MeasuresAutomaticValuesOnce) {
    const auto menu = std::make_shared<CMenu2>();
    menu->SetRowTitle({0, u"T"}, 0);
    menu->AppendItem({0, u"[ff0000]The widest"});
    menu->AppendItem({0, u"Short"});
    menu->ResolveAutoSize();
    // The colour tag takes no room, so the text is measured without it.
    const auto width = static_cast<float>(menu->GetFont()->GetTextExtent(u"The widest").width);
    // A title and two items make three lines of 24. The position centres this on the screen: (720
    // - 72) / 2 = 324.
    EXPECT_EQ(menu->shape().size, (vec2_t{width, 72}));
    EXPECT_EQ(menu->shape().position, (vec2_t{std::ceil((1280 - width) / 2), 324}));

    // Here the tag is plain text and the item wider, yet the size stays as measured until it is
    // set to automatic again.
    menu->AppendItem({text_mode::no_tags, u"[ff0000]The widest"});
    menu->ResolveAutoSize();
    EXPECT_EQ(menu->shape().size, (vec2_t{width, 72}));
    menu->SetSize(all_automatic);
    menu->ResolveAutoSize();
    EXPECT_GT(menu->shape().size.x, width + 50);
}

TEST_F(GridLayout, ScrollIsLimitedAndSnapsToWholeItems) {
    const auto menu = show_list(20);
    menu->SetSize({200, 200});
    std::vector<std::pair<float, float>> seen;
    menu->ScrollFunc = [&](auto&, vec2_t requested, vec2_t applied) { seen.emplace_back(requested.y, applied.y); };
    const auto arrows = [&] {
        menu->LayoutChrome();
        return std::pair{menu->chrome().arrow(arrow_t::up).visible, menu->chrome().arrow(arrow_t::down).visible};
    };

    EXPECT_EQ(arrows(), std::pair(false, true));
    EXPECT_TRUE(menu->SetScroll({50, 1000}));
    // The limit is 20 * 24 - 200 = 280, which the view has already reached.
    EXPECT_FALSE(menu->SetScroll({0, 280}));
    EXPECT_EQ(arrows(), std::pair(true, false));
    menu->SetScroll({0, 270});
    EXPECT_EQ(arrows(), std::pair(true, true));
    menu->ResizeItems(5);
    EXPECT_EQ(arrows(), std::pair(false, false));
    // The applied value is the nearest whole line: 280 / 24 is about 11.7 and gives 12 lines, 270
    // / 24 is 11.25 and gives 11. Five items fit the view, so the scroll returns to 0.
    EXPECT_THAT(seen, testing::ElementsAre(std::pair(280, 288), std::pair(270, 264), std::pair(0, 0)));
}

TEST_F(GridLayout, ScrollsACellIntoViewWithAMargin) {
    const auto menu = make_list(100);
    // A quarter of the view is 60.
    for (const auto& [item, margin, scroll] : {std::tuple{9, 0.0F, 0},
                                               {10, 0.0F, 24},
                                               {50, 0.25F, 1044},
                                               {5, 0.25F, 60},
                                               {99, 0.25F, 2160},
                                               {50, 9.0F, 1092}}) {
        // Item 5 is approached from below, so its top decides: 120 - 60 = 60.
        menu->SetScroll({0, item == 5 ? 2160.0F : 0});
        menu->ScrollIntoView({0, item}, margin);
        EXPECT_EQ(menu->GetScroll().y, scroll) << item;
    }

    // A view lower than a line leaves no room for a margin: the line's bottom comes to the view's.
    menu->SetSize({200, 10});
    menu->SetScroll({0, 0});
    menu->ScrollIntoView({0, 50}, 0.25F);
    EXPECT_EQ(menu->GetScroll().y, 51 * 24 - 10);
}

TEST_F(GridLayout, PlacesBarsAndArrowsByTheFrameDefinition) {
    os::byte_writer_t definition;
    for (const std::int32_t value : {0, 0, 0, 0, 0, 0, 2, 3, 1, -4, 0, 5, -6, 0, 7, 1}) {
        definition.i32(value);
    }
    files.write("data/mainFrame.dat", definition.take());
    // The definition just written has to be taken up before the menu is built.
    reset_mainframe_data();
    const auto menu = show_list(40, 4);
    menu->SetPitch({100, 0});
    menu->SetScroll({100, 360});
    menu->LayoutChrome();

    // A bar is 8 thick, and an arrow 14 x 14.
    const grid_chrome_t& chrome = menu->chrome();
    const auto& bar = chrome.bar(axis_t::vertical);
    EXPECT_EQ(bar.place.position, (vec2_t{311, 107}));
    EXPECT_EQ(bar.appearance->track_length(), 232);
    // 360 is half of the possible scroll of 960 - 240, hence 500 of 1000, and a quarter of the
    // content is in view.
    EXPECT_EQ(bar.appearance->model(), (scroll_model_t{0, 1000, 500, 0.25F}));
    EXPECT_EQ(chrome.bar(axis_t::horizontal).place.position, (vec2_t{107, 351}));
    EXPECT_EQ(chrome.arrow(arrow_t::up).place.position, (vec2_t{201, 89}));
    EXPECT_EQ(chrome.arrow(arrow_t::down).place.position, (vec2_t{200, 356}));
    EXPECT_EQ(chrome.arrow(arrow_t::left).place.position, (vec2_t{91, 220}));
    EXPECT_EQ(chrome.arrow(arrow_t::right).place.position, (vec2_t{318, 221}));
    EXPECT_EQ(menu->HitTest({110, 351}), (hit_t{.part = part_t::before_thumb, .bar = axis_t::horizontal}));

    menu->options.vertical_bar_on_left = true;
    menu->chrome().bar(axis_t::vertical).offset = {0, 10};
    menu->LayoutChrome();
    // The reference still refers to the same bar, so it shows the new place: the left side, and 10
    // lower by the offset.
    EXPECT_EQ(bar.place.position, (vec2_t{91, 117}));
}

TEST_F(GridLayout, CellsOfNoHeightTakeAPixelAndTooFineOnesAreNeverHit) {
    const auto menu = make_list(300);
    menu->SetFontSize(0);
    EXPECT_EQ(menu->GetPitch(), (vec2_t{200, 1}));
    EXPECT_EQ(menu->GetPageSize(), (GridT{1, 240}));
    EXPECT_EQ(menu->HitTest({150, 105}).cell, (GridT{0, 5}));
    menu->ExecuteInput({.id = Input_ID::PageDown});
    EXPECT_EQ(menu->GetCursor(), (GridT{0, 240}));
    // 300 lines of one pixel in a view of 240 leave 60 to scroll.
    EXPECT_EQ(menu->GetScroll(), (vec2_t{0, 60}));

    menu->SetPitch({1e-30F, 1e-30F});
    EXPECT_EQ(menu->GetScroll(), (vec2_t{0, 0}));
    // Five pixels divided by this pitch is far beyond any item number, so the answer must be
    // nothing. Only the exact corner still gives a cell.
    EXPECT_EQ(menu->HitTest({150, 105}).part, part_t::nothing);
    EXPECT_EQ(menu->HitTest({100, 100}).cell, (GridT{0, 0}));
}

TEST_F(GridLayout, AnEmptyOrShapelessMenuTakesEveryInput) {
    for (const int items : {0, 3}) {
        for (const vec2_t size : {all_automatic, vec2_t{0, 0}, vec2_t{-5, -5}}) {
            const auto menu = make_list(items);
            menu->SetSize(size);
            menu->options.wrap_items = true;
            frames();
            // The numbers are run through without regard to their names, so each input is tried on
            // menus with no items or no area.
            for (int id = -1; id <= 26; ++id) {
                menu->ExecuteInput({.id = static_cast<Input_ID>(id)});
            }
            frames();
            // With three items the cursor must end on the last one whatever the size, so having no
            // area does not stop it from moving.
            EXPECT_EQ(menu->GetCursor(), (GridT{0, items == 0 ? 0 : 2}));
        }
    }
}

} // namespace
