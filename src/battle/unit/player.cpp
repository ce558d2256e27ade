/*
 * Runs the player's unit on the shared status and level records of the store, so that hit points,
 * conditions, experience and several decided values live there and not in the unit. The free
 * functions hold the rules for attack, weapon kind, turns and equipment stats, and the class
 * methods mostly delegate to them. Values under status.pending are worked out on first use and
 * marked undecided by 0, or by -1 for the status mask. Equipment stats sit in a cache tied to the
 * store's change counter. Changes of maximum level or of the transformed state reset that cache,
 * report a store change and clear the base unit's caches, in that order.
 */
#include "battle/unit/kinds.h"
#include "battle/unit/player_rules.h"
#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "data/tables/difficulty.h"
#include "data/tables/master.h"
#include "data/tables/unit.h"
#include "foundation/util/numeric.h"
#include "store/items/equipment.h"
#include "store/passives/holders.h"
#include "store/rules/difficulty.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>

namespace velmora::battle::unit {

namespace {

constexpr gameid::CONDITION_ID transformed = 0x24000012;
constexpr gameid::CONDITION_ID kept_active = 0x24000035;
constexpr gameid::CONDITION_ID rule_immunity = 0x2400001e;
constexpr std::int32_t level_cap_cell = 6;
constexpr std::int32_t default_level_cap = 100;
constexpr std::int32_t attack_item_passive = 58;
constexpr std::int32_t unlimited_turns_passive = 29;
constexpr std::int32_t turn_allowance_passive = 65;
// Means that the search ran and found no item, whereas 0 means that it has not run yet.
constexpr gameid::ITEM_ID no_attack_item = 0x22ffffff;
constexpr gameid::ITEM_ID player_attack_extra = 0x220000f0;
constexpr std::size_t max_mp_value = 14;
constexpr std::int32_t status_flag_passive = 16;

bool holds(const data::timed_passive_map& conditions, gameid::CONDITION_ID id) {
    return std::any_of(conditions.begin(), conditions.end(),
                       [&](const data::timed_passive_t& entry) { return entry.passive.id == id; });
}

/// The stored attack item, decided once: the first passive-58 record whose requirements the race meets.
gameid::ITEM_ID decide_attack_item(const unit_t& unit, gameid::ITEM_ID& kept) {
    if (kept != 0) {
        return kept;
    }
    // Stored before the search, so that a unit without the passive or without a match is decided
    // too and the search does not run again on the next call.
    kept = no_attack_item;
    if (unit.has_passive(attack_item_passive) && unit.record()) {
        const data::worn_ids_t worn = worn_ids_of(unit.record()->id);
        for (const auto& [record, count] : unit.passive_value(attack_item_passive)) {
            // The first three parameters are the requirements on the worn ids; the fourth is the
            // attack item to use.
            if (data::signs_match({record->params[0], record->params[1], record->params[2]}, worn)) {
                kept = record->params[3];
                break;
            }
        }
    }
    return kept;
}

} // namespace

// Each id lies at the index of its slot's enum value, so readers must index by slot and not by the
// order of the search.
data::worn_ids_t worn_ids_of(gameid::RACE_ID race) {
    data::worn_ids_t ids{};
    const data::item_list_t& items = data::item_list(data::item_container_t::items);
    for (const auto slot :
         {data::equipment_slot_t::weapon, data::equipment_slot_t::protector, data::equipment_slot_t::accessory}) {
        if (const auto index = data::find_equipped_item(items, race, slot)) {
            ids[static_cast<std::size_t>(slot)] = items.records[*index].id;
        }
    }
    return ids;
}

/// The player and bogey rule of the normal attack: with an attack item, its own descriptor.
bool item_attack(unit_t& unit, gameid::ITEM_ID& kept, attack_desc_t& out, std::int32_t& extra) {
    const gameid::ITEM_ID item = decide_attack_item(unit, kept);
    // On false, out and extra are untouched, so the caller can fill them by the ordinary rule. The
    // decision is still left in kept for the caller to store.
    if (item == no_attack_item) {
        return false;
    }
    extra = player_attack_extra;
    out = {false, item, unit.attack_passives(), false, false};
    return true;
}

std::int32_t player_rule_kind(const unit_t& unit) {
    if (unit.record()) {
        const data::item_list_t& items = data::item_list(data::item_container_t::items);
        if (const auto index = data::find_equipped_item(items, unit.record()->id, data::equipment_slot_t::weapon)) {
            // An equipped weapon without an info record falls through to the race's own kind.
            if (const info::unitinf_t* weapon = items.records[*index].info) {
                return weapon->race_kind;
            }
        }
    }
    return unit.race_kind();
}

// Takes the largest of the sources, not their sum, and at least 2. With a floor value of 3 and
// passive records of 2 and 5 the result is 5; how often a record is held makes no difference. The
// lower bound also lets turn_allowance use 0 for "not worked out".
std::int32_t player_turn_allowance(const unit_t& unit) {
    const auto& floor = unit_hooks().floor_turn_allowance;
    std::int32_t count = std::max(2, floor ? floor(unit.main()) : 0);
    for (const auto& [record, times] : unit.passive_value(turn_allowance_passive)) {
        count = std::max(count, record->params[0]);
    }
    return count;
}

std::int32_t player_level_cap() {
    return config_int_or(level_cap_cell, default_level_cap);
}

const data::passive_map_t& player_passive_holder() {
    // A static empty map, so that the reference returned while there are no passives outlives the
    // call.
    static const data::passive_map_t none;
    const data::passive_map_ptr shared = data::current_player_passives();
    return shared ? *shared : none;
}

void add_dungeon_hp_bonus(stat_block_t& out) {
    if (data::has_dungeon_record()) {
        out[0] += data::dungeon_data().max_hp_bonus;
    }
}

// Holds one result, valid for one counter value and one base block; alternating between two bases
// works it out each time. The unit is not part of the check, so a cache must serve a single unit.
// Without a hook or a record the result is all zeros, and that is kept as well.
stat_block_t worn_stats_cache_t::stats(const unit_t& unit, const stat_block_t& base) {
    const std::int32_t key = data::store_change_counter();
    if (kept_ && kept_->key == key && kept_->base == base) {
        return kept_->result;
    }
    const auto& hook = unit_hooks().equipment_stats;
    const stat_block_t result = hook && unit.record() ? hook(base, unit.record()->id) : stat_block_t{};
    kept_ = kept_t{key, base, result};
    return result;
}

void worn_stats_cache_t::add(const unit_t& unit, stat_block_t& inout, const stat_block_t& base) {
    // The result is a finished copy before inout changes, so base may be the same block as inout.
    const stat_block_t added = stats(unit, base);
    for (std::size_t i = 0; i < inout.size(); ++i) {
        inout[i] += added[i];
    }
}

player_unit_t::player_unit_t(unit_params_t&& params) : unit_t(std::move(params)) {
    const data::timed_passive_map& now = data::status_data().timed;
    if (holds(now, transformed)) {
        // The bit is set before the call, so change_race finds it equal to its kind_flag, skips
        // its own cache clearing and goes straight to the base unit's change.
        type |= type_bit::player_transformed;
        change_race(origin_record(), true, holds(now, kept_active), 0);
    } else {
        // The type passed in may still carry the bit from an earlier state; the stored conditions
        // decide, not the parameter.
        type &= ~type_bit::player_transformed;
        // Even without the transformation, this condition asks for a forced change to the origin
        // record.
        if (holds(now, kept_active)) {
            change_race(origin_record(), false, true, 0);
        }
    }
    // Comes last, so that the controller is made for a unit whose type and race are settled.
    if (unit_hooks().make_controller) {
        unit_hooks().make_controller(*this);
    }
}

player_unit_t::~player_unit_t() = default;

void player_unit_t::attach_to_actor() {
    // The hook runs before the base attachment, so it sees the unit before unit_t has attached it.
    if (unit_hooks().player_attach_to_actor) {
        unit_hooks().player_attach_to_actor(*this);
    }
    unit_t::attach_to_actor();
}

// Joins the first parameters of the passive's records as bits: 1 and 4 give 5. The result is
// stored in the shared status, which is why a const method can keep it. The undecided mark is -1
// because 0 is a proper result, that of a player without such flags.
std::int32_t player_unit_t::status_flags() const {
    if (const std::int32_t cached = data::status_data().pending.status_mask; cached != -1) {
        return cached;
    }
    std::int32_t mask = 0;
    for (const auto& [record, count] : passive_value(status_flag_passive)) {
        mask |= record->params[0];
    }
    data::edit_status_data().pending.status_mask = mask;
    return mask;
}

std::vector<speech_entry_t> player_unit_t::speech(std::int32_t kind, std::int32_t arg) const {
    // Naming object_t calls that version directly, after the unit's own check; a refusal gives an
    // empty list.
    return unit_t::can_speak(kind) ? object_t::speech(kind, arg) : std::vector<speech_entry_t>{};
}

void player_unit_t::append_speech(std::vector<speech_entry_t>& list, std::int32_t kind, std::int32_t arg) const {
    if (unit_t::can_speak(kind)) {
        object_t::append_speech(list, kind, arg);
    }
}

std::int32_t player_unit_t::level() const {
    return data::pc_level_record().level;
}

std::int32_t player_unit_t::shown_level() const {
    return level();
}

std::int32_t player_unit_t::max_level() const {
    return data::pc_level_record().max_level;
}

std::int32_t player_unit_t::level_cap() const {
    return player_level_cap();
}

// Ignores the level and returns an empty result. The level moves through add_experience and
// force_level instead.
info::level_result_t player_unit_t::set_level(std::int32_t /*level*/) {
    return {};
}

info::level_result_t player_unit_t::add_experience(std::int32_t amount) {
    // Leaves before the level record is opened for editing.
    if (amount == 0) {
        return {};
    }
    info::level_record_t& record = data::edit_pc_level_record();
    // Large rewards must not wrap the experience around to a small number.
    const info::level_result_t result = record.set_experience(saturating_add(record.experience, amount), level_cap());
    // Other outcomes leave the caches alone; a new maximum level runs the same three steps as
    // clear_caches.
    if (result.kind == info::level_result_t::kind_t::new_max) {
        equipment_cache_.reset();
        data::store_changed();
        unit_t::clear_caches();
    }
    return result;
}

void player_unit_t::fix_experience(bool reset) {
    info::level_record_t& record = data::edit_pc_level_record();
    // Zeroed before normalize, so that the record is normalized from the new experience and not
    // the old.
    if (reset) {
        record.experience = 0;
    }
    record.normalize(info::level_record_t::mode_t::always);
}

info::level_result_t player_unit_t::force_level(std::int32_t new_level) {
    const info::level_result_t result = data::edit_pc_level_record().update(new_level, level_cap());
    if (result.kind == info::level_result_t::kind_t::new_max) {
        equipment_cache_.reset();
        data::store_changed();
        unit_t::clear_caches();
    }
    return result;
}

std::int32_t player_unit_t::kind() const {
    return player_rule_kind(*this);
}

double player_unit_t::hp() const {
    return data::status_data().hp;
}

bool player_unit_t::set_hp(double value, bool /*clamp*/, double /*maximum*/) {
    // Under this difficulty flag a value such as 0.4 or -20 is stored as 1. The clamp and maximum
    // arguments have no effect here, so a caller that needs an upper limit must apply it first.
    // The result is false in either case.
    if (data::current_difficulty().has(info::difficulty_flag_t::party_never_falls) && value < 1) {
        value = 1;
    }
    data::edit_status_data().hp = value;
    return false;
}

bool player_unit_t::set_hp(double value, bool clamp) {
    return set_hp(value, clamp, max_hp());
}

void player_unit_t::normal_attack(attack_desc_t& out, std::int32_t& extra) {
    gameid::ITEM_ID kept = data::status_data().pending.attack_item_id;
    const gameid::ITEM_ID before = kept;
    const bool own = item_attack(*this, kept, out, extra);
    // The decision is made on a local copy, and the status is opened for editing when the copy
    // differs.
    if (kept != before) {
        data::edit_status_data().pending.attack_item_id = kept;
    }
    if (!own) {
        unit_t::normal_attack(out, extra);
    }
}

bool player_unit_t::attack_overridden() const {
    // A stored decision answers at once: the none mark gives false, another id gives true.
    const gameid::ITEM_ID kept = data::status_data().pending.attack_item_id;
    if (kept != 0) {
        return kept != no_attack_item;
    }
    attack_desc_t desc;
    std::int32_t extra = 0;
    // Runs the full rule for its decision. The cast is needed because normal_attack is not const,
    // and the call also stores the attack item, so asking this question can write to the status.
    const_cast<player_unit_t*>(this)->normal_attack(desc, extra);
    return !desc.valid;
}

bool player_unit_t::refresh_entry_state() {
    data::status_data_t& status = data::edit_status_data();
    // The old values are saved before being marked undecided; the two calls below then fill them
    // in again. A player who gains unlimited turns goes from, say, 3 to 0, because turn_allowance
    // stores nothing in that case, and this counts as a change.
    const std::int32_t allowance_before = status.pending.turn_allowance;
    const std::int32_t flags_before = status.pending.status_mask;
    status.pending.turn_allowance = 0;
    status.pending.status_mask = -1;
    static_cast<void>(turn_allowance());
    static_cast<void>(status_flags());
    const data::status_data_t& now = data::status_data();
    const bool changed = now.pending.turn_allowance != allowance_before || now.pending.status_mask != flags_before;
    if (changed) {
        // Refreshing the equipment drops the stored values too: keep the fresh ones for the next comparison.
        clear_caches();
        static_cast<void>(turn_allowance());
        static_cast<void>(status_flags());
    }
    return changed;
}

turn_allowance_t player_unit_t::turn_allowance() {
    // Tested before the stored count, so that the passive takes effect even while an older count
    // is still kept.
    if (has_passive(unlimited_turns_passive)) {
        return {0, true};
    }
    if (const std::int32_t cached = data::status_data().pending.turn_allowance; cached != 0) {
        return {cached, false};
    }
    const std::int32_t count = player_turn_allowance(*this);
    data::edit_status_data().pending.turn_allowance = count;
    return {count, false};
}

std::unique_ptr<advance_conditions_result_t> player_unit_t::advance_conditions() {
    return unit_t::advance_conditions();
}

void player_unit_t::passive_stat_bonus(stat_block_t& out, const stat_block_t& base) const {
    unit_t::passive_stat_bonus(out, base);
    add_dungeon_hp_bonus(out);
}

void player_unit_t::equipment_stats(stat_block_t& out, const stat_block_t& base) const {
    // Replaces the whole of out, while add_equipment_stats adds to what is there.
    out = equipment_cache_.stats(*this, base);
}

void player_unit_t::add_equipment_stats(stat_block_t& inout, const stat_block_t& base) const {
    equipment_cache_.add(*this, inout, base);
}

bool player_unit_t::change_race(const info::unitinf_t* race, bool kind_flag, bool forced, std::int32_t arg) {
    bool changed = false;
    // The bit is updated and the caches are dropped before the base change runs, so that it works
    // with the new state.
    if (((type & type_bit::player_transformed) != 0) != kind_flag) {
        type = kind_flag ? type | type_bit::player_transformed : type & ~type_bit::player_transformed;
        equipment_cache_.reset();
        data::store_changed();
        unit_t::clear_caches();
        changed = true;
    }
    // The base call must stand on the left: with changed first, the short circuit would skip the
    // race change whenever the bit had flipped.
    return unit_t::change_race(race, kind_flag, forced, arg) || changed;
}

const data::passive_map_t& player_unit_t::passive_holder() const {
    return player_passive_holder();
}

data::timed_passive_map& player_unit_t::conditions_for_update() {
    return data::edit_status_data().timed;
}

void player_unit_t::immunities(std::vector<gameid::CONDITION_ID>& out) const {
    // The base unit's immunities come first and the floor rule's is appended, without a check for
    // duplicates.
    unit_t::immunities(out);
    if (unit_hooks().floor_rule_immunity && unit_hooks().floor_rule_immunity(main())) {
        out.push_back(rule_immunity);
    }
}

const data::timed_passive_map& player_unit_t::conditions() const {
    return data::status_data().timed;
}

void player_unit_t::clear_caches() {
    equipment_cache_.reset();
    data::store_changed();
    unit_t::clear_caches();
}

// Stores the value as given, without a range check; player_mp_capped applies the limits on
// reading. The same holds for the tp pair.
void player_set_mp(std::int32_t value) {
    data::edit_status_data().mp = value;
}

void player_set_tp(std::int32_t value) {
    data::edit_status_data().tp = value;
}

void player_set_deviltry(float value) {
    data::edit_status_data().dp = value;
}

std::int32_t player_mp() {
    return data::status_data().mp;
}

std::int32_t player_tp() {
    return data::status_data().tp;
}

float player_deviltry() {
    return data::status_data().dp;
}

// Limits the result and leaves the stored value alone: with a maximum of 80, a stored 120 reads as
// 80 and -5 as 0.
std::int32_t player_mp_capped() {
    const std::int32_t mp = player_mp();
    return mp < 0 ? 0 : std::min(mp, player_max_mp());
}

std::int32_t player_tp_capped() {
    const std::int32_t tp = player_tp();
    return tp < 0 ? 0 : std::min(tp, player_tp_cap());
}

float player_max_deviltry() {
    // Read each time: the deviltry table loads again when the game state is reset.
    return static_cast<float>(info::build_deviltry_view(99).top);
}

gauge_maxima_t player_gauge_maxima(const player_unit_t& player) {
    return {player.max_hp(), player_max_mp(), player_tp_cap(), player_max_deviltry()};
}

std::int32_t player_max_mp() {
    const std::vector<std::int32_t>& values = data::ivalue_table();
    // A table too short to hold the entry gives 0, and player_mp_capped then gives 0 too.
    return values.size() > max_mp_value ? values[max_mp_value] : 0;
}

std::int32_t player_tp_cap() {
    const std::int32_t bonus = data::has_dungeon_record() ? data::dungeon_data().tp_bonus : 0;
    // The bonus is added first, the sum is raised to at least 0, and the upper limit from the
    // configuration comes last. With 100 in cell 3, a bonus of 50 and 120 in cell 4, the result is
    // 120; a bonus of -150 gives 0.
    return std::min(config_int_or(4, 1), std::max(0, saturating_add(config_int_or(3, 1), bonus)));
}

} // namespace velmora::battle::unit
