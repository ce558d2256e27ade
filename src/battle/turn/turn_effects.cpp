/*
 * Works out what a unit gains and loses in hit points from its conditions and the floor objects
 * under it, and queues the log lines, sounds and reflection display that go with it.
 * turn_result_orders drives the path: gather_turn_amounts collects fractional amounts by key,
 * groups of keys are summed, and show_turn_heal or show_turn_hurt rounds each sum and adds it to
 * the caller's record. The unit's hit points are not set here, so the record still has to be
 * settled. The order of the show calls matters, because the record keeps the first cause and a
 * raised time delays what follows.
 */
#include "battle/turn/turn_effects.h"

#include "battle/act/appearance_orders.h"
#include "battle/act/stage_orders.h"
#include "battle/logic/controller.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "foundation/strings/wide_text.h"
#include "foundation/util/grid.h"
#include "foundation/util/numeric.h"
#include "interface/interface.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t flat_passive = 22;
constexpr std::int32_t share_passive = 23;
constexpr std::int32_t poison_heals_passive = 124;
constexpr std::int32_t poison_immune_passive = 76;
constexpr std::int32_t multiplier_passive = 44;
// Marks a multiplier entry without a key; apply_multipliers skips it.
constexpr std::int32_t no_key = std::numeric_limits<std::int32_t>::min();
constexpr gameid::CONDITION_ID poison = 0x24000001;
constexpr gameid::CONDITION_ID regeneration = 0x24000004;
constexpr gameid::CONDITION_ID wound = 0x24000007;
constexpr std::int32_t floor_kind_a = 1015;
constexpr std::int32_t floor_kind_b = 1016;
constexpr double reflection_time = 0.5;
constexpr double poison_delay = 0.05;

/// The column of the per-rank rates that applies to the unit: its low one, and its high one for a positive rate.
struct rank_columns_t {
    std::size_t low = 0;
    std::size_t high = 0;
};

// Bit 0x02 of the second side outranks its other bits for the low column: 0x06 gives 2, 0x04 alone
// gives 1, no bits give 0. With 0x04 there, or a 0x0c bit in the first side, the high column is 2,
// so a second side of 0x04 yields {1, 2}.
rank_columns_t columns_of(const unit::unit_t& unit) {
    const std::uint32_t second = second_side(unit);
    const std::size_t low = (second & 0x02u) != 0 ? 2 : second != 0 ? 1 : 0;
    const bool high = (second & 0x04u) != 0 || (first_side(unit) & 0x0cu) != 0;
    return {low, high ? 2 : low};
}

// The sign is judged by the low column alone. Values {0.1, 0.2, 0.3} with columns {0, 2} give 0.3;
// if the first value is -0.1 the answer is -0.1, whatever the high column holds.
float rate_of(const info::passiveinf_t& record, rank_columns_t columns) {
    const float low = record.values[columns.low];
    return low > 0 ? record.values[columns.high] : low;
}

/// Adds an amount under its key; the controlled key keeps only the strongest.
void add_amount(turn_amounts_t& amounts, std::int32_t key, double amount) {
    // The sign picks the map, so one key can stand in both. Zero enters neither, which lets the
    // callers take empty maps to mean that nothing happened.
    if (amount > 0) {
        auto [entry, added] = amounts.heals.try_emplace(key, amount);
        if (!added) {
            // Two heals of 4 and 6 give 10 under an ordinary key but 6 under the controlled one.
            // For hurts the strongest is the lowest, hence the min below.
            entry->second = key == turn_key::controlled ? std::max(entry->second, amount) : entry->second + amount;
        }
    } else if (amount < 0) {
        auto [entry, added] = amounts.hurts.try_emplace(key, amount);
        if (!added) {
            entry->second = key == turn_key::controlled ? std::min(entry->second, amount) : entry->second + amount;
        }
    }
}

// The controlled key is no condition id, so it is answered from the controller state that the
// caller has read, not from the unit's conditions.
bool key_applies(const unit::unit_t& unit, std::int32_t key, bool controlled) {
    return key == turn_key::controlled ? controlled : unit.has_condition(key);
}

