/*
 * Drives the message window from Lua: measuring, building pages, and setting options far out of
 * range. Text is typed on the open page, and end_page followed by frames moves it into the record
 * that the tests read. Options stay set between calls until reset_message_window, so rows and
 * steps depend on their order.
 */
#include "bindings/families.h"
#include "scenario/flow/pace.h"
#include "scenario/message/back_log.h"
#include "scenario/message/message_window.h"
#include "scenario/message/slots.h"
#include "scenario/message/text_options.h"
#include "scenario/message/typing.h"
#include "scenario/support/message_fixture.h"
#include "script/support/script_fixture.h"
#include "script/variables.h"

#include <gmock/gmock.h>

namespace scenario {
namespace {

using testing::ElementsAre;

class StoryText : public test::message_fixture_t {
protected:
    StoryText() : message_fixture_t({1280, 720}, true) {}

    test::scripts_t scripts{files, {bindings::bind_story_text}};
};

TEST_F(StoryText, MeasuresTextAndFonts) {
    set_named_int("Code", 123);
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"_GetMsgLength('a[ff0000]{剣/つるぎ}{x}#1', false)", "6"},
        {"_GetMsgLength('a[ff0000]{剣/つるぎ}{x}#1', true)", "5"},
        {"_GetMsgLength('e\u0301😀', true), _GetMsgLength(nil, true)", "2, 0"},
        {"_GetTextFontSizeBase(), _GetTextHeightBase()", "27, 39"},
        {"_font(1.5, -1, true, false, false, '', 1, 2, 3) return _GetTextFontSize(), _GetTextHeight()", "40, 52"},
        {"_font(0/0, 700, nil, nil, nil, 'Serif', 1, 2, 3) return _GetTextFontSize()", "27"},
        {"_SetTextColumn(12) return _GetTextColumn()", "12"},
        {"_SetTextColumn(0) return _GetTextColumn()", "28"},
    };
    for (const auto& [code, results] : cases) {
        EXPECT_EQ(scripts.eval(code), results) << code;
    }
}

TEST_F(StoryText, BuildsPagesAndRecords) {
    set_named_int("Code", 42);
    // The record from _RecordLog goes in ahead of the page still being built, which keeps its own
    // name and face.
    EXPECT_EQ(scripts.eval("_name('#1st') _face('mia') _RecordLog('a\\nb', 'Sign', 'v', 'f') return _text('is #1')"),
              "true");
    end_page(0, 0, false);
    frames();
    scripts.eval("_name('*nobody') _text('x')");
    end_page(0, 0, false);
    frames();

    const auto& pages = msgwin_state().entries();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(std::tie(pages[0].name, pages[0].face), std::tuple(u"Sign", u"f"));
    EXPECT_EQ(std::tie(pages[1].name, pages[1].face), std::tuple(u"42", u"mia"));
    EXPECT_THAT(pages[1].lines, ElementsAre(u"is 42"));
    // A name beginning with * is not shown, and the face mia does not carry over to this page.
    EXPECT_EQ(pages[2].name + pages[2].face, u"");
}

TEST_F(StoryText, SurvivesWildSettingsAndForgetsThemForANewScene) {
    scripts.eval("_SetTextDrawPoint(-20000, 5)");
    // Each coordinate is judged by itself: -20000 leaves x unset while 5 is kept.
    EXPECT_EQ(std::pair(text_options().draw_x, text_options().draw_y),
              std::pair(std::optional<int>(), std::optional(5)));

    scripts.eval("_SetTextDrawPoint(2e9, 2e9) _SetTextColumn(2^31 - 1) _SetTextDrawTime(1/0) "
                 "_SetEnterCursor(true, true, false) _font(0.01, 1e9, true, true, true, ('x'):rep(99), -1, 999, 0) "
                 "_frame('..\\\\..\\\\x', '*', true) _face('..\\\\..\\\\..\\\\x') _text('ab{c/d}')");
    end_page(0, 0, false);
    frames();
    complete_typing();
    frames();
    EXPECT_FALSE(text_is_typing());

    reset_message_window();
    EXPECT_EQ(scripts.eval("_GetTextColumn(), _GetTextFontSize()"), "28, 27");
    // The box is 27 pixels each way, the standard font size, so ink there shows that size and
    // place are back.
    say(u"", {u"■"});
    EXPECT_FALSE(ink({262, 584, 289, 611}).empty());
}

} // namespace
} // namespace scenario
