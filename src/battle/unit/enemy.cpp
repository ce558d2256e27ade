/*
 * Implements an enemy whose level, hit points, conditions and carried things live in one record
 * with two forms, the decoded `record_` and the encoded `saved_block_`. Reads go through
 * `record_view`, which decodes the block on first use. Changes go through `record_for_update`,
 * which marks the block out of date, and `saved_block` encodes it again when it is next wanted. A
 * method that only looks should therefore stay with the view, as asking for the writable record
 * already counts as a change.
 */
#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"
#include "battle/unit/stir.h"
#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/numeric.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"
#include "platform/os/clock.h"
#include "store/forms/item_form.h"
#include "store/forms/status_form.h"
#include "store/passives/holders.h"
#include "store/rules/scaled_count.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::unit {

namespace {

constexpr std::int32_t enemy_level_cap = 32767;
constexpr double full_hp_request = 99999;
constexpr std::int32_t pinch_low_cell = 28;
constexpr std::int32_t pinch_high_cell = 29;
constexpr gameid::CONDITION_ID hiding = 0x24000019;
constexpr std::int32_t take_kind = 62;
constexpr std::size_t old_item_element = 6;

// One counter serves all enemies, so engines stirred one after another do not get the same count.
std::uint32_t& stir_counter() {
    static std::uint32_t counter = 0;
    return counter;
}

// Two calls within one clock tick still differ: with a clock term of 500 and counts 3 and 4, the
// sums are 503 and 504 before the remainder is taken. The result is below `stir_period`.
std::uint64_t stir_steps() {
    const std::uint32_t c = stir_counter()++;
    return (static_cast<std::uint64_t>(c) + os::clock_milliseconds() / stir_tick_ms) % stir_period;
}

/// Keeps the experience inside the level's band, and the max level at least the level.
void clamp_into_level(info::level_record_t& level) {
    // If a level starts at 100 and the next at 250, experience is held to 100 through 249.
    const std::int32_t low = info::exp_for_level(level.level);
    const std::int32_t next = info::exp_for_level(level.level + 1);
    // A next threshold at the integer limit is used as it is, without taking one off. The outer
    // `max` keeps `high` from falling below `low`, which `std::clamp` does not allow.
    const std::int32_t high = std::max(low, next == std::numeric_limits<std::int32_t>::max() ? next : next - 1);
    level.experience = std::clamp(level.experience, low, high);
    level.max_level = std::max(level.max_level, level.level);
}

bool valid_level(std::int32_t level) {
    return level >= 1 && level <= enemy_level_cap;
}

} // namespace

// Counts the step values handed out, not the calls of `stir()`: a boss with a controller adds one
// for its seeds and one for each controller engine.
std::uint32_t stirs_made() {
    return stir_counter();
}

data::item_record_t carried_item_of(const info::unitinf_t& race) {
    data::item_record_t item;
    item.id = race.id;
    // The item only borrows `race`, so that record must outlive it.
    item.info = &race;
    if (info::is_equipment(race.kind)) {
        item.flags = data::item_flag::equipment;
    } else {
        item.stack = 1;
    }
    return item;
}

enemy_unit_t::enemy_unit_t(unit_params_t&& params, bool new_unit, std::int32_t level, std::vector<std::uint8_t> block)
    : npc_unit_t(std::move(params)) {
    if (new_unit) {
        stir();
        record_t& record = record_for_update();
        // A level outside 1 to 32767 starts the enemy at level 1.
        const std::int32_t start = valid_level(level) ? level : 1;
        record.reward_level = start;
        record.level = {1, 1, 0};
        (void)record.level.update(start, enemy_level_cap, info::level_record_t::mode_t::on_change);
        record.hp = unit_t::max_hp();
        // Bosses, transformed units, units whose origin forbids it and inanimate ones never roll
        // an item. The base class's `is_inanimate` is asked, which leaves the hiding condition out
        // of the question.
        const bool may_carry = (type & (type_bit::boss | type_bit::enemy_transformed | type_bit::player_transformed |
                                        type_bit::companion_transformed)) == 0 &&
                               origin_record() && !origin_record()->has(info::unit_flag_t::carries_no_item) &&
                               !unit_t::is_inanimate();
        if (may_carry && unit_hooks().roll_carried_item) {
            unit_hooks().roll_carried_item(*this);
        }
    } else {
        saved_block_ = std::move(block);
        // The flag must be up while `record_view` runs, or the block would be ignored and the
        // defaults kept. It goes down again afterwards, so that the next save encodes the record
        // as restored, with its corrected values, instead of handing the old bytes back.
        block_valid_ = true;
        (void)record_view();
        block_valid_ = false;
        if (record_.transformed_race != 0) {
            // A transformed race that the tables do not know is passed over, and the enemy keeps
            // the shape it was constructed with.
            if (const info::unitinf_t* race = info::find_unitinf(record_.transformed_race)) {
                change_race(race, false, false, 0);
            }
        }
    }
    init_stealth();
}

