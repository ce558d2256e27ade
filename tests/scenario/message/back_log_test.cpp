/*
 * Tests the back log from the condensing of text lines to the window that scrolls through recorded
 * pages. Pages enter the store either directly through Record or by being said in the message
 * window, and keys, wheel and pointer then work the log frame by frame. Opening and closing take
 * several frames, so the tests let these pass before they look at the window or send more input.
 * Much of the checking is that the page underneath is still waiting afterwards.
 */
#include "platform/support/graphics_fixture.h"
#include "scenario/flow/modes.h"
#include "scenario/message/back_log.h"
#include "scenario/message/back_log_lines.h"
#include "scenario/message/back_log_window.h"
#include "scenario/message/buttons.h"
#include "scenario/message/slots.h"
#include "scenario/sound/speakers.h"
#include "scenario/sound/voices.h"
#include "scenario/state/flags.h"
#include "scenario/state/waits.h"
#include "scenario/support/message_art.h"
#include "scenario/support/message_fixture.h"
#include "settings/screen.h"
#include "ui/frame_menu/menu.h"

#include <gmock/gmock.h>

namespace scenario {
namespace {

using lines_t = std::vector<std::u16string>;
using testing::ElementsAre;

TEST(BackLogLines, AreCondensedToThreeAroundTheLongest) {
    // Empty lines and tags such as {1F} go first. If more than three lines are left, blank ones
    // are dropped and those before and after the longest are joined, with [] to end a colour: a,
    // b, long, c, d becomes "a []b", "long", "c []d". A blank line among only three stays, as the
    // " " in the second case does. Of equally long lines, the first wins in "long a b long" but
    // the last wins in "a long b long".
    const std::pair<std::u16string_view, lines_t> cases[] = {
        {u"", {u""}},
        {u"a{1F}{}{x}\r\n\r\nb\r \n", {u"a{x}", u"b", u" "}},
        {u"a\n\u3000\n[ff0000]\t[]\nb", {u"a", u"b"}},
        {u"a\nb\nlong\nc\nd", {u"a []b", u"long", u"c []d"}},
        {u"long\na\nb\nlong", {u"long", u"a []b []long"}},
        {u"a\nlong\nb\nlong", {u"a []long []b", u"long"}},
        {u"longest\n [0][ff0000] a [] \n[ffffff][]b\nc[", {u"longest", u"[ff0000]a []b []c["}},
        // Blank characters that mean something in a pattern.
        {u"a\n^\\-\n-\nb\n_", {u"a", u"b", u"_"}},
    };
    for (const auto& [message, lines] : cases) {
        EXPECT_EQ(condense_log_lines(split_log_lines(message), u"^\\-\u3000 "), lines);
    }
}

class BackLog : public test::message_fixture_t {
protected:
    explicit BackLog(math::extent_t screen = {1280, 720}, bool japanese = false)
        : message_fixture_t(screen, japanese) {}

    // Gives count pages in all: count - 1 are recorded directly and the last is really on display,
    // so that a page wait is pending.
    void read_pages(int count) {
        for (int page = 1; page < count; ++page) {
            store.Record(u"Earlier");
        }
        say(u"Mia", {u"Latest"});
    }

    /// It takes no input for a moment afterwards.
    void open_with(std::uint8_t key) {
        tap_key(key);
        frames(14);
        ASSERT_TRUE(store.IsOpen());
    }

    /// The top entry and the selected row.
    std::pair<int, int> place() const { return {store.window()->view().top(), store.window()->view().selected_row()}; }

    CBackLog& store = msgwin_state();
};

TEST_F(BackLog, RecordsEachPageOnceUnlessItIsBlankOrRecordingIsOff) {
    say(u"Mia", {u"[ff0000]red", u"plain", u"[00ff00]green[]", u""});
    // Several frames pass with the same page showing, and it must still be recorded once.
    frames(3);
    say(u"", {u" \u3000"});
    store_flag(flag_t::disable_record, true);
    say(u"", {u"secret"});
    store_flag(flag_t::disable_record, false);
    frames();
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.entries()[0].name, u"Mia");
    // The first line leaves its red open, so [] is put before "plain" to keep the colour from
    // running on. The third line starts with a colour of its own and needs nothing.
    EXPECT_THAT(store.entries()[0].lines, ElementsAre(u"[ff0000]red", u"[]plain", u"[00ff00]green[]", u""));

    // The added voice waits for the next page that is said and passes over the direct Record. It
    // also makes a blank page worth keeping, unlike the blank one above.
    store.AddVoice(u"Ms001");
    store.Record(u"aside", u"Sign", u"", u"post");
    say(u"", {u" "});
    ASSERT_EQ(store.Count(), 3);
    EXPECT_THAT(store.entries()[2].voices, ElementsAre(u"Ms001"));

