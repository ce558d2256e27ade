/*
 * Runs the common life of a camp menu: building its widget, routing the widget's callbacks to the
 * node, and keeping the cursor's place across rebuilds and sub-menus. A build goes through
 * open_menu, which releases the old widget, fills and restores the new one, attaches it and then
 * announces the cursor's row. The saved position_ links the steps: rebuild and open_child set it,
 * open_menu uses it up, and activated rebuilds when one is waiting. Widgets and tokens are handed
 * to the scene for a deferred release while it lives, because a callback of theirs may still be
 * running.
 */
#include "camp/menu/menu_node.h"

#include "camp/scene/layout.h"
#include "core/node/state.h"
#include "core/scene/core.h"
#include "device/input/di_application.h"
#include "device/sound/game_sound.h"
#include "platform/math/convert.h"
#include "platform/window/main_window.h"
#include "process/process.h"
#include "settings/screen.h"
#include "settings/settings.h"
#include "store/keys/key_config.h"
#include "store/party/players.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace velmora::camp {
namespace {

using menu2::Input_ID;

// NaN marks an axis without a place; open_menu then leaves that coordinate unset and centres the
// menu on it.
constexpr float unplaced_coordinate(std::int32_t value) {
    return value == menu_point_t::unplaced ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(value);
}

bool mouse_held(std::size_t button) {
    const DIApplication* input = DIApplication::get();
    return input && input->mouse_buttons().down(button);
}

bool mouse_pressed(std::size_t button) {
    const DIApplication* input = DIApplication::get();
    return input && input->mouse_buttons().pressed(button);
}

} // namespace

void play_menu_sound(std::u16string_view name) {
    sound::play(name, 1);
}

// Both integer kinds count, so a command id is recognised whether it was stored signed or
// unsigned.
bool payload_is_int(const any::CAny* payload) {
    return payload &&
           (payload->kind() == any::CAny::kind_t::integer || payload->kind() == any::CAny::kind_t::unsigned_integer);
}

menu_node_t::menu_node_t(system_t& scene, const chain_t& parent_chain) : node_t(scene, parent_chain) {
    // The node is given only a bare reference, so a weak pointer is taken from the current camp
    // when that is the same scene. Otherwise scene_alive_ stays empty, and tokens and widgets are
    // released at once instead of being deferred.
    if (const std::shared_ptr<system_t> newest = current_camp(); newest.get() == &scene) {
        scene_alive_ = newest;
    }
}

// Both calls reach the scene through scene_alive_, so the node may outlive it.
menu_node_t::~menu_node_t() {
    hand_over(balloon_tokens_);
    release_widget();
}

// The result shares ownership with the node_t base but points at this class. It is null while no
// shared_ptr owns the node, as in the constructor and the destructor.
std::shared_ptr<menu_node_t> menu_node_t::self() const {
    const std::shared_ptr<const node_t> owner = const_cast<menu_node_t*>(this)->weak_from_this().lock();
    if (!owner) {
        return nullptr;
    }
    return {std::const_pointer_cast<node_t>(owner), const_cast<menu_node_t*>(this)};
}

// With a live scene each token is moved into its deferred release; without one, clear drops them
// here. The vector is empty afterwards in both cases, so calling again does no harm.
void menu_node_t::hand_over(tokens_t& tokens) {
    if (const std::shared_ptr<system_t> scene = scene_alive_.lock()) {
        for (std::shared_ptr<void>& token : tokens) {
            if (token) {
                scene->defer_release(std::move(token));
            }
        }
    }
    tokens.clear();
}

void menu_node_t::release_widget() {
    // menu_ is emptied first, so that an activation callback set off by the calls below finds no
    // current widget and is ignored.
    std::shared_ptr<widget_t> old = std::exchange(menu_, nullptr);
    if (!old) {
        return;
    }
    // The widget may be the one whose callback is running; it goes after the frame, and is gone from view now.
    old->grid().SetVisible(false);
    old->grid().SetEnabled(false);
    old->on_decide = nullptr;
    old->on_cancel = nullptr;
    if (const std::shared_ptr<system_t> scene = scene_alive_.lock()) {
        scene->defer_release(std::move(old));
    }
}

