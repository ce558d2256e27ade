#include "battle/system/play_turn_deaths.h"

#include "battle/act/value_orders.h"
#include "battle/ai/defeat_rules.h"
#include "battle/system/system.h"
#include "battle/system/wiring_kinds_rest.h"
#include "battle/turn/dp_changes.h"
#include "battle/turn/floor_state_orders.h"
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

constexpr std::int32_t player_exp_line = 182;
constexpr std::int32_t exp_line = 20;
constexpr std::int32_t race_point_line = 203;
constexpr std::int32_t gold_line = 224;

void add_line(act::order_list_t& orders, bt_message_t&& line) {
    orders.push_back(turn::make_log_order(std::move(line.text)));
}

ai::defeat_callbacks_t order_callbacks(act::order_list_t& orders) {
    ai::defeat_callbacks_t callbacks;
    act::order_list_t* out = &orders;
    callbacks.on_exp = [out](const unit::unit_t& receiver, const unit::unit_t& defeated, const int& amount) {
        const bool player = (receiver.type & unit::type_bit::player) != 0;
        bt_message_t line{bt_text_expand(player ? player_exp_line : exp_line)};
        unit::format_unit_name(line, player ? defeated : receiver);
        add_line(*out, std::move(put_number_text(line, amount)));
    };
    callbacks.on_race_points = [out](const gameid::RACE_ID& race, const unit::unit_t&, const int& count) {
        bt_message_t line{bt_text_expand(race_point_line)};
        coloured_text_by_id(line, race);
        add_line(*out, std::move(put_number_text(line, count)));
    };
    callbacks.on_gold = [out](const unit::unit_t& defeated, const int& amount) {
        bt_message_t line{bt_text_expand(gold_line)};
        unit::format_unit_name(line, defeated);
        add_line(*out, std::move(put_number_text(line, amount)));
    };
    // Passive 125's grants, and the darkness that a unit of passive 131 ends, shown in the turn.
    callbacks.on_conditions = [out](const unit::unit_t&, unit::unit_t& receiver,
                                    const std::vector<gameid::CONDITION_ID>& conditions,
                                    const std::vector<std::int32_t>& before) {
        for (std::u16string& line : granted_condition_lines(receiver, conditions, before)) {
            out->push_back(turn::make_log_order(std::move(line)));
        }
        auto shown = std::make_shared<act::actor_condition_t>(receiver.id());
        turn::turn_hooks().condition_marks(receiver, shown->icons, shown->auras);
        out->push_back(std::move(shown));
    };
    callbacks.on_darkness = [out] {
        system_t* system = system_t::current();
        if (turn::turn_battle_t* battle = system != nullptr ? turn::turn_hooks().battle(system) : nullptr) {
            turn::make_show_dark(*battle, *out, nullptr, true);
        }
    };
    callbacks.on_dp = [out](const int& dp) {
        const system_t* system = system_t::current();
        if (const auto player = system != nullptr ? system->player() : nullptr) {
            turn::emplace_dp_change_orders(*player, *out, dp, nullptr);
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
    ai::handle_defeat(nullptr, unit, nullptr, kind, order_callbacks(orders));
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
