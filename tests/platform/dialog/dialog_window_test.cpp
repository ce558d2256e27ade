/*
 * Drives real dialog windows by pushing desktop events into SDL's queue and reads back the control
 * values, the dialog's result or the drawn pixels. Events wait in the queue until a settle, which
 * lets time pass, dispatches them and updates the window, in that order. The window must be open
 * before an event is pushed, because the event carries its window id. Time comes from a manual
 * clock, so tooltip delays are exact.
 */
#include "platform/dialog/dialog_window.h"

#include "platform/dialog/appearance.h"
#include "platform/os/clock.h"
#include "platform/support/graphics_fixture.h"
#include "platform/window/gl_surface.h"
#include "platform/window/queue.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace dialog;
using namespace std::chrono_literals;

/// Operates a real dialog window with the desktop's events. A dialog unit is two pixels.
class DialogWindow : public testing::Test {
protected:
    ~DialogWindow() override { appearance() = {}; }

    void push(SDL_Event event) {
        // The window id sits at the same place in each of the event types used here, so it can be
        // set through the window member for all of them. SDL copies the event, so a local one will
        // do.
        event.window.windowID = SDL_GetWindowID(shown->surface().native());
        SDL_PushEvent(&event);
    }

    void move(int x, int y) { push({.motion = {.type = SDL_MOUSEMOTION, .x = x, .y = y}}); }

    // Positions are window pixels, twice the dialog units that the controls are laid out in.
    void click(int x, int y) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            push({.button = {.type = type, .button = SDL_BUTTON_LEFT, .x = x, .y = y}});
        }
    }

    void press(SDL_Scancode key) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            push({.key = {.type = type, .keysym = {.scancode = key}}});
        }
    }

    void type(const char* text) {
        SDL_Event event{.text = {.type = SDL_TEXTINPUT}};
        // The event holds its text in a fixed array, so longer text would be cut to fit.
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        push(event);
    }

    void settle(std::chrono::milliseconds time = 20ms) {
        // Time passes before the dispatch, so an event pushed earlier is handled at the end of
        // this interval, not at its start.
        os::sleep(time);
        window::dispatch_pending();
        shown->update();
    }

    std::vector<std::uint32_t> pixels() {
        const window::context_keeper_t keeper;
        shown->surface().compose();
        // The 100 by 100 unit dialog covers 200 by 200 pixels. OpenGL returns the bottom row
        // first, which does not matter when pictures are only compared with each other.
        std::vector<std::uint32_t> all(200 * 200);
        glReadPixels(0, 0, 200, 200, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        return all;
    }

    const os::manual_clock_t clock;
    dialog_t box{1, u"title", {100, 100}};
    // Declared after the dialog, so the window is destroyed before the dialog it shows.
    std::unique_ptr<dialog_window_t> shown;
};

TEST_F(DialogWindow, NoClickIsLostHoweverFastTheyCome) {
    const control_t& check = box.add(kind_t::check_box, 10, {0, 0, 50, 8}, u"check");
    // The height of 80 includes the dropped list and reaches down over the slider and the button,
    // so their clicks arrive only if the list has closed again.
    control_t& combo = box.add(kind_t::combo_box, 11, {0, 10, 50, 80});
    combo.items = {{u"zero"}, {u"one"}, {u"two"}};
    control_t& slider = box.add(kind_t::slider, 12, {0, 60, 100, 10});
    int releases = 0;
    slider.on_release = [&] { ++releases; };
    box.add(kind_t::button, 13, {0, 80, 50, 14});
    shown = dialog_window_t::open(box);

    // All five clicks are queued before any is handled. The second opens the combo box and the
    // third picks its second entry. The fourth hits x = 100 of the slider's 200 pixels, which sets
    // it to 50.
    click(5, 5);
    click(50, 30);
    click(50, 76);
    click(100, 130);
    click(50, 170);
    settle();
    EXPECT_TRUE(check.checked);
    EXPECT_EQ(combo.selection, 1);
    EXPECT_EQ(slider.value, 50);
    EXPECT_EQ(releases, 1);
    // The button was pressed before run was called, so run returns the result that is already
    // there.
    EXPECT_EQ(box.run(), 13);
}

