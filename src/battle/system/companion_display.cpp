#include "battle/system/companion_display.h"

#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "interface/interface.h"

namespace velmora::battle {

namespace {

/// The footer of a unit on the player's side.
constexpr std::int32_t friendly_footer = 1;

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

void valet_show_hp_footer_first(system_t& system, const unit::valet_unit_t& valet) {
    auto& facade = system.facade();
    facade.driver()
        ->push(facade.update_valet_hp(valet.id(), valet.hp(), valet.max_hp()))
        ->push(facade.footer_hp(valet.id(), valet.hp(), valet.max_hp(), footer_mode(valet)));
}

void append_orders(act::order_list_t& orders, act::order_list_t& destination) {
    destination.insert(destination.end(), std::make_move_iterator(orders.begin()),
                       std::make_move_iterator(orders.end()));
    orders.clear();
}

} // namespace velmora::battle
