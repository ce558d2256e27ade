/*
 * Packs cursor tables byte by byte, loads them through the settings and checks what then shows,
 * either the software cursor read back as pixels or the cursor asked of the window. The fixture
 * paints a sheet in which each cell has its own colour, so one pixel tells both shape and frame.
 * The later tests glide the pointer to a target in steps of a sixtieth of a second. Table,
 * settings, run state and disguise are shared by the whole program, so the fixture's destructor
 * puts them back.
 */
#include "process/cursor/cursor.h"

#include "device/support/device_fixture.h"
#include "device/support/input_rig.h"
#include "platform/window/cursor.h"
#include "platform/window/input.h"
#include "process/cursor/auto_move.h"
#include "process/cursor/cursor_table.h"
#include "process/dialog_box_mode.h"
#include "process/disguise.h"
#include "process/run_state.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "support/damage.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using window::cursor_t;

constexpr gfx::color_t black = 0xff000000;
constexpr int side = 4;

/// Every shape has its hot spot at (1, 2) unless told otherwise.
os::bytes_t record(std::u16string_view image, std::int32_t frames = 0, std::uint32_t period_ms = 0,
                   math::extent_t cell = {side, side}, math::point_t hot_spot = {1, 2}) {
    // The order of the writes is the file's layout: 32 characters of name, 16 of image, one cell
    // size, then 16 hot spots and 16 pairs of frame count and period. That makes 64 + 32 + 8 + 128
    // + 128 = 360 bytes.
    os::byte_writer_t writer;
    const auto pairs = [&](std::int32_t first, std::int32_t second, int count) {
        for (; count > 0; --count) {
            writer.i32(first).i32(second);
        }
    };
    writer.fixed_wide_text(std::u16string(32, u'n'), 32).fixed_wide_text(image, 16);
    pairs(cell.width, cell.height, 1);
    pairs(hot_spot.x, hot_spot.y, 16);
    pairs(frames, static_cast<std::int32_t>(period_ms), 16);
    return writer.take();
}

// Red tells the shape and green the frame, so shape 1 in frame 2 is (40, 80, 255). Blue stays
// full, which keeps every cell apart from the black of a cleared frame.
gfx::color_t cell_color(int shape, int frame) {
    return gfx::argb(255, 40 * shape, 40 * frame, 255);
}

class Cursor : public test::device_fixture_t {
protected:
    Cursor() {
        gfx::image_t sheet({3 * side, 4 * side});
        for (int cell = 0; cell < 12; ++cell) {
            // Shapes run across and frames run down: cell 7 is column 1, row 2, and fills the
            // square at (4, 8).
            sheet.fill(math::rect_t::at({cell % 3 * side, cell / 3 * side}, {side, side}),
                       cell_color(cell % 3, cell / 3));
        }
        write_picture("bmp/hand.png", sheet);
        settings::input().hardware_cursor = false;
        // With the hot spot at (1, 2) this puts the cursor's top-left corner at (20, 20), the
        // pixel that drawn_after reads.
        window::inject_pointer({21, 22});
    }

    ~Cursor() override {
        ReleaseCursors();
        cursor_table().clear();
        reset_cursor_auto_move();
        reset_run_state();
        set_running_disguise(nullptr);
        settings::forget_changed_defaults();
    }

    // The choice has to be set before the table is loaded, because loading brings an index that is
    // out of range back into it. Cursors made from an earlier table are released before a shape is
    // set again.
    void install(const std::vector<os::bytes_t>& records, std::int32_t chosen) {
        os::bytes_t file;
        for (const os::bytes_t& bytes : records) {
            file.insert(file.end(), bytes.begin(), bytes.end());
        }
        files.write("data/mainCursor.dat", file);
        settings::input().cursor_image = chosen;
        load_cursor_table();
        ReleaseCursors();
        SetCursorShape(cursor_shape_pointer);
    }

    /// The top-left pixel of the cursor that the frame draws.
    static gfx::color_t drawn_after(double seconds) {
        clear();
        UpdateCursor(seconds);
        DrawSoftwareCursor();
        // The pixel diagonally outside the corner must stay black; a hot spot that was left out of
        // the sum would shift the picture and show here or in the value returned.
        EXPECT_EQ(pixel(19, 19), black);
        return pixel(20, 20);
    }

