/*
 * Builds a small menu with two lists of companions and a row to leave. Choosing a list makes its
 * plugin, which gathers its rows in the constructor; the list opens only if there are any, and
 * fill() hands the widget clones of them. Rows read either the current companion tables or a
 * build, and record_row_text() turns their three values, or the text for one not met, into the
 * right-hand part. The menu's text numbers are its row payloads too, so decide() and on_entry()
 * work from one id.
 */
#include "camp/menu/record_menu.h"

#include "camp/menu/command_menu.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/text/description_text.h"
#include "camp/text/description_valet.h"
#include "core/node/state.h"
#include "data/config.h"
#include "data/tables/companion.h"
#include "data/tables/level.h"
#include "data/text/text_table.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"
#include "store/valets/youkon.h"
#include "store/valets/youriki.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace velmora::camp {
namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t colour_of_kind[] = {0xFF808080, 0xFFFFFFFF, 0xFFFFFF00};
/// The second set of companion names, for those of the past and those not met.
constexpr std::int32_t past_names = 9;
constexpr std::int32_t not_met_text = 192;
constexpr std::int32_t level_head_list = 202;
constexpr std::size_t level_head_entry = 3;
constexpr std::int32_t youriki_head = 163;
constexpr std::int32_t youkon_head = 149;
constexpr std::size_t sort_entry = 2;
constexpr std::size_t column = 8;
constexpr std::size_t not_met_width = 24;
constexpr std::ptrdiff_t not_met_lead = 3;
constexpr std::int32_t level_cap_cell = 6;
constexpr std::int32_t default_level_cap = 100;
/// The race-table categories whose companions the party may have known in the past.
constexpr std::uint8_t past_series = 0x3B;

// A text as long as the width or longer comes back whole, so it pushes the columns after it to the
// right.
std::u16string right_aligned(const std::u16string& text, std::size_t width) {
    return std::u16string(width > text.size() ? width - text.size() : 0, u' ') + text;
}

std::u16string number_text(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::int32_t youkon_sum(const data::youkon_t& youkon) {
    return youkon[1] + youkon[2] + youkon[3];
}

// 0 stands for a missing payload or one of another kind; decide() refuses it and on_entry() shows
// nothing.
std::int32_t payload_id(const any::CAny* payload) {
    return payload_is_int(payload) ? payload->to_int() : 0;
}

} // namespace

std::u16string record_row_text(record_menu_t::kind_t kind, const record_menu_t::values_t& values) {
    if (kind == record_menu_t::kind_t::not_met) {
        const std::u16string& text = bt_text(text_group::general, not_met_text);
        // Counted signed: a text a little longer than the field still stands a few blanks in.
        const auto length = static_cast<std::ptrdiff_t>(text.size());
        const auto width = static_cast<std::ptrdiff_t>(not_met_width);
        // For a text of 10 the lead is 7 + 3 = 10 and the trail 4, which fills the 24 cells of
        // three value columns. For one of 26 the lead is -1 + 3 = 2 and the trail 0. From 20 on,
        // the whole is wider than the field.
        const std::ptrdiff_t lead = std::max<std::ptrdiff_t>(0, (width - length) / 2 + not_met_lead);
        const std::ptrdiff_t trail = std::max<std::ptrdiff_t>(0, width - length - lead);
        return std::u16string(static_cast<std::size_t>(lead), u' ') + text +
               std::u16string(static_cast<std::size_t>(trail), u' ');
    }
    std::u16string out;
    for (const std::int32_t value : values) {
        out += right_aligned(number_text(value), column);
    }
    return out;
}

// The rows.

std::u16string record_menu_t::data_t::right_text() const {
    return record_row_text(kind_, values());
}

std::uint32_t record_menu_t::data_t::colour(bool /*enabled*/) const {
    return colour_of_kind[static_cast<std::size_t>(kind_)];
}

void record_menu_t::data_t::describe(tokens_t& tokens, std::int32_t /*mode*/) const {
    const std::shared_ptr<balloon_viewer_t>& viewer = scene_->balloon_viewer();
    if (!viewer) {
        return;
    }
    // The roster makes active rows for companions not met too; they stop here with their title, so
    // describe_valet() isn't asked about them.
    if (kind_ == kind_t::not_met) {
        if (auto part = title_description(*viewer, text())) {
            tokens.push_back(std::move(part));
        }
        return;
    }
    balloon_parts(tokens);
}

