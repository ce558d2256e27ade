#include "store/import/apply.h"

#include "store/import/salvage.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velmora::data {
namespace {

constexpr std::int32_t player_ids[] = {10, 20, 30};

std::uint32_t weapons_of_the_players() {
    std::uint32_t mask = 0;
    for (const std::int32_t id : player_ids) {
        if (const info::unitinf_t* const unit = info::find_unitinf(id); unit && unit->kind == info::unit_kind_t::unit) {
            mask |= unit->unit.equipment_mask;
        }
    }
    return mask;
}

bool is_of_use(const info::unitinf_t& item) {
    return item.kind == info::unit_kind_t::weapon ? (item.item.equipment_mask() & weapons_of_the_players()) != 0
                                                  : info::is_item(item.kind);
}

/// Known, fresh, and neither cursed nor worn.
void make_as_new(item_record_t& item) {
    item.set(item_flag::unidentified, false);
    item.set(item_flag::identified);
    if (item.is_equipment()) {
        item.set(item_flag::cursed, false);
        item.owner = 0;
    } else {
        item.rot = 0;
    }
}

bool deliver(item_record_t item, const import_rules_t& rules) {
    item.info = info::find_unitinf(item.id);
    if (!item.info || !is_of_use(*item.info)) {
        return false;
    }
    if (item.info->has(info::unit_flag_t::dungeon_only)) {
        edit_notimport_table().insert(item.id);
        return false;
    }
    make_as_new(item);
    return rules.add_item(edit_item_list(item_container_t::delivery), item);
}

} // namespace

bool apply_imported(const import_rules_t& rules) {
    salvage_t taken = std::exchange(salvage(), {});
    if (const std::optional<std::int32_t> bits = rules.expand_storage(taken.storage_expansions)) {
        set_ivalue(ivalue::storage_expansions, *bits);
    }
    edit_build_table() = std::move(taken.builds);
    for (auto& [id, valet] : edit_dvalet_table()) {
        rules.restore_build(valet);
    }
    bool delivered = false;
    for (const item_record_t& item : taken.items) {
        delivered |= deliver(item, rules);
    }
    rules.compact(edit_item_list(item_container_t::delivery));
    return delivered;
}

std::vector<std::int32_t> cannot_import_items() {
    std::vector<std::int32_t> ids(notimport_table().begin(), notimport_table().end());
    std::ranges::stable_sort(ids, {}, [](std::int32_t id) {
        const info::unitinf_t* const item = info::find_unitinf(id);
        return item ? item->order : std::numeric_limits<std::int32_t>::max();
    });
    return ids;
}

} // namespace velmora::data
