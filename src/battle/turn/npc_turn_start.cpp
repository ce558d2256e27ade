/*
 * Runs the turn start of companions and enemies, changing the unit directly and appending orders
 * that show the changes. In a full start the controller is restarted and acts first, the unit's
 * conditions advance next, and only then are the turn's hit point changes gathered in a local
 * record and settled. Enemies first pass a hiding check that can end their turn start early, and
 * those that survive may rise a level at the end. State that outlasts a turn sits in the unit's
 * controller and its timed conditions, so the order of these steps decides what each one sees.
 */
#include "battle/turn/npc_turn_start.h"

#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/logic/controller.h"
#include "battle/turn/condition_advance.h"
#include "battle/turn/condition_orders.h"
#include "battle/turn/dp_changes.h"
#include "battle/turn/floor_display_orders.h"
#include "battle/turn/turn_effects.h"
#include "battle/turn/turn_hp.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/random/draws.h"
#include "data/tables/condition.h"
#include "data/text/message.h"
#include "foundation/util/numeric.h"
#include "store/passives/timed.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t no_turn_care_passive = 24;
constexpr std::int32_t hiding_passive = 84;
constexpr gameid::CONDITION_ID level_up_condition = 0x2400002d;
constexpr gameid::CONDITION_ID level_block_condition = 0x24000038;
constexpr gameid::CONDITION_ID level_companion_condition = 0x24000037;
constexpr std::int32_t level_up_line = 22;
// The largest 32-bit integer, 2147483647, which a double holds exactly.
constexpr double forever = std::numeric_limits<std::int32_t>::max();

bool battle_over() {
    return data::result_table().result != data::result_record_t::undecided;
}

/// The per-turn reset of an npc's controller. The skills it has used stay remembered for the floor: a skill that
/// may be used once a floor is held back by them.
logic::ai_t& start_controller(unit::unit_t& unit) {
    logic::ai_t& ai = logic::ai_of(unit);
    ai.had_turn = true;
    // One number is drawn from each engine and dropped, so removing a call would shift what that
    // engine yields afterwards.
    static_cast<void>(ai.engines[0].next());
    static_cast<void>(ai.engines[1].next());
    return ai;
}

void act_by_controller(unit::unit_t& unit, order_list_t& orders) {
    // The cast gives null for a unit that is not an npc, and such a unit simply does not act.
    if (auto* npc = dynamic_cast<unit::npc_unit_t*>(&unit)) {
        npc->act_by_controller(orders, false, nullptr);
    }
}

/// Ends a condition and shows what it ended.
bool end_condition_shown(unit::unit_t& unit, gameid::CONDITION_ID id, order_list_t& orders, unit_ptr& partner) {
    const data::timed_change_t ended = data::remove_timed_passives(unit.conditions_for_update(), id);
    if (!ended.changed) {
        return false;
    }
    // The ids before come from the removal's own result, while those after are read from the unit
    // now that the condition is gone.
    set_passive_orders2(orders, unit, ended.ids_before, unit.condition_values(), {}, partner, 0, 0);
    return true;
}

std::int64_t chebyshev(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    // Diagonal steps count as one: from (2, 3) to (3, 5) the distance is max(1, 2) = 2.
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

} // namespace

bool areas_touch(const math::rect_t& a, const math::rect_t& b) {
    // Edges are widened to 64 bits before growing, so a coordinate at the 32-bit limit cannot
    // wrap. The comparisons are strict: an area from 3 to 4 touches one from 4 to 5, since 3 < 4,
    // but not one from 5 to 6, since 4 < 4 fails.
    const std::int64_t l = std::int64_t{b.left} - 1;
    const std::int64_t t = std::int64_t{b.top} - 1;
    const std::int64_t r = std::int64_t{b.right} + 1;
    const std::int64_t d = std::int64_t{b.bottom} + 1;
    return a.left < r && l < a.right && a.top < d && t < a.bottom;
}

