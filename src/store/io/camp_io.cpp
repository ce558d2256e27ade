/*
 * Answers the camp's screens from the stored game, with no units behind it. Gauges come from the
 * status data, skills from the active player and the highest level reached, and carried items are
 * judged by their sub-kind and the skill that shares their id. A used item is removed here
 * directly, while equip() and unequip() hand their slot on as a request.
 */
#include "store/io/camp_io.h"

#include "data/tables/passive_kinds.h"
#include "data/text/text_table.h"
#include "store/items/item_list.h"
#include "store/party/players.h"
#include "store/state/tables.h"

#include <algorithm>

namespace velmora::camp {
namespace {

constexpr auto carried = data::item_container_t::items;

constexpr std::size_t description_index = 1;

// The sub-kinds of item that the camp has a use for.
constexpr std::int32_t camp_sub_kind = 2;
constexpr std::int32_t improving_sub_kind = 3;
constexpr std::int32_t smithing_sub_kind = 4;

// Kinds of effect on another item.
constexpr std::int32_t refining_effect = 14;
constexpr std::int32_t sealing_effect = 15;

// Gives 0, which matches none of the sub-kinds above, for null, for a record without info and for
// equipment.
std::int32_t sub_kind_of(const data::item_record_t* item) {
    return item && item->info && !item->is_equipment() ? item->info->item.sub_kind : 0;
}

bool works_on_items(const data::item_record_t* item) {
    const std::int32_t sub_kind = sub_kind_of(item);
    if (sub_kind != improving_sub_kind && sub_kind != smithing_sub_kind) {
        return false;
    }
    // The skill is looked up by the item's own id, and an item without one fails. Kind 15 passes
    // with either sub-kind, kind 14 only with sub-kind 4, so an item of sub-kind 3 with a skill of
    // kind 14 does not count.
    const info::skillinf_t* const skill = info::skillinf_lookup(item->id);
    return skill &&
           (skill->kind == sealing_effect || (skill->kind == refining_effect && sub_kind == smithing_sub_kind));
}

template <class Value>
gauge_t<Value> full_at(Value value) {
    return {value, value};
}

/// Skills once learnt stay when an expedition starts again at level 1.
std::int32_t skill_level() {
    return data::pc_level_record().max_level;
}

} // namespace

message_receiver_t& camp_message_receiver() {
    static message_receiver_t receiver;
    return receiver;
}

gauge_t<double> camp_io_t::gauge_first() const {
    // A stored value below 0 shows as 0 of 0, since the maximum is the same number.
    return full_at(std::max(0.0, data::status_data().hp));
}

gauge_t<std::int32_t> camp_io_t::gauge_second() const {
    return full_at(data::status_mp_clamped());
}

gauge_t<std::int32_t> camp_io_t::gauge_third() const {
    return full_at(data::status_count_clamped());
}

data::parameters_t camp_io_t::player_parameters() const {
    return unit_parameters(data::active_player());
}

bool camp_io_t::post_message(std::u16string_view text, const handle_t& owner, bool replace) {
    return camp_message_receiver()(text, owner, replace);
}

data::ability_list_t camp_io_t::ability_entries() const {
    data::ability_list_t list = info::master_entries_for_level(data::active_player(), skill_level(), 0);
    for (info::entry_ref_t& entry : list) {
        // The player's own skills come out disabled. The loop runs before the bonus is applied, so
        // it does not touch what the bonus adds.
        entry.enabled = false;
    }
    data::valet_passive_bonus(list, info::passive::combined_ability, skill_level(), true);
    return list;
}

data::ability_list_t camp_io_t::passive_ability_entries() const {
    data::ability_list_t list;
    data::valet_passive_bonus(list, info::passive::shared_ability, skill_level(), false);
    return list;
}

data::ability_map_t camp_io_t::passive_ability_map() const {
    data::ability_map_t map;
    data::apply_level_abilities(map, skill_level());
    return map;
}

std::u16string camp_io_t::entry_name(std::int32_t id, const skill_t*) const {
    // The text is found by the id alone, so the skill may be null.
    return bt_text(text_group::names, id, description_index);
}

bool camp_io_t::usable_in_camp(std::size_t index) const {
    const item_t* const item = item_at(carried, index);
    // Sub-kind 2 counts as usable here, though use_item() takes only items that work on others.
    return sub_kind_of(item) == camp_sub_kind || works_on_items(item);
}

io_t::result_id camp_io_t::use_item(std::size_t index, input_t&, const item_t* before, const item_t* target) {
    // Both pointers have to be there as the sign that the effect on the other item has already
    // happened. All that is left is to remove the item.
    if (!before || !target || !works_on_items(item_at(carried, index))) {
        return result_refused;
    }
    return data::item_list_remove(data::edit_item_list(carried), index) ? result_rebuild : result_back_to_command_child;
}

io_t::result_id camp_io_t::equip(item_slot_t slot, input_t&) {
    return equip_by_request(slot) ? result_close : result_refused;
}

io_t::result_id camp_io_t::unequip(item_slot_t slot) {
    return unequip_by_request(slot) ? result_close : result_refused;
}

} // namespace velmora::camp
