/*
 * Sends keys and pointer clicks to a main window with a menu bar and records which messages its
 * handler receives. Injected input waits until the queue is dispatched; an open menu then runs its
 * own message loop inside that dispatch and takes the input that follows. A choice therefore shows
 * as entering the loop, leaving it and then the command id. Keys and clicks are recorded too, so
 * input that slips past an open menu makes a comparison fail.
 */
#include "platform/dialog/menu_bar.h"

#include "platform/support/graphics_fixture.h"
#include "platform/window/gl_surface.h"
#include "platform/window/input.h"
#include "platform/window/main_window.h"

#include <gmock/gmock.h>

#include <optional>
#include <vector>

namespace {

using testing::ElementsAre;

class MenuBar : public testing::Test {
protected:
    MenuBar() {
        window::create_main_window(window::gl_surface_t::create({400, 300}), [this](const window::message_t& message) {
            if (message.id == WM_INITMENUPOPUP) {
                // Save is disabled just as a menu opens, which tests that the change takes effect
                // before an item can be chosen.
                bar->menu().find(30)->enabled = false;
            } else if (message.id == WM_COMMAND) {
                seen.push_back(message.wparam);
            } else if (message.id == WM_ENTERMENULOOP || message.id == WM_EXITMENULOOP || message.id == WM_KEYDOWN ||
                       message.id == WM_LBUTTONDOWN || message.id == WM_LBUTTONUP) {
                seen.push_back(message.id);
            }
            return 0;
        });
        window::show();
        const dialog::menu_t slots{{{10, u"Slot &1"}, {11, u"Slot &2"}}};
        // The ampersand marks the letter that chooses an item, the empty entry is a separator, and
        // the text after the tab is a shortcut label.
        const dialog::menu_t file{{{0, u"&Load", slots}, {}, {30, u"&Save"}, {31, u"終了(&X)\tAlt+F4"}}};
        bar.emplace(dialog::menu_t{{{0, u"&File", file}, {0, u"&View", {{{40, u"Screen"}}}}}});
        // The bar takes 24 of the window's 300 pixels, which leaves 276 for the picture.
        window::main_surface()->set_picture({400, 276}, {});
    }

    ~MenuBar() override { window::reset_queue(); }

    static void press(const std::vector<int>& keys) {
        for (const int key : keys) {
            window::inject_key(static_cast<std::uint8_t>(key), true);
            window::inject_key(static_cast<std::uint8_t>(key), false);
        }
    }

    // Points are relative to the picture, so the bar above it has negative heights: -12 is the
    // middle of the bar.
    static void click(math::point_t point) {
        window::inject_pointer(point);
        window::inject_button(VK_LBUTTON, true);
        window::inject_button(VK_LBUTTON, false);
    }

    std::vector<window::wparam_t> take() {
        window::dispatch_pending();
        // Emptying the record lets each check start afresh within one test.
        return std::exchange(seen, {});
    }

    std::optional<dialog::menu_bar_t> bar;
    std::vector<window::wparam_t> seen;
};

TEST_F(MenuBar, ClicksChooseACommandAndNeverReachTheGame) {
    EXPECT_EQ(window::main_surface()->picture_area(), (math::rect_t{0, 24, 400, 300}));
    click({10, -12});
    // This lands on the disabled Save, which neither sends a command nor closes the menu.
    click({20, 46});
    click({20, 70});
    EXPECT_THAT(take(), ElementsAre(WM_ENTERMENULOOP, WM_EXITMENULOOP, 31));

    click({10, -12});
    // A click outside closes the menu and is used up by that. The same click with no menu open
    // reaches the game.
    click({390, 270});
    EXPECT_THAT(take(), ElementsAre(WM_ENTERMENULOOP, WM_EXITMENULOOP));
    click({390, 270});
    EXPECT_THAT(take(), ElementsAre(WM_LBUTTONDOWN, WM_LBUTTONUP));
}

TEST_F(MenuBar, KeysWalkTheMenus) {
    // In the second walk Escape closes just the submenu, and Down passes the separator to Save.
    // Return does nothing there, so the menu is still open for X. In the third, Left from the
    // first menu wraps round to the last.
    const std::pair<std::vector<int>, window::wparam_t> walks[] = {
        {{VK_RIGHT, VK_DOWN, VK_RETURN}, 11},
        {{'L', VK_ESCAPE, VK_DOWN, VK_RETURN, 'X'}, 31},
        {{VK_LEFT, VK_RETURN}, 40},
    };
    for (const auto& [keys, command] : walks) {
        window::inject_key(VK_LMENU, true);
        press({'F'});
        window::inject_key(VK_LMENU, false);
        press(keys);
        EXPECT_THAT(take(), ElementsAre(WM_ENTERMENULOOP, WM_EXITMENULOOP, command));
    }
}

TEST_F(MenuBar, AnOpenMenuIsDrawnOverThePicture) {
    const gfx::image_t closed = test::window_pixels(*window::main_surface());
    gfx::image_t open;
    window::inject_key(VK_LMENU, true);
    press({'F'});
    window::inject_key(VK_LMENU, false);
    press({'L'});
    // The task is queued behind the keys, so it runs inside the menu's loop while the submenu is
    // open. One Escape closes the submenu and the other the menu; without them the loop would go
    // on waiting.
    window::post_task([&] {
        open = test::window_pixels(*window::main_surface());
        press({VK_ESCAPE, VK_ESCAPE});
    });
    EXPECT_THAT(take(), ElementsAre(WM_ENTERMENULOOP, WM_EXITMENULOOP));
    test::save_shot(open, "menu_bar_open");

    // The bar's own strip stays where it was, and the menu covers the top of the picture below it.
    ASSERT_EQ(open.size(), closed.size());
    EXPECT_EQ(open.cropped({200, 0, 400, 24}), closed.cropped({200, 0, 400, 24}));
    EXPECT_NE(open.cropped({0, 30, 100, 60}), closed.cropped({0, 30, 100, 60}));
    EXPECT_EQ(open.cropped({250, 150, 400, 300}), closed.cropped({250, 150, 400, 300}));
}

TEST_F(MenuBar, APopUpWorksWithoutTheBarAndEndsWithItsWindow) {
    bar->show(false);
    EXPECT_EQ(window::main_surface()->reserved_height(), 0);
    dialog::menu_t popup = bar->menu();
    // Queued beforehand because track_popup does not return until its menu has closed.
    window::post_task([] { press({'V', VK_RETURN}); });
    bar->track_popup(popup);
    EXPECT_THAT(take(), ElementsAre(WM_ENTERMENULOOP, WM_EXITMENULOOP, 40));

    // The window and the bar both go while the bar's own track_popup is running. It must still
    // return, and with the window gone no message about leaving the loop arrives.
    window::post_task([this] {
        window::destroy(window::main_window());
        bar.reset();
    });
    bar->track_popup(popup);
    EXPECT_THAT(take(), ElementsAre(WM_ENTERMENULOOP));
}

} // namespace
