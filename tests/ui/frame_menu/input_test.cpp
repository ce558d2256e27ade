/*
 * Tests how menus respond to keys, pad, mouse and direct calls by injecting input, running frames
 * and comparing the cursor, the scroll position and the events sent to the owner. Calling take()
 * returns the events since the last call as pairs of a code and a number, so a bare call discards
 * what a test does not care about. The function in answer replies for the owner, and a true reply
 * holds back the menu's own reaction.
 */
#include "menu_fixture.h"
#include "process/cursor/cursor.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Pair;
using enum CMenu::code_t;

class FrameMenuInput : public test::menu_fixture_t {
protected:
    /// The cursor row and the first row in view.
    static std::pair<int, int> place(const std::shared_ptr<CMenu>& menu) {
        // Scroll is in pixels and 30 is the default row height, so a scroll of 60 means row 2.
        // Menus opened with another height cannot use this.
        return {menu->current(), menu->scroll() / 30};
    }
};

TEST_F(FrameMenuInput, TheKeyboardWorksALongListAndThePointerDoesNotUndoIt) {
    const auto menu = open(20);
    point_at({150, 105});
    frame();
    tap(VK_NUMPAD2);
    EXPECT_THAT(take(), ElementsAre(Pair(down, 0), Pair(cursor_changed, 1)));
    // The key has put the pointer on the new row. The mouse move reported next must not count as
    // the player's.
    EXPECT_EQ(window::pointer_position(), (math::point_t{299, 145}));
    CMenu::OnMouseMove();
    // A page is the five rows in view: 1 + 5 = 6, which leaves rows 2 to 6 showing. On the way
    // back the view moves only until row 1 shows.
    tap(VK_NEXT);
    EXPECT_THAT(place(menu), Pair(6, 2));
    tap(VK_PRIOR);
    EXPECT_THAT(place(menu), Pair(1, 1));
    take();
    for (const std::uint8_t key : {VK_LEFT, VK_RIGHT, VK_RETURN, VK_ESCAPE, VK_BACK, VK_SPACE}) {
        tap(key);
    }
    EXPECT_THAT(take(), ElementsAre(Pair(left, 1), Pair(right, 1), Pair(decide, 1), Pair(cancel, 1), Pair(cancel, 1),
                                    Pair(cancel, 1)));
}

TEST_F(FrameMenuInput, ThePadWorksALongList) {
    const auto menu = open(20);
    frame();
    // Down leads to row 1, then the shoulder button and Start each add a page: 6 and 11, the last
    // of rows 7 to 11.
    tap_pad(XINPUT_GAMEPAD_DPAD_DOWN);
    tap_pad(XINPUT_GAMEPAD_RIGHT_SHOULDER);
    tap_pad(XINPUT_GAMEPAD_START);
    EXPECT_THAT(place(menu), Pair(11, 7));
    tap_pad(XINPUT_GAMEPAD_LEFT_SHOULDER);
    tap_pad(XINPUT_GAMEPAD_DPAD_UP);
    EXPECT_THAT(place(menu), Pair(5, 5));
    take();
    window::inject_gamepad(0, window::gamepad_t{.left_y = -24000}); // Not far enough.
    frame();
    tap_pad(XINPUT_GAMEPAD_A);
    tap_pad(XINPUT_GAMEPAD_B);
    EXPECT_THAT(take(), ElementsAre(Pair(decide, 5), Pair(cancel, 5)));
}