    static cursor_t shown_for(std::int32_t shape) {
        SetCursorShape(shape);
        // A step of 0 hands the new shape to the window without moving the animation on.
        UpdateCursor(0);
        return window::shown_cursor();
    }

    test::input_rig_t main_window;
};

TEST_F(Cursor, IsTheArrowWithoutATable) {
    load_cursor_table();
    // There are no sets to bring the index back into, so it keeps its value.
    EXPECT_EQ(settings::input().cursor_image, 2);
    EXPECT_EQ(shown_for(cursor_shape_hover), cursor_t::arrow);
    EXPECT_EQ(shown_for(cursor_shape_none), cursor_t::none);
}

TEST_F(Cursor, IsDrawnAndAnimatedAtItsHotSpot) {
    // The 280 bytes at the end are less than a whole record of 360 and do not count as a set. Two
    // sets remain, so the choice of 5 comes back to 1.
    install({record(u"*"), record(u"hand", 4, 100), os::bytes_t(280)}, 5);
    EXPECT_EQ(settings::input().cursor_image, 1);
    EXPECT_EQ(cursor_table().back().name.size(), 32);
    EXPECT_EQ(drawn_after(0.05), cell_color(1, 0));
    // The clock now stands at 0.25 s, which is frame 2 at 100 ms a frame.
    EXPECT_EQ(drawn_after(0.2), cell_color(1, 2));
    SetCursorShape(cursor_shape_hover);
    // A change of shape does not restart the clock: 0.55 s is frame 5, and 5 modulo 4 frames is 1.
    EXPECT_EQ(drawn_after(0.3), cell_color(2, 1));
    EXPECT_EQ(window::shown_cursor(), cursor_t::none);
    {
        const dialog_box_scope_t dialog_box_mode;
        EXPECT_EQ(drawn_after(0), black);
    }
    // The choice is read again at the next update, without loading the table anew. Set 0 names the
    // desktop's arrow, so nothing is drawn into the frame.
    settings::input().cursor_image = 0;
    EXPECT_EQ(drawn_after(0), black);
    EXPECT_EQ(window::shown_cursor(), cursor_t::arrow);
}

TEST_F(Cursor, IsLeftToTheDesktopWhenThatIsWanted) {
    settings::input().hardware_cursor = true;
    install({record(u"hand")}, 0);
    on_pointer_over_picture();
    EXPECT_EQ(drawn_after(0), black);
    EXPECT_EQ(window::shown_cursor(), cursor_t::colour);
    on_pointer_over_frame();
    EXPECT_EQ(window::shown_cursor(), cursor_t::arrow);
    on_pointer_over_picture();
    EXPECT_EQ(window::shown_cursor(), cursor_t::colour);
    // A running disguise hides the cursor even where the coloured one was showing.
    set_running_disguise(std::make_shared<disguise_t>());
    EXPECT_EQ(shown_for(cursor_shape_pointer), cursor_t::none);
}

TEST_F(Cursor, StaysUsableWhateverTheTableHolds) {
    // A period of 0 cannot be divided by, so the animation has to rest on frame 0 however much
    // time passes. The choice of -7 ends at the one set there is.
    install({record(u"hand", 4, 0)}, -7);
    EXPECT_EQ(drawn_after(1), cell_color(1, 0));
    SetCursorShape(1000);
    EXPECT_EQ(drawn_after(0), cell_color(1, 0));
    // Shape 9 is within the 16 that a record describes but beyond the 3 columns of the sheet.
    EXPECT_EQ(shown_for(9), cursor_t::arrow);

    // Neither image exists. The choice moves down to 0 over the updates, and once both have failed
    // the arrow is shown without a further line in the log.
    install({record(u"gone"), record(u"gone too")}, 1);
    for (int frame = 0; frame < 3; ++frame) {
        UpdateCursor(0);
    }
    EXPECT_EQ(settings::input().cursor_image, 0);
    log.take();
    EXPECT_EQ(shown_for(cursor_shape_hover), cursor_t::arrow);
    EXPECT_THAT(log.take(), IsEmpty());

    // Nothing is compared here: reading, updating and drawing just have to come through whatever
    // bytes they are given.
    test::feed_damaged(record(u"hand", 4, 100), [&](os::byte_view_t bytes) {
        cursor_table() = read_cursor_table(bytes);
        ReleaseCursors();
        SetCursorShape(cursor_shape_pointer);
        UpdateCursor(0.35);
        DrawSoftwareCursor();
    });
}

