/*
 * Lets the player put one key, a skill or an item, into a given shortcut slot of either or both
 * player characters, or clear it again. The menu first asks registrability() how the key stands
 * with each character, builds its rows from the answers, and turns the chosen row into a map of
 * character to action that both the preview and the final write use. Beside it stands one viewer
 * per character, showing that character's slots with the affected one redrawn for the row under
 * the cursor. Nothing is written to the shortcut table before decide(). Pressing another slot's
 * key swaps the menu for one on that slot, opened on the same parent.
 */
#include "camp/menu/shortcut_registration.h"

#include "camp/menu/menu_hooks.h"
#include "camp/menu/shortcut_keys.h"
#include "camp/menu/shortcut_list.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/system.h"
#include "camp/text/description_text.h"
#include "core/draw/param.h"
#include "core/node/state.h"
#include "data/game_id.h"
#include "data/tables/master.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "device/input/di_application.h"
#include "platform/os/format.h"
#include "store/io/io.h"
#include "store/items/equipment.h"
#include "store/items/item.h"
#include "store/party/players.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/font_text.h"
#include "ui/widget/frame_box.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <cmath>

namespace velmora::camp {
namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;
// Grey only shows that a row is refused; the refusal itself comes from row_actions(), so the two
// conditions have to change together.
constexpr std::uint32_t grey = 0xFF808080;
constexpr std::int32_t empty_slot_text = 106;
constexpr std::int32_t viewer_heading_text = 197;
constexpr std::int32_t line_size = 20;
constexpr float first_line_y = 20;
// The lines keep clear of the balloon's rim.
constexpr float line_inset = 14;
// Line n of a viewer sits at first_line_y + n * line_pitch: the heading at 20, the first slot at
// 44 and the tenth at 260.
constexpr float line_pitch = 24;
constexpr float viewer_y = 360;
// The order is shared: states_ and viewers_ are indexed alongside this array, and race_index()
// must give the same positions.
constexpr std::int32_t races[] = {data::first_player_id, data::second_player_id};
// The skills that every character may hold in a slot: its own attack, the three member moves and the switches.
constexpr std::int32_t always_registrable[] = {0x10000001, 0x10000050, 0x10000051, 0x10000052,
                                               0x10000090, 0x10000091, 0x10000092, 0x10000093};

std::u16string name_of(std::int32_t id) {
    return bt_text(text_group::names, id);
}

std::u16string with_argument(std::int32_t text_id, const std::u16string& argument) {
    return os::format(bt_text(text_group::general, text_id), argument);
}

// Any race other than the second player's gives 0, so callers have to make sure that they hold a
// player race first.
std::size_t race_index(std::int32_t race) {
    return race == data::second_player_id ? 1 : 0;
}

bool is_player_race(std::int32_t race) {
    return race == data::first_player_id || race == data::second_player_id;
}

// A skill passes if it is in the common list or among the entries of the character's master
// record. A character without such a record is not restricted at all.
bool skill_registrable(std::int32_t race, std::int32_t id) {
    if (std::ranges::find(always_registrable, id) != std::end(always_registrable)) {
        return true;
    }
    const info::masterinf_t* master = info::find_masterinf(race);
    return !master ||
           std::ranges::any_of(master->entries, [id](const info::ranged_entry_t& entry) { return entry.id == id; });
}

// An entry with id 0 counts as an empty slot and gets the placeholder text instead of a name.
std::u16string slot_text(std::int32_t slot, const data::shortcut_entry_t& entry) {
    const std::u16string name = entry.id == 0 ? bt_text(text_group::general, empty_slot_text) : name_of(entry.id);
    return os::format(u"%d %s", shortcut_slot_number(slot), name);
}

/// Where the viewer of the k-th character stands.
float viewer_x(std::size_t k) {
    // Adding 0.5 before the floor rounds to whole pixels: k = 0 gives 620.8, so 621, and k = 1
    // gives 940.8, so 941.
    return std::floor((static_cast<float>(k) * 0.25F + 0.485F) * 1280 + 0.5F);
}

} // namespace

