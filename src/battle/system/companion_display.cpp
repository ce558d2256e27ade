/*
 * Sends a companion's changed hit points and level to the interface's driver, and moves orders
 * between lists. The level path edits the companion's stored record first and then reads the level
 * back from the unit, so what is shown comes from the unit and not from the update's result.
 */
#include "battle/system/companion_display.h"

#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"

#include "core/driver/container.h"
#include "interface/interface.h"

namespace velmora::battle {

namespace {

/// The footer of a unit on the player's side.
constexpr std::int32_t friendly_footer = 1;
constexpr std::int32_t most_level = 99;

// Only the low byte of the type word decides: a type of 0x100 gives 0, a type of 0x101 the
// friendly footer.
std::int32_t footer_mode(const unit::valet_unit_t& valet) {
    return (valet.type & 0xFFu) != 0 ? friendly_footer : 0;
}

} // namespace

void valet_show_hp(system_t& system, const unit::valet_unit_t& valet) {
    auto& facade = system.facade();
    facade.driver()
        ->push(facade.footer_hp(valet.id(), valet.hp(), valet.max_hp(), footer_mode(valet)))
        ->push(facade.update_valet_hp(valet.id(), valet.hp(), valet.max_hp()));
}

void valet_sync_level(system_t& system, unit::valet_unit_t& valet) {
    const std::int32_t id = valet.store_id();
    auto& records = data::edit_dvalet_table();
    const auto found = records.find(id);
    // Without a lasting record nothing is edited, raised or drawn.
    if (found == records.end() || found->second.temporary) {
        return;
    }
    const info::level_result_t result = found->second.level.update(most_level, valet.level_cap());
    if (result.kind == info::level_result_t::kind_t::unchanged) {
        return;
    }
    if (result.kind == info::level_result_t::kind_t::new_max) {
        valet.clear_caches();
    }
    data::raise_best_exp_by_id(id);
    auto& facade = system.facade();
    facade.driver()->push(facade.update_valet_lv(valet.id(), valet.level()));
}

void append_orders(act::order_list_t& orders, act::order_list_t& destination) {
    destination.insert(destination.end(), std::make_move_iterator(orders.begin()),
                       std::make_move_iterator(orders.end()));
    // Moved-from orders still count as elements, so only this clear empties the source. The two
    // lists must be different objects.
    orders.clear();
}

} // namespace velmora::battle
