/*
 * Checks text boxes: their size and place around an anchor, the frame, tail and text they draw,
 * and the callbacks they make while they live. A box needs the frame picture, so the tests write
 * one first, with a colour for each cell that tells which cell a pixel came from. Drawing works on
 * the boxes that exist at the time, and a box drawn once waits for the next frame.
 */
#include "device/text/text_layout.h"

#include "data/support/language.h"
#include "device/d3d/guards.h"
#include "device/support/device_fixture.h"

#include <gmock/gmock.h>

#include <tuple>
#include <vector>

namespace {

using math::rect_t;
using phase_t = text_layout::phase_t;

constexpr gfx::color_t black = 0xff000000;
/// Its letters are 12 pixels wide.
const font::description_t mono{{.height = 20, .quality = NONANTIALIASED_QUALITY, .face_name = u"DejaVu Sans Mono"}};

// Columns and rows change different channels, so a wrong cell shows as a wrong colour.
constexpr gfx::color_t cell_color(int column, int row) {
    return gfx::argb(255, 200 + 10 * column, 200 + 10 * row, 180);
}

class TextLayout : public test::device_fixture_t {
protected:
    TextLayout() : device_fixture_t({640, 360}) {}

    /// Cells of 8 x 6 pixels, each of its own colour.
    void write_frame() {
        gfx::image_t frame({32, 24});
        for (int i = 0; i < 16; ++i) {
            frame.fill(rect_t::at({i % 4 * 8, i / 4 * 6}, {8, 6}), cell_color(i % 4, i / 4));
        }
        write_picture("bmp/balloon.png", frame);
    }

    static long count(rect_t area, gfx::color_t color) {
        return std::ranges::count(screenshot().cropped(area).pixels(), color);
    }

    test::language_scope_t language;
};

TEST_F(TextLayout, FitsItsTextAndStandsClearOfItsAnchor) {
    EXPECT_FALSE(text_layout_create(0, 0, u"no frame picture"));
    write_frame();
    // One line is 24 - 4 pixels high, and each further one 24.
    const std::tuple<int, std::u16string_view, std::uint32_t, rect_t> cases[] = {
        {200, u"abc/d", 0, rect_t::at({73, 138}, {54, 56})},
        {200, u"abc\r\nd", 0, rect_t::at({73, 138}, {54, 56})},
        {200, u"a/b", text_layout::keep_slashes, rect_t::at({73, 162}, {54, 32})},
        {31, u"abc", 0, rect_t::at({73, 55}, {54, 32})},
        {200, u"", text_layout::centred, rect_t::at({92, 184}, {16, 32})},
    };
    for (const auto& [y, text, flags, rect] : cases) {
        EXPECT_EQ(text_layout_create(100, y, text, &mono, flags)->rect, rect) << testing::PrintToString(text);
    }
    EXPECT_EQ(text_layout_create_empty(100, 200, {40, 20})->rect, rect_t::at({72, 156}, {56, 38}));
    EXPECT_EQ(text_layout_create_empty(100, 200, {40, 20}, {}, text_layout::centred)->rect,
              rect_t::at({72, 184}, {56, 32}));

    const font::log_font_t standard = text_layout_create(0, 0, u"a")->font->description().font;
    EXPECT_EQ(std::pair(standard.height, standard.weight), std::pair(12, FW_BOLD));
}

TEST_F(TextLayout, DrawsFrameTailAndText) {
    write_frame();
    const text_layout_ptr above = text_layout_create(100, 200, u"abc/d", &mono);
    const text_layout_ptr below = text_layout_create(300, 31, u"abc", &mono);
    const text_layout_ptr titled = text_layout_create(450, 200, u"Potion of haste", &mono);
    // The box was sized without a title, so it is made one line taller at the top before it gets
    // one.
    titled->rect.top -= titled->line_height;
    titled->title = u"Title";
    text_layout_draw_all();
    keep_screenshot("text_boxes");

    // Nine samples of the first box, which spans 73 to 127 and 138 to 194. The index gives the
    // column by i % 3 and the row by i / 3.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(pixel(std::array{73, 118, 126}[i % 3], std::array{138, 180, 193}[i / 3]), cell_color(i % 3, i / 3));
    }
    // The tail uses the frame's fourth column: cell (3, 0) lies over the bottom border, and (3, 1)
    // hangs below it and ends just above the anchor at y = 200.
    EXPECT_EQ(pixel(96, 188), cell_color(3, 0));
    EXPECT_EQ(pixel(103, 199), cell_color(3, 1));
    EXPECT_EQ(pixel(104, 199), black);
    EXPECT_EQ(pixel(300, 48), cell_color(3, 1));
    EXPECT_EQ(pixel(300, 47), black);

