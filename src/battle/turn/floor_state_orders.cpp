/*
 * Runs the floor's timed states and standing effects and appends orders for what changed. Two
 * counters share count_down and ended_state_orders, the passive traps keep their next turn in the
 * dungeon record, and the darkness fades once no unit's passive upholds it. The functions change
 * the floor state as they go, so a call is a step in time and not a query: calling one twice in a
 * turn counts twice or finds the change already taken.
 */
#include "battle/turn/floor_state_orders.h"

#include "battle/act/action.h"
#include "battle/act/stage_orders.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "store/state/tables.h"

#include <algorithm>
#include <limits>

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t world_back_line = 246;
constexpr std::int32_t loss_over_line = 202;
constexpr std::int32_t trap_passive = 14;
constexpr std::int32_t darkness_passive = 131;
constexpr std::int32_t dark_key = 1;
// Serves both as the mark that no record has given an interval yet and as the upper limit when
// wide sums are brought back to 32 bits.
constexpr std::int32_t no_interval = std::numeric_limits<std::int32_t>::max();

/// True when the counter ran out: it is then gone.
bool count_down(std::optional<std::int32_t>& counter) {
    if (!counter.has_value()) {
        return false;
    }
    *counter = *counter == std::numeric_limits<std::int32_t>::min() ? *counter : *counter - 1;
    // Judged after the step: 2 becomes 1 and goes on, 1 becomes 0 and ends. A counter already at 0
    // or below ends on its next step as well.
    if (*counter > 0) {
        return false;
    }
    counter.reset();
    return true;
}

/// The state order, then its line: for the partner when there is one.
void ended_state_orders(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner,
                        std::shared_ptr<act::toppable_t> order, std::int32_t text) {
    turn_battle_t* battle = battle_of(unit);
    bt_message_t line{bt_text_expand(text)};
    auto log = std::make_shared<act::log_t>(battle != nullptr ? battle->display_serial() : 0,
                                            unit::format_unit_name(line, unit).text);
    // Order and line get the same target and gating. The line names the unit, while the target is
    // the partner's id, or 0 without a partner.
    for (act::toppable_t* made : {order.get(), static_cast<act::toppable_t*>(log.get())}) {
        made->target = partner ? partner->id() : 0;
        made->targets.clear();
        made->chained = false;
        made->gated = true;
        made->kind = 0;
    }
    orders.push_back(std::move(order));
    orders.push_back(std::move(log));
}

} // namespace

void make_restore_the_world(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner) {
    turn_battle_t* battle = battle_of(unit);
    // The test itself takes the turn off, and only when there is a battle; until the counter runs
    // out nothing is shown.
    if (battle == nullptr || !count_down(battle->floor().time_stop)) {
        return;
    }
    auto restore = std::make_shared<act::restore_the_world_t>();
    restore->world = battle->world_holder();
    ended_state_orders(orders, unit, partner, std::move(restore), world_back_line);
}

void make_show_loss(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner) {
    turn_battle_t* battle = battle_of(unit);
    if (battle == nullptr || !count_down(battle->floor().loss)) {
        return;
    }
    ended_state_orders(orders, unit, partner, std::make_shared<act::show_loss_t>(false), loss_over_line);
}

