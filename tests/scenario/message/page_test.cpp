/*
 * Plays pages through the message window and checks what reaches the screen, the timing values and
 * the log. Saying a page queues it and runs one frame, so an expectation straight after it sees a
 * page that has just begun, and further frames carry typing, fades and animation on. Settings,
 * flags and slots are shared state, so they are set before the page they should affect. The last
 * two tests draw nothing and feed keys to the skip and repeat functions.
 */
#include "platform/support/graphics_fixture.h"
#include "scenario/flow/modes.h"
#include "scenario/flow/pace.h"
#include "scenario/message/back_log.h"
#include "scenario/message/indicator.h"
#include "scenario/message/key_repeat.h"
#include "scenario/message/slots.h"
#include "scenario/message/text_options.h"
#include "scenario/message/typing.h"
#include "scenario/save/read_records.h"
#include "scenario/sound/voices.h"
#include "scenario/state/flags.h"
#include "scenario/state/waits.h"
#include "scenario/support/message_art.h"
#include "scenario/support/message_fixture.h"
#include "settings/message_window.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

namespace scenario {
namespace {

namespace art = test::message_art;
using test::IsColor;
using testing::HasSubstr;
using testing::Not;

constexpr math::rect_t name_line{140, 558, 1020, 584};
constexpr math::rect_t first_line{140, 586, 1020, 620};
constexpr math::rect_t second_line{140, 623, 1020, 659};
constexpr math::rect_t upper_first_line{140, 109, 1020, 143};

class Page : public test::message_fixture_t {
protected:
    Page() : message_fixture_t({1280, 720}, true) { settings::set_window_color({.value = 255, .alpha = 255}); }