    EXPECT_GT(count({81, 144, 119, 164}, black), 50);
    EXPECT_GT(count({81, 168, 95, 188}, black), 20);
    EXPECT_GT(count(rect_t::at(titled->rect.origin(), {80, 26}), 0xff40c0ff), 50);

    // Drawing again with the text hidden covers the old letters, so no black is left in the box.
    above->text_visibility = -1;
    text_layout_draw(*above);
    EXPECT_EQ(count(above->rect, black), 0);
}

TEST_F(TextLayout, IsPushedIntoTheScreenOnlyWhileItDraws) {
    write_frame();
    std::optional<math::point_t> start;
    const auto note_start = [&](text_layout&, phase_t, std::optional<math::point_t> point) {
        start = point;
        return false;
    };
    const text_layout_ptr box = text_layout_create_empty(640, 0, {40, 20}, note_start, text_layout::centred);
    text_layout_draw(*box);
    // The box would span 612 to 668, so it is pushed left to 640 - 56 = 584 and down to 0. The
    // text starts inside the border, 8 and 6 further. The stored rectangle stays as it was.
    EXPECT_EQ(start, (math::point_t{640 - 56 + 8, 6}));
    EXPECT_EQ(box->rect, rect_t::at({612, -16}, {56, 32}));

    box->flags |= text_layout::may_leave_screen;
    text_layout_draw(*box);
    EXPECT_EQ(start, (math::point_t{620, -10}));
}

TEST_F(TextLayout, EveryBoxIsDrawnOnceAFrame) {
    write_frame();
    // Declared before the boxes so that it outlives them, since their callbacks hold a reference
    // to it.
    std::string calls;
    const auto make = [&](char name, phase_t answer_to, std::uint32_t flags = 0) {
        const auto callback = [&calls, name, answer_to](text_layout&, phase_t phase, std::optional<math::point_t>) {
            calls += {name, static_cast<char>('0' + static_cast<int>(phase)), ' '};
            return phase == answer_to;
        };
        return text_layout_create_empty(100, 100, {}, callback, flags);
    };
    // Answering true to `created` refuses the box, which is then released at once.
    EXPECT_FALSE(make('r', phase_t::created));
    EXPECT_EQ(calls, "r0 r3 ");

    const text_layout_ptr custom = make('a', phase_t::before_draw);
    const text_layout_ptr early = make('b', phase_t::released);
    const text_layout_ptr owned = make('c', phase_t::released, text_layout::owner_draws);
    text_layout_ptr closing;
    // The box releases itself from its own callback, while the loop over the boxes is still
    // running.
    closing = text_layout_create_empty(0, 0, {}, [&](text_layout&, phase_t phase, std::optional<math::point_t>) {
        if (phase == phase_t::after_draw) {
            text_layout_release(closing);
        }
        return false;
    });
    calls.clear();
    text_layout_draw(*early);
    text_layout_draw_all();
    text_layout_begin_frame();
    text_layout_draw_all();
    // "b" was drawn by hand, so the first round draws just "a", which answers `before_draw` with
    // true and gets no `after_draw`. The new frame draws both. The box marked `owner_draws` is
    // passed over each time.
    EXPECT_EQ(calls, "b1 b2 a1 a1 b1 b2 ");
    EXPECT_FALSE(closing);
}

} // namespace