TEST_F(FrameMenuInput, TheMouseWorksALongList) {
    const auto menu = open(20);
    frame();
    click({150, 165});
    EXPECT_THAT(take(), ElementsAre(Pair(cursor_changed, 2), Pair(decide, 2)));
    EXPECT_EQ(cursor_shape(), cursor_shape_hover);

    // Three notches move cursor and view by three rows, 2 to 5 and 0 to 3. Once the wheel is
    // disabled a notch changes nothing, so the next event still carries row 4.
    turn_wheel(-WHEEL_DELTA);
    turn_wheel(-2 * WHEEL_DELTA);
    EXPECT_THAT(place(menu), Pair(5, 3));
    turn_wheel(WHEEL_DELTA);
    EXPECT_THAT(place(menu), Pair(4, 2));
    settings::input().wheel_enable = false;
    turn_wheel(WHEEL_DELTA);
    take();

    click({200, 258});
    EXPECT_THAT(take(), ElementsAre(Pair(down_arrow_pressed, 4), Pair(down, 4), Pair(cursor_changed, 5)));
    click({200, 92});
    EXPECT_EQ(menu->current(), 4);

    // Grips the thumb 4 pixels below its top. The drag goes on when the pointer leaves the track,
    // and the cursor is pulled along to stay in view.
    point_at({308, menu->scroll_pieces().thumb.top + 4});
    window::inject_button(VK_LBUTTON, true);
    frame();
    point_at({500, 700});
    frame();
    EXPECT_THAT(place(menu), Pair(15, 15));
    // Half of the 15 rows that can scroll is 7.5, which settles on row 8. The cursor comes back
    // from 15 to 12, the last row then in view.
    point_at({500, 92 + 4 + 67}); // Half of the track, which is 166 - 32 long.
    frame();
    EXPECT_THAT(place(menu), Pair(12, 8));
    window::inject_button(VK_LBUTTON, false);
    frame();
    take();

    // Outside a menu that is not modal, a left click does nothing and a right click cancels.
    click({600, 600});
    click({600, 600}, VK_RBUTTON);
    EXPECT_THAT(take(), ElementsAre(Pair(cancel, 12)));
}

TEST_F(FrameMenuInput, AHeldKeyRepeatsButNotOneHeldSinceBeforeTheMenuOpened) {
    window::inject_key(VK_DOWN, true);
    const auto menu = open(20);
    frame();
    EXPECT_EQ(menu->current(), 0);
    window::inject_key(VK_DOWN, false);
    frame();

    const auto [delay, interval] = rig.input().repeat();
    window::inject_key(VK_DOWN, true);
    // Each pair is the time to let pass and the row expected after it. The frames fall a
    // millisecond before and after each repeat is due, and ten intervals in a single frame still
    // make one step.
    const std::pair<double, int> steps[] = {{0, 1},     {delay - 0.001, 1}, {0.002, 2}, {interval - 0.002, 2},
                                            {0.002, 3}, {10 * interval, 4}};
    for (const auto& [seconds, row] : steps) {
        frame(seconds);
        EXPECT_EQ(menu->current(), row);
    }
    window::inject_key(VK_DOWN, false);
    take();
    // The decision does not repeat: held through two long frames, the key decides once.
    window::inject_key(VK_RETURN, true);
    frame(1);
    frame(1);
    EXPECT_THAT(take(), ElementsAre(Pair(decide, 4)));
}

TEST_F(FrameMenuInput, TheCursorPassesOverUnselectableRows) {
    // An x marks an unselectable row. In ".xx." a step from 0 lands on 3, in "...x" a move by 9
    // falls back to 2, and in "x..x" a step from 2 wraps past both marked rows to 1. A move by 0
    // leaves an unselectable row, as "xx.." shows.
    const struct {
        std::string_view rows;
        std::uint32_t flags;
        int from, by, to;
    } cases[] = {
        {".xx.", 0, 0, 1, 3},
        {"..xx", 0, 1, 1, 1},
        {"...x", 0, 0, 9, 2},
        {"x..x", CMenu::wrap_around, 2, 1, 1},
        {"x...", CMenu::wrap_around, 1, -1, 3},
        {"...x", CMenu::wrap_around, 1, 2, 2},
        {"xx..", 0, 0, 0, 2},
        {"xxxx", CMenu::wrap_around, 0, 1, 0},
        {"....", CMenu::display_only, 0, 1, 0},
    };
    for (const auto& [rows, flags, from, by, to] : cases) {
        const auto menu = open(4, flags);
        // The cursor is placed before the rows are marked, as it could not be sent to a marked one
        // afterwards.
        menu->MoveCursor(from);
        for (int row = 0; row < 4; ++row) {
            menu->GetItem(row).flags = rows[row] == 'x' ? CMenu::SItem::unselectable : 0u;
        }
        menu->MoveCursor(by);
        EXPECT_EQ(menu->current(), to) << rows << " " << by;
    }
}

