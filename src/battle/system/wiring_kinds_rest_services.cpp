#include "battle/act/order.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kinds_rest.h"
#include "battle/turn/cell_events.h"
#include "store/items/seals.h"
#include "store/rules/chances.h"

namespace velmora::battle {
namespace {

/// After a theft the player may no longer hold what kept its passive-79 aura: the aura follows at once.
void passive_79_after_theft(unit::unit_t& player) {
    system_t* system = system_t::current();
    act::order_list_t orders;
    static_cast<void>(turn::passive_79_check(player, logic::pc_of(player),
                                             [&](bool on) { turn::make_change_aura(orders, player, on, true); }));
    if (system != nullptr && !orders.empty()) {
        act::run_orders(system->facade(), orders);
    }
}

} // namespace

void connect_kinds_rest_services() {
    kinds::kind_services_t& services = kinds::kind_services();
    // What a thief finds when the victim carries nothing: btConfig's first item list, on the battle's item engine.
    services.config_loot = [] {
        system_t* system = system_t::current();
        return system != nullptr ? data::pick_config_weighted(false, system->item_rng) : 0;
    };
    services.apply_item_passives = data::add_item_append;
    services.passive_79_check = passive_79_after_theft;
}

} // namespace velmora::battle
