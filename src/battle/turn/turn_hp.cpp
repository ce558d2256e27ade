/*
 * Keeps a unit's hit-point accumulator and settles a gathered turn_hp_t record on the unit.
 * settle_turn_hp is the centre: it limits the new value, sets it, then queues the gauge change,
 * the pop-ups and, if the unit has fallen, its removal and death orders. The emplace functions
 * each append one order, aimed at the unit or at the unit and its partner. Regeneration and drain
 * only feed the accumulator and do not touch the hit points themselves.
 */
#include "battle/turn/turn_hp.h"

#include "battle/act/appearance_orders.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "battle/unit/unit.h"
#include "data/config.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "interface/interface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::turn {
namespace {

constexpr std::int32_t regeneration_base_cell = 112;
constexpr std::int32_t regeneration_level_rate_cell = 113;
constexpr std::int32_t regeneration_share_cell = 114;
constexpr std::int32_t drain_share_cell = 107;
constexpr std::int32_t regeneration_boost_passive = 92;
// The minus sign makes a drain with a positive factor a loss in the accumulator.
constexpr double drain_scale = -1000.0;

constexpr std::int32_t death_line_party = 110;
constexpr std::int32_t death_line = 111;
constexpr std::int32_t death_line_inanimate = 146;
constexpr std::int32_t death_voice_event = 16;
constexpr std::int32_t pinch_support_event = 148;
constexpr double pop_spacing = 0.25;

// The 64-bit parameters let two int32 values be added without wrapping before the clamp.
std::int32_t saturating_sum(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::u16string death_line_of(const unit::unit_t& unit) {
    const info::unitinf_t* data = unit.record();
    std::int32_t text = death_line;
    // The side is tested first, so a unit with a first side gets the party line even if its record
    // is marked inanimate.
    if (first_side(unit) != 0) {
        text = death_line_party;
    } else if (data != nullptr && data->has(info::unit_flag_t::inanimate)) {
        text = death_line_inanimate;
    }
    bt_message_t line{bt_text_expand(text)};
    return unit::format_unit_name(line, unit).text;
}

} // namespace

// With 300 kept, adding -50 leaves -50, not 250; adding 0 changes nothing.
void add_hp_accumulator(unit::unit_t& unit, std::int32_t amount) {
    if ((amount < 0 && unit.general > 0) || (amount > 0 && unit.general < 0)) {
        unit.general = 0;
    }
    unit.general = saturating_sum(unit.general, amount);
}

std::int32_t natural_regeneration(unit::unit_t& unit, double max_hp) {
    const double base = config_int_or(regeneration_base_cell, 200);
    const double rate = config_double_or(regeneration_level_rate_cell, 1.0);
    const double share = config_double_or(regeneration_share_cell, 0.5);
    // With the fallback values, level 50 gives (200 - 50) x 0.5 = 75, so a maximum of 100 adds
    // 7500. From level 200 on the result is zero or less, and the max below keeps it from becoming
    // a loss.
    const double v = (base - unit.level() * rate) * share;
    double boost = 1.0;
    for (const auto& [record, count] : unit.passive_value(regeneration_boost_passive)) {
        // Boosts add to 1 rather than multiply: values of 0.5 and 0.25 give 1.75. Zero and
        // negative values are passed over, so this passive cannot lower the regeneration.
        if (record->values[0] > 0) {
            boost += record->values[0];
        }
    }
    const std::int32_t amount = saturate_to_int(std::max(0.0, v) * max_hp * boost);
    add_hp_accumulator(unit, amount);
    return amount;
}

std::int32_t drain_damage(unit::unit_t& unit, double max_hp, double factor) {
    const double share = config_double_or(drain_share_cell, 0.05);
    // With the fallback share, a maximum of 200 and a factor of 1 give 0.05 x 200 x -1000 =
    // -10000. The answer is therefore negative for a loss.
    const std::int32_t amount = saturate_to_int(share * max_hp * drain_scale * factor);
    add_hp_accumulator(unit, amount);
    return amount;
}

act::hp_ex make_hp_change_record(double total, bool flag, double before, double after, double maximum) {
    act::hp_ex record;
    record.before = before;
    record.after = after;
    record.maximum = maximum;
    record.total = total;
    record.force = false;
    record.kind = flag ? 1 : 0;
    return record;
}

void emplace_unit_log(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, std::u16string line,
                      double delay) {
    turn_battle_t* battle = battle_of(unit);
    // Without a battle the line carries serial 0.
    const std::uint64_t serial = battle != nullptr ? battle->display_serial() : 0;
    auto order = std::make_shared<act::log_t>(serial, std::move(line));
    target_pair_or_single(*order, unit, partner);
    order->delay = delay;
    orders.push_back(std::move(order));
}

void emplace_death_line(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner) {
    const info::unitinf_t* data = unit.record();
    if (data == nullptr || !data->has(info::unit_flag_t::knocked_out_not_killed)) {
        emplace_unit_log(orders, unit, partner, death_line_of(unit));
    }
}

void emplace_speak(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, std::int32_t event,
                   std::int32_t arg) {
    auto lines = std::make_shared<Interface::voices_t>();
    for (const unit::speech_entry_t& entry : unit.speech(event, arg)) {
        lines->push_back({entry.race, entry.reserved, entry.kind});
    }
    auto order = std::make_shared<act::speak_t>(std::move(lines));
    target_pair_or_single(*order, unit, partner);
    orders.push_back(std::move(order));
}

void emplace_fallen_foe_leaving(order_list_t& orders, const unit::unit_t& unit, const unit_ptr& partner, double delay) {
    auto gone = std::make_shared<act::dead_to_hide_like_t>(unit.id());
    target_pair_or_single(*gone, unit, partner);
    gone->data_id = unit.record() != nullptr ? unit.record()->id : 0;
    gone->delay = delay;
    orders.push_back(std::move(gone));
}

bool settle_turn_hp(order_list_t& orders, unit::unit_t& unit, turn_hp_t& record, unit_ptr& partner) {
    // The battle's unit map may hold the last reference: keep the unit alive while its death is shown.
    const auto keep = std::static_pointer_cast<unit::unit_t>(unit.shared_from_this());
    turn_battle_t* battle = battle_of(unit);
    // The NaN must be replaced before any arithmetic below, as it would spread into the new hit
    // points.
    if (std::isnan(record.max_hp)) {
        record.max_hp = unit.max_hp();
    }
    // Read before the change, so that the end of the function can tell a unit that has just
    // entered the pinch from one already in it.
    const bool pinch_before = unit.in_pinch();
    const double hp_before = unit.hp_capped(record.max_hp);
    // At 95 of 100, a gain of 20 ends at 100. Only the new value is limited: hp_delta and the
    // pop-ups still say 20.
    double hp_after = hp_before + record.hp_delta;
    // A gain fills the gauge at most: not every kind of unit keeps its hit points below the maximum itself.
    if (record.hp_delta > 0) {
        hp_after = std::min(hp_after, std::max(hp_before, record.max_hp));
    }

    const std::uint32_t flags = battle != nullptr ? battle->difficulty_flags() : 0;
    // For a unit with a first side, a loss of 20 at 7 hit points leaves 1 and rewrites hp_delta to
    // 1 - 7 = -6. The pop-ups keep their full numbers. At exactly 1 hit point the delta becomes 0,
    // so no gauge order is made, yet the pop-ups still appear.
    if ((flags & difficulty_bit::keep_alive) != 0 && first_side(unit) != 0 && hp_after < 1.0) {
        hp_after = 1.0;
        record.hp_delta = 1 - saturate_to_int(hp_before);
    }

    if (record.hp_delta != 0) {
        // The value is set before in_pinch is asked again, because the gauge order has to carry
        // the state after the change.
        unit.set_hp(hp_after, true, record.max_hp);
        const bool pinch_now = unit.in_pinch();
        auto order = std::make_shared<act::change_hp_t>(unit.id());
        target_pair_or_single(*order, unit, partner);
        order->hp = make_hp_change_record(record.hp_delta, pinch_now, hp_before, hp_after, record.max_hp);
        order->pop_area = unit.area();
        order->dp_gauge = (first_side(unit) & 1u) != 0;
        order->pc_gauge = (first_side(unit) & 2u) != 0;
        order->pop = false;
        order->delay = record.time;
        orders.push_back(std::move(order));
    }

    if (!record.pops.empty()) {
        Interface::interface_t* facade = battle != nullptr ? battle->facade() : nullptr;
        const bool fading = facade != nullptr && facade->is_actor_fading(unit.id());
        // Pop-ups are held back only for a fading actor whose unit lives on; a fallen unit still
        // shows its last loss.
        if (!(fading && unit.hp() >= 1.0)) {
            // Pop-ups follow one another: with a time of 0.5 and a delay of 0.05 they start at
            // 0.55, 0.80 and 1.05.
            double t = record.delay + record.time;
            for (const std::int32_t d : record.pops) {
                auto pop = std::make_shared<act::pop_hp_t>(unit.id());
                target_pair_or_single(*pop, unit, partner);
                pop->hp = make_hp_change_record(d, false, 0, 0, record.max_hp);
                pop->pop_area = unit.area();
                pop->flag = d <= 0;
                pop->delay = t;
                orders.push_back(std::move(pop));
                t += pop_spacing;
            }
        }
    }

    // Anything below one whole hit point counts as dead, so 0.4 does too. The test does not depend
    // on hp_delta: a unit already below 1 is removed even if nothing changed this turn.
    if (unit.hp() < 1.0) {
        if (battle != nullptr) {
            battle->remove_unit(unit.id());
        }
        const info::unitinf_t* data = unit.record();
        emplace_death_line(orders, unit, partner);
        if (data != nullptr && data->has(info::unit_flag_t::speaks)) {
            emplace_speak(orders, unit, partner, death_voice_event, 0);
        }
        auto dead = std::make_shared<act::dead_anime_t>(unit.id());
        target_pair_or_single(*dead, unit, partner);
        dead->gated = false;
        dead->delay = record.time;
        orders.push_back(std::move(dead));
        // A unit with this side bit gets the follow-up hook instead of the leaving order, even if
        // it is an enemy unit.
        if ((second_side(unit) & 0x02u) != 0) {
            turn_hooks().death_followup(orders, unit, record.time, partner);
        } else if (dynamic_cast<const unit::enemy_unit_t*>(&unit) != nullptr) {
            // A plain foe leaves the stage after its death as a key foe does.
            emplace_fallen_foe_leaving(orders, unit, partner, record.time);
        }
        return true;
    }
    // Reached only by survivors, and true only on the turn's step into the pinch, so a unit that
    // stays in it does not raise the event again here.
    if (!pinch_before && unit.in_pinch()) {
        turn_hooks().support_event(unit, pinch_support_event);
    }
    return false;
}

} // namespace velmora::battle::turn