void gather_conditions(unit::unit_t& unit, turn_hp_t& record, turn_amounts_t& amounts) {
    const bool controlled = logic::controller_of(unit).passive79_state > 0;
    // A controlled unit goes on even without conditions, since the controlled key does not need
    // one.
    if (!controlled && unit.conditions().empty()) {
        return;
    }
    const data::passive_counts_t flat = unit.passive_value(flat_passive);
    const data::passive_counts_t share = unit.passive_value(share_passive);
    if (flat.empty() && share.empty()) {
        return;
    }
    const rank_columns_t columns = columns_of(unit);
    // Shares go in alone first: until the scaling below, the maps hold fractions of the maximum,
    // not hit points.
    for (const auto& [passive, n] : share) {
        const std::int32_t key = passive->params[0];
        if (key_applies(unit, key, controlled)) {
            add_amount(amounts, key, static_cast<double>(n) * rate_of(*passive, columns));
        }
    }
    if (!amounts.heals.empty() || !amounts.hurts.empty()) {
        // The maximum is read only if a share applied and no earlier step has filled it. Otherwise
        // it stays NaN and settle_turn_hp reads it.
        if (std::isnan(record.max_hp)) {
            record.max_hp = unit.max_hp();
        }
        for (auto* map : {&amounts.heals, &amounts.hurts}) {
            for (auto& [key, amount] : *map) {
                amount *= record.max_hp;
            }
        }
    }
    // Flat amounts are hit points already, so they must come after the scaling. With a maximum of
    // 200, a share of -0.05 and a flat -3 under one key give -10 - 3 = -13; added before the
    // scaling they would give -610. The controlled key also needs both in the same unit to compare
    // them.
    for (const auto& [passive, n] : flat) {
        const std::int32_t key = passive->params[0];
        if (key_applies(unit, key, controlled)) {
            add_amount(amounts, key, static_cast<float>(n) * rate_of(*passive, columns));
        }
    }
    // Turning poison into a heal takes precedence over immunity when the unit has both passives.
    // Immunity drops only the hurt; a heal under the poison key stays.
    if (unit.has_passive(poison_heals_passive)) {
        if (const auto hurt = amounts.hurts.find(poison); hurt != amounts.hurts.end()) {
            // Adds to a poison heal that may already be there: a hurt of -12 beside a heal of 2
            // leaves a heal of 14 and no hurt.
            amounts.heals[poison] += std::abs(hurt->second);
            amounts.hurts.erase(hurt);
        }
    } else if (unit.has_passive(poison_immune_passive)) {
        amounts.hurts.erase(poison);
    }
}

void gather_floor_objects(unit::unit_t& unit, turn_amounts_t& amounts) {
    const info::unitinf_t* data = unit.record();
    if (data != nullptr && data->has(info::unit_flag_t::unhurt_by_floor_objects)) {
        return;
    }
    turn_battle_t* battle = battle_of(unit);
    if (battle == nullptr || !turn_hooks().area_damage_test(unit.area())) {
        return;
    }
    const math::rect_t area = unit.area();
    // The visit may change the list: it walks a copy.
    const std::vector<std::shared_ptr<unit::lower_t>> objects = battle->floor_objects();
    for (const std::shared_ptr<unit::lower_t>& object : objects) {
        const math::point_t at = object->position();
        // The left and top edges belong to the area, the right and bottom ones do not: an area
        // from 3 to 4 takes an object at 3 but not one at 4. Neighbouring areas thus never both
        // count an object on their shared edge.
        if (at.x < area.left || at.x >= area.right || at.y < area.top || at.y >= area.bottom) {
            continue;
        }
        const info::unitinf_t* kind = object->record();
        const std::int32_t id = kind != nullptr ? kind->id : 0;
        // Key 0 stands for an object that does no harm here, which includes one without a record.
        const std::int32_t key = id == floor_kind_a   ? turn_key::floor_object_a
                                 : id == floor_kind_b ? turn_key::floor_object_b
                                                      : 0;
        if (key == 0) {
            continue;
        }
        if (const std::optional<double> damage = turn_hooks().damage_roll(unit, unit, id, object.get())) {
            // A new key starts at 0, so two objects of one kind rolling 5 and 7 leave -12. A roll
            // without a value adds no entry.
            amounts.hurts[key] -= *damage;
        }
    }
}

// Factors for one key are summed before they are applied: two of 0.5 make 1.0 and leave the hurt
// unchanged, where applying them in turn would quarter it. Heals gathered earlier are not
// multiplied.
void apply_multipliers(unit::unit_t& unit, turn_amounts_t& amounts) {
    if (!unit.has_passive(multiplier_passive)) {
        return;
    }
    std::map<std::int32_t, double> factors;
    for (const auto& [passive, n] : unit.passive_value(multiplier_passive)) {
        const std::int32_t key = passive->params[1];
        if (key != no_key) {
            factors[key] += static_cast<double>(static_cast<float>(n) * passive->values[0]);
        }
    }
    for (const auto& [key, factor] : factors) {
        const auto hurt = amounts.hurts.find(key);
        if (hurt == amounts.hurts.end()) {
            continue;
        }
        hurt->second *= factor;
        // A negative factor turns the hurt into a heal: -8 times -0.5 is 4. It has to change maps,
        // because show_turn_hurt ignores amounts that are not negative. A factor of 0 leaves a
        // zero entry, which is ignored the same way.
        if (factor < 0) {
            amounts.heals[key] += hurt->second;
            amounts.hurts.erase(hurt);
        }
    }
}

// Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, and results beyond the int32 range stop
// at its limits. Small amounts can become 0, which both show functions then raise to one whole
// point.
std::int32_t rounded(double amount) {
    return saturate_to_int(round_half_even(amount));
}

/// The group's lines with the number: one for each text of the group, in order.
void group_lines(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, const turn_hp_t& record,
                 std::int32_t group, std::int32_t n) {
    // The number of texts is not known beforehand: the first empty text ends the group, so a group
    // that starts with one logs nothing.
    for (std::size_t i = 0;; ++i) {
        std::u16string text = bt_text_expand(group, i);
        if (text.empty()) {
            return;
        }
        bt_message_t line{std::move(text)};
        unit::format_unit_name(line, unit);
        const std::u16string number = format_wide_64(u"%d", n);
        append_coloured_text(line, placeholder_t::num, number);
        append_text_kind7(line, number);
        emplace_unit_log(orders, unit, partner, std::move(line.text), record.time);
    }
}

// False without a battle or interface as well. Only the success of the projection counts; the
// projected point is dropped.
bool on_screen(const unit::unit_t& unit) {
    turn_battle_t* battle = battle_of(unit);
    Interface::interface_t* facade = battle != nullptr ? battle->facade() : nullptr;
    if (facade == nullptr) {
        return false;
    }
    math::vec2_t screen{};
    return facade->project(grid_cell_world(unit.area()), screen);
}

// Runs before the group's lines are made, because it may raise the time those lines are queued
// with.
void hurt_extras(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, turn_hp_t& record,
                 std::int32_t group) {
    switch (group) {
    case 165: {
        auto mirror = std::make_shared<act::mirror_t>(unit.id(), unit.area());
        mirror->target = 0;
        if (turn_battle_t* battle = battle_of(unit)) {
            for (const unit_ptr& other : battle->units()) {
                mirror->targets.push_back(other->id());
            }
        }
        mirror->chained = true;
        mirror->gated = false;
        mirror->kind = 0;
        mirror->data_id = unit.record() != nullptr ? unit.record()->id : 0;
        orders.push_back(std::move(mirror));
        // Taking the larger value keeps a later start that the record already had. Everything
        // queued from this record afterwards, including the settling, starts no earlier than this.
        record.time = std::max(record.time, reflection_time);
        break;
    }
    // Moves only the pop-ups, which add the delay to the time; the log lines use the time alone.
    case 15: record.delay = std::max(record.delay, poison_delay); break;
    case 156: emplace_se_speak(orders, unit, partner, 12, "sc016"); break;
    case 166:
    case 287:
        if (on_screen(unit)) {
            emplace_se_speak(orders, unit, partner, 12, "sb024");
        }
        break;
    default: break;
    }
}

} // namespace

void emplace_se_speak(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, std::int32_t event,
                      const std::string& sound) {
    auto order = std::make_shared<act::se_speak_t>(unit.id());
    target_pair_or_single(*order, unit, partner);
    order->sound = sound;
    // The order is queued for its sound even when there are no voice lines.
    if (event != 0) {
        for (const unit::speech_entry_t& entry : unit.speech(event, 0)) {
            order->lines.push_back({entry.race, entry.reserved, entry.kind});
        }
    }
    orders.push_back(std::move(order));
}

// The steps build on each other: all hurts are gathered first, then capped, then multiplied. The
// maps can still hold zero entries at the end, so a non-empty map does not prove that hit points
// change.
turn_amounts_t gather_turn_amounts(unit::unit_t& unit, turn_hp_t& record, std::int32_t mask) {
    turn_amounts_t amounts;
    if ((mask & turn_mask::conditions) != 0) {
        gather_conditions(unit, record, amounts);
    }
    if ((mask & turn_mask::floor_objects) != 0) {
        gather_floor_objects(unit, amounts);
    }
    if (amounts.heals.empty() && amounts.hurts.empty()) {
        return amounts;
    }
    turn_battle_t* battle = battle_of(unit);
    const std::uint32_t flags = battle != nullptr ? battle->difficulty_flags() : 0;
    // The cap holds for each key, not for the total: hurts of -8 and -5 become -1 and -1, while
    // -0.4 stays. As the multipliers come later, a factor of 2 still turns a capped -1 into -2.
    if ((flags & difficulty_bit::gentle_damage) != 0 && first_side(unit) != 0) {
        for (auto& [key, amount] : amounts.hurts) {
            amount = std::max(amount, -1.0);
        }
    }
    apply_multipliers(unit, amounts);
    return amounts;
}

