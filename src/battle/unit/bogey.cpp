/*
 * Gives a unit the player's level, hit points, conditions and passives by reading them from the
 * store instead of keeping copies. Setting its level or hit points does nothing, but a change made
 * through its condition table lands in the player's own. What it keeps here is the attack item,
 * the equipment stats and the turn allowance, which last until `reset_turn_caches` empties them.
 */
#include "battle/unit/kinds.h"
#include "battle/unit/player_rules.h"
#include "battle/unit/unit_hooks.h"
#include "store/passives/holders.h"
#include "store/state/derived.h"
#include "store/state/tables.h"

namespace velmora::battle::unit {

namespace {

constexpr gameid::ITEM_ID no_attack_item = 0x22ffffff;

} // namespace

// The pursuer never hides: its npc part stays as constructed.
bogey_unit_t::bogey_unit_t(unit_params_t&& params) : npc_unit_t(std::move(params)) {}

bogey_unit_t::~bogey_unit_t() = default;

void bogey_unit_t::attach_to_actor() {
    object_t::attach_to_actor();
}

std::int32_t bogey_unit_t::level() const {
    return data::pc_level_record().level;
}

std::int32_t bogey_unit_t::shown_level() const {
    return level();
}

std::int32_t bogey_unit_t::max_level() const {
    return data::pc_level_record().max_level;
}

std::int32_t bogey_unit_t::level_cap() const {
    return player_level_cap();
}

info::level_result_t bogey_unit_t::set_level(std::int32_t /*level*/) {
    return {};
}

info::level_result_t bogey_unit_t::add_experience(std::int32_t /*amount*/) {
    return {};
}

// Passes the request on to the player that the hook finds for `main()`; without a hook or a player
// nothing happens.
void bogey_unit_t::fix_experience(bool reset) {
    const auto& find = unit_hooks().find_player;
    if (const std::shared_ptr<unit_t> player = find ? find(main()) : nullptr) {
        player->fix_experience(reset);
    }
}

std::int32_t bogey_unit_t::kind() const {
    return player_rule_kind(*this);
}

double bogey_unit_t::hp() const {
    return data::status_data().hp;
}

// Hit points written here are dropped, so neither damage nor healing of this unit reaches the
// player's store entry.
bool bogey_unit_t::set_hp(double /*value*/, bool /*clamp*/, double /*maximum*/) {
    return false;
}

bool bogey_unit_t::set_hp(double /*value*/, bool /*clamp*/) {
    return false;
}

void bogey_unit_t::normal_attack(attack_desc_t& out, std::int32_t& extra) {
    if (!item_attack(*this, attack_item_, out, extra)) {
        unit_t::normal_attack(out, extra);
    }
}

bool bogey_unit_t::attack_overridden() const {
    if (attack_item_ != 0) {
        return attack_item_ != no_attack_item;
    }
    // Zero in `attack_item_` means that no item is noted, so a trial `normal_attack` on a scratch
    // description decides.
    attack_desc_t desc;
    std::int32_t extra = 0;
    // The cast is needed because `normal_attack` is not const: it hands `attack_item_` on to
    // `item_attack`.
    const_cast<bogey_unit_t*>(this)->normal_attack(desc, extra);
    return !desc.valid;
}

turn_allowance_t bogey_unit_t::turn_allowance() {
    return kept_turn_allowance([this] { return player_turn_allowance(*this); });
}

// The conditions are the player's own, so none is worn down here and the result stays empty.
std::unique_ptr<advance_conditions_result_t> bogey_unit_t::advance_conditions() {
    return std::make_unique<advance_conditions_result_t>();
}

void bogey_unit_t::passive_stat_bonus(stat_block_t& out, const stat_block_t& base) const {
    unit_t::passive_stat_bonus(out, base);
    add_dungeon_hp_bonus(out);
}

void bogey_unit_t::equipment_stats(stat_block_t& out, const stat_block_t& base) const {
    out = equipment_cache_.stats(*this, base);
}

void bogey_unit_t::add_equipment_stats(stat_block_t& inout, const stat_block_t& base) const {
    equipment_cache_.add(*this, inout, base);
}

const data::passive_map_t& bogey_unit_t::passive_holder() const {
    return player_passive_holder();
}

data::timed_passive_map& bogey_unit_t::conditions_for_update() {
    return data::edit_status_data().timed;
}

void bogey_unit_t::immunities(std::vector<gameid::CONDITION_ID>& /*out*/) const {}

const data::timed_passive_map& bogey_unit_t::conditions() const {
    return data::status_data().timed;
}

// All the kept values go together; the zero makes `attack_overridden` work out its answer again.
void bogey_unit_t::reset_turn_caches() {
    forget_turn_allowance();
    attack_item_ = 0;
    equipment_cache_.reset();
    clear_caches();
}

} // namespace velmora::battle::unit
