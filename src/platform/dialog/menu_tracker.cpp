/*
 * Turns window gestures into movement through open menus, and ends with a result: a command's id,
 * or 0 when the menus are left. What is open is a path of indices: title_ picks the first menu,
 * and the highlighted row of each popup names the menu of the next. Menu pointers are therefore
 * looked up through menu_at and not stored. A popup must be dropped before the highlight above it
 * moves, or it would resolve to another menu.
 */
#include "platform/dialog/menu_tracker.h"

#include "platform/window/key_codes.h"
#include "platform/window/main_window.h"

namespace dialog {
namespace {

menu_item_t* item_at(menu_t* menu, int index) {
    return menu && index >= 0 && index < std::ssize(menu->items) ? &menu->items[index] : nullptr;
}

menu_t* submenu_at(menu_t* menu, int index) {
    menu_item_t* const item = item_at(menu, index);
    return item ? &item->submenu : nullptr;
}

} // namespace

// Level 0 is the root of a pop-up menu, or the open title's submenu in a bar. Further levels
// follow the highlight of the popup above, so menu_at(popups_.size()) is the menu that would open
// next.
menu_t* menu_tracker_t::menu_at(std::size_t level) const {
    menu_t* menu = title_ < 0 ? &root_ : submenu_at(&root_, title_);
    for (std::size_t above = 0; above < level; ++above) {
        menu = submenu_at(menu, popups_[above].highlighted);
    }
    return menu;
}

menu_item_t* menu_tracker_t::highlighted_item() const {
    return popups_.empty() ? nullptr : item_at(menu_at(popups_.size() - 1), popups_.back().highlighted);
}

void menu_tracker_t::open_next(ImVec2 corner, float else_right) {
    if (menu_t* const menu = menu_at(popups_.size())) {
        window::send(window::main_window(), WM_INITMENUPOPUP, 0, reinterpret_cast<window::lparam_t>(menu));
    }
    // The window may have changed the menus while it handled the message, so the menu is looked up
    // again. An empty one does not open.
    if (const menu_t* const menu = menu_at(popups_.size()); menu && !menu->items.empty()) {
        popups_.push_back(lay_out_popup(canvas_, *menu, corner, else_right));
    }
}

void menu_tracker_t::open_title(int title, bool by_key) {
    title_ = title;
    popups_.clear();
    if (const menu_item_t* const item = item_at(&root_, title); item && item->enabled) {
        const box_t box = lay_out_titles(canvas_, root_)[title];
        open_next({box.min.x, box.max.y}, static_cast<float>(canvas_.surface().size().width));
    }
    if (by_key) {
        move_highlight(1);
    }
}

void menu_tracker_t::open_at(math::point_t point) {
    // This first layout sends the message and yields the width that centring needs. The popup is
    // then laid out again at its real place.
    open_next({}, 0);
    if (popups_.empty()) {
        result_ = 0;
        return;
    }
    const ImVec2 corner{static_cast<float>(point.x - math::to_int(popups_[0].box.width()) / 2),
                        static_cast<float>(point.y)};
    popups_[0] = lay_out_popup(canvas_, root_, corner, static_cast<float>(canvas_.surface().size().width));
}

void menu_tracker_t::open_submenu(bool by_key) {
    const menu_item_t* const item = highlighted_item();
    if (!item || !item->enabled || !item->opens_submenu()) {
        return;
    }
    const std::size_t depth = popups_.size();
    const popup_t& parent = popups_.back();
    // A copy, since open_next may move the popups in memory. The corner is raised by the parent's
    // padding so that the submenu's first row lines up with this one. Without room on the right,
    // the submenu ends at this row's left edge.
    const box_t row = parent.rows[parent.highlighted];
    open_next({row.max.x, row.min.y - (parent.rows[0].min.y - parent.box.min.y)}, row.min.x);
    if (by_key && popups_.size() > depth) {
        move_highlight(1);
    }
}

void menu_tracker_t::activate(bool by_key) {
    if (const menu_item_t* const item = highlighted_item(); item && item->enabled && item->id != 0) {
        result_ = item->id;
    } else if (by_key) {
        open_submenu(true);
    }
}

void menu_tracker_t::move_highlight(int step) {
    if (popups_.empty()) {
        return;
    }
    int& index = popups_.back().highlighted;
    const int count = static_cast<int>(popups_.back().rows.size());
    for (int tries = 0; tries < count; ++tries) {
        // With no highlight, a step up goes to the last row, where the plain formula would give
        // count - 2. Otherwise it wraps, as in (4 + 1 + 5) % 5 = 0. The bound on tries ends the
        // search in a menu of separators alone.
        index = index < 0 && step < 0 ? count - 1 : (index + step + count) % count;
        if (const menu_item_t* const item = highlighted_item(); item && !item->is_separator()) {
            return;
        }
    }
}

void menu_tracker_t::switch_title(int step) {
    if (const int count = static_cast<int>(root_.items.size()); title_ >= 0 && count > 0) {
        open_title((title_ + step + count) % count, true);
    }
}

void menu_tracker_t::follow(const window::gesture_t& gesture) {
    if (gesture.kind == window::gesture_t::kind_t::deactivated) {
        result_ = 0;
    } else if (gesture.kind == window::gesture_t::kind_t::key_down) {
        follow_key(gesture.key);
    } else {
        follow_pointer(gesture);
    }
}

bool menu_tracker_t::point_at(math::point_t point) {
    for (std::size_t level = popups_.size(); level-- > 0;) {
        if (index_at({popups_[level].box}, point) < 0) {
            continue;
        }
        const int row = index_at(popups_[level].rows, point);
        // The row's submenu is already open: it stays, without a highlight, and deeper ones close.
        // Opening it anew on every movement would send WM_INITMENUPOPUP each time.
        const bool same = row == popups_[level].highlighted && level + 1 < popups_.size();
        popups_.resize(same ? level + 2 : level + 1);
        popups_.back().highlighted = same ? -1 : row;
        if (!same) {
            open_submenu(false);
        }
        return true;
    }
    return false;
}

void menu_tracker_t::follow_pointer(const window::gesture_t& gesture) {
    if (point_at(gesture.position)) {
        if (gesture.kind == window::gesture_t::kind_t::button_up && gesture.key == VK_LBUTTON) {
            activate(false);
        }
        return;
    }
    const int title = title_ < 0 ? -1 : index_at(lay_out_titles(canvas_, root_), gesture.position);
    if (title >= 0 && title != title_) {
        open_title(title, false);
    } else if (gesture.kind == window::gesture_t::kind_t::button_down) {
        // A press on the open title, or outside the popups and the other titles, leaves the menu.
        // A release there does nothing.
        result_ = 0;
    } else if (gesture.kind == window::gesture_t::kind_t::pointer_moved && !popups_.empty()) {
        // The innermost popup alone loses its highlight; those above need theirs to find the open
        // menus.
        popups_.back().highlighted = -1;
    }
}

void menu_tracker_t::follow_key(std::uint8_t key) {
    const menu_item_t* const item = highlighted_item();
    switch (key) {
    case VK_UP: return move_highlight(-1);
    case VK_DOWN: return move_highlight(1);
    case VK_RETURN:
    case VK_NUMPADENTER: return activate(true);
    case VK_RIGHT: return item && item->enabled && item->opens_submenu() ? open_submenu(true) : switch_title(1);
    case VK_LEFT: return popups_.size() > 1 ? popups_.pop_back() : switch_title(-1);
    case VK_ESCAPE:
        if (popups_.size() > 1) {
            popups_.pop_back();
        } else {
            result_ = 0;
        }
        return;
    default: return follow_letter(key);
    }
}

void menu_tracker_t::follow_letter(std::uint8_t key) {
    menu_t* const menu = popups_.empty() ? nullptr : menu_at(popups_.size() - 1);
    for (int index = 0; item_at(menu, index) && index < std::ssize(popups_.back().rows); ++index) {
        if (mnemonic_of(menu->items[index]) == key) {
            // The first match wins. A disabled item is highlighted but goes no further, since
            // activate checks it.
            popups_.back().highlighted = index;
            activate(true);
            return;
        }
    }
}

void menu_tracker_t::draw() {
    for (std::size_t level = 0; level < popups_.size(); ++level) {
        if (const menu_t* const menu = menu_at(level)) {
            draw_popup(canvas_, *menu, popups_[level]);
        }
    }
}

} // namespace dialog
