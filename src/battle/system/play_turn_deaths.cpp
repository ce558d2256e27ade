#include "battle/system/play_turn_deaths.h"

#include "battle/ai/defeat_rules.h"
#include "battle/ai/levelup_lines.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kinds_rest.h"
#include "battle/turn/dp_changes.h"
#include "battle/turn/floor_state_orders.h"
#include "battle/turn/growth_reports.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/sight.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"

namespace velmora::battle {
namespace {

/// The flash of a unit that learned something.
constexpr std::int32_t learned_effect = 345;

/// A level change as orders of the step: the change itself, its lines about the unit, and a flash for each unit that
/// learned something.
void level_orders(act::order_list_t& orders, const unit::unit_t& receiver, const unit::unit_t& defeated,
                  const info::level_result_t& change, std::int32_t old_level, bool first) {
    if (change.kind == info::level_result_t::kind_t::unchanged) {
        return;
    }
    orders.push_back(turn::emplace_change_lv_order(defeated, nullptr, receiver, receiver.level(), receiver.hp(),
                                                   receiver.max_hp(), receiver.in_pinch() ? 1 : 0, first,
                                                   static_cast<std::int32_t>(change.kind)));
    const ai::levelup_lines_t lines = ai::levelup_messages(receiver, change, old_level, nullptr);
    for (const auto& text : lines.lines) {
        if (text && !text->empty()) {
            orders.push_back(turn::make_log_order_for(receiver, *text));
        }
    }
    for (const auto& [id, area] : lines.learners) {
        orders.push_back(turn::emplace_singly_order(defeated, nullptr, learned_effect, id, area));
    }
}

ai::defeat_callbacks_t order_callbacks(act::order_list_t& orders, unit::unit_t& defeated) {
    ai::defeat_callbacks_t callbacks;
    act::order_list_t* out = &orders;
    // The gains of a death outside a use are log orders about the unit they name, and a gain of 0 shows nothing.
    const turn::growth_reports_t reports = turn::death_growth_reports(orders, nullptr);
    callbacks.on_exp = [field = reports.field_gain](const unit::unit_t& receiver, const unit::unit_t& killed,
                                                    const int& amount) { field(receiver, killed, amount); };
    callbacks.on_race_points = [reserve = reports.reserve_gain](const gameid::RACE_ID& race, const unit::unit_t& killed,
                                                                const int& count) { reserve(race, killed, count); };
    // Text 224, the reports' first line, names the defeated unit with the gold that it yields.
    callbacks.on_gold = [gold = reports.player_gain](const unit::unit_t& killed, const int& amount) {
        gold(killed, amount);
    };
    callbacks.on_level = [out](const unit::unit_t& receiver, const unit::unit_t& killed,
                               const info::level_result_t& change, const int& old_level,
                               const bool& first) { level_orders(*out, receiver, killed, change, old_level, first); };
    callbacks.on_dp = [out](const int& dp) {
        const system_t* system = system_t::current();
        if (const auto player = system != nullptr ? system->player() : nullptr) {
            turn::emplace_dp_change_orders(*player, *out, dp, nullptr);
        }
    };
    // Passive 125's grants: who received them, a line for each condition that changed, and its marks.
    callbacks.on_conditions = [out](const unit::unit_t&, unit::unit_t& receiver,
                                    const std::vector<gameid::CONDITION_ID>& conditions,
                                    const std::vector<std::int32_t>& before) {
        for (std::u16string& line : granted_condition_lines(receiver, conditions, before)) {
            out->push_back(turn::emplace_log_order(receiver, nullptr, std::move(line)));
        }
        out->push_back(turn::make_actor_condition_order(receiver, receiver.id(), receiver.condition_values(), {}));
    };
    // An item that the death drops appears when the death's orders reach it, not before the unit has fallen.
    callbacks.on_placed = [out](unit::unit_t& owner, const std::shared_ptr<unit::lower_t>&, const math::point_t&,
                                const std::shared_ptr<int>& counter) {
        if (counter) {
            out->push_back(turn::make_free_discard_order(owner.id(), counter));
        }
    };
    callbacks.on_darkness = [out, &defeated] {
        if (turn::turn_battle_t* battle = turn::battle_of(defeated)) {
            turn::make_show_dark(*battle, *out, nullptr, true);
        }
    };
    return callbacks;
}

} // namespace

void hide_dead_unit(act::order_list_t& orders, unit::unit_t& unit, const unit::unit_t* partner) {
    if (partner != nullptr && partner->hp() >= 1.0) {
        turn::present_condition_7_change_orders(orders, const_cast<unit::unit_t&>(*partner), &unit);
    }
    turn::present_condition_7_change_orders(orders, unit, partner);
    if (auto* npc = dynamic_cast<unit::npc_unit_t*>(&unit)) {
        turn::hide_npc_orders(*npc, orders, nullptr);
    }
}

void kill_unit_growth(act::order_list_t& orders, unit::unit_t& unit, std::int32_t kind) {
    ai::handle_defeat(nullptr, unit, nullptr, kind, order_callbacks(orders, unit));
}

void record_player_defeat(unit::unit_t& player, std::int32_t cause_kind, const std::array<std::int32_t, 2>& cause) {
    // The caller keeps the player alive while its orders still name it.
    if (system_t* system = player.main()) {
        system->remove_unit(player.id());
    }
    const info::unitinf_t* source = cause[0] != 0 ? info::find_unitinf(cause[0]) : nullptr;
    ai::record_run_result(nullptr, player, cause_kind, source, [](const std::shared_ptr<void>&) {});
}

} // namespace velmora::battle