// The widget must be in the scene's lists to be drawn and to get input; a node without one still
// attaches itself.
void menu_node_t::attach(bool first) {
    if (menu_) {
        scene().drawers().insert(menu_);
        scene().inputters().insert(menu_);
    }
    node_t::attach(first);
}

void menu_node_t::rebuild() {
    if (menu_) {
        // Saved for open_menu, which restores it into the new widget. With no row to return to
        // (INT_MIN) the old widget goes before build runs, not during it.
        position_ = capture();
        if (position_.index == INT_MIN) {
            release_widget();
        }
    }
    build();
}

void menu_node_t::announce_cursor() {
    if (menu_) {
        menu_->notify_cursor();
    }
}

float menu_node_t::child_x(float left, float width, float offset) const {
    return camp::child_x(left, width, offset);
}

// Keep lets the input go on to the widget's own handling; any other answer, None included, is
// returned in its place.
Input_ID menu_node_t::remap_input(Input_ID id, bool /*repeat*/, bool /*second*/) {
    // The side buttons page on their own; the paging inputs they also send are dropped.
    if (id == Input_ID::PageUp && mouse_held(DIApplication::x_button_2)) {
        return Input_ID::None;
    }
    if (id == Input_ID::PageDown && mouse_held(DIApplication::x_button_1)) {
        return Input_ID::None;
    }
    return Input_ID::Keep;
}

void menu_node_t::input(const frame_input_t& frame) {
    if (!allows_switch() || !frame.focused) {
        return;
    }
    data::KEYCFG& keys = data::KEYCFG::instance();
    const bool fired = keys.binding(data::key_action::switch_player).binding_state(data::sources_t(true)).fired;
    // next_active_player stands last so that it runs only on a press; the sound is played only
    // when it returns something other than 0.
    if ((fired || mouse_pressed(DIApplication::x_button_2)) && data::next_active_player() != 0) {
        play_menu_sound(menu_sound::decide);
    }
}

void menu_node_t::cancel(inputter::state_t& state, bool /*by_mouse*/) {
    play_menu_sound(menu_sound::cancel);
    state.fresh_input = false;
    close();
}

// Does nothing by default. What an override puts into the tokens is held until the cursor moves
// again, the menu loses its activation or the node goes.
void menu_node_t::on_entry(const any::CAny* /*entry*/, tokens_t& /*tokens*/) {}

// Does nothing by default. It runs once rows, saved position and attachment are in place, but
// before the cursor's row is announced.
void menu_node_t::after_build(widget_t& /*widget*/) {}

// Announcing the unchanged row again lets its description follow the new unit.
void menu_node_t::on_switch(std::int32_t /*unit_id*/) {
    announce_cursor();
}

// Does the destructor's work early; the destructor then finds nothing left to release.
void menu_node_t::on_suicide(bool /*with_core*/) {
    hand_over(balloon_tokens_);
    release_widget();
}

