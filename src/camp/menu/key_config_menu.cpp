/*
 * Three nested menus rebind the player's controls: one picks the device, the next lists its
 * actions with their bindings, and the last waits for a key or button. All of them work on the one
 * KEYCFG instance, reached through their common base, so a change is in force in memory before it
 * is saved. A captured control is checked for conflicts, set, taken from its other holders, set
 * again, and then relinked and written by commit. Each row carries an integer payload, and that
 * number alone tells decide and on_entry which row is meant.
 */
#include "camp/menu/key_config_menu.h"

#include "camp/scene/balloon_viewer.h"
#include "camp/text/description_text.h"
#include "core/node/state.h"
#include "data/text/key_text.h"
#include "data/text/text_table.h"
#include "device/input/di_application.h"
#include "foundation/system/log_stream.h"
#include "interface/hud/message_boxes.h"
#include "platform/os/format.h"
#include "platform/window/key_codes.h"
#include "process/cursor/auto_move.h"
#include "process/run_state.h"
#include "settings/settings.h"
#include "store/io/io.h"
#include "store/keys/key_config.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/root/widgets.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <utility>

namespace velmora::camp {
namespace {

using data::side_t;
using menu2::Input_ID;

constexpr std::uint32_t white = 0xFFFFFFFF;

// The order here is the order of the rows. The ids 50 to 57 and 100 to 109 stand in this list
// only. reset_side walks this list for either device, so it must keep containing every id of the
// pad list; an action added only there would not be reset.
constexpr std::int32_t keyboard_actions[] = {2, 3,  4,  51, 50, 53, 52,  54,  57,  56,  55,  1,   5,   6,   15,  7,  8,
                                             9, 10, 11, 12, 13, 14, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
constexpr std::int32_t pad_actions[] = {2, 3, 4, 1, 5, 6, 15, 7, 8, 9, 10, 11, 12, 13, 14};

// The two attack actions exclude each other on a device.
constexpr std::int32_t attack = data::key_action::attack;
constexpr std::int32_t attack_with_act = data::key_action::attack_with_act;

// Texts of an action's entry in its group: the name, its explanation, and a short title when it has one.
constexpr std::size_t explanation_text = 1;
constexpr std::size_t short_title_text = 5;

// Backspace and Space count when they are let go, so that the press which opened the node is not taken; on the pad
// buttons 1 and 2 do the same.
constexpr std::uint8_t released_keys[] = {VK_BACK, VK_SPACE};
constexpr std::int32_t released_buttons[] = {1, 2};

// A payload that is not an integer reads as 0. The menus give 0 a harmless meaning: the device
// menu and the action list take it as leaving, and the reception node refuses it.
std::int32_t payload_id(const any::CAny* payload) {
    return payload_is_int(payload) ? payload->to_int() : 0;
}

const std::u16string& general_text(std::int32_t id) {
    return bt_text(text_group::general, id);
}

std::u16string action_name(std::int32_t action) {
    return bt_text(key_text::action_group, action);
}

std::int32_t side_title(side_t side) {
    return side == side_t::pad ? key_text::pad : key_text::keyboard;
}

// May be null, so callers test the result before they read keys or buttons.
const DIApplication* input_device() {
    return DIApplication::get();
}

/// The other attack action, or 0.
std::int32_t excluded_by(std::int32_t action) {
    // The exclusion works both ways: asked for attack it gives attack_with_act, and the reverse. 0
    // can stand for "none" because no action in the lists has that id.
    return action == attack ? attack_with_act : action == attack_with_act ? attack : 0;
}

// The directions are eight consecutive ids. They are kept in the separate directions table and not
// read through binding(), which is why the code below has to treat them apart.
bool is_direction(std::int32_t action) {
    return action >= data::key_action::first_direction && action < data::key_action::first_direction + 8;
}

// Call it only for an id that is_direction accepts, since the index is not checked. The eight
// directions lie in two rows of four: the seventh has index 6 and is found at directions[1][2].
std::uint8_t direction_byte(const data::KEYCFG& keys, std::int32_t action) {
    const auto index = static_cast<std::size_t>(action - data::key_action::first_direction);
    return keys.directions[index / 4][index % 4];
}

bool counts_on_release(std::span<const std::uint8_t> keys, std::uint8_t key) {
    return std::ranges::find(keys, key) != keys.end();
}

/// Whether a key or button counts this frame: when it is let go for those that act on release, else when it is
/// pressed. One that was held when the reception opened counts no release until it has been let go once.
template <class Controls>
bool counts_now(const Controls& controls, std::size_t index, bool on_release, bool& held_at_opening) {
    if (!on_release) {
        return controls.pressed(index);
    }
    // The flag starts as true for every control, held or not. The first frame in which the control
    // is up only lowers the flag and returns false, even if that frame is the release itself. So
    // Space held while the node opens is ignored when let go, and binds only after a second press
    // and release.
    if (held_at_opening) {
        if (!controls.down(index)) {
            held_at_opening = false;
        }
        return false;
    }
    return controls.released(index);
}

} // namespace

std::span<const std::int32_t> key_config_actions(side_t side) {
    if (side == side_t::pad) {
        return pad_actions;
    }
    return keyboard_actions;
}

action_help_t action_help(side_t side, std::int32_t action) {
    const std::span<const bt_text_t> entry = bt_text_list(key_text::action_group, action);
    action_help_t help;
    // The short title is the sixth text of an entry, so an entry of six texts uses it and one of
    // five falls back to the action's name. The size has to be tested first, because entries
    // differ in length.
    help.title = entry.size() > short_title_text ? bt_text_wide(&entry[short_title_text]) : action_name(action);
    if (entry.size() > explanation_text) {
        help.body = bt_text_wide(&entry[explanation_text]);
    }
    // The skip action's explanation depends on the bindings: it changes with whether
    // attack_with_act is bound on this device. The text is therefore chosen at each call and
    // replaces the one from the table.
    if (action == data::key_action::skip) {
        const std::u16string with_attack = data::KEYCFG::instance().binding_name(side, attack_with_act);
        help.body = general_text(with_attack.empty() ? key_text::skip_alone : key_text::skip_with_attack);
    }
    return help;
}

// What the key menus share.

key_config_base_t::key_config_base_t(system_t& scene, const chain_t& parent_chain)
    : menu_node_t(scene, parent_chain), store_(&data::KEYCFG::instance()) {
    // A scene may run without a balloon; the menus then go without help.
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene.balloon_viewer()) {
        balloon_ = viewer->show();
    }
}

key_config_base_t::~key_config_base_t() = default;

bool key_config_base_t::set_key(std::int32_t action, std::uint8_t key) {
    return store_->set_key(action, key);
}

bool key_config_base_t::set_pad(std::int32_t action, std::int32_t button) {
    // Directions have no pad binding, so they are turned away before the store is asked. A caller
    // that clears or binds one on the pad gets false and nothing changes.
    if (is_direction(action)) {
        return false;
    }
    return store_->set_pad(action, button);
}

bool key_config_base_t::commit() {
    // The shortcut and player-switch keys are tested through the links, so they must follow the new keys at once.
    store_->relink();
    // Saving comes after the links are renewed, so the new keys work even when the file cannot be
    // written. The false result then only tells the caller which sound to play; nothing is rolled
    // back.
    if (store_->save()) {
        return true;
    }
    log_warning(u"The key settings could not be saved; they stay for this run.");
    Interface::make_notice_msgbox_by_id(scene(), key_text::save_failed, {});
    return false;
}

void key_config_base_t::show_help(const std::u16string& title, const std::u16string& body) {
    // The previous description is let go before the next one is made, and it is gone even when
    // there is no viewer to show a new one.
    help_.reset();
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
        help_ = plain_description(*viewer, title, body);
    }
}

