/*
 * Pins down the key guide of the HUD: where its table lies, how a text is fitted into a cell, how
 * guides fade, and how the manual and a click wait end. The layout and the fit are plain functions
 * tested by numbers alone, while the rest runs on the HUD fixture. Guides sit in one list behind
 * free functions: set_operation_guide adds or hides them, draw_operation_guides steps them, and
 * operation_guides shows which are left. Boxes are watched through weak pointers, so an expired
 * one proves that the box has gone.
 */
#include "device/d3d/app.h"
#include "device/text/icon_sheet.h"
#include "foundation/files/file_kinds.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/key_texts.h"
#include "interface/hud/manual.h"
#include "interface/support/hud_fixture.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "settings/screen.h"

#include <cmath>
#include <limits>
#include <optional>

namespace velmora::Interface {
namespace {

// The table is 15 rows high, and one label column and three key columns wide. At 1280 x 720 that
// is 200 + 3 x 312 = 1136 across, so the left edge is (1280 - 1136) / 2 = 72, and 720 - 600 = 120
// is left to share out above and below. A factor of NaN acts as 0.55 does: 120 x 0.55 = 66.
TEST(GuideLayout, TheTableIsCentredAcrossAndPlacedDownByTheFactor) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct case_t {
        math::extent_t screen;
        float vertical;
        guide_layout_t layout;
    };
    const case_t cases[] = {
        {{1280, 720}, nan, {200, 312, 40, 72, 66, 1208, 666, {72, 66, 1208, 666}}},
        {{1280, 720}, 0, {200, 312, 40, 72, 0, 1208, 600, {72, 0, 1208, 600}}},
        {{1920, 1080}, 0.55F, {300, 468, 60, 108, 99, 1812, 999, {108, 99, 1812, 999}}},
        // Letterboxed: 1.0 of a 1600 x 720 screen is the 1280 x 720 area from x 160.
        {{1600, 720}, 1, {200, 312, 40, 232, 120, 1368, 720, {232, 120, 1368, 720}}},
    };
    for (const case_t& each : cases) {
        const guide_layout_t got = layout_guide(settings::screen_of_size(each.screen), each.vertical);
        EXPECT_EQ(got.label_width, each.layout.label_width);
        EXPECT_EQ(got.column_width, each.layout.column_width);
        EXPECT_EQ(got.row_height, each.layout.row_height);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((math::rectf_t{got.left, got.top, got.right, got.bottom}),
                  (math::rectf_t{each.layout.left, each.layout.top, each.layout.right, each.layout.bottom}))
            << each.screen.width << " " << each.vertical;
        EXPECT_EQ(got.backdrop, each.layout.backdrop);
    }
}

// A text that fits is merely centred: (200 - 100) / 2 = 50. One that is too wide is narrowed to
// 97% of the cell, and its height shrinks by the square root of that scale, so it loses less
// height than width.
TEST(GuideLayout, LongTextsShrinkToTheCell) {
    const cell_fit_t short_text = fit_guide_cell({0, 0, 200, 40}, {100, 20});
    EXPECT_EQ(short_text.scale, (math::vec2_t{1, 1}));
    EXPECT_EQ(short_text.position, (math::vec2_t{50, 10}));

    const cell_fit_t long_text = fit_guide_cell({0, 0, 200, 40}, {400, 20});
    EXPECT_FLOAT_EQ(long_text.scale.x, 0.485F) << "200 x 0.97 / 400";
    EXPECT_FLOAT_EQ(long_text.scale.y, std::sqrt(0.485F));
    EXPECT_FLOAT_EQ(long_text.position.x, 3);
    EXPECT_FLOAT_EQ(long_text.position.y, 20 - 10 * std::sqrt(0.485F));
}

class OperationGuide : public test::hud_fixture_t {
protected:
    // The list of guides is not part of the fixture, so a guide left in it would reach the next
    // test. The hide without a fade marks them and the draw steps them out, while the base fixture
    // is still up.
    ~OperationGuide() override { set_operation_guide(false, 0, 0), draw_operation_guides(); }
};

TEST_F(OperationGuide, FadesByTheClockAndFasterWhileSkipping) {
    manual_draw_t at_once(0.55F, 0);
    EXPECT_EQ(at_once.progress(), 1);
    EXPECT_EQ(at_once.line_color(), 0xFFFFFFFFU);
    EXPECT_FALSE(at_once.step(10, false));
    at_once.hide(0);
    EXPECT_TRUE(at_once.step(10.01, false)) << "dropped without drawing again";

    for (const auto& [skip, seconds] : {std::pair{false, 0.5}, {true, 0.1}}) {
        manual_draw_t fading(0.55F, 0.5);
        EXPECT_EQ(fading.progress(), 0);
        // The first step sets the moment the fade counts from, so the large clock value of 100
        // does not finish it. A result of true would mean that the guide can be dropped.
        EXPECT_FALSE(fading.step(100, skip));
        EXPECT_FALSE(fading.step(100 + seconds / 2, skip));
        EXPECT_NEAR(fading.progress(), 0.5, 1e-9);
        EXPECT_EQ(gfx::alpha_of(fading.line_color()), 127);
        EXPECT_FALSE(fading.step(100 + seconds, skip));
        EXPECT_EQ(fading.progress(), 1);
        EXPECT_FALSE(fading.animating());
    }
}

TEST_F(OperationGuide, ShowingAgainFadesTheOldGuideOut) {
    set_operation_guide(true, 0.55F, 0.5);
    set_operation_guide(true, 0.3F, 0.5);
    ASSERT_EQ(operation_guides().size(), 2U);
    EXPECT_FALSE(operation_guides()[0]->showing());
    EXPECT_TRUE(operation_guides()[1]->showing());
    EXPECT_EQ(operation_guides()[1]->layout().top, 36) << "round(120 x 0.3)";
    set_operation_guide(false, 0.55F, 0);
    draw_operation_guides();
    EXPECT_TRUE(operation_guides().empty()) << "an immediate hide drops both at their next step";
}

TEST_F(OperationGuide, KeyNamesAreWrittenAsTheyStandWhereOtherCellsReadTags) {
    // The keys are decimal: 329 is the 0x149 and 330 the 0x14A asked for below. One text is
    // nothing but a colour tag, the other nothing but an icon tag.
    data.put_document(u"btText", R"json({"0": {
        "329": ["[ff0000]", "[ff0000]", "[ff0000]", "[ff0000]"],
        "330": ["{00}", "{00}", "{00}", "{00}"]}})json");
    ASSERT_TRUE(LoadFontIcons(CreateFileName(FILE_KIND::image, u"frame4"), 2, 2, 16));
    manual_draw_t guide(0.55F, 0);
    EXPECT_GT(guide.cell_size(0x149, guide_kind::keyboard).x, 0) << "a key may be called [";
    for (const std::int32_t kind : {guide_kind::label, guide_kind::description, guide_kind::pad}) {
        EXPECT_EQ(guide.cell_size(0x149, kind).x, 0) << kind;
        EXPECT_GT(guide.cell_size(0x14A, kind).x, 0) << "an icon takes its room, so the cell is centred: " << kind;
    }
    ReleaseFontIcons();
}