    store.Open(false);
    // Nothing is recorded while the log is open, so "lost" must not turn up in the dump.
    store.Record(u"lost");
    log.take();
    store.Dump();
    EXPECT_THAT(log.take(), testing::EndsWith("<back 2>\n name  : Sign\n face  : post\n voice : \n msg   : aside\n"
                                              "<back 3>\n name  : \n voice : Ms001\n msg   :  \n"
                                              "<new>\n name  : \n voice : Ms001\n msg   :  \n"));
    store.Reset();
    store.Dump();
    EXPECT_EQ(log.take(), "<none>\n");
}

TEST_F(BackLog, MovesByTheKeysAndClosesPastTheNewestPage) {
    read_pages(10);
    open_with(VK_UP);
    EXPECT_FALSE(current_slot_shown());
    // Four rows are visible, so ten pages give a highest top of 6. Page keys move by three, which
    // keeps one row in sight: from 5, VK_NEXT would reach 8 and is held at 6. The selected row
    // stays in place unless the top can't move any further or VK_HOME or VK_END sets it.
    const std::pair<std::uint8_t, std::pair<int, int>> steps[] = {
        {VK_UP, {6, 2}}, {VK_PRIOR, {3, 2}}, {VK_HOME, {0, 0}}, {VK_UP, {0, 0}},   {VK_NEXT, {3, 0}},
        {VK_UP, {2, 0}}, {VK_NEXT, {5, 0}},  {VK_NEXT, {6, 0}}, {VK_DOWN, {6, 1}}, {VK_END, {6, 3}},
    };
    for (const auto& [key, expected] : steps) {
        tap_key(key);
        EXPECT_EQ(place(), expected) << int{key};
    }
    // The newest page is already selected, so one more step down closes the log. The page itself
    // must not turn from the same key.
    tap_key(VK_DOWN);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(current_slot_shown());
    frames(13);
    EXPECT_EQ(store.window(), nullptr);
    EXPECT_TRUE(page_wait().pending());

    open_with(VK_HOME);
    EXPECT_EQ(place(), std::pair(0, 0));
}

TEST_F(BackLog, PutsFewPagesAtTheBottomAndFollowsTheWheelWithoutTurningThePage) {
    const auto roll = [this](int notches) {
        window::inject_wheel(notches * WHEEL_DELTA);
        frames();
    };
    read_pages(2);
    {
        const flag_scope_t barred(flag_t::disable_log, true);
        roll(1);
        EXPECT_FALSE(store.IsOpen());
    }
    roll(1);
    frames(13);
    ASSERT_TRUE(store.IsOpen());
    // Two pages fill rows 2 and 3, and the rows above them stay empty. This is why VK_PRIOR ends
    // on row 2 with the top still 0.
    EXPECT_EQ(store.window()->entry_in(1), nullptr);
    tap_key(VK_PRIOR);
    EXPECT_EQ(place(), std::pair(0, 2));

    // Far more notches than it takes to pass the newest page. The surplus must not reach the page
    // below and turn it.
    for (int frame = 0; frame < 25; ++frame) {
        roll(-1);
    }
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(page_wait().pending());
}

TEST_F(BackLog, ScrollsByItsArrowsTrackAndThumb) {
    read_pages(104);
    open_with(VK_UP);
    click({1272, 8});
    EXPECT_EQ(place(), std::pair(99, 3));
    click({1272, 100});
    EXPECT_EQ(place(), std::pair(96, 3));

    // The track is 672 pixels long, from y 16.
    window::inject_pointer({1272, 16 + 645 + 8});
    window::inject_button(VK_LBUTTON, true);
    frames();
    // At y 360 the thumb's start is 360 - 8 - 16 = 336, half of 672, which gives a top of 50.
    // Moving too far sideways puts the top back to 96, where the drag began, and a pointer above
    // the track is held at 0.
    for (const auto& [pointer, top] : {std::pair(math::point_t{1272, 360}, 50), {{800, 360}, 96}, {{1272, 0}, 0}}) {
        window::inject_pointer(pointer);
        frames();
        EXPECT_EQ(place().first, top);
    }
    EXPECT_THAT(pixel(1272, 24), test::IsColor(test::menu_art::thumb_color));
}

TEST_F(BackLog, ReplaysTheVoicesOfAClickedRowThatCanBeHeard) {
    // Rows are 180 pixels high, so three pages stand in rows 1 to 3.
    const auto has_icon = [](int row) { return pixel(211, row * 180 + 65) == test::message_art::down_color; };
    test::message_art::write_voice_icon(files);
    put_voice("Ms001", 5);
    put_voice("Me001", 5);
    store.Record(u"Hers", u"", u"Ms001");
    store.Record(u"His", u"", u"Me001");
    read_pages(1);
    speaker_voice_volume(u"Me001");
    // With this speaker switched off, the second page has a voice that can't be heard: its row
    // shows no icon, and a click selects it without a sound.
    SetSpeakerVoice(1191, 100, false);
    open_with(VK_UP);
    window::inject_pointer({600, 700});
    frames();
    EXPECT_THAT((std::array{has_icon(1), has_icon(2), has_icon(3)}), ElementsAre(true, false, false));

    click({600, 400});
    EXPECT_EQ(place().second, 2);
    EXPECT_FALSE(voice_playing());
    click({600, 200});
    // Playing the same row again must leave one voice, not two on top of each other.
    tap_key(VK_RETURN);
    ASSERT_EQ(playing_voices().size(), 1);
    EXPECT_EQ(playing_voices()[0]->GetName(), u"@@Ms001");
}

TEST_F(BackLog, HoldsTheSceneItsMenusAndAutoModeWhileOpen) {
    read_pages(1);
    toggle_auto();
    frames(2);
    const auto menu = CMenu::Create();
    menu->Open(std::nullopt, 30, {});
    menu->Activate();

    ASSERT_TRUE(OpenLogByKey());
    EXPECT_FALSE(has_flag(flag_t::auto_mode));
    EXPECT_TRUE(page_wait().pending());
    EXPECT_TRUE(CMenu::IsAllPassive());
    double seconds = 1;
    bool handled = false;
    store.Update(std::nullopt, seconds, handled);
    // The time handed on to the scene is cut to almost nothing but stays above zero.
    EXPECT_GT(seconds, 0);
    EXPECT_LT(seconds, 1e-300);

    // The same call closes the log when it is open. With effects off, the window is gone after a
    // single frame instead of fading.
    store_flag(flag_t::adv_effect_enable, false);
    ASSERT_TRUE(OpenLogByKey());
    EXPECT_TRUE(menu->is_active());
    frames();
    EXPECT_EQ(store.window(), nullptr);
}

struct sight_t {
    math::extent_t screen;
    bool japanese;
};

class Sights : public BackLog, public testing::WithParamInterface<sight_t> {
protected:
    Sights() : BackLog(GetParam().screen, GetParam().japanese) {}