void key_config_base_t::show_help_text(std::int32_t text_id) {
    help_.reset();
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
        help_ = text_description(*viewer, text_id);
    }
}

// The choice of device.

key_config_menu_t::key_config_menu_t(system_t& scene, const chain_t& parent_chain)
    : key_config_base_t(scene, parent_chain), place_(child_position()) {
    build();
}

void key_config_menu_t::build() {
    // The rows use the side_t values as payloads, which decide tests as 1 and 2 and casts back to
    // side_t. The close button and the leave row both carry -1, so either one ends in cancel.
    open_menu(default_font_size, place_, automatic, automatic, false, [this](widget_t& widget, store_t& /*store*/) {
        widget.add_item(general_text(key_text::title), title_colour);
        widget.add_row_ex(widget::align_t::start, general_text(key_text::keyboard),
                          static_cast<std::int32_t>(side_t::keyboard), white);
        widget.add_row_ex(widget::align_t::start, general_text(key_text::pad), static_cast<std::int32_t>(side_t::pad),
                          white);
        if (io().in_battle()) {
            widget.add_close_button(-1);
        } else {
            widget.add_row_ex(widget::align_t::start, general_text(key_text::leave), -1, white);
        }
    });
}

void key_config_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer();
    if (!viewer) {
        return;
    }
    const std::int32_t value = payload_id(entry);
    const std::int32_t text = value == 1 ? key_text::keyboard : value == 2 ? key_text::pad : key_text::leave;
    if (auto description = text_description(*viewer, text)) {
        tokens.push_back(std::move(description));
    }
}

