/*
 * Decides whether a condition reaches a unit, grants or removes it, and turns the change into log
 * lines, speech events and change orders. A giving line passes can_receive and resist_roll, then
 * goes through give_condition_list, add_condition_to_unit and give_condition to
 * condition_change_orders, which compares the ids held before with the present ones. Inflicting,
 * greed and the reactions join that path at add_condition_to_unit. A landing leaves marks on the
 * snapshots that react_to_marked and react_to_hold read, so those two must run later. Random draws
 * come from shared dungeon words, which makes the order of the tests part of the result.
 */
#include "battle/logic/condition_kinds.h"
#include "battle/logic/controller.h"

#include "battle/act/action.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "store/state/tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {

using info::condition_flag_t;
// The smallest int is a marker with two uses: as a duration it asks for the record's own table, as
// a condition id it matches any condition. A real duration or id must therefore not take this
// value.
constexpr std::int32_t any_id = std::numeric_limits<std::int32_t>::min();

// Passive numbers as passive_value and has_passive take them: the first yields the entries with
// their counts, the second only tells whether there are some.
enum : std::int32_t {
    inflicts = 2,
    resistance = 3,
    self_inflicts = 62,
    greedy = 78,
    marked_reaction = 114,
    hold_reaction = 120,
    ward = 38,
    potency = 100,
};
constexpr gameid::CONDITION_ID cursed_wear = 0x24000014;
constexpr gameid::CONDITION_ID hold = 0x24000007;
constexpr gameid::CONDITION_ID confusion = 0x24000006;
constexpr gameid::CONDITION_ID doubled_for_others = 0x24000008;
constexpr gameid::CONDITION_ID ended_by_hit = 0x24000019;
constexpr gameid::CONDITION_ID sleep = 0x24000002;
constexpr gameid::CONDITION_ID alarm = 0x24000012;
constexpr gameid::CONDITION_ID poisoning = 0x24000001;
constexpr gameid::CONDITION_ID charmed = 0x24000009;
/// The partner's condition: its line names the kind that the receiver stands beside, not the receiver.
constexpr gameid::CONDITION_ID partnered = 0x24000032;
/// The two kinds that are each other's partner.
constexpr gameid::RACE_ID first_partner_kind = 10;
constexpr gameid::RACE_ID second_partner_kind = 20;
constexpr std::int32_t boss_floor_kind = 3;
constexpr std::int32_t stack_cap_cell = 10;
constexpr std::int32_t stack_cap_default = 99;

data::dungeon_word_t condition_word(const unit::unit_t& target) {
    // Friends and foes draw from different random words, so tests on one group do not move the
    // other's sequence. The second byte of the type decides: 0x0001 uses the friend word, 0x0100
    // the foe word.
    return (target.type & 0xff00u) == 0 ? data::dungeon_word_t::condition_friend : data::dungeon_word_t::condition_foe;
}

bool for_condition(const info::passiveinf_t& entry, const info::conditioninf_t& record, bool any_too) {
    // any_too also lets an entry written for any condition match. Resistances pass the record's
    // generally_resisted flag here, potency passes true.
    return entry.params[0] == record.id || (any_too && entry.params[0] == any_id);
}

bool speaks(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::speaks);
}

bool same_side(const unit::unit_t& a, const unit::unit_t& b) {
    // Compares whether the low bytes are zero, not their values: types 1 and 2 are on one side,
    // types 0 and 1 are not. condition_word looks at the second byte instead.
    return ((a.type & 0xffu) == 0) == ((b.type & 0xffu) == 0);
}

std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
    // The sum is formed in 64 bits and clamped, so an unlimited duration of INT32_MAX plus 5 stays
    // INT32_MAX and does not wrap to a negative one.
    return static_cast<std::int32_t>(std::clamp(std::int64_t{a} + b, std::int64_t{INT32_MIN}, std::int64_t{INT32_MAX}));
}

/// A duration of the table: 0x7fff or more is unlimited.
std::int32_t table_duration(std::int16_t value) {
    return value >= info::conditioninf_t::unlimited_duration ? std::numeric_limits<std::int32_t>::max() : value;
}

void log(const strike_use_t& use, std::u16string text) {
    // An empty text means no line, so callers may hand over an empty result of announcement
    // untested.
    if (!text.empty()) {
        strike_hooks().log_line(use.order, std::move(text), nullptr);
    }
}

std::u16string named_line(std::int32_t id, const unit::unit_t& unit) {
    bt_message_t text{bt_text_expand(id)};
    unit::format_unit_name(text, unit);
    return std::move(text.text);
}

/// A condition's line about the receiver: the partner's condition names the receiver's partner kind, or the
/// receiver's own kind when it has none.
std::u16string condition_line(std::int32_t id, gameid::CONDITION_ID condition, const unit::unit_t& unit) {
    if (condition != partnered) {
        return named_line(id, unit);
    }
    const info::unitinf_t* record = unit.record();
    // A unit without a record falls back to id 0. Kind 10 is named as 20 and 20 as 10.
    const gameid::RACE_ID race = record != nullptr ? record->id : 0;
    const gameid::RACE_ID named = race == first_partner_kind    ? second_partner_kind
                                  : race == second_partner_kind ? first_partner_kind
                                                                : race;
    bt_message_t text{bt_text_expand(id)};
    coloured_text_by_id(text, named);
    return std::move(text.text);
}

bool within_one_cell(const unit::unit_t& a, const unit::unit_t& b) {
    // Distance between two spans, 0 when they overlap or touch. Spans 2 to 3 and 3 to 4 give 3 - 3
    // = 0, while 2 to 3 and 4 to 5 give 4 - 3 = 1. Both axes must give 0, so diagonal neighbours
    // count as near.
    const auto gap = [](std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1) {
        return std::max<std::int64_t>(0, std::max<std::int64_t>(a0, b0) - std::min<std::int64_t>(a1, b1));
    };
    return gap(a.rect.left, a.rect.right, b.rect.left, b.rect.right) == 0 &&
           gap(a.rect.top, a.rect.bottom, b.rect.top, b.rect.bottom) == 0;
}

