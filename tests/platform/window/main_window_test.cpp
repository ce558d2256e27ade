/*
 * Drives the main window with injected input and pushed SDL events, and checks the Windows-style
 * messages its procedure receives. The fixture's procedure records each message and passes it on
 * to the default one; take() pumps the queue as a program's main loop would and hands over the
 * record. A test therefore opens the window, causes some input, and compares what take() returns.
 */
#include "platform/window/main_window.h"

#include "platform/window/accelerators.h"
#include "platform/window/clipboard.h"
#include "platform/window/cursor.h"
#include "platform/window/gl_surface.h"
#include "platform/window/input.h"
#include "platform/window/keyboard.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class MainWindow : public testing::Test {
protected:
    // Runs while seen_ still exists, so a message sent during the reset can still be recorded. The
    // next test can open its own main window only if none is left over.
    ~MainWindow() override { window::reset_queue(); }

    void open(std::shared_ptr<window::gl_surface_t> surface = nullptr) {
        window::create_main_window(std::move(surface), [this](const window::message_t& message) {
            seen_.emplace_back(message.id, message.wparam);
            last = message;
            return window::default_procedure(message);
        });
        window::show();
        // Drops the messages of creation and showing, so that a test sees only what it causes
        // itself.
        take();
    }

    /// The ids and first parameters of the messages since the last call.
    std::vector<std::pair<std::uint32_t, window::wparam_t>> take() {
        static constexpr window::accelerator_t table[] = {
            {VK_F12, 5}, {.key = VK_F12, .command = 6, .control = true}, {.key = VK_RETURN, .command = 4, .alt = true}};
        while (window::has_message()) {
            // A key press that matches the table is used up here and is not dispatched; it shows
            // as WM_COMMAND instead.
            if (const auto message = window::get_message(); !window::translate_accelerator(table, *message)) {
                window::dispatch(*message);
            }
        }
        return std::exchange(seen_, {});
    }

    // Needs an open main window that has a surface. SDL copies the event, so a local one will do.
    static void push(SDL_Event event) {
        // Every window event keeps its window's id in the same place.
        event.window.windowID = SDL_GetWindowID(window::main_surface()->native());
        SDL_PushEvent(&event);
    }

    // Outlives take(), so a test can still look at the lparam of the final message.
    window::message_t last;

private:
    std::vector<std::pair<std::uint32_t, window::wparam_t>> seen_;
};

TEST_F(MainWindow, ReportsKeysUnsidedWithTheirPlaceAndTypesCharacters) {
    open();
    window::inject_key(VK_RSHIFT, true);
    EXPECT_THAT(take(), ElementsAre(Pair(WM_KEYDOWN, VK_SHIFT)));
    // The low word is the repeat count, 1, and the byte above it the scan code of the right shift
    // key, 0x36. That is how the sides can be told apart although the key is reported as VK_SHIFT.
    EXPECT_EQ(last.lparam, 0x00360001);
    EXPECT_TRUE(window::key_is_down(VK_SHIFT));
    EXPECT_FALSE(window::key_is_down(VK_LSHIFT));

    window::inject_key('A', true);
    window::inject_key(VK_NUMPADENTER, true);
    window::inject_key(VK_NUMPADENTER, false);
    EXPECT_THAT(take(), ElementsAre(Pair(WM_KEYDOWN, 'A'), Pair(WM_CHAR, 'A'), Pair(WM_KEYDOWN, VK_RETURN),
                                    Pair(WM_CHAR, '\r'), Pair(WM_KEYUP, VK_RETURN)));
    // Bits 31 and 30 mark a release of a key that was down, bit 24 an extended key, and 0x1C is
    // the scan code that both Enter keys share.
    EXPECT_EQ(last.lparam, 0xC11C0001);

    window::set_ime_open(true);
    window::inject_key('K', true);
    window::inject_text(u"か");
    // With the input method open, the K key types nothing by itself; the only character is the one
    // the text brings.
    EXPECT_THAT(take(), ElementsAre(Pair(WM_KEYDOWN, 'K'), Pair(WM_CHAR, u'か')));
}

TEST_F(MainWindow, AcceleratorsGoByTheModifiersOfTheMomentOfThePress) {
    open();
    // Each modifier is already up again when take() looks at the key, so the state at the press
    // has to be remembered. Shift with F12 matches no entry, since the plain F12 entry wants no
    // modifier.
    for (const auto& [modifier, key] : {std::pair{VK_LCONTROL, VK_F12}, {VK_LSHIFT, VK_F12}, {VK_LMENU, VK_RETURN}}) {
        window::inject_key(modifier, true);
        window::inject_key(key, true);
        window::inject_key(key, false);
        window::inject_key(modifier, false);
    }
    auto seen = take();
    std::erase_if(seen, [](const auto& message) { return message.first != WM_COMMAND; });
    // The high word 1 says that the command came from an accelerator, the low word is the command
    // itself.
    EXPECT_THAT(seen, ElementsAre(Pair(WM_COMMAND, 0x10006), Pair(WM_COMMAND, 0x10004)));
}