void key_config_menu_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                               bool by_mouse) {
    const std::int32_t value = payload_id(payload);
    if (value != 1 && value != 2) {
        cancel(state, by_mouse);
        return;
    }
    // Keeps the node alive until the call returns, whatever opening the child does to its other
    // owners.
    const std::shared_ptr<menu_node_t> keep = self();
    const bool opened = open_child(state, [&](const chain_t& chain) -> std::shared_ptr<node_t> {
        auto menu = pre_shared::make<kc_targets_menu_t>(scene(), chain, static_cast<side_t>(value));
        // A child that got no widget would have nothing to show, so null is returned in its place,
        // and the player hears the refusal when opening fails.
        return menu->widget() ? menu : nullptr;
    });
    play_menu_sound(opened ? menu_sound::decide : menu_sound::refuse);
}

// The actions of one device.

kc_targets_menu_t::kc_targets_menu_t(system_t& scene, const chain_t& parent_chain, side_t side)
    : key_config_base_t(scene, parent_chain), side_(side), place_(child_position()) {
    build();
}

void kc_targets_menu_t::build() {
    open_menu(font_size, place_, visible_rows, width, true, [this](widget_t& widget, store_t& store) {
        fill_rows(widget);
        if (!store.restorable()) {
            // A fresh list starts at its top, with the cursor on the first action.
            widget.set_pending_scroll(0);
            widget.set_pending_line(0);
        }
    });
}

void kc_targets_menu_t::fill_rows(widget_t& widget) {
    // The title stands over both columns and stays while the rows scroll.
    widget.grid().SetRowTitle({menu2::item_flags::caption, general_text(side_title(side_)), title_colour, {}}, 0);
    // Only keyboard rows carry the extra flags, and they go to both columns alike.
    const std::uint32_t flags = side_ == side_t::keyboard ? keyboard_row_flags : 0;
    for (const std::int32_t action : key_config_actions(side_)) {
        std::u16string binding = store().binding_name(side_, action);
        if (binding.empty()) {
            binding = general_text(key_text::unbound);
        }
        // The payload is the action id itself. The ids in the lists run from 1 to 109, so they
        // never meet leave_row, which is 0, or reset_row, which is INT32_MIN.
        widget.add_two_column_row(action_name(action), binding, action, white, flags, flags);
    }
    widget.add_two_column_row(general_text(key_text::reset), u"", reset_row, white);
    if (io().in_battle()) {
        widget.add_close_button(leave_row);
    } else {
        widget.add_two_column_row(general_text(key_text::leave), u"", leave_row, white);
    }
}

void kc_targets_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer();
    // The type is tested here and not left to payload_id, whose 0 for a non-integer would be taken
    // for the leave row and bring up its help.
    if (!viewer || !payload_is_int(entry)) {
        return;
    }
    const std::int32_t value = entry->to_int();
    description_t description;
    if (value == reset_row) {
        description = text_description(*viewer, key_text::reset);
    } else if (value == leave_row) {
        description = text_description(*viewer, key_text::leave);
    } else {
        const action_help_t help = action_help(side_, value);
        description = plain_description(*viewer, help.title, help.body);
    }
    if (description) {
        tokens.push_back(std::move(description));
    }
}

