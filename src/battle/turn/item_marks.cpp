/*
 * Makes item kinds known in the party's list, in the dungeon's record and among floor items.
 */
#include "battle/turn/item_marks.h"

#include "battle/logic/resolver_services.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/turn/phase_services.h"

#include "store/items/identification.h"
#include "store/state/tables.h"

#include <functional>

namespace velmora::battle::turn {

void mark_listed_id(std::int32_t id) {
    if (id == 0) {
        return;
    }
    // Runs through the whole list, as several records can share an id.
    for (data::item_record_t& item : data::edit_item_list(data::item_container_t::items).records) {
        if (item.id == id) {
            // Both flags change together, so a marked record never carries the two at once.
            item.set(data::item_flag::unidentified, false);
            item.set(data::item_flag::identified);
        }
    }
}

bool mark_item_known(std::int32_t id) {
    if (id == 0) {
        return false;
    }
    // The list is marked even when the dungeon already knew the id; only the dungeon's answer is
    // returned.
    mark_listed_id(id);
    return data::identify_item_kind(id);
}

void emplace_footer_forward(main_t& run, act::action_t& action, const logic::footer_ids_t& ids) {
    const system_t& system = run.system();
    const std::function<bool(gameid::ITEM_ID)> made_known = logic::make_item_set_test(ids);
    mark_floor_items_with_footer(system.floor_objects(), system.units(), action,
                                 [&made_known](data::item_record_t& item) { return made_known(item.id); });
}

} // namespace velmora::battle::turn