result_id record_menu_t::data_t::decide(itemlike_menu_t& /*menu*/, menu2::CMenu2Item& /*cell*/,
                                        const inputter::state_t& /*state*/, bool /*by_mouse*/) const {
    play_menu_sound(menu_sound::decide);
    return io_t::result_close;
}

std::u16string record_menu_t::active_data_t::text() const {
    return bt_text(text_group::names, unit_id());
}

record_menu_t::values_t record_menu_t::active_data_t::values() const {
    const data::valet_map_t& valets = data::dvalet_table();
    // right_text() fetches the values whatever the kind, so this also runs for roster rows whose
    // unit is not in the table; find() gives them level 0 without adding an entry.
    const auto found = valets.find(unit_id());
    return {found == valets.end() ? 0 : found->second.level.level, data::vyriki_value(unit_id()),
            youkon_sum(data::valet_extra(unit_id()))};
}

void record_menu_t::active_data_t::balloon_parts(tokens_t& tokens) const {
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
        if (auto part = describe_valet(*viewer, unit_id())) {
            tokens.push_back(std::move(part));
        }
    }
}

std::u16string record_menu_t::inactive_data_t::text() const {
    return bt_text(past_names, unit_id());
}

record_menu_t::values_t record_menu_t::inactive_data_t::values() const {
    if (!valid_) {
        return {1, 0, 0};
    }
    const std::int32_t cap = config_int_or(level_cap_cell, default_level_cap);
    // The level is worked out from the best experience and held to the cap: with a cap of 100,
    // experience worth level 120 shows 100.
    return {std::min(info::level_for_exp(build_.best_exp), cap), build_.youriki, youkon_sum(build_.youkon)};
}

void record_menu_t::inactive_data_t::balloon_parts(tokens_t& tokens) const {
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
        if (auto part = title_description(*viewer, text())) {
            tokens.push_back(std::move(part));
        }
    }
}

// The lists.

record_menu_t::plugin_t::plugin_t(system_t& scene, mode_t mode) : itemlike_plugin_t(scene), mode_(mode) {
    // The titles are numbered on from roster, so mode_t's values have to keep step with the menu's
    // text numbers.
    title_ = bt_text(text_group::general, roster + static_cast<std::int32_t>(mode));
    heads_line_ = right_aligned(bt_text(text_group::general, level_head_list, level_head_entry), column) +
                  right_aligned(bt_text(text_group::general, youriki_head), column) +
                  right_aligned(bt_text(text_group::general, youkon_head), column);
    if (mode == mode_t::roster) {
        add_roster();
    } else {
        add_party();
    }
}

// Gives one row per companion record, in table order, with no check for duplicates; the dvalet
// table decides between met and not met.
void record_menu_t::plugin_t::add_roster() {
    const data::valet_map_t& valets = data::dvalet_table();
    for (const info::racenoinf_t& record : info::race_number_table.records()) {
        if (record.category != info::companion_race_category) {
            continue;
        }
        const auto unit = static_cast<std::int32_t>(record.unit_id);
        rows_.push_back(
            std::make_unique<active_data_t>(scene(), unit, valets.contains(unit) ? kind_t::met : kind_t::not_met));
    }
}