void show_turn_heal(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, turn_hp_t& record,
                    std::int32_t group, double amount) {
    // Written as a negation so that NaN is turned away too.
    if (!(amount > 0)) {
        return;
    }
    const std::int32_t n = std::max(1, rounded(amount));
    record.hp_delta = saturating_add(record.hp_delta, n);
    record.pops.push_back(n);
    if (group != 0) {
        group_lines(orders, unit, partner, record, group, n);
    }
}

// Mirrors show_turn_heal with negative numbers, so a hurt that rounds to 0 still costs one point.
// The lines get the positive size; INT32_MIN has no positive counterpart in int32 and is shown as
// INT32_MAX.
void show_turn_hurt(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, turn_hp_t& record,
                    std::int32_t group, std::int32_t cause_kind, const std::array<std::int32_t, 2>& cause,
                    double amount) {
    if (!(amount < 0)) {
        return;
    }
    hurt_extras(orders, unit, partner, record, group);
    // The first hurt shown sets the cause and later ones leave it alone, so the order of calls in
    // turn_result_orders decides which cause wins.
    if (record.cause_kind == -1) {
        record.cause_kind = cause_kind;
        record.cause = cause;
    }
    std::int32_t n = rounded(amount);
    if (n >= 0) {
        n = -1;
    }
    record.hp_delta = saturating_add(record.hp_delta, n);
    record.pops.push_back(n);
    // The lines tell the hurt by its size: "takes 3 damage", as a blow's lines do.
    group_lines(orders, unit, partner, record, group, n == INT32_MIN ? INT32_MAX : -n);
}

void turn_result_orders(unit::unit_t& unit, order_list_t& orders, unit_ptr& partner, turn_hp_t& record,
                        std::int32_t action_no, std::int32_t mask, bool skip) {
    static_cast<void>(action_no);
    if (skip) {
        return;
    }
    const turn_amounts_t amounts = gather_turn_amounts(unit, record, mask);
    if (amounts.heals.empty() && amounts.hurts.empty()) {
        return;
    }
    // Each sum becomes at most one pop-up and is rounded once: two hurts of -1.4 in the same sum
    // make -2.8 and cost 3, while rounding them apart would cost 2.
    double h0 = 0, h1 = 0, h3 = 0, h4 = 0;
    for (const auto& [key, amount] : amounts.heals) {
        (key == poison ? h1 : key == regeneration ? h4 : key == turn_key::controlled ? h3 : h0) += amount;
    }
    // Hurts whose key is not named here, the controlled key among them, fall into d0.
    double r = 0, d0 = 0, d1 = 0, d4 = 0, d5 = 0, d7 = 0;
    for (const auto& [key, amount] : amounts.hurts) {
        (key == turn_key::reflected        ? r
         : key == poison                   ? d1
         : key == wound                    ? d7
         : key == turn_key::floor_object_a ? d4
         : key == turn_key::floor_object_b ? d5
                                           : d0) += amount;
    }
    std::array<std::int32_t, 2> poison_cause{};
    std::array<std::int32_t, 2> wound_cause{};
    if (data::has_dungeon_record()) {
        // The units that gave the party its poison and its wounds, by race and side flags.
        const auto& givers = data::dungeon_data().givers;
        poison_cause = {givers[0].race_id, static_cast<std::int32_t>(givers[0].type)};
        wound_cause = {givers[1].race_id, static_cast<std::int32_t>(givers[1].type)};
    }
    const std::array<std::int32_t, 2> none{};
    // Reflection comes first, so its later start time holds for the lines of every heal and hurt
    // below, and its cause kind precedes theirs.
    show_turn_hurt(orders, unit, partner, record, 165, 5, none, r);
    show_turn_heal(orders, unit, partner, record, 16, h0);
    show_turn_heal(orders, unit, partner, record, 164, h1);
    show_turn_heal(orders, unit, partner, record, 138, h4);
    // Group 0 gives this heal a pop-up but no log line.
    show_turn_heal(orders, unit, partner, record, 0, h3);
    show_turn_hurt(orders, unit, partner, record, 14, 3, none, d0);
    show_turn_hurt(orders, unit, partner, record, 15, 1, poison_cause, d1);
    // The cause kind is 0 when a race is recorded for the wound and 1 when the race is 0, as it is
    // without a dungeon record.
    show_turn_hurt(orders, unit, partner, record, 156, wound_cause[0] == 0 ? 1 : 0, wound_cause, d7);
    show_turn_hurt(orders, unit, partner, record, 166, 5, none, d4);
    show_turn_hurt(orders, unit, partner, record, 287, 5, none, d5);
}

} // namespace velmora::battle::turn