void kc_targets_menu_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                               bool by_mouse) {
    const std::int32_t value = payload_id(payload);
    if (value == reset_row) {
        play_menu_sound(menu_sound::decide);
        show_help_text(key_text::reset);
        ask_reset();
        return;
    }
    if (value == leave_row) {
        cancel(state, by_mouse);
        return;
    }
    // Every payload other than the reset and leave rows is taken as an action id and passed on to
    // the reception node as it is.
    const std::shared_ptr<menu_node_t> keep = self();
    const bool opened = open_child(state, [&](const chain_t& chain) -> std::shared_ptr<node_t> {
        auto node = pre_shared::make<kc_reception_node_t>(scene(), chain, side_, value);
        return node->widget() ? node : nullptr;
    });
    play_menu_sound(opened ? menu_sound::decide : menu_sound::refuse);
}

void kc_targets_menu_t::ask_reset() {
    // The answer comes through a callback that may run after this menu has closed. A weak pointer
    // keeps the question from holding the menu alive, and the device name is copied so that the
    // callback needs nothing from the menu before it has locked it.
    const std::weak_ptr<menu_node_t> weak = self();
    const std::u16string device = general_text(side_title(side_));
    Interface::make_query_msgbox(
        scene(), os::format(general_text(key_text::reset_question), device),
        [weak, device](bool yes) {
            const auto menu = std::dynamic_pointer_cast<kc_targets_menu_t>(weak.lock());
            if (!yes || !menu) {
                return;
            }
            if (!menu->reset_side()) {
                play_menu_sound(menu_sound::refuse);
                return;
            }
            // The order matters: the defaults are already in the store, commit links and writes
            // them, and the rebuild then reads the names of the new bindings into the rows.
            menu->commit();
            menu->rebuild();
            Interface::make_notice_msgbox(menu->scene(), os::format(general_text(key_text::reset_done), device), {});
        },
        false);
}

bool kc_targets_menu_t::reset_side() {
    if (side_ != side_t::keyboard && side_ != side_t::pad) {
        return false;
    }
    data::KEYCFG defaults = data::KEYCFG::make_default();
    data::KEYCFG& keys = store();
    // The keyboard list serves for the pad too, because it holds every pad action as well. The pad
    // bindings of actions that the pad menu does not list are thereby reset along with the others.
    for (const std::int32_t action : key_config_actions(side_t::keyboard)) {
        if (is_direction(action)) {
            continue;
        }
        // Of the modifier, the first group's binding speaks for both.
        const data::keycfg_binding_t& binding = defaults.binding(action);
        if (side_ == side_t::keyboard) {
            keys.set_key(action, data::normalize_key(binding.key));
        } else {
            // A stored pad binding is the button's number plus one, with 0 for none, while set_pad
            // takes the number from 0. A default stored as 3 is passed as button 2, and an unbound
            // 0 becomes -1, which clears.
            keys.set_pad(action, binding.pad - 1);
        }
    }
    if (side_ == side_t::keyboard) {
        // The loop skipped the directions, so their table is copied whole. This belongs to the
        // keyboard reset alone; a pad reset must leave the movement keys as they are.
        keys.directions = defaults.directions;
    }
    return true;
}

// The wait for a key.

kc_reception_node_t::kc_reception_node_t(system_t& scene, const chain_t& parent_chain, side_t side, std::int32_t action)
    : key_config_base_t(scene, parent_chain), inputter::node_t(input_order), side_(side), action_(action),
      place_(child_position()) {
    // Every control is assumed to be held until a frame shows it up. The flags are set once per
    // node, so a later rebuild does not raise them again.
    key_held_at_opening_.fill(true);
    button_held_at_opening_.fill(true);
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene.balloon_viewer()) {
        const action_help_t help = action_help(side_, action_);
        action_help_ = plain_description(*viewer, help.title, help.body);
    }
    build_widget();
}

void kc_reception_node_t::attach(bool first) {
    if (first) {
        if (const std::shared_ptr<menu_node_t> me = self()) {
            // The registered pointer shares ownership with the menu node but points at its
            // inputter base. No second owner count arises, and the cast supplies the right address
            // for the second base class. Doing this on the first attach only keeps the node from
            // being registered twice.
            scene().inputters().insert(std::shared_ptr<inputter::node_t>(me, static_cast<inputter::node_t*>(this)));
        }
    }
    key_config_base_t::attach(first);
}

void kc_reception_node_t::build() {
    build_widget();
}

void kc_reception_node_t::build_widget() {
    // While this is false on_entry does nothing, so cursor entries reported during the building of
    // the rows open no help.
    built_ = false;
    open_menu(default_font_size, place_, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill_rows(widget); });
    // Keys held while the node opened must be let go and pressed again before they count.
    DIApplication::ClearState(run_state().paused);
    built_ = true;
}