// Works out whether `key` may go into the slot and whether it is there already. The two are never
// both true: a key already in place reports registered only, which is what makes its row offer
// clearing instead of putting. An empty key, a race without a row or a slot out of range gives
// neither, and later code relies on that to keep bad slots away from the table.
registrability_t registrability(std::int32_t race, std::int32_t slot, data::shortcut_entry_t key) {
    const data::shortcut_row_t* row = shortcut_row_of(race);
    if (key.id == 0 || !row || slot < 0 || slot >= shortcut_slot_count) {
        return {};
    }
    if ((*row)[static_cast<std::size_t>(slot)] == key) {
        return {false, true};
    }
    const std::uint8_t kind = id_class_of(key.id);
    if (kind == id_class::skill) {
        return {skill_registrable(race, key.id), false};
    }
    // Equipment goes only to a character who may wear it; any other item to both.
    const info::unitinf_t* info =
        kind >= id_class::first_item && kind <= id_class::last_item ? info::find_unitinf(key.id) : nullptr;
    // An item without a unit record skips this test and is accepted for both characters, like any
    // item that is not equipment. The wear test runs on an identified view made from the record,
    // not on a carried piece.
    if (info && info::is_equipment(info->kind)) {
        return {data::item_equip_check(data::make_item_view(*info, data::identification_t::identified), race) ==
                    data::item_result::ok,
                false};
    }
    return {true, false};
}

// The viewer.

shortcut_viewer_t::shortcut_viewer_t(system_t& scene, math::vec2_t position, std::int32_t race, std::int32_t slot,
                                     data::shortcut_entry_t key)
    : base_viewer_t(scene, draw_order), race_(race), slot_(slot), key_(key) {
    root().bone = draw::make_translation_matrix(position.x, position.y);
    auto box = std::make_shared<widget::balloon_box_t>(math::rectf_t{0, 0, box_width, box_height});
    root().insert(box);
    keep(box);
    lines_[0] = line(0, with_argument(viewer_heading_text, name_of(race)), heading_colour);
    const data::shortcut_row_t* row = shortcut_row_of(race);
    if (!row) {
        return;
    }
    // The slot being edited is left out here, because shortcut_preview() draws that line anew for
    // each row; filling it too would print two texts over each other.
    for (std::int32_t i = 0; i < shortcut_slot_count; ++i) {
        if (i != slot) {
            lines_[static_cast<std::size_t>(i + 1)] =
                line(i + 1, slot_text(i, (*row)[static_cast<std::size_t>(i)]), line_colour);
        }
    }
}

shortcut_viewer_t::~shortcut_viewer_t() = default;

std::shared_ptr<widget::font_text_t> shortcut_viewer_t::line(std::int32_t row, const std::u16string& text,
                                                             std::uint32_t colour) {
    auto font = std::make_shared<widget::font_text_t>(
        line_size, math::vec2_t{line_inset, first_line_y + line_pitch * static_cast<float>(row)}, colour, 1.0);
    font->set_text(text);
    font->set_align({widget::align_t::start, widget::align_t::baseline});
    root().insert(font);
    return font;
}

// Draws the edited slot as it would look after `action`: the key for put, the empty text for
// clear, and for any other value its present content in the ordinary colour. The line is not
// stored in lines_, so the caller has to hold the returned pointer.
std::shared_ptr<widget::font_text_t> shortcut_viewer_t::shortcut_preview(std::int32_t action) {
    const data::shortcut_row_t* row = shortcut_row_of(race_);
    if (!row || slot_ < 0 || slot_ >= shortcut_slot_count) {
        return nullptr;
    }
    if (action == shortcut_action::put) {
        return line(slot_ + 1, slot_text(slot_, key_), change_colour);
    }
    if (action == shortcut_action::clear) {
        return line(slot_ + 1, slot_text(slot_, {}), change_colour);
    }
    return line(slot_ + 1, slot_text(slot_, (*row)[static_cast<std::size_t>(slot_)]), line_colour);
}

// The entry of the edited slot is an empty string, since its preview line belongs to the caller.
// Without a shortcut row only the heading has text.
std::array<std::u16string, 11> shortcut_viewer_t::lines() const {
    std::array<std::u16string, 11> texts;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        texts[i] = lines_[i] ? lines_[i]->text() : std::u16string();
    }
    return texts;
}

// The menu.

register_shortcut_menu_t::register_shortcut_menu_t(system_t& scene, const chain_t& parent_chain, std::int32_t slot,
                                                   data::shortcut_entry_t key, const tokens_t& hints)
    : menu_node_t(scene, parent_chain), slot_(slot), key_(key), hints_(hints) {
    build();
}

// The viewers go first, then the hints, while the base node is still intact.
register_shortcut_menu_t::~register_shortcut_menu_t() {
    viewers_ = {};
    hints_.clear();
}

// The combined flags need both characters to agree. If one already holds the key and the other
// could take it, both flags are false and only the single rows can be chosen.
void register_shortcut_menu_t::work_out_state() {
    for (std::size_t k = 0; k < states_.size(); ++k) {
        states_[k] = registrability(races[k], slot_, key_);
    }
    all_can_register_ = states_[0].can_register && states_[1].can_register;
    all_registered_ = states_[0].registered && states_[1].registered;
}

void register_shortcut_menu_t::build() {
    // Has to run before the menu opens, as fill_rows() reads the states for its rows, colours and
    // cursor.
    work_out_state();
    open_menu(default_font_size, place, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill_rows(widget); });
}