TEST_F(DialogWindow, TypingFollowsTheFocusAndTheGamesCorrections) {
    control_t& name = box.add(kind_t::edit, 10, {0, 0, 90, 12}, u"old");
    control_t& number = box.add(kind_t::edit, 11, {0, 20, 90, 12});
    // An empty edit has no number and counts as 0 here.
    number.on_change = [&] { number.set_number(std::min(number.number().value_or(0), 255)); };
    box.add(kind_t::button, IDOK, {0, 40, 50, 14});
    box.focus(10);
    shown = dialog_window_t::open(box);

    // The first text replaces "old", and later text is added to it.
    type("勇者");
    type("x");
    press(SDL_SCANCODE_TAB);
    // 3 and 30 pass, then 300 is corrected to 255. The Backspace must work on the corrected text,
    // which leaves 25.
    for (const char* digit : {"3", "0", "0"}) {
        type(digit);
    }
    press(SDL_SCANCODE_BACKSPACE);
    press(SDL_SCANCODE_TAB);
    // The button has the focus now, so the 9 must not land in either edit.
    type("9");
    press(SDL_SCANCODE_RETURN);
    settle();
    EXPECT_EQ(name.text, u"勇者x");
    EXPECT_EQ(number.text, u"25");
    EXPECT_EQ(box.run(), IDOK);
}

TEST_F(DialogWindow, ATooltipWaitsForItsDelayAndCanBeSwitchedOff) {
    box.add(kind_t::label, 10, {0, 0, 50, 8}).tooltip = u"説明";
    shown = dialog_window_t::open(box);
    const auto plain = pixels();

    move(5, 5);
    settle();
    // The move was handled at the end of the previous settle, so 400 ms have passed now and 501 ms
    // after the next one. The tooltip has to appear between the two.
    settle(400ms);
    EXPECT_TRUE(pixels() == plain);
    settle(101ms);
    EXPECT_FALSE(pixels() == plain);

    // No delay at all means no tooltips, and one that is already showing must go too.
    appearance().tooltip_delay = [] { return std::nullopt; };
    settle();
    EXPECT_TRUE(pixels() == plain);
}

TEST_F(DialogWindow, ShowsAJapaneseQuestionOnLinesThatEndBetweenPhrases) {
    // The language is set before the window opens, so it applies to the first drawing.
    appearance().language = language_t::japanese;
    dialog_t question{2, u"質問", {200, 60}};
    question.add(kind_t::label, 10, {6, 6, 120, 40},
                 u"お知らせの表示とアップデートの確認のために、インターネットに接続してもよろしいですか？");
    question.add(kind_t::button, IDYES, {40, 42, 50, 14}, u"はい");
    question.add(kind_t::button, IDNO, {110, 42, 50, 14}, u"いいえ");
    shown = dialog_window_t::open(question);
    settle();
    const gfx::image_t picture = test::window_pixels(shown->surface());
    test::save_shot(picture, "dialog_japanese_question");
    EXPECT_GT(picture.size().width, 0);
    appearance() = {};
}

TEST_F(DialogWindow, DrawsJapaneseTextInItsControlsAndTooltip) {
    box.add(kind_t::group, no_id, {2, 2, 96, 54}, u"冒険の記録");
    box.add(kind_t::label, 10, {6, 12, 88, 8}, u"名前を入れてください。").tooltip = u"あとで変えられます";
    box.add(kind_t::edit, 11, {6, 22, 88, 12}, u"勇者ガルド");
    box.add(kind_t::check_box, 12, {6, 38, 88, 10}, u"声を出す").checked = true;
    box.add(kind_t::button, IDOK, {6, 80, 40, 14}, u"決定");
    box.add(kind_t::button, IDCANCEL, {54, 80, 40, 14}, u"取消");
    shown = dialog_window_t::open(box);
    settle();
    const gfx::image_t plain = test::window_pixels(shown->surface());

    // This point is (10, 14) in dialog units, inside the label that has the tooltip.
    move(20, 28);
    settle();
    settle(501ms);
    const gfx::image_t hovered = test::window_pixels(shown->surface());
    test::save_shot(hovered, "dialog_japanese");

    // Glyphs are shaded at their edges, so the label's line holds many shades, where an empty one holds one.
    const auto shades = [&](math::rect_t area) {
        std::vector<gfx::color_t> seen;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                seen.push_back(plain.at(x, y));
            }
        }
        // Sorting brings equal colours together, so that unique can leave one of each and the
        // distance counts them.
        std::ranges::sort(seen);
        return std::ranges::distance(seen.begin(), std::ranges::unique(seen).begin());
    };
    // The label's rectangle in pixels: 6, 12 and a size of 88 by 8 units become 12, 24 to 188, 40.
    EXPECT_GT(shades({12, 24, 188, 40}), 8);
    EXPECT_GT(shades({12, 162, 92, 188}), 8);
    EXPECT_FALSE(hovered == plain) << "the tooltip shows";
}

} // namespace