// Decides whether there is anything to clear. Directions are looked up in their own table for the
// keyboard and count as unbound on the pad; for all other actions 0 means no binding.
bool kc_reception_node_t::has_binding() const {
    if (side_ == side_t::keyboard) {
        if (is_direction(action_)) {
            return direction_byte(store(), action_) != 0;
        }
        return store().binding(action_).key != 0;
    }
    return !is_direction(action_) && store().binding(action_).pad != 0;
}

void kc_reception_node_t::fill_rows(widget_t& widget) {
    const std::int32_t title = side_ == side_t::pad ? key_text::waiting_button : key_text::waiting_key;
    widget.add_item(os::format(general_text(title), action_name(action_)), title_colour);
    const bool bound = has_binding();
    // Without a binding the row is grey and carries -66 in place of 66. It can still be entered
    // and shows the same help, but decide matches only clear_row and so refuses it.
    widget.add_row_ex(widget::align_t::start, general_text(key_text::clear), bound ? clear_row : no_clear_row,
                      bound ? white : grey);
    widget.add_row_ex(widget::align_t::start, general_text(key_text::back), back_row, white);
    widget.set_pending_line(-1);
}

Input_ID kc_reception_node_t::remap_input(Input_ID id, bool repeat, bool second) {
    if (side_ != side_t::keyboard || second) {
        return key_config_base_t::remap_input(id, repeat, second);
    }
    // Typed keys are what is being captured: they move nothing. Escape still backs out.
    const DIApplication* device = input_device();
    // Cancel can also come from another key the player has bound to it, and that key must remain
    // free for capture. Only with Escape down is the input kept.
    if (id == Input_ID::Cancel && device && device->keys().down(VK_ESCAPE)) {
        return Input_ID::Keep;
    }
    return Input_ID::None;
}

void kc_reception_node_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer();
    // While the pointer still glides to the node's row, the cursor has not been moved by the player.
    const bool gliding = settings::input().cursor_auto_move && cursor_target().has_value();
    if (!built_ || !viewer || gliding) {
        return;
    }
    const std::int32_t value = payload_id(entry);
    std::int32_t text = 0;
    if (value == back_row) {
        // The back row brings no help until the clear row has been entered once, which leaves the
        // action's own help undisturbed when the cursor merely starts there.
        if (first_visit_) {
            return;
        }
        text = key_text::leave;
    } else if (value == clear_row || value == no_clear_row) {
        first_visit_ = false;
        text = key_text::clear_help;
    }
    if (text != 0) {
        if (auto description = text_description(*viewer, text)) {
            tokens.push_back(std::move(description));
        }
    }
}

void kc_reception_node_t::finish(inputter::state_t& state) {
    // Marks this frame's input as used, so that a node which tests the flag afterwards, as input
    // does here, does not act on the same key again.
    state.fresh_input = false;
    close();
}

void kc_reception_node_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                                 bool by_mouse) {
    // On the keyboard a key that would choose a row is itself a candidate for binding and belongs
    // to input. The rows therefore answer to the mouse only; on the pad both ways work.
    if (side_ == side_t::keyboard && !by_mouse) {
        return;
    }
    const std::int32_t value = payload_id(payload);
    if (value == back_row) {
        cancel(state, by_mouse);
        return;
    }
    // Clearing takes the control from nobody else, so it goes straight to the store without
    // settle_binding. The empty value differs by device: 0 for a key, -1 for a button. When no
    // place carries the action the node stays open.
    const bool found = value == clear_row && (side_ == side_t::keyboard ? set_key(action_, 0) : set_pad(action_, -1));
    if (!found) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    const bool saved = commit();
    play_menu_sound(saved ? menu_sound::decide : menu_sound::refuse);
    finish(state);
}

