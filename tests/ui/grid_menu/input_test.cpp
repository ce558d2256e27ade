/*
 * Feeds grid menus with keys, pad buttons, wheel and pointer moves, and checks where the cursor
 * and the view end up and what is reported. Most tests inject into the window and then run frames,
 * since the menu takes up the input there; a few call ExecuteInput or HandleEvent to set flags
 * that devices would not give directly. Positions are compared as a pair of the cursor's item and
 * the first item in view. Reports pile up in the fixture until taken, so their order and number
 * are checked as well.
 */
#include "platform/window/pads.h"
#include "process/cursor/auto_move.h"
#include "ui/grid_menu/grid_fixture.h"

namespace {

using namespace menu2;
using std::pair;
using testing::ElementsAre;
using testing::IsEmpty;

class GridInput : public test::grid_fixture_t {
protected:
    // Positive notches move the cursor up and negative ones down.
    void wheel(int notches) {
        window::inject_wheel(notches * WHEEL_DELTA);
        frames();
    }

    static void skip(CMenu2& menu, std::initializer_list<GridT> cells) {
        for (const GridT cell : cells) {
            // The item is used without a check, so the cells must exist already.
            menu.GetItemAt(cell.row, cell.column)->SetFlags(item_flags::skip);
        }
    }
};

TEST_F(GridInput, ALongListByKeyboard) {
    const auto menu = show_list(1000);
    // The pointer rests on a line all the while, and must not take the cursor back.
    point_at(line(3));
    // The view holds ten lines, so a page is ten items. In a list of one row the sideways keys
    // page too: right takes 14 to 24. Without wrapping, down at 999 and up at 0 change nothing.
    const std::pair<std::uint8_t, pair<int, int>> steps[] = {
        {VK_DOWN, {4, 0}},    {VK_NEXT, {14, 10}},   {VK_RIGHT, {24, 20}},  {VK_UP, {23, 20}}, {VK_PRIOR, {13, 10}},
        {VK_END, {999, 990}}, {VK_DOWN, {999, 990}}, {VK_LEFT, {989, 980}}, {VK_HOME, {0, 0}}, {VK_UP, {0, 0}}};
    for (const auto& [key, expected] : steps) {
        tap_key(key);
        // The further frames give the resting pointer its chance to interfere before the position
        // is read.
        frames(2);
        EXPECT_EQ(where(*menu), expected) << int{key};
    }
    for (int i = 0; i < 12; ++i) {
        tap_key(VK_DOWN);
    }
    // The view follows only as far as needed: item 12 on the last of ten lines puts item 3 first.
    EXPECT_EQ(where(*menu), pair(12, 3));
    // The pointer has followed the cursor. The tenth line spans 316 to 340, and the pointer rests
    // 6 pixels from its right end and 3 above its bottom.
    EXPECT_EQ(window::pointer_position(), (math::point_t{294, 337}));
    tap_key(VK_RETURN);
    tap_key(VK_ESCAPE);
    EXPECT_THAT(reports, ElementsAre("decide 12", "cancel"));
}

TEST_F(GridInput, ALongListByPad) {
    const auto menu = show_list(1000);
    point_at(line(0));
    // The last two steps differ: going up from 11 stays within the view, but from 10, its first
    // line, the view has to scroll along.
    const std::pair<std::uint16_t, pair<int, int>> steps[] = {
        {XINPUT_GAMEPAD_DPAD_DOWN, {1, 0}},    {XINPUT_GAMEPAD_RIGHT_SHOULDER, {11, 10}},
        {XINPUT_GAMEPAD_DPAD_RIGHT, {21, 20}}, {XINPUT_GAMEPAD_LEFT_SHOULDER, {11, 10}},
        {XINPUT_GAMEPAD_DPAD_UP, {10, 10}},    {XINPUT_GAMEPAD_DPAD_UP, {9, 9}}};
    for (const auto& [button, expected] : steps) {
        tap_pad(button);
        EXPECT_EQ(where(*menu), expected) << button;
    }
    tap_pad(XINPUT_GAMEPAD_A);
    tap_pad(XINPUT_GAMEPAD_B);
    EXPECT_THAT(reports, ElementsAre("decide 9", "cancel"));
}

TEST_F(GridInput, ALongListByMouse) {
    constexpr int bar_x = 309;
    const auto menu = show_list(100);
    point_at(line(4));
    EXPECT_EQ(where(*menu), pair(4, 0));
    click({bar_x, 300});
    EXPECT_EQ(where(*menu), pair(14, 10)) << "the track below the thumb";
    // The second click below goes on to item 24, and the click above the thumb brings the cursor
    // back a page to 14.
    click({bar_x, 300});
    click({bar_x, 104});
    EXPECT_EQ(where(*menu), pair(14, 10)) << "and above it";
    click({200, 347});
    EXPECT_EQ(where(*menu), pair(15, 10)) << "the down arrow";
    // Unlike after a key, the pointer stays where the click was, so the arrow can be clicked
    // again.
    EXPECT_EQ(window::pointer_position(), (math::point_t{200, 347}));
    for (int i = 0; i < 6; ++i) {
        wheel(-1);
    }
    // Six notches take 15 to 21, and the view moves only once the cursor passes its last line: 21
    // - 9 = 12.
    EXPECT_EQ(where(*menu), pair(21, 12));
    wheel(1);
    EXPECT_EQ(where(*menu), pair(20, 12));

    // The third line in view is 12 + 2 = 14. The left click off the menu reports nothing, while
    // the right click there cancels, with no cell to name.
    click(line(2));
    click({500, 20});
    click({500, 20}, VK_RBUTTON);
    EXPECT_THAT(reports, ElementsAre("decide 14 by mouse", "cancel by mouse"));
}

TEST_F(GridInput, TheThumbDragsTheViewAndSnapsBackFarFromTheBar) {
    const auto menu = show_list(100);
    // The thumb travels 232 x 0.9 pixels for 2160 of content: 58 are 25 lines.
    point_at({309, 110});
    left_button(true);
    // 71 pixels beside the bar the drag still holds; at 410, which is 101 away, it returns to
    // where it began.
    point_at({380, 168});
    EXPECT_EQ(where(*menu), pair(25, 25));
    point_at({410, 168});
    EXPECT_EQ(where(*menu), pair(0, 0));

    int offered = 0;
    menu->InputFunc = [&](auto&, const input_t& step) {
        EXPECT_TRUE(step.from_drag && step.id == Input_ID::Down);
        // A drag reaches the filter as single steps down. Keep lets a step through and None
        // swallows it, so only seven of the 25 lines are travelled.
        return ++offered <= 7 ? Input_ID::Keep : Input_ID::None;
    };
    point_at({309, 169});
    EXPECT_EQ(where(*menu), pair(7, 7));
    menu->InputFunc = nullptr;
    // Far below the track the drag ends at the last item, and letting go of the button decides
    // nothing.
    point_at({309, 470});
    left_button(false);
    EXPECT_EQ(where(*menu), pair(99, 90));
    EXPECT_THAT(reports, IsEmpty());
}

TEST_F(GridInput, AClickNeedsPressAndReleaseOnOneClickableItem) {
    const auto menu = show_list(5);
    const auto drag = [&](std::initializer_list<math::point_t> way) {
        point_at(*way.begin());
        left_button(true);
        for (const math::point_t point : way) {
            point_at(point);
        }
        left_button(false);
        return take_reports();
    };
    menu->GetRowItem(3)->SetFlags(item_flags::no_click);
    menu->GetRowItem(4)->SetFlags(item_flags::skip);
    EXPECT_THAT(drag({line(1), line(2), line(1)}), ElementsAre("decide 1 by mouse"));
    EXPECT_THAT(drag({line(1), line(2)}), IsEmpty());
    EXPECT_THAT(drag({line(3)}), IsEmpty());
    EXPECT_THAT(drag({line(4)}), IsEmpty());

    menu->options.decide_without_cell = true;
    // Off the menu there is no item to compare, so distance counts instead: 4 pixels each way
    // still make a click, 5 do not.
    EXPECT_THAT(drag({{500, 20}, {504, 24}}), ElementsAre("decide by mouse"));
    EXPECT_THAT(drag({{500, 20}, {505, 20}}), IsEmpty());

    // A refusal by PointerFunc prevents the click even though the pointer moved by one pixel only.
    menu->PointerFunc = [](auto&, math::point_t pointer, auto&) { return pointer.x != 501; };
    EXPECT_THAT(drag({{500, 20}, {501, 20}}), IsEmpty());
}

TEST_F(GridInput, TheCursorPassesOverCaptionsAndRevealsThem) {
    const auto menu = show_list(20);
    skip(*menu, {{0, 0}, {0, 5}, {0, 18}, {0, 19}});
    // The cursor stood on item 0 when that became a caption, and has moved on to the next item
    // that can hold it.
    EXPECT_EQ(where(*menu), pair(1, 0));
    // A caption is passed in the direction of travel: 5 is reached from 1 and gives 6, then from 6
    // and gives 4. Targets out of range are first brought to the nearest end.
    for (const auto& [target, lands] : {pair{5, 6}, {5, 4}, {-3, 1}, {500, 17}}) {
        menu->SetCursorAt(0, target);
        EXPECT_EQ(menu->GetCursor().column, lands);
    }
    EXPECT_EQ(where(*menu), pair(17, 8));
    // The cursor cannot go further, hence false, but the view still scrolls on by two lines to
    // show captions 18 and 19.
    EXPECT_FALSE(menu->ExecuteInput({.id = Input_ID::Down}));
    EXPECT_EQ(where(*menu), pair(17, 10));

    menu->options.wrap_items = true;
    // Going round takes a fresh press; a repeated one stops at the end.
    EXPECT_FALSE(menu->ExecuteInput({.id = Input_ID::Down, .repeat = true}));
    EXPECT_TRUE(menu->ExecuteInput({.id = Input_ID::Down}));
    EXPECT_EQ(where(*menu), pair(1, 0));
    menu->ExecuteInput({.id = Input_ID::Up});
    EXPECT_EQ(where(*menu), pair(17, 10));
    menu->ExecuteInput({.id = Input_ID::Top});
    EXPECT_EQ(where(*menu), pair(1, 0));

    std::for_each(menu->RowBegin(), menu->RowEnd(), [](CMenu2Item& item) { item.SetFlags(item_flags::skip); });
    // With nowhere to land the call fails and the cursor keeps its place, even on an item that is
    // now a caption.
    EXPECT_FALSE(menu->SetCursorAt(0, 7));
    EXPECT_EQ(menu->GetCursor().column, 1);
}

TEST_F(GridInput, SidewaysKeysMoveBetweenRows) {
    const auto menu = show_list(3, 4);
    skip(*menu, {{1, 0}});
    menu->options.wrap_items = menu->options.wrap_rows = true;
    // Row 1 is passed over because its item at the cursor's height is a caption. Wrapping then
    // joins row 3 to row 0 both ways.
    for (const auto& [key, row] : {pair{VK_RIGHT, 2}, {VK_RIGHT, 3}, {VK_RIGHT, 0}, {VK_LEFT, 3}}) {
        tap_key(key);
        EXPECT_EQ(menu->GetCursor(), (GridT{row, 0}));
    }
    // Coming from row 3, the cursor passes the caption in row 1 and goes on the same way to row 0.
    menu->SetCursorAt(1, 0);
    EXPECT_EQ(menu->GetCursor(), (GridT{0, 0}));
}

TEST_F(GridInput, NeitherAHeldKeyNorASpinningWheelGoesRound) {
    const auto menu = show_list(4);
    menu->options.wrap_items = true;
    window::inject_key(VK_UP, true);
    frames();
    EXPECT_EQ(menu->GetCursor().column, 3);
    // The first press went round to 3. The repeats then climb to 0 and stop there, however long
    // the key is held.
    frames(50);
    window::inject_key(VK_UP, false);
    EXPECT_EQ(menu->GetCursor().column, 0);

    // Three notches reach item 3 and the other three are held back there. After a pause of 0.31
    // seconds the next notch counts as a new turn and goes round.
    for (int i = 0; i < 6; ++i) {
        wheel(-1);
    }
    EXPECT_EQ(menu->GetCursor().column, 3);
    clock.advance(0.31);
    wheel(-1);
    EXPECT_EQ(menu->GetCursor().column, 0);
}

TEST_F(GridInput, WithLongCancelEscapeCancelsAtItsReleaseOrOnceHeldLongEnough) {
    const auto menu = show_list(5);
    menu->SetLongCancel(true);
    EXPECT_TRUE(menu->UsesLongCancel());
    menu->ActivateFunc = [&](auto&, bool decided, auto&&...) {
        reports.emplace_back(decided ? "decide" : "cancel");
        // The callback consumes the long cancel itself. The longer hold below shows that the
        // release then adds no second cancel.
        CLongCancel::Consume();
    };
    frames();
    // What came while the key was held, and then what came at its release.
    const auto hold_escape = [&](int frame_count) {
        window::inject_key(VK_ESCAPE, true);
        frames(frame_count);
        const std::vector<std::string> held = take_reports();
        window::inject_key(VK_ESCAPE, false);
        frames(2);
        return std::pair{held, take_reports()};
    };
    const std::vector<std::string> none, cancel{"cancel"};
    // After 10 frames nothing has come, and the release cancels. After 40 the cancel came during
    // the hold and the release stays silent.
    EXPECT_EQ(hold_escape(10), std::pair(none, cancel));
    EXPECT_EQ(hold_escape(40), std::pair(cancel, none));

    menu->SetLongCancel(false);
    EXPECT_FALSE(menu->UsesLongCancel());
    EXPECT_EQ(hold_escape(3), std::pair(cancel, none));
}

TEST_F(GridInput, OptionsAndItemFlagsShapeDecideAndCancel) {
    const auto menu = show_list(2);
    const auto repeat_decide = [&] {
        // The event is handed over directly, which gives a press marked as a repeat without
        // waiting for a key to repeat.
        menu->HandleEvent({.id = Input_ID::Decide, .flags = event_t::press | event_t::repeat}, 0);
        return take_reports();
    };
    EXPECT_THAT(repeat_decide(), IsEmpty());
    menu->options.repeat_limit = Input_ID::Decide;
    EXPECT_THAT(repeat_decide(), ElementsAre("decide 0"));
    // The item's own flag overrules the menu's repeat_limit. The second flag makes a later decide
    // come without an item number.
    menu->GetCursorItem()->SetFlags(item_flags::no_repeat | item_flags::decide_without_cell);
    EXPECT_THAT(repeat_decide(), IsEmpty());

    menu->options.cancel_without_cell = false;
    menu->options.decide_needs_key = menu->options.cancel_needs_key = true;
    for (const auto button : {XINPUT_GAMEPAD_Y, XINPUT_GAMEPAD_X, XINPUT_GAMEPAD_A, XINPUT_GAMEPAD_B}) {
        tap_pad(button);
    }
    // Four buttons give two reports. The decide has no number because of the item's flag, and the
    // cancel names item 0 because cancel_without_cell is off.
    EXPECT_THAT(reports, ElementsAre("decide", "cancel 0"));
}

TEST_F(GridInput, FiltersSeeTheInputBeforeAndAfterTheRemapping) {
    const auto menu = show_list(50);
    std::vector<Input_ID> seen;
    menu->InputFunc = [](auto&, const input_t& in) {
        return in.id == Input_ID::Top ? Input_ID::Right : Input_ID::Keep;
    };
    menu->InputAfterFunc = [&](auto&, const input_t& in) {
        seen.push_back(in.id);
        return in.id == Input_ID::PageDown ? Input_ID::ScrollDown : Input_ID::Keep;
    };
    tap_key(VK_RIGHT);
    tap_key(VK_HOME);
    // Right has become PageDown by the second filter, as the list has one row. The Right that the
    // first filter puts in place of Top is not remapped again.
    EXPECT_THAT(seen, ElementsAre(Input_ID::PageDown, Input_ID::Right));
    // ScrollDown moves the view by one line and takes the cursor from item 0 along with it. The
    // plain Right changes nothing in a single row.
    EXPECT_EQ(where(*menu), pair(1, 1));
}

TEST_F(GridInput, ThePointerGlidesToANewMenuWithoutChoosingOnItsWay) {
    // The fixture turns gliding off, so it is turned on again before the menu first appears.
    settings::input().cursor_auto_move = true;
    const auto menu = make_list(10);
    menu->SetCursorAt(0, 8);
    frames(2);
    EXPECT_TRUE(cursor_auto_moving());
    for (int frame = 0; frame < 60; ++frame) {
        frames();
        // Checked in every frame, since a line crossed on the way could take the cursor for a
        // moment only.
        ASSERT_EQ(menu->GetCursor().column, 8);
    }
    EXPECT_EQ(window::pointer_position(), (math::point_t{294, 313}));
}

TEST_F(GridInput, MenusOfAGroupTakeTurnsByTabAndByPointer) {
    const auto first = make_list(10);
    const auto second = make_list(10, 1, {250, 100});
    frames(2);
    tap_key(VK_TAB);
    EXPECT_TRUE(first->IsActive());
    // 400 lies in the second menu alone, as the first ends at 300. 40 pixels down is its item 1.
    point_at({400, 140});
    EXPECT_TRUE(second->IsActive());
    EXPECT_EQ(second->GetCursor().column, 1);

    // Where they overlap, the turn stays put.
    int changes = 0;
    first->ActiveFunc = [&](auto&, bool) { ++changes; };
    // 280 lies in both menus, which share the strip from 250 to 300. The further frames would
    // reveal a turn passing back and forth.
    point_at({280, 200});
    frames(4);
    EXPECT_EQ(changes, 0);
}

TEST_F(GridInput, ABalloonShowsOverItsItemUntilThePointerLeaves) {
    const auto menu = show_list(3);
    menu->GetRowItem(1)->SetBalloonText(u"Help");
    for (const bool by_leaving : {true, false}) {
        point_at(line(1));
        frames(35);
        EXPECT_NE(CWidgets::Instance().shown_balloon(), nullptr);
        // The balloon must go when the pointer leaves and also when its item is removed, in the
        // latter case without waiting for a frame.
        by_leaving ? point_at(line(2)) : menu->ClearItems();
        EXPECT_EQ(CWidgets::Instance().shown_balloon(), nullptr);
    }
}

TEST_F(GridInput, AnyCallbackMayCloseTheMenu) {
    test::menu_ptr menu;
    // The fixture's list is held by this one pointer, so resetting it destroys the menu while it
    // is still inside its own callback.
    const auto close = [&](auto&&...) { menu.reset(); };
    const auto close_with = [&](auto answer) {
        return [&menu, answer](auto&&...) {
            menu.reset();
            return answer;
        };
    };
    const std::function<void(CMenu2&)> installers[] = {
        [&](CMenu2& m) { m.ActivateFunc = close; },
        [&](CMenu2& m) { m.CursorFunc = close; },
        [&](CMenu2& m) { m.ScrollFunc = close; },
        [&](CMenu2& m) { m.AdvanceFunc = close; },
        [&](CMenu2& m) { m.ActiveFunc = close; },
        [&](CMenu2& m) { m.FrontGroupFunc = close; },
        [&](CMenu2& m) { m.DrawItemFunc = close; },
        [&](CMenu2& m) { m.PostDrawFunc = close; },
        [&](CMenu2& m) { m.PreDrawFunc = close_with(true); },
        [&](CMenu2& m) { m.PointerFunc = close_with(true); },
        [&](CMenu2& m) { m.HitFunc = close_with(true); },
        [&](CMenu2& m) { m.BalloonFunc = close_with(0U); },
        [&](CMenu2& m) { m.InputFunc = close_with(Input_ID::Keep); },
        [&](CMenu2& m) { m.InputAfterFunc = close_with(Input_ID::Keep); },
    };
    for (const auto& install : installers) {
        menu = make_list(50);
        int items_at_the_end = 0;
        // The destroy callback must still find all 50 items, so it has to run before they are
        // freed.
        menu->DestroyFunc = [&](CMenu2& dying) { items_at_the_end = dying.GetRowItemCount(); };
        install(*menu);
        // Drawing, a page down and a click together reach every callback installed above.
        // Whichever closes the menu first, the remaining input meets no menu.
        frames(2);
        tap_key(VK_NEXT);
        click(line(2));
        EXPECT_EQ(menu, nullptr) << &install - installers;
        EXPECT_EQ(items_at_the_end, 50);
    }

    // Also when it is the owner's own call that calls back.
    menu = make_list(50);
    menu->CursorFunc = close;
    // The call must still return its result although the menu's last owner let go of it during the
    // call.
    EXPECT_TRUE(menu->SetCursorAt(0, 40));
    EXPECT_EQ(menu, nullptr);
}

} // namespace