// A stored turn of 0 means nothing is scheduled yet, so the first call with the passive only sets
// a date. With 10 player turns and an interval of 5 it stores 15; calls up to turn 14 return
// early, and the one at 15 places traps and stores 20.
void place_passive_traps(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner) {
    turn_battle_t* battle = battle_of(unit);
    if (battle == nullptr) {
        return;
    }
    floor_state_t& floor = battle->floor();
    std::int32_t next_turn = data::has_dungeon_record() ? data::dungeon_data().next_trap_turn : 0;
    if (!unit.has_passive(trap_passive)) {
        // Losing the passive clears the date, so that getting it back starts a new wait. The
        // record is opened for editing only when there is something to clear.
        if (next_turn != 0) {
            data::edit_dungeon_data().next_trap_turn = 0;
        }
        return;
    }
    if (next_turn > floor.player_turns) {
        return;
    }
    std::int64_t count = 0;
    for (const std::shared_ptr<unit::lower_t>& object : battle->floor_objects()) {
        const info::unitinf_t* data = object->record();
        if (data != nullptr && data->kind == info::unit_kind_t::trap) {
            ++count;
        }
    }
    std::int64_t amount = 0;
    std::int32_t interval = no_interval;
    for (const auto& [record, times] : unit.passive_value(trap_passive)) {
        const std::int64_t p1 = record->params[0];
        const std::int64_t p2 = record->params[1];
        const std::int64_t p3 = record->params[2];
        const std::int64_t room = p3 - count;
        std::int64_t add = 0;
        // p2 is the most one record adds and p3 the total of traps it may fill up to. With 3 traps
        // lying, p2 of 4 and p3 of 5, the room is 2 and 2 are added.
        if (room < p2) {
            add = room;
        } else if (p2 >= 0) {
            add = p2;
        }
        // Room is negative when more traps lie than p3 allows, and such a record adds nothing.
        // What is added raises the count, so later records see less room.
        if (add > 0) {
            count += add;
            amount += add;
        }
        // The shortest interval among the records decides, even when that record added no traps.
        interval = static_cast<std::int32_t>(std::min<std::int64_t>(interval, p1));
    }
    if (interval == no_interval) {
        interval = 1;
    }
    // A full floor places nothing, yet the next turn is still moved on below.
    if (amount > 0 && next_turn != 0) {
        auto token = std::make_shared<int>(0);
        battle->place_traps(static_cast<std::int32_t>(std::min<std::int64_t>(amount, no_interval)), token);
        // The discard order takes over this function's hold on the token that place_traps was
        // given.
        auto discard = std::make_shared<act::discard_t>(std::vector<std::shared_ptr<const void>>{std::move(token)});
        discard->target = partner ? partner->id() : 0;
        discard->gated = true;
        orders.push_back(std::move(discard));
    }
    // Table values may be anything: the next turn is worked out wide and kept in range.
    const std::int64_t next = std::int64_t{floor.player_turns} + std::max(interval, 1);
    next_turn = static_cast<std::int32_t>(std::min<std::int64_t>(next, no_interval));
    data::edit_dungeon_data().next_trap_turn = next_turn;
}

// Writes as well as reads: levels that no unit upholds are set to 0 in the floor state, so the
// same loss is reported as a change just once.
darkness_t compute_darkness(turn_battle_t& battle) {
    floor_state_t& floor = battle.floor();
    if (!floor.darkness.has_value()) {
        return {};
    }
    bool first = false;
    bool second = false;
    for (const unit_ptr& unit : battle.units()) {
        if (first && second) {
            break;
        }
        if (!unit->has_passive(darkness_passive)) {
            continue;
        }
        // The two sides are gathered over all units, so one unit may uphold the first and another
        // the second.
        first = first || first_side(*unit) != 0;
        second = second || second_side(*unit) != 0;
    }
    darkness_t result;
    std::array<float, 2>& levels = *floor.darkness;
    // Only a level above 0 counts as a change. With levels 0.5 and 0.8 and only the first side
    // upheld, the second drops to 0 and the result is 0.5, changed.
    if (!first && levels[0] > 0) {
        levels[0] = 0;
        result.changed = true;
    }
    if (!second && levels[1] > 0) {
        levels[1] = 0;
        result.changed = true;
    }
    // With neither side upheld the darkness is removed altogether and a change to 0 is reported,
    // even if both levels were 0 already; the next call then stops at the first test.
    if (!first && !second) {
        floor.darkness.reset();
        return {true, 0.0f};
    }
    result.darkness = levels[1] > levels[0] ? levels[1] : levels[0];
    return result;
}

void make_show_dark(turn_battle_t& battle, order_list_t& orders, const unit_ptr& partner, bool gated) {
    const darkness_t dark = compute_darkness(battle);
    if (!dark.changed) {
        return;
    }
    auto order = std::make_shared<act::show_dark_t>(dark.darkness, dark_key);
    order->target = partner ? partner->id() : 0;
    order->gated = gated;
    orders.push_back(std::move(order));
}

// Draws on the same one-time report as make_show_dark: whichever of the two runs first after a
// loss shows it, and the other adds nothing.
void make_show_dark_so(act::action_t& action, turn_battle_t& battle) {
    const darkness_t dark = compute_darkness(battle);
    if (dark.changed) {
        push_suborder(action.suborders, suborder_makers().show_dark(dark.darkness, dark_key));
    }
}

} // namespace velmora::battle::turn
