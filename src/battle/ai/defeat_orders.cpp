/*
 * Turns the consequences of a defeat outside a use into separate orders at the end of a list.
 * `kill_unit_growth` builds the callbacks and runs the general defeat rules with them, so the
 * orders follow the sequence in which the rules report each result. A holder, when given, is
 * passed along as the partner of these orders; without one they stand alone. The callbacks refer
 * to the caller's list, which must outlive them. Removing the actor is a separate step that the
 * caller has to ask for.
 */
#include "battle/ai/defeat_orders.h"

#include "battle/act/appearance_orders.h"
#include "battle/ai/levelup_lines.h"
#include "battle/turn/dp_changes.h"
#include "battle/turn/floor_state_orders.h"
#include "battle/turn/growth_reports.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"

namespace velmora::battle::ai {

namespace {

/// The flash of a unit that learned something.
constexpr std::int32_t learned_effect = 345;

/// How long a removed actor takes to fade.
constexpr double actor_fade_seconds = 0.5;

} // namespace

// The HUD change is pushed before its text and the text before the flashes. The level, hp and
// pinch state shown are those the unit has at the time of the call, so the change must already
// have been applied to it.
void emit_levelup_orders(act::order_list_t& orders, const unit::unit_t& unit, const unit::unit_t& defeated,
                         const info::level_result_t& change, const std::shared_ptr<unit::unit_t>& holder,
                         std::int32_t old_level, bool first) {
    if (change.kind == info::level_result_t::kind_t::unchanged) {
        return;
    }
    // Null without a holder, which the order makers below receive as no partner.
    const unit::object_t* partner = holder.get();
    orders.push_back(turn::emplace_change_lv_order(defeated, partner, unit, unit.level(), unit.hp(), unit.max_hp(),
                                                   unit.in_pinch() ? 1 : 0, first,
                                                   static_cast<std::int32_t>(change.kind)));
    const levelup_lines_t lines = levelup_messages(unit, change, old_level, nullptr);
    for (const auto& text : lines.lines) {
        if (!text || text->empty()) {
            continue;
        }
        // Alone, the line waits on the unit as its gain line does, so that the log tells the fall, the gain and
        // then the level, even when the unit's actor stands idle.
        orders.push_back(partner != nullptr ? turn::emplace_log_order(defeated, partner, *text)
                                            : turn::emplace_log_order(unit, nullptr, *text));
    }
    for (const auto& [id, area] : lines.learners) {
        orders.push_back(turn::emplace_singly_order(defeated, partner, learned_effect, id, area));
    }
}

// The callbacks that need the holder keep their own shared pointer to it, so it stays alive as
// long as they do. The list is held by address alone.
defeat_callbacks_t defeat_order_callbacks(act::order_list_t& orders, const unit::unit_t& defeated,
                                          const std::shared_ptr<unit::unit_t>& holder) {
    defeat_callbacks_t callbacks;
    act::order_list_t* out = &orders;
    // A gain of 0 shows nothing.
    const turn::growth_reports_t reports = turn::death_growth_reports(orders, holder.get());
    callbacks.on_exp = [field = reports.field_gain](const unit::unit_t& receiver, const unit::unit_t& killed,
                                                    const int& amount) { field(receiver, killed, amount); };
    callbacks.on_race_points = [reserve = reports.reserve_gain](const gameid::RACE_ID& race, const unit::unit_t& killed,
                                                                const int& count) { reserve(race, killed, count); };
    // Text 224, the reports' first line, names the defeated unit with the gold that it yields.
    callbacks.on_gold = [gold = reports.player_gain](const unit::unit_t& killed, const int& amount) {
        gold(killed, amount);
    };
    callbacks.on_level = [out, holder](const unit::unit_t& receiver, const unit::unit_t& killed,
                                       const info::level_result_t& change, const int& old_level, const bool& first) {
        emit_levelup_orders(*out, receiver, killed, change, holder, old_level, first);
    };
    // The battle is looked up once, while the callbacks are being built, and not again when DP is
    // gained. With no battle or no player, no DP order is made.
    callbacks.on_dp = [out, holder, battle = turn::battle_of(defeated)](const int& dp) {
        if (const auto player = battle != nullptr ? battle->player() : nullptr) {
            turn::emplace_dp_change_orders(*player, *out, dp, holder);
        }
    };
    // A dropped item stays hidden until the orders before it have played.
    callbacks.on_placed = [floor_item = reports.floor_item](unit::unit_t& unit,
                                                            const std::shared_ptr<unit::lower_t>& object,
                                                            const math::point_t&, const std::shared_ptr<int>& counter) {
        // Only a placed object that is a `litem_t` gets an order; for any other kind the cast
        // gives null and nothing is shown. The counter travels with the order as a shared, untyped
        // pointer.
        if (auto item = std::dynamic_pointer_cast<unit::litem_t>(object)) {
            floor_item(unit, item, nullptr, std::shared_ptr<const void>(counter));
        }
    };
    callbacks.on_conditions = [out](const unit::unit_t&, unit::unit_t& receiver,
                                    const std::vector<gameid::CONDITION_ID>& conditions,
                                    const std::vector<std::int32_t>& results) {
        defeat_hooks().condition_orders(*out, receiver, conditions, results);
    };
    // Uses the battle found at building time as well, and does nothing when there was none.
    callbacks.on_darkness = [out, holder, battle = turn::battle_of(defeated)] {
        if (battle != nullptr) {
            turn::make_show_dark(*battle, *out, holder, true);
        }
    };
    return callbacks;
}

// The null skill means that no `no_dp_gain` flag can hold back the DP of such a defeat. `kind`
// still decides which gains are given.
void kill_unit_growth(act::order_list_t& orders, unit::unit_t* killer, unit::unit_t& defeated, std::int32_t kind,
                      const std::shared_ptr<unit::unit_t>& holder) {
    handle_defeat(killer, defeated, nullptr, kind, defeat_order_callbacks(orders, defeated, holder));
}

// With a holder the order is built bare and then tied to the holder by `pair_or_single`, and the
// early return keeps a second removal from being added. Without one, `make_del_unit_actor_order`
// does the tying itself.
void remove_unit_actor(act::order_list_t& orders, const std::shared_ptr<unit::unit_t>& holder,
                       const unit::unit_t& unit) {
    if (holder) {
        auto order = std::make_shared<act::del_unit_actor_t>(unit.id(), actor_fade_seconds);
        turn::pair_or_single(*order, unit.id(), holder.get());
        orders.push_back(std::move(order));
        return;
    }
    orders.push_back(turn::make_del_unit_actor_order(unit, unit.id(), actor_fade_seconds));
}

} // namespace velmora::battle::ai
