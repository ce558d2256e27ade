/*
 * Runs dialogs without a person: a responder plays the user from inside the dialog's own run, and
 * the test then checks the returned button id, the controls' values and the order of the
 * callbacks. Controls are set up on the dialog before it runs, and the responder must be in scope
 * for the whole run. Message boxes and the font chooser are answered by the same kind of
 * responder. The typeface tests need no dialog and check how text is broken into lines of a given
 * width.
 */
#include "platform/dialog/appearance.h"
#include "platform/dialog/dialog.h"

#include "platform/dialog/font_chooser.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/typefaces.h"
#include "platform/dialog/user.h"
#include "platform/os/clock.h"
#include "platform/window/key_codes.h"
#include "platform/window/queue.h"

#include <gmock/gmock.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace dialog;
using namespace std::chrono_literals;
using testing::ElementsAre;

class Dialog : public testing::Test {
protected:
    // The message queue is shared by the whole process, so what one test leaves behind must not
    // reach the next.
    ~Dialog() override { window::reset_queue(); }

    // The scope lasts until run returns, so nested dialogs opened by a callback are answered by
    // this responder too.
    int run(responder_scope_t::responder_t responder) {
        const responder_scope_t scope(std::move(responder));
        return box.run();
    }

    std::function<void()> noting(std::string what) {
        return [this, what] { notes.push_back(what); };
    }

    std::vector<std::string> notes;
    dialog_t box{144, u"title", {100, 100}};
};

TEST_F(Dialog, ATimerEnablesTheStartButton) {
    const os::manual_clock_t clock;
    control_t& start = box.add(kind_t::button, IDOK, {});
    start.enabled = false;
    // The button is enabled on the third tick alone, 3 x 100 ms after the start, which is where
    // the 0.3 seconds below come from.
    box.every(100ms, [&, ticks = 0]() mutable { start.enabled = ++ticks == 3; });
    EXPECT_EQ(run([](user_t& user) {
                  EXPECT_FALSE(user.click(IDOK));
                  // Accepting while the start button is disabled must not end the dialog, or the
                  // wait below would fail.
                  user.accept();
                  EXPECT_TRUE(user.wait_until([&] { return user[IDOK].enabled; }));
                  user.accept();
              }),
              IDOK);
    EXPECT_NEAR(os::clock_seconds(), 0.3, 0.002);
    // A timer that outlived its dialog would have posted a message during this second.
    os::sleep(1s);
    EXPECT_FALSE(window::has_message());
}

TEST_F(Dialog, APageLeavesItsEditAndClosesBeforeTheNextOpens) {
    control_t& tabs = box.add(kind_t::tabs, 10, {});
    tabs.items = {{u"a"}, {u"b"}};
    tabs.on_change = [&] {
        // The name is copied into the page's handlers because they run after this callback has
        // returned.
        const std::string name = std::to_string(tabs.selection);
        // Opening a page closes the previous one first, so "close 0" is noted before "open 1".
        panel_t& page = box.open_page({});
        notes.push_back("open " + name);
        page.add(kind_t::edit, 20, {}).on_leave = noting("leave " + name);
        page.on_close = noting("close " + name);
    };
    box.on_close = noting("close dialog");
    EXPECT_EQ(run([](user_t& user) {
                  // The repeated 0 must not open its page a second time.
                  for (const int tab : {0, 0, 1}) {
                      user.select(10, tab);
                  }
                  // Typing puts the focus in the second page's edit. The first page's edit never
                  // had it, so there is no "leave 0".
                  user.type(20, u"x");
                  user.press(VK_ESCAPE);
              }),
              IDCANCEL);
    EXPECT_THAT(notes, ElementsAre("open 0", "close 0", "open 1", "leave 1", "close 1", "close dialog"));
}

TEST_F(Dialog, TheKeyboardReachesEveryLiveControl) {
    box.add(kind_t::label, 9, {});
    box.add(kind_t::tabs, 10, {});
    box.add(kind_t::button, 1432, {}).is_default = true;
    panel_t& page = box.open_page({});
    page.add(kind_t::check_box, 20, {}).visible = false;
    page.add(kind_t::slider, 21, {}).maximum = 4;
    page.add(kind_t::radio_button, 22, {}).checked = true;
    page.add(kind_t::radio_button, 23, {});
    EXPECT_EQ(run([&](user_t& user) {
                  // End takes the slider to its maximum of 4, Right cannot pass it, and Left
                  // brings it to 3. The next Tab reaches the radio buttons, where Down and Space
                  // move the check from 22 to 23. The hidden check box takes no part in the tab
                  // order.
                  for (const std::uint8_t key : {VK_TAB, VK_END, VK_RIGHT, VK_LEFT, VK_TAB, VK_DOWN, VK_SPACE}) {
                      user.press(key);
                  }
                  EXPECT_EQ(user[21].value, 3);
                  EXPECT_TRUE(user[23].checked && !user[22].checked);
                  user.press(VK_TAB);
                  user.press(VK_TAB);
                  EXPECT_EQ(box.focused(), 10);
                  // The focus is on the tabs, which do not take Return, so it presses the default
                  // button.
                  user.press(VK_RETURN);
              }),
              1432);
}