    static void keep(const std::string& what) {
        keep_screenshot(what + (GetParam().japanese ? "_ja_" : "_en_") + std::to_string(GetParam().screen.height));
    }

    /// Within an area of the logical screen.
    static bool has_text(math::rect_t area) {
        // Areas are given for a 1280 by 720 screen. At a scale of 1.5, for example, 262 becomes
        // 393.
        const auto scaled = [](int length) { return math::to_int(length * settings::screen().scale); };
        return !ink({scaled(area.left), scaled(area.top), scaled(area.right), scaled(area.bottom)}, 0xf0f0f0).empty();
    }
};

TEST_P(Sights, APageWithRubyShowsInTheWindowAndInTheBackLog) {
    const bool japanese = GetParam().japanese;
    const std::u16string_view line =
        japanese
            ? u"「{迷宮/めいきゅう}の{最深部/さいしんぶ}には、[ffff40]{伝説/でんせつ}の{剣/"
              u"つるぎ}[]が眠っているという話だ。"
              u"でも、1200段も降りなければならない」"
            : u"They say that the {Sunblade/a sword} sleeps at the very bottom of the [ffff40]labyrinth[], but it's "
              u"1200 steps down (and we don't have a map).";
    put_voice("Ms001", 1);
    for (int page = 0; page < 6; ++page) {
        store.Record(line, page % 2 ? u"Mia" : u"", page % 2 ? u"Ms001" : u"");
    }
    say(japanese ? u"ミア" : u"Mia", {line});
    set_slot_face(u"mia");
    // Rests the pointer on a button of the strip, so that the screenshot also shows one
    // highlighted.
    window::inject_pointer({math::to_int(930 * settings::screen().scale), GetParam().screen.height - 15});
    frames();
    keep("message_page");
    EXPECT_TRUE(has_text({262, 623, 400, 650}));

    open_with(VK_UP);
    tap_key(VK_PRIOR);
    keep("back_log");
    EXPECT_TRUE(has_text({235, 90, 400, 117}));
    // An empty log means that no picture, voice or font was reported as a problem on the way.
    EXPECT_EQ(log.take(), "");
}

INSTANTIATE_TEST_SUITE_P(, Sights,
                         testing::Values(sight_t{{1280, 720}, false}, sight_t{{1280, 720}, true},
                                         sight_t{{1920, 1080}, false}, sight_t{{1920, 1080}, true}),
                         [](const auto& sight) {
                             return (sight.param.japanese ? "Japanese" : "English") +
                                    std::to_string(sight.param.screen.height);
                         });

} // namespace
} // namespace scenario