void record_menu_t::plugin_t::add_party() {
    // Rows go in the order of their sort texts; a second row of the same text is left out.
    std::map<std::u16string, std::unique_ptr<data_t>> sorted;
    // Ids already handled, shared by the three passes: current companions, then builds, then those
    // not met, so an earlier pass wins. An id stays here even if its row lost to an equal sort
    // text, and no later pass brings it back.
    std::set<std::int32_t> seen;
    const auto add = [&](const std::u16string& key, std::unique_ptr<data_t> row) {
        sorted.try_emplace(key, std::move(row));
    };
    for (const auto& [unit, valet] : data::dvalet_table()) {
        // Units with the same representative share one row: if two give 40, the first visited
        // stands for both, and 40 also blocks build 40 and race number 40 below. A representative
        // of 0 isn't recorded, so each such unit gets its own try.
        const std::int32_t representative = info::find_raceno(info::companion_race_category, unit);
        if (representative == 0 || seen.insert(representative).second) {
            add(bt_text(text_group::names, unit, sort_entry),
                std::make_unique<active_data_t>(scene(), unit, kind_t::current));
        }
    }
    for (const auto& [unit, build] : data::build_table()) {
        if (unit != 0 && seen.insert(unit).second) {
            add(bt_text(past_names, unit, sort_entry),
                std::make_unique<inactive_data_t>(scene(), unit, kind_t::met, &build));
        }
    }
    for (const info::racenoinf_t& record : info::race_number_table.records()) {
        // Only the low byte counts, and one common bit is enough: 0x08 passes the mask 0x3B, while
        // 0x04 and 0x104 don't.
        const auto series = static_cast<std::uint8_t>(record.category & 0xFF);
        if ((series & past_series) != 0 && record.race_number != 0 && seen.insert(record.race_number).second) {
            add(bt_text(past_names, record.race_number, sort_entry),
                std::make_unique<inactive_data_t>(scene(), record.race_number, kind_t::not_met, nullptr));
        }
    }
    // The map yields its keys in ascending order of their UTF-16 code units, not by language
    // rules.
    for (auto& [key, row] : sorted) {
        rows_.push_back(std::move(row));
    }
}

void record_menu_t::plugin_t::fill(widget_t& widget, itemlike_menu_t& /*menu*/) {
    for (const std::unique_ptr<data_t>& row : rows_) {
        // The plugin keeps its own rows and hands out copies, so that the list can be filled
        // again.
        add_data_row(widget, row->clone());
    }
}

// The command menu.

record_menu_t::record_menu_t(system_t& scene, const chain_t& parent_chain)
    : menu_node_t(scene, parent_chain), place_(child_position()) {
    // Building here lets make_record_menu() test for a widget. In a constructor the call reaches
    // this class's build(), even when a derived class overrides it.
    build();
}

void record_menu_t::build() {
    open_menu(font_size, place_, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill_rows(widget); });
}

void record_menu_t::fill_rows(widget_t& widget) {
    widget.set_icons(icon_sheet);
    widget.add_item(bt_text(text_group::general, caption), caption_colour);
    for (const std::int32_t row : {roster, party, leave}) {
        widget.add_row_ex(widget::align_t::start, bt_text(text_group::general, row), row, white);
    }
}

void record_menu_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                           bool by_mouse) {
    const std::int32_t id = payload_id(payload);
    // cancel() closes the node, which may end its last owner; this holds it until the function
    // returns.
    const std::shared_ptr<menu_node_t> keep = self();
    if (id == leave) {
        cancel(state, by_mouse);
        return;
    }
    if (id != roster && id != party) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    auto plugin = std::make_unique<plugin_t>(scene(), id == party ? plugin_t::mode_t::party : plugin_t::mode_t::roster);
    if (plugin->entries().empty()) {
        // A list with nothing in it does not open.
        play_menu_sound(menu_sound::refuse);
        return;
    }
    if (widget_t* widget = this->widget()) {
        // Finds the chosen row by its payload and marks it. to_int() is called only on an int
        // payload, and a row may have no right cell.
        widget->for_each_row([id](any::CAny& value, menu2::CMenu2Item& left, menu2::CMenu2Item* right) {
            if (payload_is_int(&value) && value.to_int() == id) {
                left.SetColor(decided_colour);
                if (right) {
                    right->SetColor(decided_colour);
                }
                return false;
            }
            return true;
        });
    }
    open_itemlist(*this, state, std::move(plugin));
}

void record_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    const std::int32_t id = payload_id(entry);
    if (id == 0) {
        return;
    }
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
        if (auto description = text_description(*viewer, id)) {
            tokens.push_back(std::move(description));
        }
    }
}

std::shared_ptr<node_t> make_record_menu(system_t& scene, std::int32_t command, const node_t::chain_t& chain) {
    if (command != command::records) {
        return nullptr;
    }
    auto menu = pre_shared::make<record_menu_t>(scene, chain);
    // If no widget came about, the menu is dropped here and the caller gets null, just as for
    // another command.
    return menu->widget() ? menu : nullptr;
}

} // namespace velmora::camp