/// (f - 1) x base for each potency entry of the user with a nonzero factor.
double potency_gain(const unit_snapshot_t* user, const info::conditioninf_t& record, double base) {
    double gain = 0;
    if (!user || !user->raw) {
        return gain;
    }
    for (const auto& [entry, count] : user->raw->passive_value(potency)) {
        // An entry with factor 0 is passed over. With base 0.4 a factor of 1.5 adds 0.5 x 0.4 =
        // 0.2; each entry works on the same base, so gains add up and do not compound.
        if (for_condition(*entry, record, true) && entry->values[0] != 0) {
            gain += (double{entry->values[0]} - 1) * base;
        }
    }
    return gain;
}

/// The line that announces the use by its source: the user's name and the source's.
std::u16string announcement(const condition_use_t& use, std::int32_t text_id) {
    const std::int32_t source = use.use.source_name;
    // Without a source, a text id or a user there is nothing to announce, and the empty result
    // makes log skip the line.
    if (source == 0 || text_id == 0 || !use.use.user || !use.use.user->raw) {
        return {};
    }
    bt_message_t text{bt_text_expand(text_id)};
    unit::format_unit_name(text, *use.use.user->raw);
    // The top byte tells two id spaces apart: 0x0000000a is looked up as a unit, 0x24000001 as a
    // text id. The unsigned cast keeps the sign of a negative source out of the shift.
    if ((static_cast<std::uint32_t>(source) >> 24) == 0) {
        put_unit_name(text, source, text_colour::unit);
    } else {
        put_name_by_text_id(text, source);
    }
    return std::move(text.text);
}

/// The side a unit stands on for a charm: the player's, the companions', or neither.
int side_class(const unit::unit_t& unit) {
    if ((unit.type & unit::type_bit::player) != 0) {
        return 0;
    }
    return (unit.type & unit::type_bit::field_companion) != 0 ? 1 : 2;
}

} // namespace

condition_line_t condition_line_t::of(const info::skillinf_t& line) {
    condition_line_t words;
    words.condition = line.params[0];
    // Params 1 to 3 belong to ranks 0 to 2, so a rank indexes this array directly.
    words.durations = {line.params[1], line.params[2], line.params[3]};
    words.power = line.params[4];
    words.near_chance = line.scale;
    words.far_chance = line.bias;
    words.extra_duration = line.ratio;
    // NaN stands for no announcement. It has to be caught before the cast, because converting NaN
    // to an integer is undefined behaviour.
    words.announce = std::isnan(line.extra) ? 0 : static_cast<std::int32_t>(line.extra);
    return words;
}

bool wears_down(const data::item_record_t& item, gameid::RACE_ID wearer) {
    // Widened before the minus sign, so that negating the smallest int cannot overflow. With a cap
    // of 99 the bound is -99: a weapon at -98 can still wear down, one at -99 cannot.
    const std::int64_t floor = -std::int64_t{config_int_or(stack_cap_cell, stack_cap_default)};
    return item.info && item.info->kind == info::unit_kind_t::weapon && item.is_worn() && item.owner == wearer &&
           item.level > floor;
}

// Rests on the present state and draws nothing, so asking again does not move a random word. A
// null record, a missing unit or one with hp below 1 receives nothing.
bool can_receive(const unit_snapshot_t& target, const info::conditioninf_t* record, const unit_snapshot_t* user) {
    if (!record || !target.raw || target.raw->hp() < 1) {
        return false;
    }
    const unit::unit_t& unit = *target.raw;
    // This branch answers for itself, so the inanimate, companion, ward and hold rules below never
    // see the cursed wear.
    if (record->id == cursed_wear) {
        // The cursed wear only reaches the player, and only through a weapon it wears that can still wear down.
        const gameid::RACE_ID wearer = unit.record() ? unit.record()->id : 0;
        const auto& items = data::item_list(data::item_container_t::items).records;
        return (unit.type & unit::type_bit::player) != 0 && wearer != 0 &&
               std::any_of(items.begin(), items.end(),
                           [&](const data::item_record_t& item) { return wears_down(item, wearer); });
    }
    if (unit.is_inanimate()) {
        return false;
    }
    if (record->has(condition_flag_t::spares_companions) && (unit.type & unit::type_bit::field_companion) != 0) {
        return false;
    }
    if (record->has(condition_flag_t::stopped_by_ward) && unit.has_passive(ward)) {
        return false;
    }
    // A hold is refused when either side is already in one; without a user only the receiver is
    // looked at.
    if (record->id == hold && (unit.in_hold() || (user && user->raw && user->raw->in_hold()))) {
        return false;
    }
    return true;
}

std::int32_t landing_from_chance(double p, const unit::unit_t& target) {
    // A chance of 1 still answers 0: it spends no draw, and the resistances keep their say. Below
    // that, p = 0.3 passes on a draw of 0.25 and fails on 0.6. Zero, negative and NaN chances drop
    // to -1, also without a draw.
    if (p >= 1) {
        return 0;
    }
    if (p > 0) {
        return uniform_real_53(data::dungeon_word(condition_word(target))) < p ? 0 : -1;
    }
    return -1;
}