enemy_unit_t::~enemy_unit_t() = default;

// The record.

const enemy_unit_t::record_t& enemy_unit_t::record_view() const {
    if (record_ready_) {
        return record_;
    }
    record_ = {};
    // Set before decoding, so a block that is not an array leaves the defaults in place and is not
    // tried again.
    record_ready_ = true;
    if (!block_valid_) {
        return record_;
    }
    const kdl_value_t root = kdl_deserialize(saved_block_);
    if (!root.is_array()) {
        return record_;
    }
    // The cursor only moves forward, so the reads below must keep the order in which `saved_block`
    // writes, including elements whose value is not used.
    kdl_cursor_t cursor(root);
    data::read_timed_passives(record_.conditions, cursor);
    const std::size_t count = root.elements().size();
    const std::int32_t level = cursor.next().read<std::int32_t>().value_or(1);
    const std::int32_t max_level = cursor.next().read<std::int32_t>().value_or(1);
    // A damaged block may hold any number; a level outside the enemy's range restores as level 1.
    record_.level.level = valid_level(level) ? level : 1;
    record_.level.max_level = valid_level(max_level) ? max_level : record_.level.level;
    // Zero is only a start: `clamp_into_level` below lifts it to the first experience point of the
    // restored level.
    record_.level.experience = 0;
    cursor.next_into(record_.hp);
    // NaN fails every comparison and would slip through the later tests; the largest double makes
    // the enemy count as full instead.
    if (std::isnan(record_.hp)) {
        record_.hp = std::numeric_limits<double>::max();
    }
    const std::int32_t old_item = cursor.next().to_int();
    // The single old item counts only in a list of 7 or 8 elements, where it is the last or the
    // last but one. Longer lists hold what is carried in an element of its own, and `saved_block`
    // writes 0 in the old place.
    if ((count == old_item_element + 1 || count == old_item_element + 2) && old_item != 0) {
        if (const info::unitinf_t* race = info::find_unitinf(old_item)) {
            record_.carried.push_back(carried_item_of(*race));
        }
    }
    cursor.next_into(record_.transformed_race);
    const kdl_value_t& carried = cursor.next();
    if (carried.is_array()) {
        const auto elements = carried.elements();
        // A leading string marks a list, whose items start at index 1. Without it the whole array
        // is read as one item. Items that come out with id 0 are dropped in both forms.
        if (!elements.empty() && elements.front().is_string()) {
            for (std::size_t i = 1; i < elements.size(); ++i) {
                if (const data::item_record_t item = data::read_item_record(elements[i]); item.id != 0) {
                    record_.carried.push_back(item);
                }
            }
        } else if (const data::item_record_t item = data::read_item_record(carried); item.id != 0) {
            record_.carried.push_back(item);
        }
    }
    // A block without a reward level falls back on the restored level.
    record_.reward_level = cursor.next().read<std::int32_t>().value_or(record_.level.level);
    // A null leaves the amount unset, which is not the same as 0: `carried_amount` works an unset
    // one out from the skill.
    if (const auto amount = cursor.next().read<std::int32_t>(); amount.ok) {
        record_.carried_amount = amount.value;
    }
    clamp_into_level(record_.level);
    return record_;
}

