/*
 * Drives the notice and question boxes of the HUD as a player would, by keys, mouse and pad, and
 * checks the answer, the sound and the end of each box. The make functions hand back a weak
 * pointer while the core holds the box, so a test sees a box close when its pointer expires.
 * Questions report through a callback into the fixture's answer, and frames must run between
 * opening, pressing and checking. The later tests cover what surrounds a box: the input held back
 * from the scene after a close, the rows of a longer question, and a box cleared away with its
 * scene.
 */
#include "core/support/function_nodes.h"
#include "interface/hud/manual.h"
#include "interface/hud/message_boxes.h"
#include "interface/support/hud_fixture.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "platform/window/pads.h"
#include "ui/widget/menu/menu.h"

#include <optional>

namespace velmora::Interface {
namespace {

class MessageBoxes : public test::hud_fixture_t {
protected:
    // Texts 1 and 2 label the answers of a question and 30 is the body of a notice. Number 31 is
    // left out on purpose, for the test of a missing text.
    MessageBoxes() { data.put_document(u"btText", R"json({"0": {"1": "Yes", "2": "No", "30": "Saved."}})json"); }

    // Opens a question and lets it settle. The old answer is cleared first, so that a box which
    // never calls back cannot pass on the answer of the round before. The 30 frames also outlast
    // the quarter second of held-back input that follows the close of an earlier box.
    std::weak_ptr<query_msgbox_t> ask(bool default_yes) {
        answer.reset();
        auto box = make_query_msgbox(
            core(), u"Leave the floor?", [this](bool yes) { answer = yes; }, default_yes);
        frames(30);
        return box;
    }

    /// The middle of a line of the box, on the screen.
    math::point_t line_centre(const widget::menu::menu_t& menu, std::int32_t line) {
        const math::rectf_t cell = menu.grid().GetCellRect({0, line});
        return {static_cast<std::int32_t>((cell.left + cell.right) / 2),
                static_cast<std::int32_t>((cell.top + cell.bottom) / 2)};
    }

