/*
 * Moves salvaged data into the live tables and delivers the salvaged items. Storage expansions and
 * builds are taken over first; then each item is checked against the unit table and, if it is of
 * use and fits, added to the delivery list as new. Useful items limited to the dungeon are noted
 * by id instead, and those ids can be listed in table order.
 */
#include "store/import/apply.h"

#include "store/import/salvage.h"
#include "store/items/item_list.h"
#include "store/items/storage.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"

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
    // One shared bit is enough for a weapon. If the players' masks are 1 and 4, the union is 5: a
    // weapon with mask 6 passes through bit 4, one with mask 2 does not.
    return item.kind == info::unit_kind_t::weapon ? (item.item.equipment_mask() & weapons_of_the_players()) != 0
                                                  : info::is_item(item.kind);
}

/// Known, fresh, and neither cursed nor worn.
void make_as_new(item_record_t& item) {
    set_item_identified(item);
    if (item.is_equipment()) {
        item.set(item_flag::cursed, false);
        item.owner = 0;
    } else {
        item.rot = 0;
    }
}

bool deliver(item_record_t item) {
    item.info = info::find_unitinf(item.id);
    if (!item.info || !is_of_use(*item.info)) {
        return false;
    }
    if (item.info->has(info::unit_flag_t::dungeon_only)) {
        edit_notimport_table().insert(item.id);
        return false;
    }
    make_as_new(item);
    item_list_t& delivery = edit_item_list(item_container_t::delivery);
    if (item_list_can_add(delivery, item) != item_result::ok) {
        return false;
    }
    item_list_add(delivery, item);
    return true;
}

} // namespace

bool apply_imported() {
    // The exchange leaves an empty salvage behind, so the same items cannot be delivered twice.
    salvage_t taken = std::exchange(salvage(), {});
    // Without a result the script value stays as it is.
    if (const std::optional<std::int32_t> bits = apply_storage_expansion(taken.storage_expansions)) {
        set_ivalue(ivalue::storage_expansions, *bits);
    }
    edit_build_table() = std::move(taken.builds);
    for (auto& [id, valet] : edit_dvalet_table()) {
        restore_valet_build(valet);
    }
    bool delivered = false;
    for (const item_record_t& item : taken.items) {
        // The compound assignment calls deliver for each item, even after one has succeeded.
        delivered |= deliver(item);
    }
    item_list_compact(edit_item_list(item_container_t::delivery));
    return delivered;
}

std::vector<std::int32_t> cannot_import_items() {
    std::vector<std::int32_t> ids(notimport_table().begin(), notimport_table().end());
    std::ranges::stable_sort(ids, {}, [](std::int32_t id) {
        const info::unitinf_t* const item = info::find_unitinf(id);
        // Ids without a table entry go last, and the stable sort keeps ids of equal order in the
        // sequence of the set.
        return item ? item->order : std::numeric_limits<std::int32_t>::max();
    });
    return ids;
}

} // namespace velmora::data