bool resist_roll(const landing_test_t& landing, unit_snapshot_t& target, const info::conditioninf_t& record,
                 const unit_snapshot_t* user, bool forced) {
    const unit::unit_t& unit = *target.raw;
    // The landing test may draw on the condition word: it runs where it stands, so an immune target or a resisting
    // player leaves the word for the next test.
    const auto landing_now = [&] { return landing ? landing(target, record) : 0; };
    // A forced landing skips the resistances, immunity included, and asks only the landing test,
    // so -1 is what refuses it. Reflected conditions come back this way.
    if (forced) {
        const std::int32_t up_front = landing_now();
        return up_front == 0 || up_front == 1;
    }
    const bool any_too = record.has(condition_flag_t::generally_resisted);
    double r = 0;
    for (const auto& [entry, count] : unit.passive_value(resistance)) {
        if (!for_condition(*entry, record, any_too)) {
            continue;
        }
        const double value = rank_value(*entry, rank_of(unit));
        // A single entry worth 1 or more for the target's rank is immunity and ends the test
        // before any draw, so potency cannot break it. Smaller ones add up by count: two copies of
        // 0.2 make r 0.4.
        if (value >= 1) {
            return false;
        }
        r += count * value;
    }
    const bool resisted_again = record.has(condition_flag_t::harmful) || record.has(condition_flag_t::ailment) ||
                                record.has(condition_flag_t::generally_resisted);
    // A player that already carries such a condition gets an extra chance to resist the repeat,
    // from config cell 40 and 0 by default. random_chance stands last, so the word is drawn from
    // only when everything before it holds.
    if ((unit.type & unit::type_bit::player) != 0 && unit.has_condition(record.id) && resisted_again &&
        record.id != cursed_wear &&
        random_chance(data::dungeon_word(condition_word(unit)), config_double_or(40, 0.0))) {
        return false;
    }
    // Both 1 and -1 are final and bypass the summed resistance; 0 goes on to the roll against r.
    if (const std::int32_t up_front = landing_now(); up_front == 1 || up_front == -1) {
        return up_front == 1;
    }
    if (r > 0 && user && user->raw) {
        // Potency divides the resistance: with r0 = 0.6 and f = 1.5 the step takes off 0.5 x 0.6 /
        // 1.5 = 0.2 and leaves 0.4, which is 0.6 / 1.5. A second such entry again takes its 0.2
        // from r0 and not from the reduced r, which leaves 0.2.
        const double r0 = r;
        for (const auto& [entry, count] : user->raw->passive_value(potency)) {
            const double f = entry->values[0];
            if (for_condition(*entry, record, true) && f != 0) {
                r -= (f - 1) * r0 / f;
            }
        }
    }
    // The draw is for resisting, so the condition lands when the draw fails.
    return !random_chance(data::dungeon_word(condition_word(unit)), r);
}

std::int32_t receiving_rank(const unit::unit_t& receiver, const info::conditioninf_t& record) {
    const std::int32_t rank = rank_of(receiver);
    // The hook may be unset, and the floor then counts as an ordinary one. The result indexes the
    // duration tables: rank 1 can become 2, other ranks pass unchanged.
    const bool boss_floor = strike_hooks().floor_kind && strike_hooks().floor_kind() == boss_floor_kind;
    return rank == 1 && record.has(condition_flag_t::key_rank_on_boss_floors) && boss_floor ? 2 : rank;
}

// Works in a fixed order: base duration, adjustments, rows, then the side effects of a landing.
// The duration has to be final before apply_condition_rows, and the earlier ids are taken from
// that change because the removals further down alter the unit again.
given_condition_t give_condition(unit::unit_t& giver, unit::unit_t& receiver, const info::conditioninf_t& record,
                                 std::int32_t power, std::int32_t duration, std::int32_t bonus) {
    given_condition_t given;
    if (duration == any_id) {
        // The table has two rows: a power outside them takes the nearer one.
        const auto row = static_cast<std::size_t>(std::clamp(power, 0, 1));
        const auto column = static_cast<std::size_t>(receiving_rank(receiver, record));
        const auto& range = record.durations[row][column];
        const std::int32_t low = table_duration(range.low);
        const std::int32_t high = table_duration(range.high);
        // Equal or reversed bounds take the low one without a draw, so the duration word stays
        // where it was. An unlimited low bound is the largest int and ends here too.
        duration =
            low >= high ? low : random_int_between(data::dungeon_word(data::dungeon_word_t::duration), low, high);
    }
    // Fixed durations and those of 0 or less are left alone. For the rest the bonus comes first,
    // with a floor of 1, and then the side adjustment: 3 with a bonus of -5 becomes 1, and an
    // adjustment of 2 makes it 3. For doubled_for_others on a unit other than the player that
    // becomes 6.
    if (!record.has(condition_flag_t::fixed_duration) && duration > 0) {
        duration = std::max(1, saturating_add(duration, bonus));
        bool same = false;
        if ((giver.type & unit::type_bit::player) != 0) {
            same = (receiver.type & unit::type_bit::player) != 0;
        } else if ((giver.type & unit::type_bit::field_companion) != 0) {
            same = (receiver.type & unit::type_bit::field_companion) != 0;
        } else {
            // A giver that is neither player nor companion counts the receiver as its own side
            // when the second type byte is set.
            same = (receiver.type & 0xff00u) != 0;
        }
        duration = saturating_add(duration, same ? record.same_side_adjustment : record.other_side_adjustment);
        if (record.id == doubled_for_others && (receiver.type & unit::type_bit::player) == 0) {
            duration = saturating_add(duration, duration);
        }
    }
    // Comes after the adjustments and outside their test, so it takes one off the settled value,
    // of fixed durations as well.
    if (duration > 0 && (receiver.type & unit::type_bit::field_companion) != 0 && receiver.ai &&
        receiver.ai->shortens_conditions) {
        --duration;
    }
    given.duration = duration;
    const auto change = unit::apply_condition_rows(receiver, record, duration);
    given.landed = change.changed;
    // When no row changed, the present ids serve as the earlier ones, so a later comparison finds
    // no difference.
    given.before = change.changed ? change.ids_before : receiver.condition_values();
    given.after = receiver.condition_values();
    // Only a new hold between two different units starts one: a renewed hold, or one given to
    // oneself, leaves facing at -1.
    if (given.landed && record.id == hold && &giver != &receiver &&
        std::find(given.before.begin(), given.before.end(), hold) == given.before.end() &&
        receiver.has_condition(hold)) {
        // The giver clings to the receiver, who now carries it: the receiver holds, the giver faces it.
        given.facing = unit::unit_t::begin_hold_facing_back(receiver, giver).second;
    }
    if (given.landed && (receiver.type & unit::type_bit::player) != 0 &&
        (record.id == poisoning || record.id == hold)) {
        // Who gave the player a condition that hurts each turn, for the message when it ends the run.
        const info::unitinf_t* origin = giver.origin_record();
        // Slot 1 keeps the giver of a hold and slot 0 that of a poisoning; a newer giver
        // overwrites the older. A giver without an origin record is stored with id 0.
        data::edit_dungeon_data().givers[record.id == hold ? 1 : 0] = {origin ? origin->id : 0, giver.type};
    }
    if (given.landed) {
        // Cancelling waits until the new condition has landed, so a failed attempt costs the
        // receiver nothing. Zero marks an unused slot.
        for (const std::int32_t cancelled : record.cancels) {
            if (cancelled != 0) {
                (void)unit::remove_conditions_from(receiver, cancelled);
            }
        }
        if (record.has(condition_flag_t::breaks_ward) && receiver.has_passive(ward)) {
            (void)unit::remove_conditions_from(receiver, any_id);
        }
        if (record.has(condition_flag_t::forbids_hiding)) {
            (void)unit::remove_conditions_from(receiver, ended_by_hit);
        }
        // Read again, because the removals above may have changed the ids since the rows were
        // granted.
        given.after = receiver.condition_values();
    }
    return given;
}