enemy_unit_t::record_t& enemy_unit_t::record_for_update() {
    (void)record_view();
    // This must come after `record_view`: with the flag already down, a block not yet decoded
    // would be skipped and the saved state lost. A reference kept across a later `saved_block()`
    // call is also unsafe to write through, since that call marks the block valid again and the
    // write would not be encoded.
    block_valid_ = false;
    // A writable record counts as written.
    note_change();
    return record_;
}

const std::vector<std::uint8_t>& enemy_unit_t::saved_block() const {
    if (block_valid_) {
        return saved_block_;
    }
    const record_t& record = record_view();
    kdl_writer_t array = kdl_writer_begin_array();
    data::write_timed_passives(array, record.conditions);
    array.put_int(record.level.level).put_int(record.level.max_level).put_double(record.hp).put_int(0);
    array.put_int(record.transformed_race);
    // Three forms are written: null for nothing, the bare item for one, and for several a list
    // with a string in front, by which `record_view` tells it from a single item.
    if (record.carried.empty()) {
        array.put_null();
    } else if (record.carried.size() == 1) {
        data::write_item_record(array.begin_array(), record.carried.front());
    } else {
        kdl_writer_t list = array.begin_array();
        list.put_string(std::string_view{});
        for (const data::item_record_t& item : record.carried) {
            data::write_item_record(list.begin_array(), item);
        }
    }
    array.put_int(record.reward_level);
    if (record.carried_amount) {
        array.put_int(*record.carried_amount);
    } else {
        array.put_null();
    }
    saved_block_ = array.finish();
    block_valid_ = true;
    return saved_block_;
}

void enemy_unit_t::save(kdl_writer_t& writer) const {
    unit_t::save(writer);
    writer.key("npc").put_binary(saved_block());
}

// Seeds and floor.

void enemy_unit_t::stir() {
    if ((type & type_bit::boss) == 0) {
        return;
    }
    seeds.discard(stir_steps());
    if (ai) {
        for (auto& engine : ai->engines) {
            engine.discard(stir_steps());
        }
    }
}

// A negative left edge means off the floor, unless the type bit allows a place off the grid.
bool enemy_unit_t::is_on_floor() const {
    if ((type & type_bit::on_floor_off_grid) == 0 && rect.left < 0) {
        return false;
    }
    return !is_held();
}

// Levels.

std::int32_t enemy_unit_t::level() const {
    return record_view().level.level;
}

std::int32_t enemy_unit_t::shown_level() const {
    return level();
}

std::int32_t enemy_unit_t::max_level() const {
    return record_view().level.max_level;
}

info::level_result_t enemy_unit_t::set_level(std::int32_t new_level) {
    const std::int32_t old_level = level();
    if (new_level == old_level) {
        return {};
    }
    record_t& record = record_for_update();
    // Going down uses the reset mode, going up the on-change mode.
    const auto mode =
        new_level < old_level ? info::level_record_t::mode_t::reset : info::level_record_t::mode_t::on_change;
    const info::level_result_t result = record.level.update(new_level, enemy_level_cap, mode);
    // The reward level moves by the change that really took place, after the update has had its
    // say. With level 10 and reward level 15, a drop to 7 leaves a reward level of 12.
    record.reward_level = saturating_add(record.reward_level, record.level.level - old_level);
    if (result.kind == info::level_result_t::kind_t::new_max) {
        clear_caches();
    }
    return result;
}

info::level_result_t enemy_unit_t::add_experience(std::int32_t /*amount*/) {
    return {};
}

void enemy_unit_t::fix_experience(bool /*reset*/) {}

// Hit points.

double enemy_unit_t::hp() const {
    return record_view().hp;
}

double enemy_unit_t::max_hp() const {
    if (record() && record()->has(info::unit_flag_t::inanimate)) {
        return record()->has(info::unit_flag_t::knocked_out_not_killed) ? 1.0 : unit_t::max_hp();
    }
    // Hit points raised above the maximum become the maximum; the largest double only stands for "full", as a
    // record that has no hit points of its own holds it.
    const double now = record_view().hp;
    const double stats = unit_t::max_hp();
    // With 100 from the stats, 40 hit points give 100, 150 give 150, and the largest double gives
    // 100.
    return now < std::numeric_limits<double>::max() ? std::max(stats, now) : stats;
}

