/*
 * Pushes lines into the cockpit and follows them to two places: the dynamic log, which shows the
 * latest few until they drift off and fade, and the history, which is sorted by key and can be
 * opened as a window or written out as text. A holder passed with a line keeps it in place on
 * screen while the holder lives. Time moves on with frames(), at 60 frames a second.
 */
#include "interface/hud/cockpit.h"
#include "interface/support/hud_fixture.h"
#include "ui/widget/font_text.h"
#include "ui/widget/gradation_box.h"
#include "ui/widget/menu/menu.h"

#include <string>

namespace velmora::Interface {
namespace {

using testing::ElementsAre;

class BattleLogs : public test::hud_fixture_t {
protected:
    // Needs a log on screen, since dynamic_log() is null when there is none. The oldest line comes
    // first.
    std::vector<double> positions() {
        std::vector<double> result;
        for (const auto& line : cockpit().dynamic_log()->lines()) {
            result.push_back(line.position);
        }
        return result;
    }

    std::vector<std::u16string> history() {
        std::vector<std::u16string> result;
        for (const log_record_t& record : cockpit().sorted_history()) {
            result.emplace_back(record.text.view());
        }
        return result;
    }
};

TEST(LogTexts, TrimsAndFormatsOnlyOneCount) {
    EXPECT_EQ(trim_spaces(u"  A  "), u"A");
    EXPECT_EQ(trim_spaces(u"\t\r\n "), u"");
    // Only the first integer conversion is replaced, and its width is dropped: %5u becomes a bare
    // 6 and the later %d stays. Others, such as %s and %n, are left as plain text.
    const std::pair<std::u16string_view, std::u16string_view> headings[] = {
        {u"Log (%d lines)", u"Log (6 lines)"}, {u"%5u lines %s %d 100%", u"6 lines %s %d 100%"},
        {u"%s%n then %ld", u"%s%n then 6"},    {u"no number", u"no number"},
        {u"ends in %", u"ends in %"},
    };
    for (const auto& [format, shown] : headings) {
        EXPECT_EQ(format_count(format, 6), shown) << std::string(format.begin(), format.end());
    }
}

TEST_F(BattleLogs, ATrimmedLineIsRecordedAndShownAndBlankOnesAreIgnored) {
    cockpit().push_log(1, u"   ", {});
    EXPECT_EQ(cockpit().dynamic_log(), nullptr);
    EXPECT_TRUE(cockpit().sorted_history().empty());

    cockpit().push_log(1, u"  A  ", {});
    ASSERT_NE(cockpit().dynamic_log(), nullptr);
    EXPECT_EQ(cockpit().dynamic_log()->lines().front().text->text().view(), u"A");
    ASSERT_EQ(cockpit().sorted_history().size(), 1U);
    EXPECT_EQ(cockpit().sorted_history().front().text.view(), u"A");

    const auto holder = std::make_shared<int>();
    cockpit().push_log(2, u" ", holder);
    EXPECT_EQ(cockpit().dynamic_log()->lines().size(), 2U) << "shown while its holder lives";
    EXPECT_EQ(cockpit().sorted_history().size(), 1U) << "never recorded";
}

TEST_F(BattleLogs, SixLinesInOneFrameLeaveFiveShownAndSixRecorded) {
    for (int i = 0; i < 6; ++i) {
        cockpit().push_log(static_cast<std::uint64_t>(i), u"line " + std::u16string(1, u'0' + i), {});
    }
    EXPECT_THAT(positions(), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(cockpit().dynamic_log()->lines().front().text->text().view(), u"line 1");
    EXPECT_EQ(cockpit().dynamic_log()->lines().back().text->position().y, 0);
    EXPECT_EQ(cockpit().dynamic_log()->lines().front().text->position().y, -96);
    EXPECT_EQ(cockpit().sorted_history().size(), 6U);
}

TEST_F(BattleLogs, LinesDriftUpAndFadeOnceReadAndTheLogLeavesWhenEmpty) {
    cockpit().push_log(1, u"first", {});
    cockpit().push_log(2, u"second", {});
    // Held weakly, so that the test does not itself keep the log alive and expired() can show that
    // it was dropped.
    const std::weak_ptr<dynamic_log_t> log = cockpit().dynamic_log();
    frames(12);
    EXPECT_NEAR(log.lock()->opacity(), 1.0, 1e-9) << "fades in at 5 a second";
    EXPECT_THAT(positions(), ElementsAre(4, 5)) << "held for 2 s";
    frames(228);
    // Released after 2 s, they drift towards slots 0 and 1 at a slot a second.
    ASSERT_FALSE(log.expired());
    // 240 frames are 4 s: after 2 s of holding, 2 s of drifting take 4 to 2 and 5 to 3. The
    // tolerance of 0.05 is three frames of drift.
    EXPECT_NEAR(positions()[0], 2, 0.05);
    EXPECT_NEAR(positions()[1], 3, 0.05);
    frames(210);
    EXPECT_TRUE(log.expired()) << "the log has gone with its last line";
    EXPECT_EQ(cockpit().dynamic_log(), nullptr);
    cockpit().push_log(3, u"again", {});
    EXPECT_EQ(cockpit().dynamic_log()->opacity(), 0) << "a new log fades in";
}

TEST_F(BattleLogs, AHeldLineKeepsItsSlotAndTheLinesAfterIt) {
    auto holder = std::make_shared<int>();
    cockpit().push_log(1, u"held", holder);
    cockpit().push_log(2, u"free", {});
    frames(4 * 60);
    // The second line has no holder but waits behind the held one. Without the holder the two
    // would be near 2 and 3 by now, as in the test above.
    EXPECT_THAT(positions(), ElementsAre(4, 5));
    EXPECT_EQ(cockpit().dynamic_log()->background().rect().top, -144);
    holder.reset();
    frames(60);
    EXPECT_LT(positions().front(), 4);
}

TEST_F(BattleLogs, TheHistoryIsSortedStablyByKeyAndItsWindowClosesOnce) {
    // The first pair is spelled out to fix the element type for the bare braces after it. Key 2
    // comes twice, and b1 has to stay ahead of b2.
    for (const auto& [key, text] : {std::pair{5U, u"e"}, {2U, u"b1"}, {9U, u"i"}, {2U, u"b2"}, {1U, u"a"}}) {
        cockpit().push_log(key, text, {});
    }
    EXPECT_THAT(history(), ElementsAre(u"a", u"b1", u"b2", u"e", u"i"));

    int closed = 0;
    const std::weak_ptr<stable_log_t> window = cockpit().open_log_history([&] { ++closed; }, 0);
    ASSERT_FALSE(window.expired());
    EXPECT_EQ(window.lock()->menu().line_count(), 5);
    frames(2);
    window.lock()->menu().inject_cancel();
    frames(3);
    EXPECT_TRUE(window.expired());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(heard(), -1) << "se002";
}

TEST_F(BattleLogs, TheHistoryWindowStepsALineAtATimeAndPagesWithoutWrappingOrMovingThePointer) {
    for (const char16_t* text : {u"a", u"b", u"c"}) {
        cockpit().push_log(1, text, {});
    }
    const std::weak_ptr<stable_log_t> window = cockpit().open_log_history({}, 1);
    frames(2);
    widget::menu::menu_t& menu = window.lock()->menu();
    menu2::CMenu2& grid = menu.grid();
    EXPECT_EQ(grid.GetCursor().column, 0) << "opened on the first line";

    using enum menu2::Input_ID;
    struct case_t {
        menu2::Input_ID given;
        menu2::Input_ID passed;
        bool flagged;
        std::int32_t line_after;
    };
    const case_t cases[] = {
        {Down, None, false, 1},        {Down, None, false, 2}, {Down, None, false, 2},     {Up, None, false, 1},
        {PageDown, PageDown, true, 1}, {Left, Left, true, 1},  {Decide, Decide, false, 1}, {Cancel, Cancel, false, 1},
    };
    inputter::state_t state;
    for (const case_t& each : cases) {
        menu2::input_t input{.id = each.given};
        EXPECT_FALSE(menu.input_hook(state, grid, input));
        EXPECT_EQ(input.id, each.passed) << static_cast<int>(each.given);
        EXPECT_EQ(input.repeat, each.flagged) << static_cast<int>(each.given);
        EXPECT_EQ(input.by_mouse, each.flagged) << static_cast<int>(each.given);
        EXPECT_EQ(grid.GetCursor().column, each.line_after) << static_cast<int>(each.given);
    }
}

TEST_F(BattleLogs, TheHistoryIsWrittenOutCutAtAGraphemeBoundary) {
    // The largest 64-bit key is pushed first and must come out last; taken as signed it would be
    // -1 and sort to the front.
    cockpit().push_log(18446744073709551615ULL, u"last", {});
    cockpit().push_log(7, u"first", {});
    // 65,533 letters, then a letter with a combining accent that would end one unit past the limit.
    cockpit().push_log(8, std::u16string(65533, u'a') + u"e\u0301z", {});
    std::u16string out;
    // A plain cut at 65,534 units would keep the e and lose its accent, so the whole letter goes
    // and 65,533 units remain.
    cockpit().write_log(out);
    const std::u16string expected =
        u"7: first\r\n8: " + std::u16string(65533, u'a') + u"\r\n18446744073709551615: last\r\n";
    EXPECT_EQ(out.size(), expected.size());
    // Compared as a bool so that a failure does not print 65,000 letters.
    EXPECT_TRUE(out == expected);
}

TEST_F(BattleLogs, AnEmptyHistoryOpensNoWindow) {
    bool closed = false;
    // The callback does not run either, so a caller cannot count on it to carry on after an empty
    // history.
    EXPECT_TRUE(cockpit().open_log_history([&] { closed = true; }, 1).expired());
    EXPECT_FALSE(closed);
}

} // namespace
} // namespace velmora::Interface