TEST_F(OperationGuide, TheTableCoversTheScreenWhateverTheScenesViewportAndGivesItBack) {
    manual_draw_t guide(0.55F, 0);
    const math::viewport_t corner{.width = 64, .height = 64};
    // Empty until the callback has run, so a frame that never drew fails the comparison too.
    std::optional<math::viewport_t> after;
    on_draw = [&] {
        D3D_Device().set_viewport(corner);
        guide.draw();
        after = D3D_Device().viewport();
    };
    frames(1);
    EXPECT_EQ(after, corner);
    EXPECT_NE(pixel(640, 400), 0xFF000000U) << "the key columns at the middle of the table";
}

TEST_F(OperationGuide, TheManualClosesOnAClickWithItsSound) {
    for (const auto& [key, sound] : {std::pair{VK_F2, 1}, {VK_RETURN, 1}, {VK_SPACE, -1}, {VK_ESCAPE, -1}}) {
        int confirmed = 0;
        const std::weak_ptr<manual_t> manual = cockpit().open_manual([&] { ++confirmed; });
        frames(2);
        ASSERT_FALSE(manual.expired());
        tap_key(key);
        frames(2);
        EXPECT_TRUE(manual.expired()) << key;
        EXPECT_EQ(confirmed, 1);
        EXPECT_EQ(heard(), sound);
        // Outlasts the quarter second for which input is held back after a close, so that the next
        // round starts afresh.
        frames(20);
    }
}

TEST_F(OperationGuide, AWaitCanEndSilentlyOrByItsTime) {
    int confirmed = 0;
    bool waiting = true;
    const std::weak_ptr<click_wait_t> silent = pre_shared::make<click_wait_t>(
        core(), [&] { ++confirmed; }, [&](const inputter::state_t&) { return waiting; }, click_wait_t::no_time_out);
    frames(2);
    // The condition is asked again as frames go by. Once it gives false the wait ends without its
    // callback and without a sound.
    waiting = false;
    frames(2);
    EXPECT_TRUE(silent.expired());
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(heard(), 0);

    const std::weak_ptr<click_wait_t> timed = pre_shared::make<click_wait_t>(
        core(), [&] { ++confirmed; }, nullptr, 0.5);
    // Twenty frames are less than the half second and forty are more. The one confirmation comes
    // from this wait, as the silent one left the count at 0.
    frames(20);
    EXPECT_FALSE(timed.expired());
    frames(20);
    EXPECT_TRUE(timed.expired());
    EXPECT_EQ(confirmed, 1);
}

} // namespace
} // namespace velmora::Interface