condition_message_t condition_message(gameid::CONDITION_ID id, bool changed, bool was_present) {
    // The base is the line for a condition that ends, and base + 1 the one for its start:
    // poisoning logs 25 when it goes and 26 when it comes. A speech of 0 means no speech event.
    struct row_t {
        gameid::CONDITION_ID id;
        std::int32_t base;
        std::int32_t speech;
    };
    static constexpr row_t rows[] = {
        {0x24000001, 25, 18}, {0x24000002, 28, 19}, {0x24000003, 31, 20}, {0x24000004, 34, 21}, {0x24000005, 37, 0},
        {0x24000006, 40, 23}, {0x24000007, 157, 0}, {0x24000008, 43, 25}, {0x24000009, 46, 0},  {0x2400000a, 51, 0},
        {0x2400000b, 60, 0},  {0x2400000c, 54, 0},  {0x2400000d, 62, 0},  {0x2400000e, 57, 0},  {0x2400000f, 64, 0},
        {0x24000010, 66, 0},  {0x24000011, 77, 0},  {0x24000015, 48, 0},  {0x24000017, 60, 0},  {0x24000018, 64, 0},
        {0x2400001a, 174, 0}, {0x2400001b, 69, 0},  {0x2400001f, 192, 0}, {0x24000021, 195, 0}, {0x24000022, 80, 0},
        {0x24000023, 230, 0}, {0x24000032, 271, 0}, {0x24000035, 277, 0}, {0x24000036, 280, 0},
    };
    if (!changed) {
        return {};
    }
    for (const auto& row : rows) {
        if (row.id == id) {
            return {was_present ? row.base : row.base + 1, row.speech};
        }
    }
    return {};
}

void condition_change_orders(const condition_use_t& use, unit_snapshot_t& receiver, const info::conditioninf_t& record,
                             const data::condition_ids_t& before, bool announced) {
    // Must run after the change: it holds the old ids against what the unit carries now, so a
    // renewal that leaves the condition in place counts as no change.
    unit::unit_t& unit = *receiver.raw;
    const bool was_present = std::find(before.begin(), before.end(), record.id) != before.end();
    const bool now_present = unit.has_condition(record.id);
    // A newly confused unit turns to another direction. A draw equal to the present one is swapped
    // for 7, which the draw from 0 to 6 leaves free: a unit facing 3 that draws 3 turns to 7.
    if (now_present && !was_present && record.id == confusion) {
        auto facing =
            static_cast<std::int32_t>(random_int_between(data::dungeon_word(data::dungeon_word_t::facing), 0, 6));
        if (facing == unit.dir) {
            facing = 7;
        }
        unit.dir = facing;
    }
    const bool changed = now_present != was_present;
    if (changed) {
        auto message = condition_message(record.id, true, was_present);
        if (message.line != 0) {
            log(use.use, condition_line(message.line, record.id, unit));
        }
        // Losing a condition speaks only if the caller passes announced; gaining one does not need
        // it.
        if (message.speech != 0 && was_present && !announced) {
            message.speech = 0;
        }
        if (message.speech != 0 && speaks(unit)) {
            receiver.strike.speech_events.push_back(message.speech);
        }
    }
    // Runs even when this record did not change, as the cancelling in give_condition may have
    // removed other ids that are still listed in before.
    strike_hooks().target_conditions(use.use.order, receiver, before);
}

std::pair<bool, bool> add_condition_to_unit(const condition_use_t& use, unit_snapshot_t& receiver,
                                            unit_snapshot_t* giver, const info::conditioninf_t& record,
                                            std::int32_t power, std::int32_t duration, std::int32_t bonus,
                                            std::u16string announce, std::u16string landing_line) {
    unit::unit_t& unit = *receiver.raw;
    // Without a giver the unit stands in as its own, which also keeps give_condition from starting
    // a hold.
    unit::unit_t& from = giver && giver->raw ? *giver->raw : unit;
    // No rows are granted for the cursed wear: the hook deals with the worn items, and the early
    // return reports a landing without marks or log lines from here.
    if (record.id == cursed_wear) {
        strike_hooks().wear_cursed_items(use.use.order, unit);
        return {true, true};
    }
    const auto given = give_condition(from, unit, record, power, duration, bonus);
    if (given.facing != -1) {
        // The giver now clings to the receiver, and turns to it.
        from.dir = given.facing;
        // The order keeps its own direction for the user, so it has to follow when the giver is
        // that user; otherwise the two would disagree.
        if (use.use.order != nullptr && use.use.order->user.id == from.id()) {
            use.use.order->user.direction = given.facing;
        }
    }
    if (given.landed) {
        // Left for react_to_hold, which learns from this mark that a hold was given.
        if (record.id == hold && use.use.user) {
            use.use.user->strike.hold_given = true;
        }
        if (record.has(condition_flag_t::marked)) {
            auto& marks = receiver.strike;
            // Zero means no mark yet, so the first id is taken as it is and later ones only if
            // smaller. After 0x24000005 and then 0x24000003 the mark is 0x24000003 and the count
            // 2; react_to_marked names the one and picks its text by the other.
            marks.smallest_marked = marks.smallest_marked == 0 ? record.id : std::min(marks.smallest_marked, record.id);
            ++marks.marked_count;
        }
    }
    if (given.landed && record.has(condition_flag_t::stopped_by_ward)) {
        receiver.strike.receiving_flagged = true;
    }
    const bool npc = dynamic_cast<const unit::npc_unit_t*>(&unit) != nullptr;
    if (record.id == doubled_for_others && npc && given.landed) {
        // The npc loses sight of whom it was after: pass 2 of its decision would otherwise act on either memo.
        ai_t& ai = ai_of(unit);
        ai.memo_a = {};
        ai.memo_b = {};
    }
    // The duration of this charm has already been settled by give_condition, so setting the flag
    // here cannot shorten the charm itself.
    if (record.id == charmed && npc && side_class(from) == side_class(unit)) {
        ai_of(unit).shortens_conditions = true;
    }
    // The announcement is logged whether or not the condition landed. It comes before the landing
    // line, which in turn precedes the line of the change itself.
    log(use.use, std::move(announce));
    if (given.landed) {
        log(use.use, std::move(landing_line));
    }
    condition_change_orders(use, receiver, record, given.before, false);
    if (given.landed) {
        receiver.strike.conditions_changed = true;
    }
    return {true, given.landed};
}

