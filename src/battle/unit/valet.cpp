/*
 * Keeps a companion's battle state outside the unit: hit points and timed conditions sit in the
 * shared status table under store_id(), level and experience in the valet record of the same id.
 * The constructor prepares that entry and restores a transformation from the conditions stored
 * there. Getters look the entry or record up anew on each call and have an answer when it is
 * absent. release_state() hands the entry back when the unit attaches to its actor and again on
 * destruction, so it must tolerate a second call.
 */
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/difficulty.h"
#include "data/tables/master.h"
#include "data/tables/unit.h"
#include "foundation/util/numeric.h"
#include "klib/kdl_writer.h"
#include "store/passives/holders.h"
#include "store/rules/difficulty.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"

#include <algorithm>
#include <cfloat>
#include <limits>

namespace velmora::battle::unit {

namespace {

constexpr gameid::CONDITION_ID transformed = 0x24000012;
constexpr gameid::CONDITION_ID kept_active = 0x24000035;
// Stored in place of a real amount, so that no maximum need be known when it is written. hp()
// returns it uncapped; effective_hp() is the reader that brings it down to the maximum.
constexpr double full = std::numeric_limits<double>::max();

bool holds(const data::timed_passive_map& conditions, gameid::CONDITION_ID id) {
    return std::any_of(conditions.begin(), conditions.end(),
                       [&](const data::timed_passive_t& entry) { return entry.passive.id == id; });
}

// Calling an empty std::function throws, so the hook is tested first; a unit can be built and
// destroyed before the battle connects one.
void party_changed() {
    if (unit_hooks().party_changed) {
        unit_hooks().party_changed();
    }
}

// conditions() returns a reference, so the empty answer has to be an object that outlives the
// call.
const data::timed_passive_map& no_conditions() {
    static const data::timed_passive_map none;
    return none;
}

} // namespace

valet_unit_t::valet_unit_t(unit_params_t&& params, order_key_t key, std::int32_t serial)
    : npc_unit_t(std::move(params)), valet_serial(serial), order_key(key) {
    race_flag = origin_record() && origin_record()->has(info::unit_flag_t::temporary);
    party_changed();
    const std::int32_t unit_id = store_id();
    data::status_data_t& status = data::edit_status_data();
    const auto found = status.entries.find(unit_id);
    // The inner max also turns a NaN into 0, because a comparison with NaN is false. A stored -3
    // or DBL_MIN becomes 1, while 40 stays 40.
    if (found != status.entries.end()) {
        // A companion always enters a battle with at least one hit point.
        found->second.hp = std::max(1.0, std::max(0.0, found->second.hp));
    } else {
        // No status entry exists yet: the level record is normalized on this path alone, and id 0,
        // which means no origin record, has no valet to edit.
        if (unit_id != 0) {
            if (data::valet_record_t* valet = data::edit_valet(unit_id)) {
                valet->level.normalize(info::level_record_t::mode_t::always);
            }
        }
        status.entries[unit_id].hp = full;
    }
    status.entries[unit_id].count = valet_serial;
    // Arms the single check in release_state() that decides whether this unit left the battle
    // down.
    down_check_pending = true;
    data::edit_avalet_table().insert(unit_id);
    const data::timed_passive_map& now = status.entries[unit_id].timed;
    if (holds(now, transformed)) {
        // The type bit is set before change_race(), so the override finds no difference in it and
        // the base method alone decides whether anything changed. With both conditions present the
        // unit is transformed and forced active; with kept_active alone it is only forced active.
        type |= type_bit::companion_transformed;
        change_race(origin_record(), true, holds(now, kept_active), 0);
    } else {
        type &= ~type_bit::companion_transformed;
        if (holds(now, kept_active)) {
            change_race(origin_record(), false, true, 0);
        }
    }
    init_stealth();
}

valet_unit_t::~valet_unit_t() {
    release_state();
    party_changed();
}

std::int32_t valet_unit_t::store_id() const {
    return origin_record() ? origin_record()->id : 0;
}

// Order matters: the down state is latched first, because the last step overwrites hit points
// below 1 with full. For a stored DBL_MIN the latch becomes true, the id leaves the avalet table
// and the entry becomes full, yet hp() goes on answering 0 for this unit.
void valet_unit_t::release_state() {
    if (down_check_pending) {
        // Cleared so that a second call keeps the first answer; by then the entry may already read
        // full.
        down_check_pending = false;
        down_latch = hp() < 1;
    }
    const std::int32_t unit_id = store_id();
    data::status_data_t& status = data::edit_status_data();
    if (const auto found = status.entries.find(unit_id); found != status.entries.end()) {
        // As every removal by condition, it also drops the entries whose passive row is gone.
        std::erase_if(found->second.timed, [](const data::timed_passive_t& entry) {
            return !entry.passive.record || entry.passive.id == transformed;
        });
    }
    // Reads through the latch, so a unit that was down is still recognised here on a later call.
    if (hp() < 1 && unit_id != 0) {
        data::edit_avalet_table().erase(unit_id);
    }
    if (const auto found = status.entries.find(unit_id); found != status.entries.end() && found->second.hp < 1) {
        found->second.hp = full;
    }
}

// The array's values carry no names, so their order is the format: position, tie, serial.
void valet_unit_t::save(kdl_writer_t& writer) const {
    unit_t::save(writer);
    writer.key("valet")
        .begin_array()
        .put_int(static_cast<std::int32_t>(order_key.position))
        .put_bool(order_key.tie)
        .put_int(valet_serial);
}

// The state is released while the stored hit points still tell whether the unit is down; the
// destructor's later call reuses that latch.
void valet_unit_t::attach_to_actor() {
    release_state();
    clear_conditions(*this);
    unit_t::attach_to_actor();
}

std::int32_t valet_unit_t::level() const {
    const data::valet_record_t* valet = data::find_valet(store_id());
    return valet ? valet->level.level : 1;
}

std::int32_t valet_unit_t::shown_level() const {
    return level();
}

std::int32_t valet_unit_t::max_level() const {
    const data::valet_record_t* valet = data::find_valet(store_id());
    return valet ? valet->level.max_level : 1;
}

std::int32_t valet_unit_t::max_level_for_attack() const {
    return max_level();
}

std::int32_t valet_unit_t::level_cap() const {
    return data::level_cap();
}

// Lowering the level selects reset, an equal or higher one on_change: from 20, a call with 12
// resets, while 20 or 25 does not. Caches are dropped only when the result is a new maximum.
// Without a valet record the result is empty and nothing is written.
info::level_result_t valet_unit_t::set_level(std::int32_t new_level) {
    data::valet_record_t* valet = store_id() != 0 ? data::edit_valet(store_id()) : nullptr;
    if (!valet) {
        return {};
    }
    const auto mode =
        new_level < valet->level.level ? info::level_record_t::mode_t::reset : info::level_record_t::mode_t::on_change;
    const info::level_result_t result = valet->level.update(new_level, level_cap(), mode);
    if (result.kind == info::level_result_t::kind_t::new_max) {
        clear_caches();
    }
    return result;
}

// A negative amount lowers the experience but leaves the best experience alone, which
// passive_level_value() reports. An amount of 0 returns before the record is touched.
info::level_result_t valet_unit_t::add_experience(std::int32_t amount) {
    data::valet_record_t* valet = store_id() != 0 ? data::edit_valet(store_id()) : nullptr;
    if (amount == 0 || !valet) {
        return {};
    }
    // Large rewards must not wrap the experience around to a small number.
    const info::level_result_t result =
        valet->level.set_experience(saturating_add(valet->level.experience, amount), level_cap());
    if (result.kind == info::level_result_t::kind_t::new_max) {
        clear_caches();
    }
    if (amount > 0) {
        data::raise_best_exp(*valet);
    }
    return result;
}

void valet_unit_t::fix_experience(bool reset) {
    if (data::find_valet(store_id())) {
        data::reset_valet_exp(*data::edit_valet(store_id()), reset);
    }
}

// The latch outranks the table, since release_state() may have refilled the entry. A missing entry
// and a negative stored value both read as 0.
double valet_unit_t::hp() const {
    if (down_latch) {
        return 0;
    }
    const data::status_data_t& status = data::status_data();
    const auto found = status.entries.find(store_id());
    return found != status.entries.end() ? std::max(0.0, found->second.hp) : 0.0;
}

// Neither the clamp nor the maximum is applied, and the answer is false for every value. Where the
// difficulty keeps the party from falling, anything below 1 is raised to 1, including the DBL_MIN
// just substituted for 0.
bool valet_unit_t::set_hp(double value, bool /*clamp*/, double /*maximum*/) {
    const bool was_down = hp() < 1;
    // 0 is kept as the smallest normal double, which still reads as down: 0 means "full" to the status entry.
    if (value == 0.0) {
        value = DBL_MIN;
    }
    if (data::current_difficulty().has(info::difficulty_flag_t::party_never_falls) && std::max(0.0, value) < 1) {
        value = 1.0;
    }
    data::edit_status_data().entries[store_id()].hp = value;
    // Reports only a crossing of the one-point line: 5 to 0.4 does, 5 to 3 does not. Once the
    // latch is set hp() reads 0 before and after, so no report follows.
    if ((hp() < 1) != was_down) {
        party_changed();
    }
    return false;
}

bool valet_unit_t::set_hp(double value, bool clamp) {
    return set_hp(value, clamp, max_hp());
}

turn_allowance_t valet_unit_t::turn_allowance() {
    return kept_turn_allowance(configured_turn_allowance);
}

bool valet_unit_t::change_race(const info::unitinf_t* race, bool kind_flag, bool forced, std::int32_t arg) {
    bool changed = false;
    if (((type & type_bit::companion_transformed) != 0) != kind_flag) {
        type = kind_flag ? type | type_bit::companion_transformed : type & ~type_bit::companion_transformed;
        clear_caches();
        changed = true;
    }
    // The base call stands on the left of the or, so it runs even when the type bit has already
    // changed.
    return unit_t::change_race(race, kind_flag, forced, arg) || changed;
}

const data::passive_map_t& valet_unit_t::passive_holder() const {
    return kept_passives(data::valet_holder_map);
}

// Creates the status entry if it is absent, whereas conditions() only looks and leaves the table
// as it was.
data::timed_passive_map& valet_unit_t::conditions_for_update() {
    return data::edit_status_data().entries[store_id()].timed;
}

const data::timed_passive_map& valet_unit_t::conditions() const {
    const data::status_data_t& status = data::status_data();
    const auto found = status.entries.find(store_id());
    return found != status.entries.end() ? found->second.timed : no_conditions();
}

// The passive holder and turn allowance are kept between calls, so they must be forgotten together
// with what the base class caches.
void valet_unit_t::clear_caches() {
    forget_passives();
    forget_turn_allowance();
    unit_t::clear_caches();
}

std::int32_t valet_unit_t::passive_level_value() const {
    return data::best_exp(store_id());
}

// Answers mode 0 until the battle connects a controller hook.
std::int32_t valet_unit_t::controller_mode(bool forced) {
    const auto& hook = unit_hooks().valet_controller_mode;
    return hook ? hook(*this, forced) : 0;
}

double valet_unit_t::stealth_alpha() {
    const auto& hook = unit_hooks().valet_stealth_alpha;
    return hook ? hook(*this) : 0.0;
}

} // namespace velmora::battle::unit