TEST_F(FrameMenuInput, ACursorThatCannotGoFurtherScrollsTheViewToTheEnd) {
    const auto menu = open(20);
    for (const int row : {17, 18, 19}) {
        menu->GetItem(row).flags = CMenu::SItem::unselectable;
    }
    menu->MoveCursor(16);
    frame();
    EXPECT_THAT(place(menu), Pair(16, 12));
    // Twenty rows less the five in view make 15 the furthest first row, so the fourth key changes
    // nothing.
    for (const int first_in_view : {13, 14, 15, 15}) {
        tap(VK_DOWN);
        EXPECT_THAT(place(menu), Pair(16, first_in_view));
    }
}

TEST_F(FrameMenuInput, APageWiseCursorStepsJustOutOfView) {
    const auto menu = open(20, CMenu::page_wise);
    frame();
    // The cursor jumps to row 5, the first below the view, which scrolls by just the one row
    // needed. Going up, the first row out of view is 0.
    tap(VK_DOWN);
    EXPECT_THAT(place(menu), Pair(5, 1));
    tap(VK_UP);
    EXPECT_THAT(place(menu), Pair(0, 0));
}

TEST_F(FrameMenuInput, RowsThatCannotBeChosenCountAsOutsideAModalMenu) {
    const auto menu = open(3, CMenu::modal);
    menu->GetItem(1).flags = CMenu::SItem::undecidable;
    menu->GetItem(2).flags = CMenu::SItem::unselectable;
    frame();
    click({150, 175});
    click({150, 145});
    tap(VK_RETURN);
    // A decision without a row is reported as -1. Row 1 takes the cursor although it cannot be
    // decided on, row 2 does not, and the three actions make only two decisions.
    EXPECT_THAT(take(), ElementsAre(Pair(decide, -1), Pair(cursor_changed, 1), Pair(decide, -1)));
}

TEST_F(FrameMenuInput, TheOwnerCanKeepTheMenuFromMoving) {
    const auto menu = open(20);
    frame();
    // Compares codes by their order, so the range depends on how code_t is laid out. With a true
    // answer no cursor_changed follows, nor the down that an arrow press otherwise leads to.
    answer = [](CMenu&, const CMenu::event_t& event) { return event.code >= page_up && event.code <= wheel; };
    tap(VK_DOWN);
    tap(VK_NEXT);
    turn_wheel(-WHEEL_DELTA);
    click({200, 258});
    EXPECT_THAT(take(), ElementsAre(Pair(down, 0), Pair(page_down, 0), Pair(wheel, 1), Pair(down_arrow_pressed, 0)));
    EXPECT_THAT(place(menu), Pair(0, 0));
}

TEST_F(FrameMenuInput, ThePointerActivatesAnotherMenuUnlessTheActiveOneOutranksIt) {
    const auto other = open(3);
    other->SetPosition(500, 100);
    const auto menu = open(3, CMenu::modal);
    // The pointer moves by a pixel each time to make a fresh move. The first check below covers
    // this step too: had the other menu become active here, it would fail.
    point_at({550, 135});
    menu->flags &= ~CMenu::modal;
    menu->priority = 1;
    point_at({550, 136});
    EXPECT_TRUE(menu->is_active());
    menu->priority = 0;
    point_at({550, 137});
    EXPECT_TRUE(other->is_active());
    EXPECT_EQ(other->current(), 1);
}