namespace {

/// The target sent the line back: it is marked, the reflection is logged once an order, and the kind hears of it.
void note_reflection(const condition_use_t& use, unit_snapshot_t& reflecting) {
    reflecting.strike.reflected = true;
    log_reflection(use.use, *reflecting.raw);
    if (use.reflected) {
        use.reflected();
    }
}

} // namespace

bool give_condition_list(const condition_use_t& use, unit_snapshot_t& receiver, unit_snapshot_t& giver,
                         const std::vector<const info::conditioninf_t*>& records, bool reflect_log) {
    const auto& line = *use.line;
    const auto words = condition_line_t::of(line);
    unit::unit_t& unit = *receiver.raw;
    // The first record alone decides on this speech, and it is queued before anything is given, so
    // it does not depend on a landing. The line can switch it off with no_hurt_speech.
    if (!records.empty() && records.front() && records.front()->has(condition_flag_t::harmful) &&
        (line.has(info::skill_flag_t::hit_test) || use.use.trap_source) &&
        !line.has(info::skill_flag_t::no_hurt_speech) && speaks(unit) && (use.use.flags & 1u) != 0) {
        receiver.strike.speech_events.push_back(12);
    }
    // On this path the giver is the unit that reflected, as give_line_condition swaps the two. The
    // reflection is logged ahead of the conditions it sends back.
    if (reflect_log) {
        note_reflection(use, giver);
    }
    bool attempted = false;
    for (const info::conditioninf_t* record : records) {
        if (!record) {
            continue;
        }
        const auto rank = static_cast<std::size_t>(receiving_rank(unit, *record));
        std::int32_t duration = words.durations[rank];
        // Extra time is added only to a real duration: on the smallest int it would destroy the
        // mark that asks for the table. Extras below 1 and NaN add nothing, and the cap of 1e9
        // keeps the cast within int. A draw of 2 on a duration of 5 gives 7.
        if (duration != any_id && words.extra_duration >= 1) {
            const auto extra = static_cast<std::int32_t>(std::min(words.extra_duration, 1e9f));
            duration = saturating_add(duration,
                                      random_int_between(data::dungeon_word(data::dungeon_word_t::duration), 0, extra));
        }
        std::int32_t bonus = 0;
        if (giver.raw) {
            // Entries of the giver that name this line lengthen what it gives: two copies worth 3
            // add 6. The sum goes through the bonus step of give_condition, so fixed durations
            // ignore it.
            for (const auto& [entry, count] : giver.raw->passive_value(111)) {
                if (entry->params[0] == line.id) {
                    bonus = saturating_add(bonus, count * entry->params[1]);
                }
            }
        }
        // The call stands before the || so that it runs for each record; the other way round, the
        // first success would keep the rest from being given.
        attempted = add_condition_to_unit(use, receiver, &giver, *record, words.power, duration, bonus,
                                          announcement(use, words.announce))
                        .first ||
                    attempted;
        if (record->id == alarm) {
            strike_hooks().set_alarm(unit, config_int_or(180, 12));
        }
    }
    return attempted;
}

void follow_hold(unit::unit_t& holder, const std::function<void(unit::unit_t& held, const unit::cell_rect_t& before,
                                                                const unit::cell_rect_t& after)>& moved) {
    const auto& hug = holder.holding();
    // The lock keeps the held unit alive for this call; when there is no hold or the unit is gone,
    // nothing moves.
    const auto held = hug ? hug->held.lock() : nullptr;
    if (!held) {
        return;
    }
    // Updated before the early return below, so it is right even when the held unit need not move.
    hug->holder_now = holder.position();
    const unit::cell_rect_t shown = held->apparent_area();
    // An area from 4 to 5 has its centre at 4.5, which is why the cells below are measured at x +
    // 0.5 and y + 0.5.
    const float cx = static_cast<float>(shown.left + shown.right) / 2;
    const float cy = static_cast<float>(shown.top + shown.bottom) / 2;
    math::point_t best = holder.position();
    // A holder of size 1 takes its position as the answer, so the search over its area is skipped.
    if (!(holder.record() && holder.record()->size == 1)) {
        float nearest = std::numeric_limits<float>::infinity();
        for (std::int32_t y = holder.rect.top; y < holder.rect.bottom; ++y) {
            for (std::int32_t x = holder.rect.left; x < holder.rect.right; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx;
                const float dy = static_cast<float>(y) + 0.5f - cy;
                // Squared distances are enough to find the nearest cell. The strict comparison
                // keeps the first of equal ones, so ties go to the smaller y and then the smaller
                // x.
                if (const float d = dx * dx + dy * dy; d < nearest) {
                    nearest = d;
                    best = {x, y};
                }
            }
        }
    }
    if (held->position() == best) {
        return;
    }
    const unit::cell_rect_t before = held->rect;
    // Only the corner moves; width and height are carried over from the old area.
    held->rect = {best.x, best.y, best.x + before.width(), best.y + before.height()};
    if (moved) {
        moved(*held, before, held->rect);
    }
}