void register_shortcut_menu_t::fill_rows(widget_t& widget) {
    using namespace shortcut_action;
    widget.set_icons(icon_sheet);
    widget.add_item(os::format(u"%u %s", static_cast<std::uint32_t>(shortcut_slot_number(slot_)), name_of(key_.id)),
                    title_colour);
    const std::int32_t current = data::save_list_front();
    const std::u16string everyone = bt_text(text_group::general, both);

    const std::int32_t both_line = widget.line_count();
    // The action constants double as text ids: `put` picks the row's wording and is also the
    // action in its payload. `both` likewise names everyone and marks the choice as meant for both
    // characters.
    widget.add_row_ex(widget::align_t::start, with_argument(put, everyone),
                      any::CAny::from_object(shortcut_choice_t{put, both}), all_can_register_ ? white : grey);
    std::int32_t first_enabled = -1;
    std::int32_t current_line = -1;
    bool offers_put = false;
    for (std::size_t k = 0; k < states_.size(); ++k) {
        const std::int32_t race = races[k];
        // Each character gets a single row that toggles: clear where the key is registered,
        // otherwise put, greyed if the key is not allowed.
        const std::int32_t action = states_[k].registered ? clear : put;
        const bool enabled = states_[k].registered || states_[k].can_register;
        const std::int32_t line = widget.line_count();
        widget.add_row_ex(widget::align_t::start, with_argument(action, name_of(race)),
                          any::CAny::from_object(shortcut_choice_t{action, race}), enabled ? white : grey);
        if (enabled && first_enabled < 0) {
            first_enabled = line;
        }
        if (enabled && race == current) {
            current_line = line;
        }
        offers_put = offers_put || action == put;
    }
    const std::int32_t clear_line = widget.line_count();
    widget.add_row_ex(widget::align_t::start, with_argument(clear, everyone),
                      any::CAny::from_object(shortcut_choice_t{clear, both}), all_registered_ ? white : grey);
    if (io().in_battle()) {
        widget.add_close_button(leave);
    } else {
        widget.add_row_ex(widget::align_t::start, bt_text(text_group::general, leave), leave, white);
    }

    // Viewers that exist are kept, so filling the rows again does not make a second pair.
    for (std::size_t k = 0; k < viewers_.size(); ++k) {
        if (!viewers_[k]) {
            viewers_[k] = pre_shared::make<shortcut_viewer_t>(scene(), math::vec2_t{viewer_x(k), viewer_y}, races[k],
                                                              slot_, key_);
        }
    }

    // The cursor prefers the put row for both, then the clear row for both, then the row of the
    // character in front, then the first row that can be chosen. For example, if the first
    // character holds the key and the second, in front, may take it, neither combined row applies
    // and the cursor lands on the second's put row. With nothing to choose it stays -1 and no line
    // is requested.
    std::int32_t cursor = -1;
    if (all_can_register_) {
        cursor = both_line;
    } else if (all_registered_ && !offers_put) {
        cursor = clear_line;
    } else if (current_line >= 0) {
        cursor = current_line;
    } else {
        cursor = first_enabled;
    }
    if (cursor >= 0) {
        widget.set_pending_line(cursor);
    }
    // Holding cancel must not run through the list below as well.
    widget.grid().SetLongCancel(false);
}

// Translates a row's payload into the action for each character. An empty map means that the row
// is refused. Leaving is a single entry under the key 0, which matches no character, so previews
// ignore it.
std::map<std::int32_t, std::int32_t> register_shortcut_menu_t::row_actions(const any::CAny* payload) const {
    using namespace shortcut_action;
    if (payload_is_int(payload)) {
        return payload->to_int() == leave ? std::map<std::int32_t, std::int32_t>{{0, leave}}
                                          : std::map<std::int32_t, std::int32_t>{};
    }
    const auto* choice = payload_as<shortcut_choice_t>(payload);
    if (!choice) {
        return {};
    }
    const auto allowed = [&](bool can_register, bool registered) {
        return (choice->action == put && can_register) || (choice->action == clear && registered);
    };
    // Handled before the player race test, which would reject this marker. A combined row acts on
    // both characters or on neither.
    if (choice->who == both) {
        if (allowed(all_can_register_, all_registered_)) {
            return {{races[0], choice->action}, {races[1], choice->action}};
        }
        return {};
    }
    if (!is_player_race(choice->who)) {
        return {};
    }
    const registrability_t& state = states_[race_index(choice->who)];
    if (allowed(state.can_register, state.registered)) {
        return {{choice->who, choice->action}};
    }
    return {};
}