void valet_turn_start(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner, std::int32_t action_no, bool full) {
    turn_hp_t record;
    if (!full) {
        // The short form leaves the controller alone, so it neither marks a turn as had nor moves
        // the engines.
        turn_result_orders(unit, orders, partner, record, action_no, -1, false);
    } else {
        if (battle_over()) {
            return;
        }
        logic::ai_t& ai = logic::ai_of(unit);
        // Must be read before start_controller sets the flag. Read afterwards, it would be false
        // on every turn, and regeneration would already run on the first one.
        const bool first = !ai.had_turn;
        start_controller(unit);
        act_by_controller(unit, orders);
        advance_unit_conditions(unit, orders, partner, false);
        turn_result_orders(unit, orders, partner, record, action_no, -1, false);
        if (!first && !unit.has_passive(no_turn_care_passive) && unit.hp() >= 1.0) {
            // NaN marks a maximum that is not in the record yet, so it is worked out here only
            // when needed.
            if (std::isnan(record.max_hp)) {
                record.max_hp = unit.max_hp();
            }
            if (unit::player_tp() > 0) {
                natural_regeneration(unit, record.max_hp);
            }
            const std::int32_t d = unit.split_whole();
            if (d != 0) {
                turn_battle_t* battle = battle_of(unit);
                const std::uint32_t flags = battle != nullptr ? battle->difficulty_flags() : 0;
                // With the gentle bit set, a loss of 5 counts as 1. A loss of exactly 1 and any
                // gain go through unchanged.
                if ((flags & difficulty_bit::gentle_damage) != 0 && d < -1) {
                    record.hp_delta = saturating_add(record.hp_delta, -1);
                } else {
                    record.hp_delta = saturating_add(record.hp_delta, d);
                }
                // Only a loss names a cause, and a cause already set by an earlier step is kept.
                if (d < 0 && record.cause_kind == -1) {
                    record.cause_kind = 4;
                }
            }
        }
    }
    // A zero sum alone is not enough to stop: recorded pops still have to be settled.
    if (record.hp_delta == 0 && record.pops.empty()) {
        return;
    }
    if (settle_turn_hp(orders, unit, record, partner)) {
        turn_hooks().hide_dead_unit(orders, unit, partner);
        turn_hooks().kill_and_hide(orders, unit, partner);
    }
}

void enemy_turn_start(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner, std::int32_t action_no) {
    // The death check may take the unit out of the battle: it stays alive to the end of its turn start.
    const auto keep = std::static_pointer_cast<unit::unit_t>(unit.shared_from_this());
    // Queued before the result is looked at, so the order is present even when the battle is
    // already decided.
    auto begin = std::make_shared<act::on_enemy_t>();
    target_pair_or_single(*begin, unit, partner);
    orders.push_back(std::move(begin));
    if (battle_over()) {
        return;
    }
    logic::ai_t& ai = start_controller(unit);
    turn_battle_t* battle = battle_of(unit);
    // A time stop skips hiding, the countdown and the controller. Conditions and turn results are
    // still processed, and both are told of the stop.
    const bool stopped = battle != nullptr && battle->floor().time_stop.has_value();
    if (!stopped) {
        // A disguise may take the hiding passive away with the body: a hidden enemy is asked all the same, or nothing
        // but a blow would ever find it.
        if ((unit.has_passive(hiding_passive) || unit.has_condition(hidden_condition)) &&
            enemy_hides(unit, orders, partner)) {
            // For an enemy that stays hidden, the countdown, the conditions and the turn hit
            // points stand still this turn.
            return;
        }
        // Lowered before the controller acts, so a countdown of 1 is already 0 in that same turn.
        // It does not go below zero.
        if (ai.turn_countdown > 0) {
            --ai.turn_countdown;
        }
        act_by_controller(unit, orders);
    }
    advance_unit_conditions(unit, orders, partner, stopped);
    turn_hp_t record;
    turn_result_orders(unit, orders, partner, record, action_no, -1, stopped);
    const bool died = turn_hooks().enemy_death_check(orders, unit, record, partner);
    // A dead enemy rises no more.
    if (!died && unit.hp() >= 1.0 && (second_side(unit) & 0x02u) != 0) {
        make_change_lv_orders(unit, orders, partner);
    }
}