usefulness_t condition_usefulness(const info::skillinf_t& line, const unit_snapshot_t& user,
                                  const unit_snapshot_t& target) {
    const unit::unit_t& from = *user.raw;
    const unit::unit_t& unit = *target.raw;
    switch (line.kind) {
    case 4: {
        const auto* record = info::find_conditioninf(line.params[0]);
        // A condition the target already carries is useless by this measure, whatever a repeat
        // would do to its duration.
        if (unit.is_inanimate() || unit.has_condition(line.params[0])) {
            return usefulness_t::useless;
        }
        if (line.params[0] == sleep && (unit.type & 0xff00u) != 0 &&
            (from.type & unit::type_bit::field_companion) != 0 && strike_hooks().has_next_member &&
            strike_hooks().has_next_member(from)) {
            return usefulness_t::useless;
        }
        // Full resistance makes the line useless only between units of one side; for a target of
        // the other side it is not looked at, and the line stays useful.
        if (record && same_side(from, unit)) {
            for (const auto& [entry, count] : unit.passive_value(resistance)) {
                if (for_condition(*entry, *record, record->has(condition_flag_t::generally_resisted)) &&
                    rank_value(*entry, rank_of(unit)) >= 1) {
                    return usefulness_t::useless;
                }
            }
        }
        return usefulness_t::useful;
    }
    case 5:
        // A line that names sides works through refresh_far on the units of the floor, and
        // refresh_target refuses it, so it has nothing to offer a single target.
        if (line.params[1] != 0 || line.params[2] != 0 || unit.is_inanimate()) {
            return usefulness_t::useless;
        }
        if (line.params[0] == any_id) {
            for (const auto& entry : unit.conditions()) {
                if (entry.passive.record && entry.passive.record->has(info::passive_flag_t::cleansable)) {
                    return usefulness_t::useful;
                }
            }
            return usefulness_t::useless;
        }
        return unit.has_condition(line.params[0]) ? usefulness_t::useful : usefulness_t::useless;
    case 61: {
        // One condition that may be copied to that side and is missing on the target is enough.
        // The flag differs by side, so the same user can be useful to a friend and useless to a
        // foe.
        const bool same = same_side(from, unit);
        for (const auto& entry : from.conditions()) {
            if (entry.condition && entry.kind != 0 &&
                entry.condition->has(same ? condition_flag_t::copied_to_friends : condition_flag_t::copied_to_foes) &&
                !unit.has_condition(entry.condition->id)) {
                return usefulness_t::useful;
            }
        }
        return usefulness_t::useless;
    }
    case 2:
        // A companion rates an attack on a sleeping target as a fallback, unless bit 19 of params
        // 0 is set.
        if ((from.type & unit::type_bit::field_companion) != 0 && (line.params[0] & (1 << 19)) == 0 &&
            unit.has_condition(sleep)) {
            return usefulness_t::fallback;
        }
        if ((line.has(info::skill_flag_t::normal_attack) || line.has(info::skill_flag_t::attack_like)) &&
            from.hold_state() == 1) {
            return usefulness_t::fallback;
        }
        return usefulness_t::useful;
    default: return usefulness_t::useful;
    }
}

std::int32_t inflict_landing(const inflict_entry_t& entry, const unit::unit_t& target) {
    const double p = entry.rates[static_cast<std::size_t>(rank_of(target))];
    // A rate of 100 or more bypasses the resistance roll. A rate of 1 lands only if the
    // resistances let it, and 0.3 has to win its own draw before they are asked.
    return p >= 100 ? 1 : landing_from_chance(p, target);
}

bool inflict_conditions(const condition_use_t& use, unit_snapshot_t& target, std::int32_t outcome,
                        inflict_entry_t& working) {
    unit::unit_t& unit = *target.raw;
    if (outcome < 2 || unit.hp() < 1 || unit.is_inanimate() || use.use.trap_source || !use.use.user) {
        return false;
    }
    const unit::unit_t& giver = *use.use.user->raw;
    // An item use with a header takes the entries of the used supply or weapon, which its own passives give.
    const info::unitinf_t* item = use.use.item ? use.use.item->info : nullptr;
    const bool by_item = use.use.header && item &&
                         (item->kind == info::unit_kind_t::consumable || item->kind == info::unit_kind_t::weapon);
    // Without the item_passives hook an item use falls back to the giver's own entries.
    const data::passive_counts_t entries = by_item && strike_hooks().item_passives
                                               ? strike_hooks().item_passives(*use.use.item, inflicts)
                                               : giver.passive_value(inflicts);
    std::map<gameid::UNIT_ID, std::int32_t> reflect_memo;
    bool given = false;
    condition_use_t view = use;
    // The callback reads working by reference, so refilling working in the loop changes the rate
    // that the next roll sees.
    view.landing = [&working](unit_snapshot_t& receiver, const info::conditioninf_t&) {
        return inflict_landing(working, *receiver.raw);
    };
    for (const auto& [entry, count] : entries) {
        // Has to be filled before resist_roll, whose landing test reads it. With rates 0.1, 0.2
        // and 0.5 a target of rank 2 is tested with 0.5.
        working = {entry->params[0], any_id, 0, {entry->values[0], entry->values[1], entry->values[2]}};
        const auto* record = info::find_conditioninf(entry->params[0]);
        if (!can_receive(target, record, use.use.user)) {
            continue;
        }
        const bool reflectable = record->reflected_as[0] != 0 || record->reflected_as[1] != 0;
        // A target that reflects the condition just does not get it; nothing is sent back to the
        // user here.
        if (reflectable && reflect_test(use.use, *use.line, reflect_memo, target) != 0) {
            continue;
        }
        // The count is a number of tries, not of grants: three copies allow up to three rolls, and
        // the first that lands ends them.
        for (std::int32_t i = 0; i < count; ++i) {
            if (resist_roll(view.landing, target, *record, use.use.user, false)) {
                (void)add_condition_to_unit(view, target, use.use.user, *record, 0, any_id, entry->params[1]);
                given = true;
                break;
            }
        }
    }
    if (given && use.line->params[0] != 0) {
        target.use.passive_change = true;
    }
    return given;
}

bool inflict_on_self(const condition_use_t& use, inflict_entry_t& working) {
    unit_snapshot_t* self = use.use.user;
    // The answer is true on each path, so it does not tell whether something landed.
    if (!self || !self->raw || !self->raw->has_passive(self_inflicts)) {
        return true;
    }
    condition_use_t view = use;
    view.landing = [&working](unit_snapshot_t& receiver, const info::conditioninf_t&) {
        return inflict_landing(working, *receiver.raw);
    };
    for (const auto& [entry, count] : self->raw->passive_value(self_inflicts)) {
        working = {entry->params[0], any_id, 0, {entry->values[0], entry->values[1], entry->values[2]}};
        const auto* record = info::find_conditioninf(entry->params[0]);
        // User and target are the same unit, so its own potency works against its own resistance.
        // An entry gets a single try here, whatever its count.
        if (can_receive(*self, record, self) && resist_roll(view.landing, *self, *record, self, false)) {
            (void)add_condition_to_unit(view, *self, self, *record, 0, any_id, 0);
            self->use.passive_change = true;
        }
    }
    return true;
}

