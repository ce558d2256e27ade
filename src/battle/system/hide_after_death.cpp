/*
 * Turns a fallen unit into orders: one that hides its body and, when the unit held passive 131 and
 * battle_of finds its battle, a second for the floor's darkness. kill_and_hide appends both to the
 * caller's list, the hide order first. connect_hide_after_death installs it behind the turn and
 * phase hook tables, so it has to run before either hook is used.
 */
#include "battle/system/hide_after_death.h"

#include "battle/act/appearance_orders.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/skill_targets.h"
#include "battle/turn/floor_state_orders.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"

namespace velmora::battle {
namespace {

/// A unit holding it darkens the floor while it stands.
constexpr std::int32_t darkness_passive = 131;
constexpr std::uint32_t side_b_hides_at_once = 1u << 2;

} // namespace

void kill_and_hide(act::order_list_t& orders, unit::unit_t& unit, const std::shared_ptr<unit::unit_t>& partner,
                   std::int32_t reason) {
    // Read before note_fallen_companion runs, so the darkness order depends on the passives the
    // unit had on entry.
    const bool darkens = unit.has_passive(darkness_passive);
    ai::note_fallen_companion(unit);
    auto order = std::make_shared<act::dead_to_hide_t>(unit.id());
    // A unit without a record still gets its hide order, with data id 0.
    order->data_id = unit.record() != nullptr ? unit.record()->id : 0;
    order->area = unit.rect;
    order->no_hook = ai::side_a(unit) != 0;
    order->hook_result = (ai::side_b(unit) & side_b_hides_at_once) != 0;
    order->gone = false;
    order->reason = reason;
    orders.push_back(std::move(order));
    if (darkens) {
        if (turn::turn_battle_t* battle = turn::battle_of(unit)) {
            turn::make_show_dark(*battle, orders, partner, true);
        }
    }
}

void connect_hide_after_death() {
    turn::turn_hooks().kill_and_hide = [](act::order_list_t& orders, unit::unit_t& unit,
                                          std::shared_ptr<unit::unit_t>& partner) {
        kill_and_hide(orders, unit, partner, 0);
    };
    turn::phase_service_hooks().kill_and_hide = [](act::order_list_t& orders, unit::unit_t& unit,
                                                   const std::shared_ptr<unit::unit_t>& partner) {
        kill_and_hide(orders, unit, partner, 0);
    };
}

} // namespace velmora::battle