std::shared_ptr<menu_node_t::widget_t> menu_node_t::open_menu(std::int32_t font_size, menu_point_t position,
                                                              std::int32_t rows, std::int32_t width, bool paged,
                                                              fill_fn fill) {
    // True for the first build only, so that rebuilds do not register the switch listener again.
    const bool first = std::exchange(first_build_, false);
    if (first) {
        if (const std::shared_ptr<menu_node_t> me = self()) {
            scene().add_switch_listener(
                std::shared_ptr<on_switch_player_t>(me, static_cast<on_switch_player_t*>(this)));
        }
    }
    // Taken out of position_, so that the saved place serves this one build and activated does not
    // rebuild for it again.
    store_t store = std::exchange(position_, store_t{});

    widget::menu::menu_setup_t setup{.font_size = font_size, .two_columns = paged, .visible_lines = rows};
    const float x = unplaced_coordinate(position.x);
    const float y = unplaced_coordinate(position.y);
    if (!std::isnan(x)) {
        setup.x = x;
    }
    if (!std::isnan(y)) {
        setup.y = y;
    }
    if (width >= 0) {
        setup.width = static_cast<float>(width);
    }
    // Each axis is judged by itself: a menu with only x given starts at x and is centred
    // vertically.
    setup.align = {setup.x ? widget::align_t::start : widget::align_t::centre,
                   setup.y ? widget::align_t::start : widget::align_t::centre};
    // Keeps activated from starting another build while the new widget gets its activation. The
    // former value is put back at the end, so a nested build does not clear the flag for the outer
    // one.
    const bool was_building = std::exchange(building_, true);
    release_widget();
    menu_ = std::make_shared<widget_t>(setup);

    menu_->set_order(draw_order, 1);
    menu_->open();
    menu_->set_icons(icon_sheet);
    if (const std::shared_ptr<menu_node_t> me = self()) {
        focus(me);
    }
    install_callbacks(*menu_);
    // fill or after_build may release or replace menu_. This copy keeps the widget alive until the
    // end and lets the last lines tell whether it is still the current one.
    const std::shared_ptr<widget_t> widget = menu_;
    if (fill) {
        fill(*widget, store);
    }
    // Comes after the fill, when the rows that the saved line refers to exist.
    if (store.restorable()) {
        restore(*widget, store);
    }
    attach(first);
    after_build(*widget);
    building_ = was_building;
    // Held back until now so that the row is announced with everything in place; a widget replaced
    // meanwhile stays silent. The caller gets null in that case.
    if (widget->grid().CursorFunc && menu_ == widget) {
        widget->notify_cursor();
    }
    return menu_ == widget ? widget : nullptr;
}

// Both values are only left pending on the widget, which is why capture and current_entry ask for
// the pending line before the cursor. INT_MIN means no line was saved, and then only the scroll is
// set.
void menu_node_t::restore(widget_t& widget, const store_t& store) {
    widget.set_pending_scroll(store.scroll);
    if (store.index != INT_MIN) {
        widget.set_pending_line(store.index);
    }
}

void menu_node_t::install_callbacks(widget_t& widget) {
    const std::weak_ptr<node_t> weak = weak_from_this();
    // A widget waiting for its deferred release can outlive the node, so each callback checks the
    // weak pointer before using `this`. The check does not keep the node alive; callbacks that may
    // close it hold self() as well.
    const auto locked = [weak, this]() -> menu_node_t* { return weak.expired() ? nullptr : this; };
    menu2::CMenu2& grid = widget.grid();
    grid.ActiveFunc = [locked](menu2::CMenu2& menu, bool active) {
        // A widget let go by a rebuild still loses its activation after the new one has told of its row; that must
        // not take the new row's balloon away.
        if (menu_node_t* node = locked(); node && node->menu_ && &node->menu_->grid() == &menu) {
            node->activated(active);
        }
    };
    grid.AdvanceFunc = [locked](menu2::CMenu2&, double seconds) {
        if (menu_node_t* node = locked(); node && node->menu_) {
            node->input(node->frame_input(seconds));
        }
    };
    // The widget's own handler is captured before it is replaced, so that it still gets what the
    // node lets through. Inputs from a drag skip remap_input.
    grid.InputFunc = [locked, widget_default = grid.InputFunc](menu2::CMenu2& menu, const menu2::input_t& input) {
        menu_node_t* node = locked();
        if (!node || input.from_drag) {
            return node && widget_default ? widget_default(menu, input) : Input_ID::Keep;
        }
        const Input_ID remapped = node->remap_input(input.id, input.repeat, input.by_mouse);
        if (remapped != Input_ID::Keep) {
            return remapped;
        }
        return widget_default ? widget_default(menu, input) : Input_ID::Keep;
    };
    grid.CursorFunc = [locked](menu2::CMenu2& menu, const menu2::GridT& cursor) {
        if (menu_node_t* node = locked()) {
            node->cursor_moved(menu, cursor);
        }
    };
    widget.on_decide = [locked](inputter::state_t& state, menu2::CMenu2Item* cell, const any::CAny* value,
                                bool by_mouse) {
        if (menu_node_t* node = locked()) {
            // decide or cancel may drop the last other reference to the node; this one holds it
            // until the callback is done.
            const std::shared_ptr<menu_node_t> keep = node->self();
            if (value && !value->empty()) {
                node->decide(cell, value, state, by_mouse);
            } else if (node->cancel_on_empty_) {
                node->cancel(state, by_mouse);
            }
        }
        return true;
    };
    widget.on_cancel = [locked](inputter::state_t& state, menu2::CMenu2Item*, const any::CAny*, bool by_mouse) {
        if (menu_node_t* node = locked()) {
            const std::shared_ptr<menu_node_t> keep = node->self();
            node->cancel(state, by_mouse);
        }
        return true;
    };
}