    /// How many full-width characters are on a line.
    static int characters_in(const math::rect_t& line, gfx::color_t color = 0xffffffff) {
        // Text starts at x = 262 with 27 pixels to a character, and adding 26 rounds up, since ink
        // ends short of its cell. Ink ending at 368 gives (106 + 26) / 27 = 4. Only the right edge
        // counts, so a gap goes unnoticed.
        const math::rect_t box = ink(line, color);
        return box.empty() ? 0 : (box.right - 262 + 26) / 27;
    }
};

TEST_F(Page, TypesAtThePlayersSpeedUntilAKeyCompletesIt) {
    settings::message().text_speed = 4;
    say(u"■", {u"■■■■■■", u"■■■■■"});
    // The page has 6 + 5 = 11 characters, so this speed comes to about 45 ms each.
    EXPECT_NEAR(typing_time_ms(), 500, 1);
    EXPECT_NEAR(ink(name_line).left + ink(name_line).right, 2 * 262, 3);
    EXPECT_EQ(characters_in(first_line), 1);
    frames(9);
    EXPECT_EQ(characters_in(first_line), 4);
    EXPECT_EQ(characters_in(second_line), 0);

    tap_key(VK_RETURN);
    EXPECT_EQ(characters_in(second_line), 5);
    EXPECT_TRUE(page_wait().pending());

    // text_speed is still 4, so both characters are there after one frame only because a draw time
    // of 0 overrides it.
    text_options().draw_time = 0;
    say(u"", {u"■■"});
    EXPECT_EQ(characters_in(first_line), 2);
    EXPECT_TRUE(ink(name_line).empty());
    EXPECT_EQ(characters_in(second_line), 0);
    EXPECT_EQ(log.take(), "");
}

TEST_F(Page, GivesAutoModeTimeByItsLengthUnlessItIsUnvoicedAndToBeSkipped) {
    say(u"", {std::u16string(30, u'あ'), u"あ"});
    EXPECT_EQ(page_auto_time_ms(), 1000 + 30 * 60 + 60);
    // Typed at 115 ms a character, the second line starts 230 ms in, and has a second of its own from there.
    settings::message().text_speed = 0;
    say(u"", {u"ああ", u"あ"});
    EXPECT_EQ(page_auto_time_ms(), 230 + 1000 + 60);
    settings::message().text_speed = 12;

    settings::message().auto_no_voice_to_skip = true;
    say(u"", {u"あ"});
    EXPECT_EQ(page_auto_time_ms(), 1);
    PlayVoice(u"*silent");
    say(u"", {u"あ"});
    EXPECT_EQ(page_auto_time_ms(), 1060);
}

TEST_F(Page, WarnsOnceOfALineThatDoesNotFitAndKeepsItOutOfTheRest) {
    say(u"Mia", {u"一", u"二", u"三"});
    EXPECT_EQ(log.take(), "");

    say(u"", {u"\n\n\n■\n■"});
    EXPECT_EQ(log.take(),
              "\nscript:_text: warning. \n\n\n■\n■\n name  : Mia\n msg   : 一\n         二\n         三\n\n");
    // The fourth line starts at 584 + 3 * 39 = 701 and shows its top part. The fifth would start
    // at 740, below the screen, and must leave no trace up by the name.
    EXPECT_THAT(pixel(275, 716), IsColor(0xffffffff));
    EXPECT_THAT(pixel(275, 560), IsColor(0xff000050));
}

TEST_F(Page, TakesItsColourFromTheScriptOrFromHavingBeenRead) {
    settings::message().already_color = true;
    set_slot_font({.scale = 2, .color = 0xffff0000});
    MarkTextRead(u"start", 7);
    say(u"", {u"■"});
    // At scale 2 a character takes 54 pixels, so a width above 35 shows that the size was used as
    // well as the red.
    EXPECT_GT(ink({140, 584, 1020, 660}, 0xffff0000).width(), 35);

    MarkTextRead(u"start", 7);
    say(u"", {u"■"});
    EXPECT_FALSE(ink(first_line, 0xff00c0ff).empty());
}

TEST_F(Page, FadesOutWithItsFaceSlidingAwayAndComesBack) {
    const gfx::color_t scenery = pixel(200, 600);
    store_flag(flag_t::face_right, true);
    set_slot_face(u"mia");
    // The side is settled when the face is set: clearing the flag here leaves the face on the
    // right.
    store_flag(flag_t::face_right, false);
    queue_page_line(u"■");
    end_page(0, 0, false);
    frames();
    EXPECT_EQ(ink({1100, 500, 1280, 690}, art::face_color), (math::rect_t{1160, 570, 1280, 690}));
    EXPECT_EQ(msgwin_state().entries().back().face, u"mia");
    const gfx::color_t beside_face = pixel(1200, 560);

    hide_slots(false);
    frames(6);
    // Six frames in, the window is half faded, so blue lies midway between the scenery's and the
    // window's 0x50.
    EXPECT_NEAR(gfx::blue_of(pixel(200, 600)), (gfx::blue_of(scenery) + 0x50) / 2, 2);
    EXPECT_THAT(pixel(1200, 600), Not(IsColor(art::face_color, 8)));
    // This point is ten pixels above the face, which must not pass over it while sliding away.
    EXPECT_EQ(pixel(1200, 560), beside_face);
    frames(7);
    EXPECT_EQ(pixel(200, 600), scenery);
    EXPECT_EQ(characters_in(first_line), 0);

    store_flag(flag_t::adv_effect_enable, false);
    show_slots();
    frames();
    EXPECT_EQ(characters_in(first_line), 1);
}

TEST_F(Page, DimsTheOtherSlotWhileBothAreUpAndNeverFlashesAnUnusedOne) {
    store_flag(flag_t::multi_msg, true);
    const gfx::color_t scenery = pixel(200, 100);
    say(u"", {u"■■"});
    for (const bool show : {false, true}) {
        show ? show_slots() : hide_slots(false);
        frames();
        EXPECT_EQ(pixel(200, 100), scenery);
    }

    store_flag(flag_t::msg_upper, true);
    say(u"", {u"■■■"});
    EXPECT_EQ(characters_in(upper_first_line), 3);
    EXPECT_EQ(characters_in(first_line, 0xff7f7f88), 2);

    hide_slots(true);
    show_slots_at_once();
    frames();
    EXPECT_EQ(characters_in(first_line, 0xff7f7f88), 2);
}

TEST_F(Page, FollowsItsFrameAndTheScriptsDrawPoint) {
    const gfx::color_t scenery = pixel(200, 600);
    art::write_window(files, {.points = {{1100, -20}, {300, -160}, {400, -100}}});
    set_frame(u"", u"*", false);
    say(u"", {u"■"});
    EXPECT_EQ(pixel(200, 600), scenery);
    EXPECT_THAT(pixel(200, 521), IsColor(art::over_color));
    // The third point puts the text at (400, 720 - 100), and 13 across and 14 down is inside its
    // first glyph.
    EXPECT_THAT(pixel(413, 634), IsColor(0xffffffff, 60));

    // The text area began at the name's y, 547.
    text_options().draw_x = 50;
    text_options().draw_y = 47;
    frames();
    // The draw point moves the area's top from 547 to 47, so (413, 634) goes up 500 and right 50.
    EXPECT_THAT(pixel(463, 134), IsColor(0xffffffff, 60));

    set_frame(u"nothing", u"missing", false);
    say(u"", {u"■"});
    EXPECT_THAT(log.take(), HasSubstr("missing"));
    frames();
    EXPECT_EQ(log.take(), "");
    EXPECT_THAT(pixel(20, 600), IsColor(0xffffffff)) << "a band in the window's colour";
}

TEST_F(Page, ShowsTheIndicatorOnceTypedAndAnimatesItThroughAutoMode) {
    const auto indicator = [] { return pixel(1045, 698); };
    art::write_window(files, {.first_button = {0, 0}});
    set_frame(u"", u"", true);
    say(u"", {u"■"});
    EXPECT_FALSE(ink({1020, 660, 1060, 700}, 0xffc0c0c0).empty()) << "a glyph stands in for the sheet";

    art::write_indicator(files);
    DestroyIndicator();
    settings::message().text_speed = 0;
    say(u"", {u"■■"});
    EXPECT_THAT(indicator(), IsColor(0xff000050));
    frames(8);
    EXPECT_THAT(indicator(), IsColor(art::enabled_color));

    // The first pass turns auto mode on and settles on the AUTO colour, the second turns it off
    // and returns to STANDARD. The check after two frames catches the short BEGIN or END pattern
    // in between.
    for (const gfx::color_t lasting : {art::over_color, art::enabled_color}) {
        toggle_auto();
        frames(2);
        EXPECT_THAT(indicator(), IsColor(art::disabled_color));
        frames(8);
        EXPECT_THAT(indicator(), IsColor(lasting));
    }

    text_options().indicator_follows_text = true;
    frames();
    EXPECT_THAT(pixel(262 + 54 + 19, 584 + 39 + 13), IsColor(art::enabled_color));
    hide_slots(true);
    frames();
    EXPECT_TRUE(ink({300, 600, 400, 680}, art::enabled_color).empty());
}

TEST_F(Page, IgnoresAControlKeyThatWasDownBeforeSkippingWasBarred) {
    window::inject_key(VK_LCONTROL, true);
    EXPECT_TRUE(IsSkipRequested());
    // The flag discards the press in progress, not the key: after a release, a new press counts
    // with the flag still set.
    store_flag(flag_t::disable_ctrl_skip, true);
    EXPECT_FALSE(IsSkipRequested());
    window::inject_key(VK_LCONTROL, false);
    EXPECT_FALSE(IsSkipRequested());
    window::inject_key(VK_LCONTROL, true);
    EXPECT_TRUE(IsSkipRequested());
    store_flag(flag_t::disable_skip, true);
    EXPECT_FALSE(IsSkipRequested());
}

TEST_F(Page, RepeatsAHeldKeyAfterTheDelay) {
    const auto [delay, interval] = input.input().repeat();
    key_repeater_t repeater;
    // Each step gives the seconds passed, the key held and the key that should fire. A key fires
    // when pressed, after the full delay, then at each interval. Changing to key 2 starts the
    // delay over, so one interval later nothing fires. Key 0 means released, after which the same
    // key fires anew.
    const std::tuple<double, std::uint32_t, std::uint32_t> steps[] = {
        {0, 1, 1},        {delay / 2, 1, 0}, {delay / 2, 1, 1}, {interval / 2, 1, 0}, {interval / 2, 1, 1}, {0, 2, 2},
        {interval, 2, 0}, {0, 0, 0},         {0, 2, 2}};
    for (const auto& [seconds, key, fired] : steps) {
        EXPECT_EQ(KeyRepeat(repeater, seconds, key), fired);
    }
}

} // namespace
} // namespace scenario