bool greed_give(const condition_use_t& use, unit_snapshot_t& target, std::int32_t outcome) {
    unit::unit_t& unit = *target.raw;
    const unit_snapshot_t* user = use.use.user;
    if (outcome < 2 || unit.is_inanimate() || use.use.trap_source || !user || !user->raw->has_passive(greedy)) {
        return false;
    }
    std::vector<const info::conditioninf_t*> records;
    for (std::size_t i = 1; i <= 3; ++i) {
        // Zero and unknown ids are dropped first, so the draw is among conditions that have a
        // record; with one left the choice is certain.
        if (const auto* record = use.line->params[i] != 0 ? info::find_conditioninf(use.line->params[i]) : nullptr) {
            records.push_back(record);
        }
    }
    if (records.empty()) {
        return false;
    }
    // Shuffling and taking the front picks one at random. Its duration is params 0 of the line, so
    // the smallest int there asks for the record's table.
    random_shuffle(data::dungeon_word(data::dungeon_word_t::duration), records);
    (void)add_condition_to_unit(use, target, use.use.user, *records.front(), 0, use.line->params[0], 0);
    target.use.passive_change = true;
    return true;
}

namespace {

/// Gives the conditions of the unit's entries of a passive to the unit itself; the prepared line goes with the first
/// that lands. True when one landed.
bool give_own_entries(const condition_use_t& use, unit_snapshot_t& snapshot, std::int32_t passive,
                      std::u16string line) {
    bool landed = false;
    for (const auto& [entry, count] : snapshot.raw->passive_value(passive)) {
        const auto* record = info::find_conditioninf(entry->params[0]);
        if (!record) {
            continue;
        }
        // The entry's second param picks the row of the duration table. The line is passed as a
        // copy until one lands, so a failed entry does not use it up; after that an empty text
        // follows, and the line appears once.
        const auto [attempted, now] = add_condition_to_unit(use, snapshot, &snapshot, *record, entry->params[1], any_id,
                                                            0, {}, landed ? std::u16string() : line);
        landed = landed || now;
    }
    if (landed) {
        // The marks order is issued right here, so passive_change is cleared with it, as
        // show_marks and cure also do.
        snapshot.use.passive_change = false;
        strike_hooks().condition_marks(use.use.order, *snapshot.raw);
    }
    return landed;
}

} // namespace

bool react_to_marked(const condition_use_t& use, const snapshots_t& targets) {
    std::vector<unit_snapshot_t*> all;
    // The user goes first and may be null, which the loop tolerates.
    all.push_back(use.use.user);
    all.insert(all.end(), targets.begin(), targets.end());
    for (unit_snapshot_t* snapshot : all) {
        if (!snapshot || !snapshot->raw || snapshot->strike.smallest_marked == 0 ||
            !snapshot->raw->has_passive(marked_reaction)) {
            continue;
        }
        // Text 218 serves two or more marked conditions and 217 a single one; either way only the
        // smallest id is put in.
        bt_message_t text{bt_text_expand(snapshot->strike.marked_count > 1 ? 218 : 217)};
        unit::format_unit_name(text, *snapshot->raw);
        append_coloured_text(text, placeholder_t::str, bt_text_wide(bt_text_find(1, snapshot->strike.smallest_marked)));
        (void)give_own_entries(use, *snapshot, marked_reaction, std::move(text.text));
    }
    return true;
}

bool react_to_hold(const condition_use_t& use) {
    unit_snapshot_t* user = use.use.user;
    if (user && user->raw && user->strike.hold_given && user->raw->has_passive(hold_reaction)) {
        (void)give_own_entries(use, *user, hold_reaction, {});
    }
    return true;
}

std::int32_t line_landing(const info::skillinf_t& line, unit_snapshot_t& target, const unit_snapshot_t* user,
                          const info::conditioninf_t& record) {
    const auto words = condition_line_t::of(line);
    // Without a user there is no distance to measure, so the near chance applies.
    const bool far = user && user->raw && !within_one_cell(*target.raw, *user->raw);
    double p = 0;
    // A NaN far chance falls back to the near one. With both NaN, p stays 0 and the condition does
    // not land.
    if (far && !std::isnan(words.far_chance)) {
        p = words.far_chance;
    } else if (!std::isnan(words.near_chance)) {
        p = words.near_chance;
    }
    // Checked before potency, so only the line's own chance can bypass the resistances: 0.5 with a
    // factor of 2 rises to 1, which answers 0 and leaves them to decide.
    if (p >= 100) {
        return 1;
    }
    p += potency_gain(user, record, p);
    return landing_from_chance(p, *target.raw);
}

namespace {

bool reflectable(const info::conditioninf_t& record) {
    return record.reflected_as[0] != 0 || record.reflected_as[1] != 0;
}

} // namespace

bool line_condition_hits(const condition_use_t& use, std::map<gameid::UNIT_ID, std::int32_t>& reflect_memo,
                         std::map<gameid::UNIT_ID, std::int32_t>& hit_memo, unit_snapshot_t& target) {
    const auto* record = info::find_conditioninf(use.line->params[0]);
    unit_snapshot_t* user = use.use.user;
    // A reflecting target counts as hit if it could receive the condition at all. No landing roll
    // is made or remembered, since give_line_condition rolls on the user instead.
    if (record && reflectable(*record) && reflect_test(use.use, *use.line, reflect_memo, target) != 0) {
        return can_receive(target, record, user);
    }
    if (!can_receive(target, record, user)) {
        return false;
    }
    const gameid::UNIT_ID id = target.raw->id();
    // The first roll for a unit stands as long as the memo lives, stored as 0 for landing and 1
    // for not. Rolling again would draw again and could let the hit test and the giving disagree.
    if (const auto found = hit_memo.find(id); found != hit_memo.end()) {
        return found->second == 0;
    }
    const bool lands = resist_roll(use.landing, target, *record, user, false);
    hit_memo[id] = lands ? 0 : 1;
    return lands;
}