// Leaves out hit points raised above the maximum, which `max_hp` counts in.
double enemy_unit_t::base_max_hp() const {
    return record() && record()->has(info::unit_flag_t::knocked_out_not_killed) ? 1.0 : unit_t::max_hp();
}

bool enemy_unit_t::set_hp(double value, bool clamp, double maximum) {
    // A request for full means the maximum; damage to an enemy with more than that many must not heal it.
    if (value >= full_hp_request && value >= maximum) {
        value = maximum;
    }
    record_t& record = record_for_update();
    // Only a rise is cut off. At 40 of 100, setting 120 with `clamp` stores 100 and answers false;
    // without it, 120 is stored and the answer is true. An enemy at 150 of 100 that is brought
    // down to 130 keeps the 130.
    if (clamp && value > record.hp &&
        !(this->record() && this->record()->has(info::unit_flag_t::knocked_out_not_killed))) {
        record.hp = std::min(maximum, value);
        return false;
    }
    record.hp = value;
    return value > maximum;
}

bool enemy_unit_t::set_hp(double value, bool clamp) {
    return set_hp(value, clamp, max_hp());
}

// Bosses follow the base rule; for others the share of hit points that counts as a pinch depends
// on the level.
bool enemy_unit_t::in_pinch() const {
    if ((type & type_bit::boss) != 0) {
        return unit_t::in_pinch();
    }
    const double now = hp();
    if (now < 1.0) {
        return true;
    }
    // At least 1, so that the division below cannot be by zero.
    const double m = std::max(1.0, max_hp());
    const double ratio = std::min(now, m) / m;
    const double high = config_double_or(pinch_high_cell, 0.4);
    const double low = config_double_or(pinch_low_cell, 0.1);
    double threshold = low;
    if (high != low) {
        // Runs in a straight line from level 1 to level 100. With the defaults 0.1 and 0.4, level
        // 1 gives 0.1, level 34 gives 0.2 and level 100 gives 0.4. At level 34, 15 of 100 hit
        // points is a pinch and 25 is not.
        threshold = low + (static_cast<double>(level()) - 1) / 99 * (high - low);
        // Levels above 100 stay at the end value. The bounds are sorted because the configuration
        // may set the low cell above the high one.
        threshold = std::clamp(threshold, std::min(low, high), std::max(low, high));
    }
    return threshold >= ratio;
}

turn_allowance_t enemy_unit_t::turn_allowance() {
    return kept_turn_allowance(configured_turn_allowance);
}

bool enemy_unit_t::change_race(const info::unitinf_t* race, bool kind_flag, bool forced, std::int32_t arg) {
    const bool changed = unit_t::change_race(race, kind_flag, forced, arg);
    const bool bit = (type & type_bit::enemy_transformed) != 0;
    // A flag that differs counts as a change even if the race stayed the same. With both unchanged
    // the method leaves early and does not touch the record.
    if (bit != kind_flag) {
        type = kind_flag ? type | type_bit::enemy_transformed : type & ~type_bit::enemy_transformed;
        clear_caches();
    } else if (!changed) {
        return false;
    }
    record_t& record = record_for_update();
    const std::int32_t origin = origin_record() ? origin_record()->id : 0;
    const std::int32_t now = this->record() ? this->record()->id : 0;
    // Zero stands for the enemy's own shape, so a return to the origin race clears the entry and a
    // restored enemy is not transformed again.
    record.transformed_race = origin == now ? 0 : now;
    return true;
}

// Tests.

bool enemy_unit_t::is_inanimate() const {
    return unit_t::is_inanimate() || has_condition(hiding);
}

bool enemy_unit_t::is_frozen() const {
    return has_condition(hiding);
}

bool enemy_unit_t::is_hidden() const {
    return has_condition(hiding);
}

// Passives and conditions.

const data::passive_map_t& enemy_unit_t::passive_holder() const {
    return kept_passives(data::make_unit_holder);
}

// Asking for this table puts the saved block out of date even if no entry is altered.
data::timed_passive_map& enemy_unit_t::conditions_for_update() {
    return record_for_update().conditions;
}

const data::timed_passive_map& enemy_unit_t::conditions() const {
    return record_view().conditions;
}

void enemy_unit_t::clear_caches() {
    forget_passives();
    forget_turn_allowance();
    unit_t::clear_caches();
}

