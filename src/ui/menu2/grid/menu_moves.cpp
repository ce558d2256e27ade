// How CMenu2 moves its cursor and carries inputs out.

#include "ui/menu2/grid/menu.h"

#include "process/cursor/auto_move.h"
#include "settings/settings.h"
#include "ui/menu2/root/widgets.h"

namespace menu2 {

GridT CMenu2::GetCursor() {
    const auto self = keep_alive();
    // May move the cursor and call back, so the cell is read afterwards, while self keeps the menu
    // there.
    Refresh();
    return cursor_.cell();
}

bool CMenu2::SetCursor(GridT target, bool scroll) {
    const auto self = keep_alive();
    // Not Refresh, which calls this method to check the cursor.
    LayoutPage();
    const std::optional<GridT> cell = cursor_.settle(target, rows_, layout_.counts());
    if (!cell || *cell == cursor_.cell()) {
        return false;
    }
    // Moves before calling back, so that CursorFunc already finds the new cell when it asks.
    cursor_.move_to(*cell);
    if (CursorFunc) {
        CursorFunc(*this, *cell);
    }
    if (scroll) {
        // Reads the cell again instead of using *cell, because CursorFunc may have moved the
        // cursor on.
        ScrollIntoView(cursor_.cell());
    }
    return true;
}

CMenu2::move_result_t CMenu2::TryMoveTo(GridT cell, move_t how, scroll_to_t scroll_to) {
    LayoutRows();
    if (!grid_cursor_t::may_rest_on(cell, rows_, layout_.counts())) {
        return {};
    }
    const auto self = keep_alive();
    cursor_stale_ = true;
    // Scroll and cell are noted before the move, as the base for keep_view.
    const math::vec2_t scroll = GetScroll();
    const GridT from = cursor_.cell();
    const bool changed = SetCursor(cell, false);
    if (how.keep_view) {
        const GridT to = cursor_.cell();
        const math::vec2_t pitch = GetPitch();
        // Shifts the view by as much as the cursor went: 2 rows on at a pitch of 100 adds 200 to
        // the x scroll, so the cursor stays in place on the screen.
        SetScroll(scroll + math::vec2_t{static_cast<float>(to.row - from.row) * pitch.x,
                                        static_cast<float>(to.column - from.column) * pitch.y});
    }
    if (scroll_to != scroll_to_t::cursor) {
        scroll_to_item(scroll_to == scroll_to_t::end ? GetRowItemCount() - 1 : 0);
    }
    // Comes after the other scrolling, so that the cursor's cell has the last word on the view.
    ScrollIntoView(cursor_.cell());
    if (how.warp) {
        PlacePointerAtCursor(true, true);
    }
    // A move to the cell where the cursor already is counts as accepted but not as changed.
    return {.accepted = true, .changed = changed};
}

bool CMenu2::move(axis_t axis, std::int32_t delta, move_t how) {
    const auto self = keep_alive();
    Refresh();
    if (delta == 0) {
        return false;
    }
    const bool vertical = axis == axis_t::vertical;
    // Rows need both options: wrap_rows has no effect unless wrap_items is on too.
    const bool wrap = how.wrap && options.wrap_items && (vertical || options.wrap_rows);
    if (const auto step = cursor_.search(axis, delta, wrap, rows_, layout_.counts())) {
        // Going round shows the captions at the other end too.
        const scroll_to_t other_end = delta < 0 ? scroll_to_t::end : scroll_to_t::top;
        return TryMoveTo(step->cell, how, step->wrapped && vertical ? other_end : scroll_to_t::cursor).changed;
    }
    // Reached when the search finds no cell to go to. The view may then move although the answer
    // stays false, as the cursor has not.
    if (how.reveal && vertical && !wrap) {
        reveal_end(delta > 0, how.warp);
    }
    return false;
}

void CMenu2::reveal_end(bool forward, bool warp) {
    // Already at the top, so there is nothing more to reveal and the pointer is left alone.
    if (!forward && layout_.requested_scroll().y <= 0) {
        return;
    }
    // Goes to the very end first and then back as far as the cursor's cell needs, so revealing
    // does not push the cursor out of view.
    scroll_to_item(forward ? GetColumnCount() - 1 : 0);
    ScrollIntoView(cursor_.cell());
    if (warp) {
        PlacePointerAtCursor(true, true);
    }
}

void CMenu2::scroll_to_item(std::int32_t item) {
    // Puts the item at the top of the view and keeps the x scroll: item 9 at a pitch of 20 asks
    // for a y of 180.
    SetScroll({layout_.requested_scroll().x, static_cast<float>(item) * GetPitch().y});
}

bool CMenu2::PlacePointer(bool at_once, bool force) {
    PlacePointerAtCursor(at_once, force);
    return true;
}

void CMenu2::PlacePointerAtCursor(bool now, bool force) {
    const bool glides = settings::input().cursor_auto_move;
    if (!force && !glides) {
        return;
    }
    const auto self = keep_alive();
    // The menu may not have been drawn yet, so automatic sizes are resolved here before a place on
    // the screen is worked out.
    ResolveAutoSize();
    Refresh();
    const math::point_t place = layout_.pointer_place(cursor_.cell());
    // With gliding switched off, a forced placement jumps even if `now` is false.
    if (now || !glides) {
        jump_cursor_to(place);
    } else {
        set_cursor_target(place);
    }
    CancelPlacement();
}

bool CMenu2::ExecuteInput(input_t input) {
    const auto self = keep_alive();
    // Input from the mouse must not drag the pointer away from where the player holds it.
    const bool warp = !input.by_mouse;
    // A repeated input does not wrap, so a held key stops at the end of the list instead of
    // circling.
    const move_t step{.wrap = !input.repeat, .warp = warp, .reveal = true};
    const move_t with_view{.keep_view = true, .warp = warp, .reveal = true};
    using enum Input_ID;
    switch (input.id) {
    case Up: return MoveItem(-1, step);
    case Down: return MoveItem(1, step);
    case Left: return MoveRow(-1, step);
    case Right: return MoveRow(1, step);
    case ScrollUp: return MoveItem(-1, with_view);
    case ScrollDown: return MoveItem(1, with_view);
    case ScrollLeft: return MoveRow(-1, with_view);
    case ScrollRight: return MoveRow(1, with_view);
    case PageUp: return MoveItem(-GetPageSize().column, with_view);
    // A page is as many steps as the page size has columns: with 8, the cursor and the view aim 8
    // items on.
    case PageDown: return MoveItem(GetPageSize().column, with_view);
    case PageLeft: return MoveRow(-GetPageSize().row, with_view);
    case PageRight: return MoveRow(GetPageSize().row, with_view);
    // The whole count is enough to reach the end from any cell. These moves neither wrap nor
    // reveal.
    case Top: return ScrollItems(-GetColumnCount(), warp);
    case Bottom: return ScrollItems(GetColumnCount(), warp);
    case LeftEnd: return ScrollRows(-GetRowCount(), warp);
    case RightEnd: return ScrollRows(GetRowCount(), warp);
    case PrevMenu:
    case NextMenu: return focus_neighbour(input.id == NextMenu, warp);
    case Decide:
    case Cancel: activate_at_cursor(input.id == Decide, input.by_mouse); return false;
    default: return false;
    }
}

bool CMenu2::focus_neighbour(bool forward, bool warp) {
    CWidgets& root = CWidgets::Instance();
    // If the neighbour is some other kind of widget, the cast gives null: the pointer is not
    // placed and the answer is false.
    auto* next = dynamic_cast<CMenu2*>(forward ? root.FocusNext(this) : root.FocusPrev(this));
    if (next && warp) {
        next->PlacePointerAtCursor(false, true);
    }
    return next != nullptr;
}

void CMenu2::activate_at_cursor(bool decided, bool by_mouse) {
    // The caller has to keep the menu alive, since GetCursor may call back. The cell passed on is
    // this local copy, so ActivateFunc must not keep its address.
    const GridT cursor = GetCursor();
    const bool without_cell = decided ? options.decide_without_cell : options.cancel_without_cell;
    Activate(decided, without_cell ? nullptr : &cursor, by_mouse);
}

void CMenu2::Activate(bool decided, const GridT* cell, bool by_mouse) {
    if (!ActivateFunc) {
        return;
    }
    if (cell) {
        cursor_stale_ = true;
        // An item's own flags can withhold the cell as well, separately for Decide and Cancel.
        // ActivateFunc is still called, with null.
        if (rows_.has_flag(*cell, decided ? item_flags::decide_without_cell : item_flags::cancel_without_cell)) {
            cell = nullptr;
        }
    }
    // ActivateFunc may close the menu that owns it, so the menu is held until the call returns.
    const auto self = keep_alive();
    ActivateFunc(*this, decided, cell, by_mouse);
}

} // namespace menu2