bool give_line_condition(const condition_use_t& use, std::map<gameid::UNIT_ID, std::int32_t>& reflect_memo,
                         std::map<gameid::UNIT_ID, std::int32_t>& hit_memo, unit_snapshot_t& target,
                         std::int32_t outcome) {
    const auto* record = info::find_conditioninf(use.line->params[0]);
    unit_snapshot_t* user = use.use.user;
    if (outcome < 2 || !record || !user || target.raw->hp() < 1 || target.raw->is_inanimate()) {
        return false;
    }
    if (reflectable(*record) && reflect_test(use.use, *use.line, reflect_memo, target) != 0) {
        std::vector<const info::conditioninf_t*> back;
        for (const std::int32_t id : record->reflected_as) {
            // Zero is an empty slot; an id equal to the record's own reuses it and saves the
            // lookup.
            const auto* reflected = id == record->id ? record : id == 0 ? nullptr : info::find_conditioninf(id);
            // Roles are swapped and the roll is forced, so the user's resistances do not count.
            // The landing test of condition_t then measures the user against itself, at distance
            // 0, so the near chance applies.
            if (reflected && resist_roll(use.landing, *user, *reflected, &target, true)) {
                back.push_back(reflected);
            }
        }
        // With nothing to send back the reflection is noted here; otherwise give_condition_list
        // notes it, so either path does so once.
        if (back.empty()) {
            note_reflection(use, target);
            return false;
        }
        return give_condition_list(use, *user, target, back, true);
    }
    // Finds the roll remembered by the hit test, or makes it now if there was none.
    if (!line_condition_hits(use, reflect_memo, hit_memo, target)) {
        return false;
    }
    return give_condition_list(use, target, *user, {record}, false);
}

namespace {

bool cure(const condition_use_t& use, unit_snapshot_t& target, bool show) {
    unit::unit_t& unit = *target.raw;
    const std::int32_t id = use.line->params[0];
    // The marker any_id takes the cleansable conditions together, a plain id asks for that one
    // alone.
    const auto change =
        id == any_id ? unit::remove_cleansable_conditions(unit) : unit::remove_conditions_from(unit, id);
    // Change orders need a real change, while the marks are redrawn on request even without one.
    if (change.changed) {
        strike_hooks().target_conditions(use.use.order, target, change.ids_before);
    }
    if (show) {
        target.use.passive_change = false;
        strike_hooks().condition_marks(use.use.order, unit);
    }
    return change.changed;
}

bool carries_curable(const unit::unit_t& unit, std::int32_t id) {
    // Follows the same split as cure, so refresh_far can leave alone a unit that has nothing to
    // lose.
    if (id != any_id) {
        return unit.has_condition(id);
    }
    for (const auto& entry : unit.conditions()) {
        if (entry.passive.record && entry.passive.record->has(info::passive_flag_t::cleansable)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool refresh_target(const condition_use_t& use, unit_snapshot_t& target, std::int32_t outcome) {
    const auto& line = *use.line;
    if (line.params[1] != 0 || line.params[2] != 0 || outcome < 2 || target.raw->hp() < 1 ||
        target.raw->is_inanimate()) {
        return false;
    }
    (void)cure(use, target, false);
    // True even when the target carried nothing to cure: it tells that the line applied, not that
    // something changed.
    return true;
}

bool refresh_far(const condition_use_t& use, unit_snapshot_t& snapshot) {
    const auto& line = *use.line;
    const unit::unit_t& unit = *snapshot.raw;
    if (unit.hp() < 1 || unit.is_inanimate() || !carries_curable(unit, line.params[0])) {
        return false;
    }
    // Without a user no unit counts as ours, and it is then treated as the other side.
    const bool ours = use.use.user && use.use.user->raw && same_side(*use.use.user->raw, unit);
    const bool both = line.params[1] != 0 && line.params[2] != 0;
    // Params 1 opens the user's side and params 2 the other. With 1 and 0 a friend passes and a
    // foe is refused; with both set the side does not matter.
    if (!both && !(ours ? line.params[1] != 0 : line.params[2] != 0)) {
        return false;
    }
    return cure(use, snapshot, true);
}

bool show_marks(const condition_use_t& use, unit_snapshot_t& target) {
    target.use.passive_change = false;
    strike_hooks().condition_marks(use.use.order, *target.raw);
    // A nonzero params 0 orders the marks a second time.
    if (use.line->params[0] != 0) {
        strike_hooks().condition_marks(use.use.order, *target.raw);
    }
    return true;
}

bool copy_user_conditions(const condition_use_t& use, unit_snapshot_t& target, std::int32_t outcome) {
    const unit_snapshot_t* user = use.use.user;
    if (outcome < 2 || !user || !user->raw || target.raw == user->raw || target.raw->hp() < 1 ||
        target.raw->is_inanimate() || use.use.trap_source) {
        return false;
    }
    const bool same = same_side(*user->raw, *target.raw);
    const auto change = unit::copy_flagged_conditions(*target.raw, *user->raw, same, !same);
    // Without a change the present ids are used, so condition_change_orders finds no difference
    // and logs nothing.
    const data::condition_ids_t before = change.changed ? change.ids_before : target.raw->condition_values();
    // Each copied condition is announced and shown as a given one is.
    std::vector<const info::conditioninf_t*> copied;
    // Several entries of the user may belong to one condition; the search in copied keeps each
    // record once, so it is not announced twice.
    for (const auto& entry : user->raw->conditions()) {
        const info::conditioninf_t* record = entry.condition;
        if (record && entry.passive.record &&
            record->has(same ? condition_flag_t::copied_to_friends : condition_flag_t::copied_to_foes) &&
            std::find(copied.begin(), copied.end(), record) == copied.end()) {
            copied.push_back(record);
        }
    }
    for (const info::conditioninf_t* record : copied) {
        // A condition the target already had is in before as well, so it gets no line.
        condition_change_orders(use, target, *record, before, false);
    }
    return true;
}

const info::skillinf_t& bad_condition_definition() {
    // A function-local static is built once, on first use, and lives to the end of the program, so
    // references to it stay valid for the reaction objects built on it.
    static const info::skillinf_t definition{.kind = 60};
    return definition;
}

const info::skillinf_t& hug_condition_definition() {
    static const info::skillinf_t definition{.kind = 64};
    return definition;
}

} // namespace velmora::battle::logic