TEST_F(Dialog, EditsKeepToTheirLimits) {
    control_t& number = box.add(kind_t::edit, 1, {});
    number.digits_only = true;
    number.max_length = 3;
    control_t& name = box.add(kind_t::edit, 2, {});
    name.max_length = 2;
    run([](user_t& user) {
        // The minus sign and the x are dropped without using up the limit, so 1, 2 and 3 are kept
        // and 45 no longer fits.
        user.type(1, u"-1x2345");
        // The line break is dropped. The last character takes two UTF-16 units, which would make
        // three with the a, so it is left out whole instead of being cut in half.
        user.type(2, u"a\n𠮷");
    });
    EXPECT_EQ(number.number(), 123);
    EXPECT_EQ(name.text, u"a");
    EXPECT_EQ(name.number(), std::nullopt);
}

TEST_F(Dialog, CancelMayAskFirstAndAWorkerEndsIt) {
    std::jthread worker;
    box.add(kind_t::button, IDCANCEL, {});
    box.on_cancel = [&] {
        if (message_box(u"中止しますか？", u"", icon_t::question, buttons_t::yes_no_default_no) == IDYES) {
            // The worker does not touch the dialog itself: it posts the call, which then runs on
            // the thread that runs the dialog.
            worker = std::jthread([&, post = box.poster()] { post([&] { box.end(3); }); });
        }
    };
    int questions = 0;
    EXPECT_EQ(run([&](user_t& user) {
                  if (user.dialog().id == message_box_id) {
                      EXPECT_EQ(user[message_text_id].text, u"中止しますか？");
                      // Accepting the first question picks its default, No, so the dialog stays
                      // open and the second cancel has to ask again. Yes then starts the worker.
                      ++questions == 1 ? user.accept() : void(user.click(IDYES));
                      return;
                  }
                  user.cancel();
                  user.click(IDCANCEL);
                  // The condition never holds, so this waits until the worker's posted call ends
                  // the dialog.
                  user.wait_until([] { return false; });
              }),
              3);
    EXPECT_EQ(questions, 2);

    // A poster may outlive the run, but what it posts afterwards must be dropped when the queue is
    // dispatched.
    box.poster()([] { ADD_FAILURE() << "the dialog has closed"; });
    window::dispatch_pending();
}

TEST_F(Dialog, WithNobodyToAnswerAQuestionIsRefused) {
    EXPECT_EQ(message_box(u"Connect?", u"Network", icon_t::question, buttons_t::yes_no), IDNO);
}

TEST_F(Dialog, TheFontChooserOffersOnlyWantedStyles) {
    const responder_scope_t scope([](user_t& user) {
        const std::vector<item_t>& families = user[font_family_list_id].items;
        const auto family = std::ranges::find(families, u"Noto Serif CJK JP", &item_t::text);
        // If the family is missing, the index is one past the end of the list and the selection
        // fails.
        ASSERT_TRUE(user.select(font_family_list_id, static_cast<int>(family - families.begin())));
        EXPECT_THAT(user[font_style_list_id].items, ElementsAre(item_t{u"Bold"}));
        user.accept();
    });
    const font::log_font_t initial{.height = 22, .charset = SHIFTJIS_CHARSET};
    font::log_font_t expected = initial;
    expected.weight = FW_BOLD;
    expected.face_name = u"Noto Serif CJK JP";
    EXPECT_EQ(choose_font(initial, [](std::u16string_view style) { return style == u"Bold"; }), expected);
}

TEST(Typefaces, WrapAtSpacesAndBetweenJapaneseCharacters) {
    typefaces_t typefaces(1);
    const typeface_t face = typefaces.ready_face(u"あいうえお。");
    // Three characters fit, but a line may not begin with the full stop, so the character before
    // it moves down as well.
    EXPECT_THAT(face.wrap(u"あいう。えお", face.width_of("あいう")), ElementsAre("あい", "う。え", "お"));
    // The space at a break is dropped, and the double line break yields an empty line.
    EXPECT_THAT(face.wrap(u"one two three\r\n\r\nend", face.width_of("one two t")),
                ElementsAre("one two", "three", "", "end"));
}

TEST(Typefaces, JapaneseDialogsWrapBetweenPhrases) {
    appearance().language = language_t::japanese;
    constexpr std::u16string_view question = u"インターネットに接続してもよろしいですか？";
    typefaces_t typefaces(1);
    const typeface_t face = typefaces.ready_face(question);
    // The line has room for everything up to the middle of the last phrase.
    EXPECT_THAT(face.wrap(question, face.width_of("インターネットに接続してもよろ")),
                ElementsAre("インターネットに接続しても", "よろしいですか？"));
    // A phrase longer than the line is broken where the line is full.
    EXPECT_THAT(face.wrap(u"インターネットに", face.width_of("インター")), ElementsAre("インター", "ネットに"));
    // The appearance is shared by the whole process, so the language must not leak into later
    // tests.
    appearance() = {};
}

} // namespace