// Handles two cases. A unit already hidden is only checked for someone touching it; any other must
// pass the sight, condition, object and entrance checks before a random draw decides. Without a
// battle the answer is false.
bool enemy_hides(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner) {
    turn_battle_t* battle = battle_of(unit);
    if (battle == nullptr) {
        return false;
    }
    const std::shared_ptr<unit::player_unit_t> player = battle->player();
    hidden_ctx context{unit, orders, partner};
    if (unit.has_condition(hidden_condition)) {
        if (player && areas_touch(player->area(), unit.area()) && reveal_hidden(context)) {
            return false;
        }
        // The predicate acts as well as tests: the reveal happens inside the search, for a unit
        // whose area touches.
        if (battle->registry().any_unit([&](unit::unit_t& other) { return reveal_if_near(context, other); })) {
            return false;
        }
        return true;
    }
    const std::int32_t room = battle->room_of(unit.position());
    // A unit that stands in no room cannot start hiding.
    if (room == -1) {
        return false;
    }
    const bool anyone = battle->registry().any_unit([](unit::unit_t&) { return true; });
    if (player || anyone) {
        if (player && battle->in_sight_reach(unit, *player, room)) {
            return false;
        }
        if (battle->registry().any_unit(
                [&](unit::unit_t& other) { return battle->in_sight_reach(unit, other, room); })) {
            return false;
        }
    }
    // One condition that forbids hiding is enough. Ids without a record are ignored.
    for (const gameid::CONDITION_ID id : unit.condition_values()) {
        const info::conditioninf_t* record = info::find_conditioninf(id);
        if (record != nullptr && record->has(info::condition_flag_t::forbids_hiding)) {
            return false;
        }
    }
    if (battle->object_in_area(unit.area())) {
        return false;
    }
    const std::int32_t width = battle->grid_width();
    const std::int32_t height = battle->grid_height();
    const math::point_t at = unit.position();
    for (const std::int32_t cell : battle->room_entrances(room)) {
        // A cell beyond the grid names no place: it is never next to the unit.
        if (width <= 0 || cell < 0 || cell >= std::int64_t{width} * height) {
            continue;
        }
        // With a width of 10, cell 27 is column 7, row 2. A unit at (8, 3) is at distance 1 from
        // it and may not hide, as it stands beside an entrance.
        if (chebyshev(cell % width, cell / width, at.x, at.y) <= 1) {
            return false;
        }
    }
    double chance = 0.0;
    // The strongest entry counts, not the sum: values of 10 and 25 give 25. The number of copies
    // plays no part.
    for (const auto& [record, count] : unit.passive_value(hiding_passive)) {
        chance = std::max(chance, static_cast<double>(record->values[0]));
    }
    logic::ai_t& ai = logic::ai_of(unit);
    // Made on first need from the unit's seeds and kept in the controller, so later attempts
    // continue the sequence instead of repeating its first draw.
    if (!ai.extra_engine) {
        ai.extra_engine = std::make_unique<logic::engine64_t>(unit.seeds);
    }
    if (!random_bool_p(*ai.extra_engine, chance)) {
        return false;
    }
    const condition_list_t before = unit.condition_values();
    turn_hooks().add_timed_condition(unit, hidden_condition, forever);
    const condition_list_t after = unit.condition_values();
    // Equal lists mean that the condition did not take hold. The enemy then counts as visible and
    // goes on with its turn.
    if (before == after) {
        return false;
    }
    set_passive_orders2(orders, unit, before, after, {}, partner, 0, 0);
    return true;
}

bool reveal_hidden(hidden_ctx& context) {
    return end_condition_shown(context.unit, hidden_condition, context.orders, context.partner);
}

bool reveal_if_near(hidden_ctx& context, unit::unit_t& other) {
    return areas_touch(other.area(), context.unit.area()) && reveal_hidden(context);
}

void make_change_lv_orders(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner) {
    // A blocked rise leaves the level-up condition on the unit, so it can still work at a later
    // turn start.
    if (!unit.has_condition(level_up_condition) || unit.has_condition(level_block_condition)) {
        return;
    }
    // Must come before the order is filled, because the level and maximum shown are read from the
    // unit afterwards.
    const turn_hooks_t::level_change_t change = turn_hooks().level_effect(unit, 1);
    turn_battle_t* battle = battle_of(unit);
    if (change.changed) {
        bt_message_t line{bt_text_expand(level_up_line)};
        unit::format_unit_name(line, unit);
        append_coloured_text(line, placeholder_t::str, change.text);
        // The battle is given the token before this function's own reference moves into the order.
        auto token = std::make_shared<int>(1);
        if (battle != nullptr) {
            battle->watch_token(token);
        }
        auto order = std::make_shared<act::change_lv_t>(unit.id());
        target_pair_or_single(*order, unit, partner);
        order->level = unit.level();
        order->hp = unit.hp_capped(unit.max_hp());
        order->max_hp = unit.max_hp();
        order->gained = 1;
        order->area = unit.area();
        order->footer = unit.in_pinch() ? 1 : 0;
        order->player = (first_side(unit) & 1u) != 0;
        order->valet = (first_side(unit) & 2u) != 0;
        order->with_sound = true;
        order->view_unit = unit.id();
        const std::shared_ptr<unit::player_unit_t> player = battle != nullptr ? battle->player() : nullptr;
        // The view follows the player only for a change of at least one level; 0 means that no
        // unit is followed.
        order->follow_unit = player && change.level >= 1 ? player->id() : 0;
        order->serial = battle != nullptr ? battle->display_serial() : 0;
        order->line = std::move(line.text);
        order->held = std::move(token);
        orders.push_back(std::move(order));
    }
    // Runs even when the level did not change, so the condition is used up by the attempt.
    data::timed_change_t shown = data::remove_timed_passives(unit.conditions_for_update(), level_up_condition);
    const data::timed_change_t second =
        data::remove_timed_passives(unit.conditions_for_update(), level_companion_condition);
    // The first removal's list still holds the companion condition, so one display covers both
    // losses. The second list serves only when the first removal took nothing.
    if (!shown.changed) {
        shown = second;
    }
    if (shown.changed) {
        set_passive_orders2(orders, unit, shown.ids_before, unit.condition_values(), {}, partner, 0, 0);
        actor_condition_order(orders, unit, partner);
    }
}

} // namespace velmora::battle::turn