void menu_node_t::cursor_moved(menu2::CMenu2& grid, menu2::GridT cursor) {
    // With two grid rows the cursor lives in the second.
    if (grid.GetRowCount() > 1 && cursor.row != grid.GetRowCount() - 1) {
        grid.SetCursorAt(grid.GetRowCount() - 1, cursor.column);
        return;
    }
    // The old row's tokens go before on_entry fills the vector for the new one. Without a widget
    // on_entry gets a null entry.
    hand_over(balloon_tokens_);
    const any::CAny* entry = menu_ ? menu_->entry_at(cursor.column) : nullptr;
    on_entry(entry, balloon_tokens_);
}

// Losing the activation takes the balloon away, gaining it makes this the node that asks for the
// keys.
void menu_node_t::activated(bool active) {
    if (!active) {
        hand_over(balloon_tokens_);
        return;
    }
    if (const std::shared_ptr<menu_node_t> me = self()) {
        focus(me);
    }
    // Back from a sub-menu, which kept this menu's cursor: what the sub-menu changed shows now.
    if (!building_ && adopted() && position_.index != INT_MIN) {
        build();
    }
}

frame_input_t menu_node_t::frame_input(double seconds) const {
    frame_input_t frame;
    frame.frame_time = seconds;
    frame.window_active = window::is_active();
    const std::shared_ptr<CProcess> owner = scene().owner();
    const std::shared_ptr<CProcess> top = TopProcess();
    frame.on_top = owner && top == owner;
    // A missing owner does not block the input here, but on_top is then false and so is focused.
    // An inactive window blocks it only when the shell setting pauses inactive windows.
    frame.input_on = (!owner || owner->active()) && (frame.window_active || !settings::shell().pause_inactive) &&
                     !const_cast<system_t&>(scene()).state_maker().blocked();
    // Stands still while input is off, whereas frame_time keeps running.
    frame.input_time = frame.input_on ? seconds : 0;
    // Of the menus of a chain, which all stay in view, only the newest that was activated asks for the keys.
    frame.focused = frame.input_on && frame.on_top && menu_ && menu_->grid().IsVisible() && menu_->grid().IsEnabled() &&
                    focused_node().get() == this;
    return frame;
}

// Measures how far the frame stands out beyond the rows on each side, in logical pixels. With rows
// from 100 to 400, a frame from 88 to 412 and a scale of 2, both sides give 6. A frame edge inside
// the rows counts as 0.
frame_reach_t frame_reach(const widget::menu::menu_t& widget) {
    const std::optional<math::rectf_t> frame = widget.grid().chrome().frame_rect();
    if (!frame) {
        return {};
    }
    const menu2::grid_shape_t& rows = widget.grid().shape();
    const auto scale = static_cast<float>(settings::screen().scale);
    return {std::max(rows.position.x - frame->left, 0.0F) / scale,
            std::max(frame->right - (rows.position.x + rows.size.x), 0.0F) / scale};
}