TEST_F(Cursor, ShowsTheArrowForASetThatCannotBeShown) {
    // Image names that leave the folder, start at the root or are empty, and cells that are zero,
    // negative or far too large. An impossible cell size is refused even in a set that names the
    // desktop's arrow.
    const os::bytes_t damaged[] = {
        record(u"..\\..\\secret"),
        record(u"\\etc\\hand"),
        record(u""),
        record(u"hand", 0, 0, {0, side}),
        record(u"hand", 0, 0, {side, -4}),
        record(u"hand", 0, 0, {100000, side}),
        record(u"hand", 0, 0, {INT32_MIN, side}),
        record(u"hand", 0, 0, {side, INT32_MIN}),
        record(u"*", 0, 0, {INT32_MIN, side}),
        record(u"*arrow", 0, 0, {side, INT32_MIN}),
        record(u"*", 0, 0, {side, 100000}),
    };
    for (const os::bytes_t& set : damaged) {
        // The sound set comes first, so a fall back to it instead of to the arrow would be
        // noticed.
        install({record(u"hand"), set}, 1);
        EXPECT_THAT(log.take(), HasSubstr("cursor set 1 is not used"));
        // A refused set keeps its place in the table with a cell of 32 x 32, so the indices of
        // other sets do not shift and the choice stays valid.
        EXPECT_EQ(cursor_table()[1].cell, (math::extent_t{32, 32}));
        EXPECT_EQ(cursor_table()[1].shapes[0].hot_spot, (math::point_t{1, 2}));
        EXPECT_EQ(shown_for(cursor_shape_hover), cursor_t::arrow);
        EXPECT_EQ(settings::input().cursor_image, 1);
    }

    install({record(u"hand", 0, 0, {side, side}, {INT32_MIN, INT32_MAX})}, 0);
    // Hot spots are held inside the cell, from 0 to side - 1: INT32_MIN becomes 0 and INT32_MAX
    // becomes 3.
    EXPECT_EQ(cursor_table()[0].shapes[5].hot_spot, (math::point_t{0, side - 1}));
    EXPECT_THAT(log.take(), Not(HasSubstr("not used")));
    // The desktop's arrow draws no cells, so a set that names it may leave them unset.
    install({record(u"*", 0, 0, {0, 0})}, 0);
    // The record asks for (1, 2), but a cell of no size leaves room for nothing but 0.
    EXPECT_EQ(cursor_table()[0].shapes[0].hot_spot, (math::point_t{0, 0}));
    EXPECT_THAT(log.take(), Not(HasSubstr("not used")));
}

TEST_F(Cursor, GlidesToItsTarget) {
    const auto x_after_step = [] {
        AutoMoveCursor(1.0 / 60);
        return window::pointer_position().x;
    };
    jump_cursor_to({0, 10});
    set_cursor_target({100, 10});
    // The numbers fit a step of a quarter of what is left: 0 + 25 = 25, then 25 + 18.75 = 43.75,
    // which rounds to 44.
    EXPECT_EQ(x_after_step(), 25);
    EXPECT_EQ(x_after_step(), 44);
    AutoMoveCursor(1);
    EXPECT_EQ(window::pointer_position(), (math::point_t{100, 10}));
    EXPECT_FALSE(cursor_auto_moving());

    // Speed 0 means no glide at all: the first step lands on the target.
    settings::input().cursor_speed = 0;
    set_cursor_target({5, 10});
    EXPECT_EQ(x_after_step(), 5);

    settings::input().cursor_auto_move = false;
    // With gliding switched off a target is dropped, and the pointer stays at 5.
    set_cursor_target({50, 10});
    EXPECT_EQ(x_after_step(), 5);
    EXPECT_EQ(cursor_target(), std::nullopt);
}

TEST_F(Cursor, StopsGlidingWhenThePlayerTakesTheMouse) {
    set_cursor_target({500, 500});
    AutoMoveCursor(1.0 / 60);
    // One foreign movement is put up with and the glide goes on; the second ends it and leaves the
    // pointer where it was put.
    for (const bool still_gliding : {true, false}) {
        window::inject_pointer({3, 3});
        AutoMoveCursor(1.0 / 60);
        EXPECT_EQ(cursor_auto_moving(), still_gliding);
    }
    EXPECT_EQ(window::pointer_position(), (math::point_t{3, 3}));
}

} // namespace