bool kc_reception_node_t::capture_key(std::uint8_t key, inputter::state_t& state) {
    // The check runs before anything is changed, and its ids name the actions that must give the
    // key up. A refused key is explained by name in a message, and any other failure only sounds;
    // in both cases the node goes on waiting.
    const data::KEYCFG::key_check_t check = store().check_key(action_, key);
    using status_t = data::KEYCFG::key_check_t::status_t;
    if (check.status == status_t::refused) {
        Interface::make_notice_msgbox(
            scene(), os::format(general_text(key_text::refused), format_text_line(DIApplication::GetKeyNameByVk(key))),
            {});
        play_menu_sound(menu_sound::refuse);
        return false;
    }
    if (check.status != status_t::allowed || !set_key(action_, key)) {
        play_menu_sound(menu_sound::refuse);
        return false;
    }
    return settle_binding(
        check.ids,
        [this, key](std::int32_t action, bool take) { return set_key(action, take ? key : std::uint8_t{0}); }, state);
}

bool kc_reception_node_t::capture_button(std::int32_t button, inputter::state_t& state) {
    // The conflicts are gathered before the button is set, so they describe the old bindings. The
    // store counts buttons from 1: for button 4 the question is asked with 5, while set_pad gets
    // 4.
    const std::vector<std::int32_t> conflicts = store().conflicts_of(side_t::pad, action_, button + 1);
    if (!set_pad(action_, button)) {
        play_menu_sound(menu_sound::refuse);
        return false;
    }
    return settle_binding(
        conflicts, [this, button](std::int32_t action, bool take) { return set_pad(action, take ? button : -1); },
        state);
}

bool kc_reception_node_t::settle_binding(std::span<const std::int32_t> others,
                                         const std::function<bool(std::int32_t, bool)>& bind,
                                         inputter::state_t& state) {
    // The results of these clears are not needed: an action that has no such binding has nothing
    // to lose.
    for (const std::int32_t other : others) {
        bind(other, false);
    }
    // The excluded action loses its binding on this device even if it sat on a different control.
    // Binding attack to one key thus clears attack_with_act from another.
    if (const std::int32_t other = excluded_by(action_)) {
        bind(other, false);
    }
    // The action was bound before the clears, but one of them may have touched a place it shares.
    // Binding it last makes sure that it ends up with the control.
    if (!bind(action_, true)) {
        play_menu_sound(menu_sound::refuse);
        return false;
    }
    const bool saved = commit();
    play_menu_sound(saved ? menu_sound::decide : menu_sound::refuse);
    // The node closes even when saving failed, because the new binding is in force for this run
    // and commit has already told the player.
    finish(state);
    return true;
}

void kc_reception_node_t::input(inputter::state_t& state) {
    const widget_t* menu = widget();
    const DIApplication* device = input_device();
    // Keys are taken only while this menu is the front widget. With a message box on top, such as
    // the notice for a refused key, the key that closes the box must not be bound as well.
    if (!state.fresh_input || !menu || menu2::CWidgets::Instance().Front() != &menu->grid() || !device) {
        return;
    }
    // A successful capture closes the node from within the loops below, so it is held until the
    // function returns.
    const std::shared_ptr<menu_node_t> keep = self();
    if (side_ == side_t::keyboard) {
        const auto& keys = device->keys();
        // Escape is never bound: letting it go backs out.
        if (keys.released(VK_ESCAPE)) {
            play_menu_sound(menu_sound::cancel);
            finish(state);
            return;
        }
        // Code 0 is left out because it is the value for "no key". The codes are tried in rising
        // order and the first one accepted ends the frame: if 65 and 66 go down together, 66 is
        // tried only when 65 was refused.
        for (std::size_t code = 1; code < key_codes; ++code) {
            const auto key = static_cast<std::uint8_t>(code);
            // Its press is seen in an earlier frame than its release, so without this skip Escape
            // would be offered for binding before it could back out.
            if (key == VK_ESCAPE) {
                continue;
            }
            const bool on_release = counts_on_release(released_keys, key);
            if (counts_now(keys, code, on_release, key_held_at_opening_[code]) && capture_key(key, state)) {
                return;
            }
        }
        return;
    }
    const auto& buttons = device->pad().buttons();
    // Buttons are numbered from 0 here, and the numbers in released_buttons are counted the same
    // way. As with keys, a button that could not be bound lets the search go on to the next one.
    for (std::int32_t button = 0; button < static_cast<std::int32_t>(pad_buttons); ++button) {
        const auto index = static_cast<std::size_t>(button);
        const bool on_release = std::ranges::find(released_buttons, button) != std::end(released_buttons);
        if (counts_now(buttons, index, on_release, button_held_at_opening_[index]) && capture_button(button, state)) {
            return;
        }
    }
}

} // namespace velmora::camp