TEST_F(FrameMenuInput, ActivityIsHandedOverAndFallsBackToTheNewestMenuWithAChoice) {
    EXPECT_TRUE(CMenu::IsAllPassive());
    const auto oldest = open(1);
    const auto older = open(2);
    const auto notice = open(1, CMenu::display_only);
    const auto empty = open(0);
    const auto newest = open(1);
    older->MoveCursor(1);
    take();
    newest->Destroy();
    // The empty menu and the display-only one are newer but offer no choice, so activity falls to
    // the menu before them, at its row 1.
    EXPECT_THAT(take(), ElementsAre(Pair(destroyed, 0), Pair(activated, 1), Pair(cursor_changed, 1)));
    oldest->Activate();
    EXPECT_THAT(take(), ElementsAre(Pair(handing_over, 0), Pair(cursor_changed, -1), Pair(activated, 0),
                                    Pair(cursor_changed, 0)));
    // True answers here keep back both cursor events of the change: the -1 of the menu that steps
    // back and the row of the one that takes over.
    answer = [&](CMenu&, const CMenu::event_t& event) {
        return event.successor == older.get() || event.code == activated;
    };
    older->Activate();
    EXPECT_THAT(take(), ElementsAre(Pair(handing_over, 0), Pair(activated, 1)));

    EXPECT_FALSE(CMenu::IsAllPassive());
    for (const auto& menu : CMenu::All()) {
        menu->flags |= CMenu::passive;
    }
    EXPECT_TRUE(CMenu::IsAllPassive());
}

TEST_F(FrameMenuInput, AMenuMayDestroyItselfInAnyCallback) {
    // Goes through the codes by number, so one placed after activated would not be covered.
    for (int number = 0; number <= static_cast<int>(activated); ++number) {
        const auto fatal = static_cast<CMenu::code_t>(number);
        SCOPED_TRACE(number);
        answer = [fatal, gone = false](CMenu& menu, const CMenu::event_t& event) mutable {
            // After the menu has destroyed itself, only the destroyed event may still reach the
            // owner.
            EXPECT_TRUE(!gone || event.code == destroyed) << static_cast<int>(event.code);
            if (event.code == fatal) {
                menu.Destroy();
                gone = true;
            }
            return false;
        };
        // Held weakly, so that the test does not keep the menu alive.
        const std::weak_ptr<CMenu> menu = open(20);
        frame();
        tap(VK_DOWN);
        turn_wheel(-WHEEL_DELTA);
        click({200, 258});
        click({200, 88});
        click({150, 135});
        for (const std::uint8_t key : {VK_NEXT, VK_PRIOR, VK_LEFT, VK_RIGHT, VK_ESCAPE}) {
            tap(key);
        }
        const auto successor = CMenu::Create();
        successor->Activate();
        EXPECT_TRUE(successor->is_active());
        // That the menu is gone also proves that the input above raised the fatal code. For
        // destroyed itself it is still alive, since nothing has destroyed it yet; DestroyAll then
        // does, and the nested Destroy must not send the event twice.
        EXPECT_EQ(menu.expired(), fatal != destroyed);
        successor->Destroy();
        CMenu::DestroyAll();
        EXPECT_THAT(take(), Contains(Pair(destroyed, 0)).Times(testing::Le(1)));
    }
}

TEST_F(FrameMenuInput, RowsOfNoHeightAndAViewLargerThanTheListAreHarmless) {
    // With a height of 0, no position can be divided by it to find a row. Six rows of 10 take 60
    // pixels and fit the view, so nothing scrolls and there is no thumb.
    for (const int row_height : {0, 10}) {
        const auto menu = open(6, CMenu::page_wise, row_height);
        frame();
        point_at({150, 240});
        for (const std::uint8_t key : {VK_NEXT, VK_DOWN, VK_DOWN, VK_UP}) {
            tap(key);
        }
        turn_wheel(-WHEEL_DELTA);
        EXPECT_EQ(menu->scroll(), 0);
        EXPECT_TRUE(menu->scroll_pieces().thumb.empty());
        menu->Destroy();
    }
}

} // namespace