void register_shortcut_menu_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                                      bool /*by_mouse*/) {
    const std::map<std::int32_t, std::int32_t> actions = row_actions(payload);
    if (actions.empty()) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    // Keeps this object alive until the function returns, whatever close() releases.
    const std::shared_ptr<menu_node_t> keep = self();
    // Looking at the first entry is enough, because leave is always alone in its map.
    if (actions.begin()->second == shortcut_action::leave) {
        play_menu_sound(menu_sound::cancel);
        state.fresh_input = false;
        close();
        return;
    }
    data::shortcut_rows_t& table = data::edit_shortcut_table();
    // The slot needs no range check here: for a slot out of range registrability() allows nothing,
    // so row_actions() returns no put or clear.
    for (const auto& [race, action] : actions) {
        table[race_index(race)][static_cast<std::size_t>(slot_)] =
            action == shortcut_action::put ? key_ : data::shortcut_entry_t{};
    }
    play_menu_sound(menu_sound::decide);
    state.fresh_input = false;
    close();
}

void register_shortcut_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    const std::map<std::int32_t, std::int32_t> actions = row_actions(entry);
    if (payload_is_int(entry) && entry->to_int() == shortcut_action::leave) {
        if (const std::shared_ptr<balloon_viewer_t>& balloon = scene().balloon_viewer()) {
            if (auto description = text_description(*balloon, shortcut_action::leave)) {
                tokens.push_back(std::move(description));
            }
        }
    }
    // Both viewers are refreshed for every row. A character that the row does not touch gets
    // action 0 and so shows its slot unchanged. The tokens hold the preview lines.
    for (std::size_t k = 0; k < viewers_.size(); ++k) {
        if (!viewers_[k]) {
            continue;
        }
        const auto found = actions.find(races[k]);
        if (auto line = viewers_[k]->shortcut_preview(found == actions.end() ? 0 : found->second)) {
            tokens.push_back(std::move(line));
        }
    }
}

void register_shortcut_menu_t::input(const frame_input_t& frame) {
    menu_node_t::input(frame);
    widget_t* widget = this->widget();
    if (!frame.focused || !widget) {
        return;
    }
    // Holding cancel closes this menu alone: the gesture comes back once the press is over.
    if (!widget->grid().UsesLongCancel() && input_info::trigger_state() == 0) {
        // Undoes the SetLongCancel(false) made when the rows were filled; the test above makes
        // this happen once per fill.
        widget->grid().SetLongCancel(true);
    }
    slot_key();
}

// Moves the registration to another slot when that slot's key is pressed. The menu's own slot key
// does nothing, and without the hook no key counts as pressed.
void register_shortcut_menu_t::slot_key() {
    const std::int32_t pressed = menu_hooks().fired_shortcut_key ? menu_hooks().fired_shortcut_key() : -1;
    if (pressed < 0 || pressed >= shortcut_slot_count || pressed == slot_) {
        return;
    }
    const chain_t& chain = this->chain();
    // The parent is the last but one node of the chain. The size test keeps the unsigned
    // subtraction from wrapping, and lock() gives null if the parent is already gone.
    const auto parent =
        chain.size() >= 2 ? std::dynamic_pointer_cast<menu_node_t>(chain[chain.size() - 2].lock()) : nullptr;
    const std::shared_ptr<menu_node_t> keep = self();
    inputter::state_t state;
    state.fresh_input = true;
    // A copy, because the call takes the hints by non-const reference and this menu still needs
    // its own if the opening fails.
    tokens_t hints = hints_;
    if (parent && menu_hooks().open_shortcut_registration(
                      *parent, state, pressed,
                      {static_cast<std::uint32_t>(key_.id), static_cast<std::uint32_t>(key_.value)}, hints)) {
        // Closes only once the replacement is open, so a failed attempt leaves this menu as it
        // was, with the refusing sound.
        close();
        play_menu_sound(menu_sound::decide);
    } else {
        play_menu_sound(menu_sound::refuse);
    }
}

bool open_shortcut_registration(menu_node_t& parent, inputter::state_t& state, std::int32_t slot,
                                std::pair<std::uint32_t, std::uint32_t> key, menu_node_t::tokens_t& hints) {
    // Casting back undoes the unsigned conversion of the hook's signature, so a negative value
    // survives: -1 travels as 0xFFFFFFFF and returns as -1.
    const data::shortcut_entry_t entry{static_cast<std::int32_t>(key.first), static_cast<std::int32_t>(key.second)};
    return parent.open_child(state, [&](const node_t::chain_t& chain) -> std::shared_ptr<node_t> {
        auto menu = pre_shared::make<register_shortcut_menu_t>(parent.scene(), chain, slot, entry, hints);
        // A menu that ended up without a widget is dropped, and open_child() receives null in its
        // place.
        return menu->widget() ? menu : nullptr;
    });
}

} // namespace velmora::camp
