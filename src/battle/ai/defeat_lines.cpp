/*
 * Shows the consequences of a defeat inside a use by appending suborders to that use's single
 * action. Callback sets are built around the action and handed to the defeat rules, which call
 * them as each gain, level change, drop or condition is settled. Suborders therefore stand in the
 * order in which the rules made the calls. The callbacks keep a bare pointer to the action, so it
 * has to outlive them. Separate helpers end a fallen unit's hold and take a dead npc out of view.
 */
#include "battle/ai/defeat_lines.h"

#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/records.h"
#include "battle/act/screen_suborders.h"
#include "battle/ai/levelup_lines.h"
#include "battle/turn/appearance_orders.h"
#include "battle/turn/growth_reports.h"
#include "battle/turn/order_makers.h"
#include "battle/turn/sight.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/text/message.h"

namespace velmora::battle::ai {

namespace {

/// The log's line kind of a use's lines.
constexpr std::int32_t use_line_kind = 8;

/// The flash of a unit that learned something.
constexpr std::int32_t learned_effect = 345;

} // namespace

// A unit's own hold is looked at first, and the other direction is not tried when it exists. The
// links are weak, so a partner that has already been destroyed comes back as null.
std::shared_ptr<unit::unit_t> hold_partner(const unit::unit_t& unit) {
    if (const auto& holding = unit.holding()) {
        return holding->held.lock();
    }
    if (const auto held_by = unit.held_by()) {
        return held_by->holder.lock();
    }
    return nullptr;
}

// The HUD change goes in first, then the text, then the flashes. Level and hp are read from the
// unit at the time of the call, while the level before the change has to come in as `old_level`.
void emit_levelup_suborders(act::action_t& order, const unit::unit_t& unit, const info::level_result_t& change,
                            std::int32_t old_level, bool first, const math::point_t* position) {
    if (change.kind == info::level_result_t::kind_t::unchanged) {
        return;
    }
    auto shown = std::make_unique<act::show_levelup_t>();
    shown->party = unit.type;
    shown->id = unit.id();
    shown->area = unit.rect;
    shown->data_id = unit.level();
    shown->hp = unit.hp();
    shown->max_hp = unit.max_hp();
    shown->hp_state = unit.in_pinch() ? 1 : 0;
    shown->gained = static_cast<std::int32_t>(change.kind);
    shown->with_sound = first;
    order.suborders.push_back(std::move(shown));
    const levelup_lines_t lines = levelup_messages(unit, change, old_level, position);
    // Entries may be unset or empty; these add no line to the log.
    for (const auto& text : lines.lines) {
        if (text && !text->empty()) {
            order.suborders.push_back(std::make_unique<act::log_line_t>(use_line_kind, *text));
        }
    }
    for (const auto& [id, area] : lines.learners) {
        auto flash = std::make_unique<act::singly_so>();
        flash->singly = learned_effect;
        flash->origin_id = id;
        flash->origin = area;
        flash->id = id;
        flash->area = area;
        flash->offset = 0.1;
        flash->late = true;
        order.suborders.push_back(std::move(flash));
    }
}

namespace {

/// The callbacks of a defeat shown in a use's order, with its gains reported by `reports`.
defeat_callbacks_t use_callbacks(act::action_t& order, const turn::growth_reports_t& reports,
                                 const math::point_t* position) {
    defeat_callbacks_t callbacks;
    act::action_t* out = &order;
    // The point is copied because the callbacks can run after the caller's own point is gone. The
    // level callback then passes a pointer into its own copy, valid for the length of that call.
    const std::optional<math::point_t> at = position != nullptr ? std::optional{*position} : std::nullopt;
    callbacks.on_exp = [field = reports.field_gain](const unit::unit_t& receiver, const unit::unit_t& defeated,
                                                    const int& amount) { field(receiver, defeated, amount); };
    callbacks.on_race_points = [reserve = reports.reserve_gain](const gameid::RACE_ID& race,
                                                                const unit::unit_t& defeated,
                                                                const int& count) { reserve(race, defeated, count); };
    // Text 224, the reports' first line, names the defeated unit with the gold that it yields.
    callbacks.on_gold = [gold = reports.player_gain](const unit::unit_t& defeated, const int& amount) {
        gold(defeated, amount);
    };
    callbacks.on_level = [out, at](const unit::unit_t& receiver, const unit::unit_t&,
                                   const info::level_result_t& change, const int& old_level, const bool& first) {
        emit_levelup_suborders(*out, receiver, change, old_level, first, at ? &*at : nullptr);
    };
    // The hooks are looked up when the callback runs, not when it is built, so a hook replaced in
    // between takes effect.
    callbacks.on_dp = [out](const int& dp) { defeat_hooks().dp_suborders(*out, dp); };
    callbacks.on_conditions = [out](const unit::unit_t&, unit::unit_t& receiver,
                                    const std::vector<gameid::CONDITION_ID>& conditions,
                                    const std::vector<std::int32_t>& results) {
        defeat_hooks().condition_suborders(*out, receiver, conditions, results);
    };
    callbacks.on_darkness = [out] { defeat_hooks().darkness_suborders(*out); };
    return callbacks;
}

} // namespace

// `use_callbacks` leaves `on_placed` unset because the two public sets differ there: this one
// shows each landing through a hook, at the cell and with the counter that came with the
// placement. No position is passed on, so level-up lines get a null one.
defeat_callbacks_t defeat_handler_callbacks(act::action_t& order) {
    defeat_callbacks_t callbacks = use_callbacks(order, turn::defeat_handler_reports(order), nullptr);
    act::action_t* out = &order;
    callbacks.on_placed = [out](unit::unit_t&, const std::shared_ptr<unit::lower_t>& object, const math::point_t& cell,
                                const std::shared_ptr<int>& counter) {
        defeat_hooks().landing_suborders(*out, object, cell, counter);
    };
    return callbacks;
}

defeat_callbacks_t gain_routine_callbacks(act::action_t& order, const math::point_t* position) {
    const turn::growth_reports_t reports = turn::gain_routine_reports(order);
    defeat_callbacks_t callbacks = use_callbacks(order, reports, position);
    // A dropped item stays hidden until the use's order has played.
    callbacks.on_placed = [floor_item = reports.floor_item](unit::unit_t& unit,
                                                            const std::shared_ptr<unit::lower_t>& object,
                                                            const math::point_t&, const std::shared_ptr<int>& counter) {
        // Without a counter nothing is added for the object. The counter is passed on as an
        // untyped shared pointer, which shares its ownership rather than copying its value.
        if (counter) {
            floor_item(unit, std::dynamic_pointer_cast<unit::litem_t>(object), nullptr,
                       std::shared_ptr<const void>(counter));
        }
    };
    return callbacks;
}

// The callbacks live only for this call, so everything they add is in the order by the time it
// returns.
void defeat_with_suborders(act::action_t& order, unit::unit_t* killer, unit::unit_t& defeated,
                           const info::skillinf_t* skill, std::int32_t kind, const math::point_t* position) {
    handle_defeat(killer, defeated, skill, kind, gain_routine_callbacks(order, position));
}

// The partner has to be found before either change is made, since the lookup goes through the hold
// that the changes end. The local shared pointer also keeps the partner alive through its own
// change. A partner below 1 hp is passed over, but the unit itself is handled in either case.
void end_fallen_hold_so(act::action_t& order, unit::unit_t& unit) {
    if (const std::shared_ptr<unit::unit_t> partner = hold_partner(unit); partner && partner->hp() >= 1.0) {
        turn::present_condition_7_change_suborders(order, *partner);
    }
    turn::present_condition_7_change_suborders(order, unit);
}

// The hold is ended for whichever unit is passed in; the second step applies to npc units alone,
// so the actor of another kind of unit gets no order here.
void hide_dead_unit_so(act::action_t& order, unit::unit_t& unit) {
    end_fallen_hold_so(order, unit);
    if (auto* npc = dynamic_cast<unit::npc_unit_t*>(&unit)) {
        // A unit whose appearance is still pending shows itself for its death; any other leaves the view.
        if (npc->appear_token) {
            turn::emplace_show_so(*npc, order, true);
        } else {
            turn::hide_npc_suborder(*npc, order);
        }
    }
}

} // namespace velmora::battle::ai