// Without a hook the answer is 0, so the controller neither refreshes nor hides the enemy.
std::int32_t enemy_unit_t::controller_mode(bool forced) {
    const auto& hook = unit_hooks().enemy_controller_mode;
    return hook ? hook(*this, forced) : 0;
}

// What it carries.

void enemy_unit_t::carry_item(const data::item_record_t& item) {
    if (item.id == 0) {
        return;
    }
    // Works on a copy, so clearing the owner of a piece of equipment does not reach the caller's
    // item.
    data::item_record_t copy = item;
    if (copy.is_equipment()) {
        copy.owner = 0;
    }
    // The newest item goes in front, so `take_carried` meets it first.
    record_for_update().carried.push_front(copy);
}

bool enemy_unit_t::any_carried(const std::function<bool(const data::item_record_t&)>& test) const {
    const auto& carried = record_view().carried;
    return std::any_of(carried.begin(), carried.end(), [&](const data::item_record_t& item) { return test(item); });
}

// `test` may edit the items it is given. The walk stops at the first true, so the items behind
// that one are not visited.
bool enemy_unit_t::any_carried_for_update(const std::function<bool(data::item_record_t&)>& test) {
    auto& carried = record_for_update().carried;
    return std::any_of(carried.begin(), carried.end(), [&](data::item_record_t& item) { return test(item); });
}

data::item_record_t enemy_unit_t::take_carried(const std::function<bool(const data::item_record_t&)>& test) {
    auto& carried = record_for_update().carried;
    for (auto it = carried.begin(); it != carried.end(); ++it) {
        if (test(*it)) {
            // Copied out before the erase destroys the element. If no item passes the test, the
            // caller gets a default record.
            const data::item_record_t taken = *it;
            carried.erase(it);
            return taken;
        }
    }
    return {};
}

void enemy_unit_t::drop_carried() {
    record_for_update().carried.clear();
}

std::int32_t enemy_unit_t::carried_amount(const info::skillinf_t* definition) const {
    const record_t& record = record_view();
    // An amount once set wins over the skill, even when it is 0.
    if (record.carried_amount) {
        return std::max(*record.carried_amount, 0);
    }
    if (definition && definition->kind == take_kind) {
        return data::scaled_count(definition->params, level());
    }
    return 0;
}

std::int32_t enemy_unit_t::add_carried_amount(std::int32_t n) {
    n = std::max(n, 0);
    const record_t& view = record_view();
    // An unset amount counts as 0 here, and the skill's own count is not added in. After an
    // addition the amount is set, so `carried_amount` no longer asks the skill.
    const std::int32_t current = view.carried_amount ? std::max(*view.carried_amount, 0) : 0;
    const std::int32_t grown = saturating_add(current, n);
    if (grown <= current) {
        return 0;
    }
    record_for_update().carried_amount = grown;
    // Gives what was really added: 10 below the integer limit, adding 30 answers 10.
    return grown - current;
}

std::int32_t enemy_unit_t::take_carried_amount(const info::skillinf_t* definition, std::int32_t n) {
    if (!definition || definition->kind != take_kind) {
        return 0;
    }
    const std::int32_t d = data::scaled_count(definition->params, level());
    const record_t& view = record_view();
    const std::int32_t current = view.carried_amount ? std::max(*view.carried_amount, 0) : d;
    // One call takes at most `d`. With `d` at 50 and the amount unset, asking for 80 takes 50 and
    // leaves 0; with 70 held it takes 50 and leaves 20.
    const std::int32_t m = std::min(std::max(n, 0), d);
    const std::int32_t after = std::max(current - m, 0);
    if (current - after <= 0) {
        return 0;
    }
    record_for_update().carried_amount = after;
    return current - after;
}

std::int32_t enemy_unit_t::take_all_carried_amount() {
    const record_t& view = record_view();
    if (!view.carried_amount || *view.carried_amount <= 0) {
        return 0;
    }
    // Read before the write, because `view` refers to the same record and would show 0 afterwards.
    const std::int32_t old = *view.carried_amount;
    record_for_update().carried_amount = 0;
    return old;
}

} // namespace velmora::battle::unit
