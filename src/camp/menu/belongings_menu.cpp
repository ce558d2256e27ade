/*
 * Builds the list of carried items and the command menu that opens on one of them. Choosing a row
 * makes a belongings_menu_t, which asks belongings_commands what can be done with the item, places
 * itself by the row and fills its widget from the resulting entries. The command id and unit
 * stored in each row come back to run_command, which acts through io_t, and to describe_command,
 * which gathers the help. The entries depend on the current player character and on whether a
 * battle is on, so a change of character rebuilds the menu.
 */
#include "camp/menu/belongings_menu.h"

#include "camp/menu/menu_callbacks.h"
#include "camp/menu/menu_hooks.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/layout.h"
#include "camp/text/description_text.h"
#include "camp/viewer/status_viewer.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "platform/math/convert.h"
#include "platform/os/format.h"
#include "store/items/item.h"
#include "store/items/text.h"
#include "store/party/players.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>

namespace velmora::camp {
namespace {

namespace cmd = belongings_command;

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t grey = 0xFF808080;
constexpr float lift_per_entry = 24;
constexpr float lift_rows = 14;
// The skills behind the three floor actions, in the order of their variants.
constexpr std::int32_t action_skills[] = {0x10000020, 0x10000029, 0x1000002A};

std::u16string command_text(std::int32_t id, std::int32_t unit) {
    const std::u16string& label = bt_text(text_group::general, id);
    // The label goes through format only when it holds the marker and a unit is given; otherwise
    // it comes back as it stands, marker included.
    if (unit != 0 && label.find(u"%s") != std::u16string::npos) {
        return os::format(label, bt_text(text_group::names, unit));
    }
    return label;
}

// Gives 0 when the current character is neither of the two, and the caller then adds no row for a
// second one.
std::int32_t other_player(std::int32_t current) {
    if (current == data::first_player_id) {
        return data::second_player_id;
    }
    return current == data::second_player_id ? data::first_player_id : 0;
}

bool is_usable_kind(const data::item_record_t& item) {
    if (!item.info) {
        return false;
    }
    const info::unit_kind_t kind = item.info->kind;
    return kind == info::unit_kind_t::consumable || kind == info::unit_kind_t::material ||
           kind == info::unit_kind_t::valuable;
}

throw_mode_t throw_of(std::int32_t id) {
    return id == cmd::throw_first    ? throw_mode_t::first
           : id == cmd::throw_second ? throw_mode_t::second
                                     : throw_mode_t::third;
}

} // namespace

std::vector<belongings_entry_t> belongings_commands(io_t& io, const data::item_record_t& item, std::int32_t index) {
    std::vector<belongings_entry_t> entries;
    // A negative index is raised to 0 only to ask the questions below; run_command refuses such an
    // index before it touches an item.
    const auto at = static_cast<std::size_t>(std::max(index, 0));
    const bool in_battle = io.in_battle();
    const std::int32_t current = data::save_list_front();
    const bool consumable = item.info && item.info->kind == info::unit_kind_t::consumable;
    if (in_battle && consumable) {
        entries.push_back({0, cmd::use, io.usable(at) == usability_t::now});
    } else if (item.is_equipment()) {
        const auto add_for = [&](std::int32_t unit, std::int32_t equip, std::int32_t unequip) {
            // A character gets one row, never both: the owner may take the piece off, anyone else
            // may put it on.
            if (item.owner == unit) {
                entries.push_back({unit, unequip, io.can_unequip({unit, at}, false)});
            } else {
                entries.push_back({unit, equip, io.can_equip({unit, at}, false)});
            }
        };
        // Without a current character nobody can put anything on, and an item that nobody wears is not "worn by 0".
        if (current != 0) {
            add_for(current, cmd::equip, cmd::unequip);
        }
        if (const std::int32_t other = other_player(current); other != 0) {
            add_for(other, cmd::equip_other, cmd::unequip_other);
        }
    }
    if (in_battle) {
        const bool throwable = io.item_placeable(at, false);
        // The rows stand as first, third, second, unlike the order of action_skills, so a row's
        // position can't serve as an index into that table.
        for (const std::int32_t id : {cmd::throw_first, cmd::throw_third, cmd::throw_second}) {
            entries.push_back({0, id, throwable});
        }
        entries.push_back({0, cmd::drop, io.free_cell_for(at)});
    } else {
        // Outside battle leaving is a row of the list; in battle fill adds a close button with the
        // same id instead.
        entries.push_back({0, cmd::exit, true});
    }
    return entries;
}

float belongings_lift(std::int32_t entries, std::int32_t row) {
    // The lift grows from 0 at row 0 to the full height at row 14. With 4 entries full is -72, so
    // row 7 gives -36 and row 20 is held at -72. A single entry is never lifted.
    const float full = -lift_per_entry * static_cast<float>(std::max(entries - 1, 0));
    return std::clamp(full * static_cast<float>(row) / lift_rows, full, 0.0F);
}

// The list.

result_id belongings_row_t::decide(itemlike_menu_t& menu, menu2::CMenu2Item& /*cell*/, const inputter::state_t& state,
                                   bool /*by_mouse*/) const {
    system_t& scene = menu.scene();
    const std::int32_t screen_row = menu.widget() ? menu.widget()->cursor_screen_row() : 0;
    return open_remembering_worn(menu, state, item(), remembered_.get(), [&](const node_t::chain_t& chain) {
        return pre_shared::make<belongings_menu_t>(scene, chain, *this, screen_row);
    });
}

std::unique_ptr<itemlike_data_t> belongings_list_plugin_t::make_data(const data::item_record_t& record,
                                                                     std::int32_t index) {
    // The rows get the plugin's remembered_: decide passes it on when a menu opens, and
    // after_build uses it to find the row again once the list has been built.
    return std::make_unique<belongings_row_t>(scene(), record, index, remembered_);
}

void belongings_list_plugin_t::after_build(widget_t& widget) {
    // The piece that the same unit wears in the same part: a like copy in the bag is another row.
    return_to_remembered(widget, *remembered_, remembered_match_t::by_wearer);
}

// The commands.

belongings_menu_t::belongings_menu_t(system_t& scene, const chain_t& parent_chain, const belongings_row_t& row,
                                     std::int32_t screen_row)
    : itemlike_submenu_ex2(scene, parent_chain, row), screen_row_(screen_row) {
    anchor_ = child_position();
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene.balloon_viewer()) {
        description_ = menu_hooks().item_description(*viewer, row.item(), 0);
    }
    build();
}