    // Empty until a box calls back, which tells "no" apart from no answer at all.
    std::optional<bool> answer;
};

TEST_F(MessageBoxes, ANoticeSplitsItsLinesAndCentresThoseMarkedWithAPlus) {
    // Both kinds of line end split the text, and the one at the very end adds no third, empty
    // line. The plus is a mark and is taken off the text it centres.
    const auto box = make_notice_msgbox(core(), u"Found a key.\r\n+Gold 120\n", {});
    ASSERT_FALSE(box.expired());
    widget::menu::menu_t& menu = *box.lock()->menu();
    ASSERT_EQ(menu.line_count(), 2);
    const menu2::CMenu2Item* first = menu.grid().GetItem({0, 0});
    const menu2::CMenu2Item* second = menu.grid().GetItem({0, 1});
    EXPECT_EQ(first->text(), u"Found a key.");
    EXPECT_EQ(first->flags() & menu2::text_mode::center, 0U);
    EXPECT_EQ(second->text(), u"Gold 120");
    EXPECT_NE(second->flags() & menu2::text_mode::center, 0U);
    for (const menu2::CMenu2Item* line : {first, second}) {
        EXPECT_EQ(line->flags() & menu2::item_flags::caption, menu2::item_flags::caption) << "text to read, not rows";
    }

    // No box is made for an empty text, and its callback is not run in place of a close either.
    EXPECT_TRUE(make_notice_msgbox(core(), u"", [] { FAIL() << "an empty notice is never closed"; }).expired());
    EXPECT_TRUE(make_notice_msgbox_by_id(core(), 31, {}).expired()) << "a missing text gives no box";
    // The last argument moves the box from the middle by half screens: 640 - 0.5 x 640 = 320, and
    // 640 + 1 x 640 = 1280.
    EXPECT_EQ(make_notice_msgbox(core(), u"Left", {}, -0.5F).lock()->menu()->position().x, 320);
    EXPECT_EQ(make_notice_msgbox(core(), u"Right", {}, 1).lock()->menu()->position().x, 1280);
}

TEST_F(MessageBoxes, ANoticeClosesOnceWithTheSoundOfHowItWasClosed) {
    for (const auto& [key, sound] : {std::pair{VK_RETURN, 1}, {VK_ESCAPE, -1}, {VK_LBUTTON, 1}}) {
        int closed = 0;
        const auto box = make_notice_msgbox_by_id(core(), 30, [&] { ++closed; });
        frames(3);
        // A click needs a place on the screen, so the mouse button goes through the line's
        // rectangle and not through tap_key.
        if (key == VK_LBUTTON) {
            click(line_centre(*box.lock()->menu(), 0));
        } else {
            tap_key(key);
        }
        frames(2);
        EXPECT_TRUE(box.expired()) << key;
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(heard(), sound);
        frames(20);
    }
}

TEST_F(MessageBoxes, AQuestionIsAnsweredByKeysMouseAndPad) {
    struct case_t {
        const char* what;
        bool default_yes;
        // Gets the open box because the mouse cases have to ask it where its rows lie.
        std::function<void(query_msgbox_t&)> act;
        bool yes;
    };
    const case_t cases[] = {
        {"Enter on the first row", true, [this](auto&) { tap_key(VK_RETURN); }, true},
        {"Enter on the second row", false, [this](auto&) { tap_key(VK_RETURN); }, false},
        {"Y with the cursor on No", false, [this](auto&) { tap_key('Y'); }, true},
        {"N with the cursor on Yes", true, [this](auto&) { tap_key('N'); }, false},
        {"Escape", true, [this](auto&) { tap_key(VK_ESCAPE); }, false},
        {"down, then Enter", true,
         [this](auto&) {
             tap_key(VK_DOWN);
             tap_key(VK_RETURN);
         },
         false},
        {"a click on Yes", false, [this](auto& menu) { click(line_centre(menu.menu(), menu.yes_line())); }, true},
        {"a click on No", true, [this](auto& menu) { click(line_centre(menu.menu(), menu.yes_line() + 1)); }, false},
        {"the pad's A", true, [this](auto&) { tap_pad(XINPUT_GAMEPAD_A); }, true},
        {"the pad's B", true, [this](auto&) { tap_pad(XINPUT_GAMEPAD_B); }, false},
    };
    for (const case_t& each : cases) {
        SCOPED_TRACE(each.what);
        const auto box = ask(each.default_yes);
        ASSERT_FALSE(box.expired());
        // The cursor's column member counts the lines of the grid here. Yes stands on yes_line and
        // No on the line below it, so a default of No adds 1.
        EXPECT_EQ(box.lock()->menu().grid().GetCursor().column, box.lock()->yes_line() + (each.default_yes ? 0 : 1));
        each.act(*box.lock());
        frames(2);
        EXPECT_TRUE(box.expired());
        EXPECT_EQ(answer, std::optional(each.yes));
        // The sound follows the answer and not the way it was given: Enter on No sounds like
        // Escape.
        EXPECT_EQ(heard(), each.yes ? 1 : -1);
    }
}

// The scene below the box sees no input for a quarter of a second after the press that closed it, so that neither
// that press nor a quick second one acts there.
TEST_F(MessageBoxes, ThePressThatClosesABoxIsKeptFromTheSceneForAQuarterSecond) {
    struct case_t {
        const char* what;
        // The boxes are of different types, and a weak pointer to const void can watch any of
        // them, as the test asks just whether it has expired.
        std::function<std::weak_ptr<const void>()> open;
        std::function<void()> close;
    };
    const case_t cases[] = {
        {"a notice closed by Enter", [this] { return make_notice_msgbox_by_id(core(), 30, {}); },
         [this] { tap_key(VK_RETURN); }},
        {"a question answered by Y", [this] { return ask(false); }, [this] { tap_key('Y'); }},
        {"a question cancelled by the pad's B", [this] { return ask(true); }, [this] { tap_pad(XINPUT_GAMEPAD_B); }},
        {"the manual closed by Escape", [this] { return cockpit().open_manual({}); }, [this] { tap_key(VK_ESCAPE); }},
    };
    for (const case_t& each : cases) {
        SCOPED_TRACE(each.what);
        const std::weak_ptr<const void> box = each.open();
        frames(3);
        each.close();
        frames(2);
        ASSERT_TRUE(box.expired());
        int fresh = 0;
        // Stands in for the scene below. It goes in after the box has closed and counts the frames
        // whose input is passed on as fresh.
        const auto below = test::on_input([&](test::state_t& state) { fresh += state.fresh_input ? 1 : 0; });
        core().inputters().insert(below);
        frames(8);
        EXPECT_EQ(fresh, 0) << "12 frames after the press";
        frames(10);
        EXPECT_GT(fresh, 0) << "the scene takes input again";
        // The closing sound is read and dropped, as this test is not about sounds.
        static_cast<void>(heard());
    }
}

// A question of two lines keeps each on a row of its own, above Yes and No, so that no text is drawn over another.
TEST_F(MessageBoxes, AQuestionOfTwoLinesStandsAboveItsAnswers) {
    // Made directly, since ask() has a fixed question of one line.
    const auto box = make_query_msgbox(
        core(), u"Mira can go no further.\r\nRead the battle log first?", [this](bool yes) { answer = yes; }, false);
    frames(30);
    ASSERT_FALSE(box.expired());
    query_msgbox_t& query = *box.lock();
    menu2::CMenu2& grid = query.menu().grid();
    ASSERT_EQ(query.yes_line(), 2);
    EXPECT_EQ(grid.GetItem({0, 0})->text(), u"Mira can go no further.");
    EXPECT_EQ(grid.GetItem({0, 1})->text(), u"Read the battle log first?");
    EXPECT_EQ(grid.GetItem({0, 2})->text(), u"Yes");
    // Starts at 1 because each row is compared with the one above it. Rows may touch but not
    // overlap.
    for (std::int32_t line = 1; line < 4; ++line) {
        EXPECT_GE(grid.GetCellRect({0, line}).top, grid.GetCellRect({0, line - 1}).bottom) << line;
    }
    EXPECT_EQ(grid.GetCursor().column, 3) << "the cursor starts on No";
    tap_key('Y');
    frames(2);
    EXPECT_EQ(answer, std::optional(true));
}

TEST_F(MessageBoxes, ABoxEndedWithItsSceneCallsNothing) {
    bool called = false;
    // Counted beforehand, as the check is on the one entry that the box adds, whatever else is
    // there.
    const std::size_t before = core().suiciders().size();
    static_cast<void>(make_query_msgbox(
        core(), u"Quit?", u"Quit", [&](bool) { called = true; }, true));
    frames(2);
    EXPECT_EQ(core().suiciders().size(), before + 1);
    // Drops the core's hold on the box without an answer, as the end of a scene would.
    core().suiciders().clear();
    EXPECT_FALSE(called);
    EXPECT_EQ(heard(), 0);
}

} // namespace
} // namespace velmora::Interface
