/*
 * Runs menu nodes through a small scene and checks what they report, where they lie and which
 * pixels they leave. The fixture writes a button picture and its image table, then hands the frame
 * loop a callback that updates the cursor, passes input to the nodes, lays them out and draws
 * them. Handlers on a node turn decide and cancel into short strings, so a test can inject keys,
 * clicks or pad states, step some frames and compare the collected strings. Because input comes
 * before layout within a frame, tests step a new node before they send it anything.
 */
#include "data/support/data_folder.h"
#include "data/tables/image.h"
#include "device/d3d/guards.h"
#include "device/text/font.h"
#include "foundation/support/log_capture.h"
#include "platform/window/pads.h"
#include "support/screen_size_name.h"
#include "ui/grid_menu/grid_fixture.h"
#include "ui/widget/frame_box.h"
#include "ui/widget/menu/menu.h"

namespace {

using namespace velmora;
using namespace velmora::widget::menu;
using math::vec2_t;
using menu2::GridT;
using menu2::Input_ID;
using place_t = menu_t::button_place_t;
using testing::ElementsAre;
using testing::IsEmpty;
using node_ptr = std::shared_ptr<menu_t>;

/// Steps and draws menu nodes in the order of a scene core.
class MenuNode : public test::grid_fixture_t {
protected:
    // The fills for the three bands of the button picture, so one pixel read back tells which
    // state a button is drawn in.
    static constexpr gfx::color_t normal = 0xffe02020, hovered = 0xff20e020, pressed = 0xff2020e0;
    // These ids must match the rows that the constructor puts into the image table, which it
    // numbers 1021 + i.
    static constexpr aux_button_t::images_t button_images{1021, 1022, 1023};
    /// 200 x 240 at (100, 100).
    static constexpr menu_setup_t list{.x = 100, .y = 100, .width = 200, .visible_lines = 10, .align = {-1, -1}};

    explicit MenuNode(math::extent_t screen = {1280, 720}) : grid_fixture_t(screen) {
        std::vector<imageinf_t> images;
        gfx::image_t picture({60, 20}, normal);
        // Band i covers x from 20 * i to 20 * i + 20, and its table row takes one pixel less on
        // each side. For i = 1 the band is 20 to 40 and the row 21 to 39, which keeps the
        // neighbouring colours out of the hovered picture.
        for (int i = 0; i < 3; ++i) {
            picture.fill({20 * i, 0, 20 * i + 20, 20}, std::array{normal, hovered, pressed}[i]);
            const auto left = static_cast<float>(20 * i);
            images.push_back({1021 + i, 0, -10, -10, left + 1, 1, left + 19, 19, "buttons"});
        }
        write_picture("bmp/buttons.png", picture);
        data.put_table(image_table, images);
        on_draw = [this] { run_scene(); };
    }

    /// It comes after the widget root's update.
    void run_scene() {
        cursor.update();
        // The state is built anew in each frame, so an input pass that was used up does not carry
        // over. It stays in a member so that a test can read fresh_input after the frame.
        state = {.fresh_input = takes_input, .inputters = &inputters, .cursor = &cursor, .current_node = {}};
        inputters.input(state);
        const graphic::scope_2d_t scope;
        // Layout follows input, so a node inserted since the last frame gets its first input pass
        // before it has a size.
        drawers.transform_nodes(draw::root_param());
        drawers.draw_nodes(draw::root_param());
    }

    /// Line n has the value 100 + n.
    node_ptr make_node(const menu_setup_t& setup, int lines) {
        // The returned pointer is what keeps the node alive. The containers do not, since tests
        // end a node by resetting that pointer and then expect its widgets to be gone.
        const auto node = std::make_shared<menu_t>(setup);
        for (int line = 0; line < lines; ++line) {
            node->add_two_column_row(test::numbered(u"Item", line), test::numbered(u"x", line * 7), 100 + line);
        }
        const auto report = [this](std::string word) {
            // The item and the value can each be null, and the string leaves out what is missing.
            // A decided row gives "decide item 111", a close button with the value 43 gives
            // "cancel 43 by mouse", and a cancel by key gives just "cancel".
            return [this, word](auto&, auto* item, const any::CAny* value, bool by_mouse) {
                reports.push_back(word + (item ? " item" : "") + (value ? " " + std::to_string(value->to_int()) : "") +
                                  (by_mouse ? " by mouse" : ""));
                return true;
            };
        };
        node->on_decide = report("decide");
        node->on_cancel = report("cancel");
        drawers.insert(node);
        inputters.insert(node);
        return node;
    }