void belongings_menu_t::build() {
    building_ = true;
    // This comes before the placing, because the number of entries decides the lift, and before
    // fill, which walks entries_.
    entries_ = belongings_commands(io(), row().item(), row().index());
    // The line height of the widget's font: the rows stand that far apart.
    const float row_height = default_font_size;
    // A copy is changed, so that anchor_ stays as it was and a second build does not add the row
    // offset twice.
    menu_point_t place = anchor_;
    // The unplaced mark has to pass through unchanged; adding an offset would turn it into an
    // ordinary position.
    if (place.y != menu_point_t::unplaced) {
        place.y =
            math::to_int(round_half_even(static_cast<float>(place.y) + static_cast<float>(screen_row_) * row_height +
                                         belongings_lift(static_cast<std::int32_t>(entries_.size()), screen_row_)));
    }
    open_menu(default_font_size, place, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill(widget); });
    building_ = false;
}

void belongings_menu_t::fill(widget_t& widget) {
    widget.add_item(data::item_view_text(row().item(), data::item_text::short_label), header_colour);
    for (const belongings_entry_t& entry : entries_) {
        // A disabled row carries its id negated: run_command refuses it as not above 0, while
        // describe_command drops the sign and can still explain it.
        widget.add_row_ex(
            widget::align_t::start, command_text(entry.id, entry.unit),
            any::CAny::from_object(race_with<std::int32_t>{entry.enabled ? entry.id : -entry.id, entry.unit}),
            entry.enabled ? white : grey);
    }
    if (io().in_battle()) {
        widget.add_close_button(cmd::exit);
    }
}

