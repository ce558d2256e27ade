#include "battle/system/links_debug_words.h"

#include "battle/act/order.h"
#include "battle/system/debug_commands.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/turn/floor_clearing.h"
#include "battle/unit/lower.h"
#include "data/tables/unit.h"

namespace velmora::battle {
namespace {

constexpr std::int32_t cleared_object_kind = 4;

/// The orders that defeat every enemy, run on the stage; false when there were none.
bool massacre(system_t& system) {
    // The clearing takes the kind-4 objects out of the scene's list; the floor run's index by cell follows.
    std::vector<gameid::UNIT_ID> cleared;
    for (const system_t::floor_object_entry_t& entry : system.floor_objects()) {
        const info::unitinf_t* record = entry.object != nullptr ? entry.object->record() : nullptr;
        if (record != nullptr && static_cast<std::int32_t>(record->kind) == cleared_object_kind) {
            cleared.push_back(entry.object->id());
        }
    }
    turn::floor_clearing_t floor{&system.floor_objects_for_clearing(), &system.floor_object_generation_for_clearing(),
                                 &system.units_for_clearing()};
    const act::order_list_t orders = turn::massacre(floor);
    if (const auto run = system.run(); run && run->has_lowers()) {
        for (const gameid::UNIT_ID id : cleared) {
            (void)run->lowers().remove(id);
        }
    }
    if (orders.empty()) {
        return false;
    }
    act::run_orders(system.facade(), orders);
    return true;
}

} // namespace

void connect_debug_word_links() {
    debug_command_hooks().massacre = massacre;
}

} // namespace velmora::battle