    test::data_folder_t data;
    draw::container_t drawers;
    inputter::container_t inputters;
    input_info::input_inf_t cursor;
    inputter::state_t state;
    // When false, the scene's input pass is not fresh and nodes must ignore what arrives in it.
    bool takes_input = true;
};

TEST_F(MenuNode, BuildsLinesWithIndentOutlineAndValues) {
    default_menu_item_colour() = 0xff010203;
    const node_ptr node = make_node({.two_columns = true}, 0);
    // The default is back at 0 before the first line is added, yet each cell below is expected to
    // have 0xff010203. The node therefore has to take the colour when it is made.
    default_menu_item_colour() = 0;
    node->set_indent(u"_");
    node->add_item(u"Caption");
    node->add_text_row(u"a", 7);
    node->add_row_ex(1, u"b`c", 8, 0xff00ff00, 0x200);
    node->add_two_column_row(u"d", u"e", 9);

    // Cells are given as column, then row. The indent goes on the outer ends of a row: both ends
    // of a single text, but the left of the first column and the right of the second in a
    // two-column row. The row with the backtick keeps its whole text in column 0, leaves column 1
    // empty and has 0x200 in both cells.
    const std::tuple<GridT, std::u16string, std::uint32_t> cells[] = {{{0, 0}, u"_Caption_", 0x1001a},
                                                                      {{0, 1}, u"_a_", 0x10000},
                                                                      {{0, 2}, u"_b`c", 0x40020200},
                                                                      {{1, 2}, u"", 0x200},
                                                                      {{0, 3}, u"_d", 0},
                                                                      {{1, 3}, u"e_", 0x20000}};
    for (const auto& [cell, text, flags] : cells) {
        const auto* item = node->grid().GetItem(cell);
        EXPECT_EQ(std::tuple(item->text(), item->flags(), item->outline_color()), std::tuple(text, flags, 0xff010203));
    }
    std::vector<int> values;
    // Returning false ends the walk. The caption has no value and is passed over, so 7 comes
    // first; after 8 the vector holds two values, and 9 is not reached.
    node->for_each_row([&](any::CAny& value, auto&, auto*) {
        values.push_back(value.to_int());
        return values.size() < 2;
    });
    EXPECT_THAT(values, ElementsAre(7, 8));
    EXPECT_EQ(node->entry_at(0), nullptr);

    frames(2);
    // The cursor goes up from row 1, the first row below the caption. Row 0 cannot take it, so it
    // wraps to row 3.
    tap_key(VK_UP);
    EXPECT_EQ(node->grid().GetCursor(), (GridT{1, 3})) << "round the caption";
    node->clear_rows();
    node->add_text_row(u"Nothing", 1);
    frames();
    // One line of 24 is left, and index 0 now has a value because the caption went with the old
    // rows.
    EXPECT_EQ(node->grid().shape().size.y, 24);
    EXPECT_EQ(node->entry_at(0)->to_int(), 1);
}

TEST_F(MenuNode, LaysTheGridOutFromTheTransform) {
    const node_ptr node = make_node({.font_size = 21, .width = 301}, 4);
    node->transform({});
    const menu2::grid_shape_t& shape = node->grid().shape();
    // Four lines of 25 make the height 100. The grid is centred on 1280 x 720: (1280 - 301) / 2 =
    // 489.5, which becomes 490, and (720 - 100) / 2 = 310.
    EXPECT_EQ(shape.size, (vec2_t{301, 100}));
    EXPECT_EQ(shape.position, (vec2_t{490, 310}));
    EXPECT_EQ(node->menu_width(), 301);

    node->grid().SetRowTitle({0, u"Title"}, 0);
    node->set_align({1, 1}).set_position({400, 200});
    // The position becomes 400 * 2 + 10 = 810 and 200 * 2 = 400, and with this alignment it is the
    // lower right corner. The title adds a fifth line of 50, so the height is 250, and the grid
    // starts at 810 - 602 = 208 and 400 - 250 = 150. `shape` is a reference and shows the new
    // layout without being fetched again.
    node->transform({.matrix = math::matrix_t::scaling({2, 2, 1}) * math::matrix_t::translation({10, 0, 0})});
    EXPECT_EQ(node->grid().GetFont()->height(), 42);
    EXPECT_EQ(shape.size, (vec2_t{602, 250}));
    EXPECT_EQ(shape.position, (vec2_t{208, 150}));
}

TEST_F(MenuNode, PendingLinesAndScrollsWaitForTheLayout) {
    const node_ptr node = make_node(list, 50);
    // Any of these negative numbers means the last line, even the smallest integer, which cannot
    // be negated. With 50 lines and 10 visible the view then starts at 40. The cursor goes back to
    // the top first, so that no pass succeeds on the result of the one before.
    for (const int line : {-1, -7, INT32_MIN}) {
        node->grid().SetCursorAt(0, 0);
        node->set_pending_line(line);
        frames();
        EXPECT_EQ(where(node->grid()), std::pair(49, 40));
    }
    node->set_pending_scroll(480);
    node->set_pending_line(23);
    EXPECT_EQ(node->scroll(), 480);
    frames();
    EXPECT_EQ(where(node->grid()), std::pair(23, 20));
    EXPECT_EQ(node->cursor_screen_row(), 3);

    node->set_pending_line(29);
    node->set_scroll_mode(menu_t::scroll_mode_t::with_margin);
    frames();
    EXPECT_EQ(where(node->grid()), std::pair(29, 23));
}

// An owner that moves the cursor before the node has been laid out, as a two-column owner's cursor callback puts it
// into the second column, scrolls a grid that has no size yet: the first layout shows the cursor's line all the same.
TEST_F(MenuNode, TheFirstLayoutShowsTheCursorsLine) {
    menu_setup_t setup = list;
    setup.two_columns = true;
    for (const int line : {0, 11}) {
        const node_ptr node = make_node(setup, 12);
        node->grid().SetCursorAt(1, line);
        frames();
        const int first = node->grid().layout().first_visible().column;
        EXPECT_LE(first, line) << line;
        EXPECT_LT(line, first + 10) << line;
        EXPECT_EQ(node->cursor_screen_row(), line - first) << line;
    }
}

TEST_F(MenuNode, TwoColumnsActAsOneList) {
    menu_setup_t setup = list;
    setup.two_columns = true;
    const node_ptr node = make_node(setup, 50);
    frames(2);
    tap_key(VK_RIGHT);
    tap_key(VK_DOWN);
    // Right moves a page of ten lines instead of changing the column, and Down adds one, which
    // gives row 11.
    EXPECT_EQ(node->grid().GetCursor(), (GridT{1, 11}));
    tap_key(VK_RETURN);
    click(line(4));
    tap_key(VK_ESCAPE);
    EXPECT_THAT(reports, ElementsAre("decide item 111", "decide item 114 by mouse", "cancel"));
}

TEST_F(MenuNode, InputCountsOnlyInAFreshInputPassAndUsesThatUp) {
    const node_ptr node = make_node(list, 5);
    frames(2);
    takes_input = false;
    // This key press is lost and not kept for later: the next frame takes input again and still
    // finds nothing to use up.
    tap_key(VK_RETURN);
    takes_input = true;
    frames();
    EXPECT_TRUE(state.fresh_input);

    node->input_hook = [](auto&, auto&, menu2::input_t& in) {
        in.id = in.id == Input_ID::Cancel ? Input_ID::Down : Input_ID::Keep;
        return false;
    };
    window::inject_key(VK_ESCAPE, true);
    frames();
    EXPECT_FALSE(state.fresh_input);
    window::inject_key(VK_ESCAPE, false);
    tap_key(VK_RETURN);
    EXPECT_THAT(take_reports(), ElementsAre("decide item 101"));

    window::inject_gamepad(0, window::gamepad_t{.buttons = XINPUT_GAMEPAD_A, .left_trigger = 255});
    frames(2);
    click(line(3));
    EXPECT_THAT(reports, ElementsAre("decide item 103 by mouse")) << "a trigger chord is not the menu's";
}

TEST_F(MenuNode, AnInjectedDecideGoesToTheFirstLineAndMayEndTheNode) {
    node_ptr node = make_node(list, 5);
    node->set_pending_line(3);
    frames(2);
    // The handler clears its own function object and then drops the last pointer to the node.
    // Whatever calls it must keep both alive until it returns.
    node->on_cancel = [&](auto&&...) {
        node->on_cancel = nullptr;
        node.reset();
        return true;
    };
    node->inject_decide();
    node->inject_cancel();
    frames(6);
    EXPECT_THAT(reports, ElementsAre("decide item 100"));
    EXPECT_EQ(node, nullptr);
    EXPECT_TRUE(menu2::CWidgets::Instance().empty());
}

TEST_F(MenuNode, AnOpenedNodeLiftsAllMenusOverTheScene) {
    const node_ptr node = make_node(list, 5);
    // Clearing after the scene wipes whatever the nodes drew in their own turn. A pixel inside the
    // list is then black unless the menus are drawn later, over the scene.
    on_draw = [&] {
        run_scene();
        clear();
    };
    const auto over_the_scene = [&] {
        frames();
        return pixel(290, 300) != 0xff000000;
    };
    EXPECT_FALSE(over_the_scene());
    node_ptr opened = make_node({}, 1);
    opened->open();
    EXPECT_TRUE(over_the_scene());
    // The older node is lifted along with the opened one without joining its group, and it sinks
    // back once the opened node is gone.
    EXPECT_FALSE(node->grid().InFrontGroup());
    opened.reset();
    EXPECT_FALSE(over_the_scene());
}

TEST_F(MenuNode, TheCloseButtonCancelsOnAClickAndHidesBehindOtherMenus) {
    // Just outside the upper right corner of the list, which is at (300, 100).
    constexpr math::point_t on_button{304, 94};
    const node_ptr node = make_node(list, 5);
    aux_button_t& close = node->add_close_button(43);
    const auto shown = [&] { return pixel(on_button.x, on_button.y); };
    frames(2);
    EXPECT_EQ(shown(), normal);
    point_at(on_button);
    EXPECT_EQ(shown(), hovered);
    EXPECT_TRUE(core::cursor_service().has_request());
    left_button(true);
    EXPECT_EQ(shown(), pressed);
    // Letting go away from the button must not count as a click, though the press began on it.
    point_at({500, 20});
    left_button(false);
    EXPECT_THAT(reports, IsEmpty());
    click(on_button);
    EXPECT_THAT(take_reports(), ElementsAre("cancel 43 by mouse"));

    const node_ptr other = make_node({}, 1);
    other->open();
    frames();
    EXPECT_FALSE(core::cursor_service().has_request());
    click(on_button);
    EXPECT_NE(shown(), hovered);
    EXPECT_THAT(reports, IsEmpty());

    node->open();
    // With both options on, a click off the list decides without an item or value, while a click
    // on the button gives its cancel and no decide besides.
    node->grid().options.decide_without_cell = close.close_guard = true;
    click({500, 20});
    click(on_button);
    EXPECT_THAT(reports, ElementsAre("decide by mouse", "cancel 43 by mouse"));
}

TEST_F(MenuNode, AHeldArrowRepeatsThroughRebuildsOfTheMenu) {
    node_ptr node;
    repeat_storage_ptr storage;
    std::vector<bool> fires;
    // Makes the menu again, also from inside the handler of the menu it replaces. Each new button
    // gets the repeat storage of the one before, so a held press goes on counting; `during` is the
    // running input state, or null outside an input pass.
    const std::function<void(const inputter::state_t*)> rebuild = [&](const inputter::state_t* during) {
        node = make_node(list, 5);
        const aux_button_t::hit_area_t in_the_title{{-4, -1, -2, 0}, true, false, true};
        storage = node->make_button(place_t::right, std::make_unique<right_traits_t>(storage), {.normal = 1021}, 1,
                                    in_the_title, during);
        node->on_right = [&](inputter::state_t& now, auto*, const any::CAny* value, bool repeated, bool) {
            fires.push_back(repeated);
            rebuild(&now);
            // By now the node that was called has been replaced, so the caller has to keep `value`
            // alive until the handler returns.
            return value->to_int() == 1;
        };
    };
    rebuild(nullptr);
    frames(2);
    // The first point is on the picture, halfway down the right edge (100 + 240 / 2 = 220). The
    // second is above the list's top edge and hits just the extra area.
    for (const math::point_t at : {math::point_t{304, 220}, {270, 90}}) {
        click(at);
        frames(2);
        EXPECT_THAT(std::exchange(fires, {}), ElementsAre(false));
    }

    const key_repeat_t repeat = input.input().repeat();
    const auto wait = [&](double seconds) {
        clock.advance(seconds);
        frames();
    };
    point_at({304, 220});
    left_button(true);
    EXPECT_EQ(pixel(304, 220), normal) << "it has no other picture";
    // Half the delay must not fire yet. The second half completes it and two intervals follow, so
    // three reports come: the first is marked as not repeated, the other two as repeated.
    wait(repeat.delay / 2);
    EXPECT_THAT(fires, IsEmpty());
    wait(repeat.delay / 2);
    wait(repeat.interval);
    wait(repeat.interval);
    EXPECT_EQ(inputters.focus(), node);
    left_button(false);
    EXPECT_THAT(fires, ElementsAre(false, true, true));
    EXPECT_EQ(inputters.focus(), nullptr);
}

// A hover picture that the table lacks shows the normal one, and the log names the missing id once however often the
// menu makes its buttons again.
TEST_F(MenuNode, AButtonPictureThatTheTableLacksIsToldOnce) {
    constexpr std::int32_t missing = 3071;
    constexpr math::point_t on_button{304, 220};
    test::log_capture_t log;
    const node_ptr node = make_node(list, 5);
    for (int made = 0; made < 3; ++made) {
        (void)node->make_button(place_t::right, std::make_unique<right_traits_t>(nullptr),
                                {.normal = 1021, .hover = missing, .pressed = 1023}, 1);
    }
    const std::string told = log.take();
    const std::string id = std::to_string(missing);
    EXPECT_THAT(told, testing::HasSubstr("btImage has no image " + id));
    // The first and last places of the id agree if it appears once, but also if it is absent, so
    // the check above is needed too.
    EXPECT_EQ(told.find(id), told.rfind(id)) << told;
    frames(2);
    point_at(on_button);
    EXPECT_EQ(pixel(on_button.x, on_button.y), normal) << "the hover state shows the picture before it";
}

// Both globals outlive the test, so the destructor puts them back for the tests that follow.
class MenuNodeScreens : public MenuNode, public testing::WithParamInterface<math::extent_t> {
protected:
    MenuNodeScreens() : MenuNode(GetParam()) {
        widget::menu_backdrop_enabled() = true;
        default_menu_item_colour() = 0xff000000;
    }
    ~MenuNodeScreens() override {
        widget::menu_backdrop_enabled() = false;
        default_menu_item_colour() = 0;
    }
};

TEST_P(MenuNodeScreens, ShowsIconsColumnsAndButtonsAtTheScreensScale) {
    constexpr gfx::color_t icon = 0xffff80ff;
    write_picture("bmp/icons.png", gfx::image_t({40, 20}, icon));
    on_draw = [&] {
        draw_scenery();
        run_scene();
    };
    const node_ptr goods =
        make_node({.two_columns = true, .x = 200, .y = 100, .visible_lines = 15, .align = {-1, -1}}, 0);
    goods->set_icons(u"icons");
    goods->set_indent(u" ");
    goods->add_two_column_item(u"Belongings", u"1/3");
    for (int line = 0; line < 30; ++line) {
        goods->add_two_column_row(test::numbered(u"{01} Potion of strength", line), test::numbered(u"x", line * 7),
                                  line);
    }
    goods->open();
    const node_ptr commands = make_node({.x = 420, .y = 300, .width = 220, .align = {-1, -1}}, 0);
    commands->set_icons(u"icons");
    commands->add_row_ex(-1, u"{00} Use`                           3", {});
    commands->add_item(u"What now?");
    commands->add_text_row(u"Equip", {});
    commands->add_row_ex(1, u"Drop", {}, 0xff808080);
    commands->add_close_button();
    commands->make_button(place_t::left, std::make_unique<left_traits_t>(), button_images, -1);
    commands->open();
    frames(2);
    keep_screenshot("menu_nodes_" + std::to_string(GetParam().height));

    // Takes coordinates for a screen 720 high. At 1080, x = 430 is read at 430 * 1080 / 720 = 645.
    const auto logical_pixel = [&](int x, int y) {
        return pixel(x * GetParam().height / 720, y * GetParam().height / 720);
    };
    // The first point is in the top row of the command menu. The second is near its right corner
    // at 420 + 220 = 640, where the close button sits. The third is left of x = 420, halfway down
    // four lines of 24: 300 + 48 = 348.
    EXPECT_EQ(logical_pixel(430, 312), icon);
    EXPECT_EQ(logical_pixel(646, 292), normal);
    EXPECT_EQ(logical_pixel(412, 348), normal);
    EXPECT_EQ(commands->menu_width(), 220);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuNodeScreens, testing::Values(math::extent_t{1280, 720}, math::extent_t{1920, 1080}),
                         test::screen_size_name_t());

} // namespace