TEST_F(MainWindow, LosingTheFocusReleasesKeysAndTheActivatingClickIsMarked) {
    open();
    window::inject_key(VK_UP, true);
    take();
    window::inject_activation(false);
    // The release of the arrow key is made up by the window, as nobody lets go of it, and it comes
    // before WM_ACTIVATEAPP.
    EXPECT_THAT(take(), ElementsAre(Pair(WM_ACTIVATE, WA_INACTIVE), Pair(WM_KEYUP, VK_UP), Pair(WM_ACTIVATEAPP, 0)));
    EXPECT_FALSE(window::is_active());

    window::inject_button(VK_LBUTTON, true);
    // A click on an inactive window activates it first, so the button message has to come last.
    EXPECT_THAT(take(), ElementsAre(Pair(WM_ACTIVATE, WA_ACTIVE), Pair(WM_ACTIVATEAPP, 1),
                                    Pair(WM_ACTIVATE, WA_CLICKACTIVE), Pair(WM_LBUTTONDOWN, MK_LBUTTON)));
}

TEST_F(MainWindow, ADialogTakesInputAndCursorButLeavesTheProgramActive) {
    open();
    const std::array<std::uint32_t, 4> pixels{};
    // A cursor of 3 by 3 needs nine pixels and only four are given, so it is refused.
    EXPECT_FALSE(window::set_colour_cursor({{3, 3}, pixels}, {}));
    EXPECT_TRUE(window::set_colour_cursor({{2, 2}, pixels}, {}));
    window::show_colour_cursor(true);
    {
        const window::modal_scope_t dialog;
        window::inject_key('A', true);
        window::inject_activation(false);
        // The key press is swallowed, and without WM_ACTIVATEAPP the program does not count as
        // having lost the focus.
        EXPECT_THAT(take(), ElementsAre(Pair(WM_ACTIVATE, WA_INACTIVE)));
        EXPECT_EQ(window::shown_cursor(), window::cursor_t::arrow);
    }
    EXPECT_EQ(window::shown_cursor(), window::cursor_t::colour);
}

TEST_F(MainWindow, DesktopEventsArriveInPicturePixels) {
    const auto surface = window::gl_surface_t::create({300, 100});
    surface->set_picture({100, 50}, {});
    open(surface);

    // The picture doubles to 200 by 100 and starts at x 50, so 71, 99 becomes (71 - 50) / 2 and 99
    // / 2, cut to 10, 49.
    push({.motion = {.type = SDL_MOUSEMOTION, .x = 71, .y = 99}});
    push({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_X2, .clicks = 1}});
    push({.wheel = {.type = SDL_MOUSEWHEEL, .preciseY = -1}});
    EXPECT_THAT(take(), ElementsAre(Pair(WM_MOUSEMOVE, 0), Pair(WM_XBUTTONDOWN, 0x20000 | MK_XBUTTON2),
                                    Pair(WM_MOUSEWHEEL, 0xFF880000 | MK_XBUTTON2)));
    // The button event leaves its own position at zero, so this place can only stem from the
    // motion before it.
    EXPECT_EQ(window::point_of(last.lparam), (math::point_t{10, 49}));

    // No desktop here would follow a warp.
    window::move_pointer({3, 4});
    // The event still carries the old desktop place, yet the click must land where the pointer was
    // moved to.
    push({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .clicks = 2, .x = 71, .y = 99}});
    take();
    EXPECT_EQ(last.id, WM_LBUTTONDBLCLK);
    EXPECT_EQ(window::point_of(last.lparam), (math::point_t{3, 4}));
}

TEST_F(MainWindow, IsSingleAndCanBeMadeAgain) {
    open();
    const window::handle_t first = window::main_window();
    EXPECT_EQ(window::create_main_window(nullptr, window::default_procedure), window::handle_t::none);
    window::post(first, WM_CLOSE);
    take();
    EXPECT_EQ(window::main_window(), window::handle_t::none);
    window::inject_key('A', true);
    EXPECT_THAT(take(), IsEmpty());
    open();
    EXPECT_TRUE(window::is_active());
    // A fresh handle keeps an old one from addressing the new window.
    EXPECT_NE(window::main_window(), first);
}

TEST(Keyboard, EveryKeyIsFoundAgainByItsPlace) {
    for (int key = 1; key < 256; ++key) {
        if (const auto scan = window::scan_code_of(static_cast<std::uint8_t>(key))) {
            // A key without a side, such as VK_SHIFT, shares its scan code with the left one, so
            // the left one is what comes back.
            EXPECT_EQ(window::key_at(*scan), window::left_sided(static_cast<std::uint8_t>(key)));
        }
    }
    EXPECT_EQ(window::key_named("keypad enter"), VK_NUMPADENTER);
    EXPECT_EQ(window::key_named("no such key"), 0);
    EXPECT_EQ(window::key_name({0x1D, true}), u"Right Ctrl");
}

TEST(Clipboard, KeepsJapaneseText) {
    ASSERT_TRUE(window::set_clipboard_text(u"記録\r\nlog"));
    EXPECT_EQ(window::clipboard_text(), u"記録\r\nlog");
}

} // namespace