float beside_offset(const frame_reach_t& parent) {
    // Without a frame there is no border to share: the overlap stands as it is.
    if (parent.right <= 0) {
        return child_overlap;
    }
    // The overlap is child_overlap at most, and less where the frame is too narrow to leave
    // rows_clearance. If these were -12 and 4, a right border of 10 would give -6, and one of 2
    // would give a gap of 2.
    return -std::min(-child_overlap, parent.right - rows_clearance);
}

menu_point_t menu_node_t::child_position(std::optional<float> width) const {
    const chain_t& links = chain();
    // Searched from the newest link back, passing over nodes that are gone, are no menus or have
    // no widget; the first menu in view is the parent.
    for (auto entry = links.rbegin(); entry != links.rend(); ++entry) {
        const std::shared_ptr<node_t> node = entry->lock();
        const auto* menu = dynamic_cast<const menu_node_t*>(node.get());
        if (!menu || !menu->menu_) {
            continue;
        }
        const widget_t& widget = *menu->menu_;
        const float left = widget.setup().x.value_or(std::numeric_limits<float>::quiet_NaN());
        // The frames overlap, not the rows: a sub-menu must leave its parent's labels readable.
        const frame_reach_t reach = frame_reach(widget);
        float x = menu->child_x(left, widget.menu_width() + reach.left + reach.right, beside_offset(reach));
        // A third list beside two others reaches the status window; it has the same frame as the menu it opens from,
        // and so has the window.
        if (width && *width > 0 && scene().status_viewer() && !std::isnan(left)) {
            const float status_frame = camp_layout().status_left - reach.left;
            // How far the child's right frame edge would run into the status window's. With x 300,
            // width 200, both borders 6 and status_left 480, the edge is 506 against 474, so x
            // moves left by 32 to 268.
            const float over = x + *width + reach.right - status_frame;
            if (over > 0) {
                // The shift stops at the parent's own left edge, even if some overlap remains.
                x = std::max(left, x - over);
            }
        }
        return {math::to_int(round_half_even(x)), child_top};
    }
    return {};
}

const any::CAny* menu_node_t::current_entry() const {
    if (!menu_) {
        return nullptr;
    }
    std::int32_t index = menu_->grid().GetCursor().column;
    // A pending line has not reached the grid's cursor yet, so it takes precedence.
    if (const std::optional<std::int32_t> preset = menu_->pending_line()) {
        index = position_restorer_t::captured_index(*preset, index, menu_->grid().GetRowItemCount());
    }
    return menu_->entry_at(index);
}

// Works without a widget too, answering with the widgetless position. INT_MIN tells captured_index
// that no line is pending, so that it can go by the cursor.
menu_node_t::store_t menu_node_t::capture() const {
    if (!menu_) {
        return position_restorer_t::widgetless();
    }
    store_t store;
    std::tie(store.page, store.pages) = paging();
    store.scroll = menu_->scroll();
    const std::optional<std::int32_t> preset = menu_->pending_line();
    store.index = position_restorer_t::captured_index(preset.value_or(INT_MIN), menu_->grid().GetCursor().column,
                                                      menu_->grid().GetRowItemCount());
    return store;
}

bool menu_node_t::open_child(inputter::state_t& state,
                             const std::function<std::shared_ptr<node_t>(const chain_t&)>& make) {
    // Taken before the child is made, because making it may already change this menu.
    const store_t captured = capture();
    const std::shared_ptr<node_t> child = make(chain());
    // A child that was not adopted is dropped here. position_ and the input state stay untouched,
    // so a failed attempt causes no rebuild at the next activation.
    if (!child || !child->adopted()) {
        return false;
    }
    position_ = captured;
    state.fresh_input = false;
    return true;
}

} // namespace velmora::camp