result_id belongings_menu_t::run_command(std::int32_t id, std::int32_t unit, inputter::state_t& state,
                                         bool /*by_mouse*/) {
    io_t& io = this->io();
    const data::item_record_t& item = row().item();
    const std::int32_t index = row().index();
    const auto at = static_cast<std::size_t>(std::max(index, 0));
    // Leaving is handled before the checks, so it works even when the item's index is no longer
    // valid.
    if (id == cmd::exit) {
        play_menu_sound(menu_sound::cancel);
        return io_t::result_close;
    }
    // The record list is measured again at this moment, since it may have become shorter than it
    // was when the rows were built.
    if (id <= 0 || index < 0 ||
        static_cast<std::size_t>(index) >= data::item_list(data::item_container_t::items).records.size()) {
        play_menu_sound(menu_sound::refuse);
        return io_t::result_refused;
    }
    bool play = true;
    result_id result = io_t::result_refused;
    switch (id) {
    case cmd::use: {
        const std::int32_t target = is_usable_kind(item) ? item.info->item.sub_kind : 0;
        const bool extra = target == target_use::extra || (target == target_use::extra_in_camp && !io.in_battle());
        if (target == target_use::appraise || extra || target == target_use::transfer) {
            // The list plays its own sound.
            const target_source_t source{.item_id = item.id, .index_hint = index};
            const target_kind_t kind = extra                            ? target_kind_t::extra
                                       : target == target_use::appraise ? target_kind_t::appraise
                                                                        : target_kind_t::transfer;
            open_itemlist(*this, state, std::make_unique<target_plugin_t>(scene(), kind, source));
            return io_t::result_stay;
        }
        result = io.use_item(at, state, nullptr, nullptr);
        break;
    }
    // The row's unit already says who is meant, so the current and the other character share one
    // call.
    case cmd::equip:
    case cmd::equip_other: result = io.equip({unit, at}, state); break;
    case cmd::unequip:
    case cmd::unequip_other: result = io.unequip({unit, at}); break;
    case cmd::throw_first:
    case cmd::throw_second:
    case cmd::throw_third: result = io.use_item_on(at, state, throw_of(id)); break;
    case cmd::drop: result = io.put_down(at, play); break;
    default: break;
    }
    if (play) {
        play_menu_sound(result == io_t::result_refused ? menu_sound::refuse : menu_sound::decide);
    }
    return result;
}

void belongings_menu_t::describe_command(std::int32_t id, std::int32_t unit, tokens_t& tokens) {
    const std::int32_t command = id < 0 ? -id : id;
    // Use is described even when it is disabled. The equip and unequip previews ask for a positive
    // id, so a disabled one gets just the text at the end.
    if (command == cmd::use) {
        row().describe(tokens, describe_mode::automatic);
    } else if (id > 0 && (command == cmd::equip || command == cmd::equip_other)) {
        row().describe_item(tokens, describe_mode::equip, unit);
    } else if (id > 0 && (command == cmd::unequip || command == cmd::unequip_other)) {
        row().describe_item(tokens, describe_mode::unequip, unit);
    } else if (command == cmd::throw_first || command == cmd::throw_second || command == cmd::throw_third) {
        // What the action does: its skill, with the item's own use for a known stack.
        const data::item_record_t& item = row().item();
        const bool own_use = !item.is_equipment() && item.info && data::item_is_identified(item);
        // The value of throw_mode_t is the index here, so its enumerators and action_skills must
        // keep the same order.
        const std::int32_t skill = action_skills[static_cast<std::size_t>(throw_of(command))];
        // The current character is passed only for a known item that is not equipment, otherwise
        // 0; an empty preview adds nothing.
        if (auto preview = menu_hooks().skill_preview(scene(), skill, own_use ? data::save_list_front() : 0)) {
            tokens.push_back(std::move(preview));
        }
    }
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer(); viewer && command != 0) {
        // The help names the character as the row does ("Equip Mira"), never the bare label with its marker.
        auto description = unit != 0 ? plain_description(*viewer, command_text(command, unit),
                                                         bt_text(text_group::general, command, 1))
                                     : text_description(*viewer, command);
        if (description) {
            tokens.push_back(std::move(description));
        }
    }
}

void belongings_menu_t::on_switch(std::int32_t /*unit_id*/) {
    // The equip commands follow the current player character.
    if (!building_) {
        // A switch that arrives while build runs is ignored, so the menu is not rebuilt from
        // inside its own construction.
        rebuild();
    }
}

} // namespace velmora::camp
