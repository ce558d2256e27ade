#include "battle/unit/kinds.h"
#include "battle/unit/player_rules.h"
#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "store/passives/holders.h"
#include "store/state/derived.h"
#include "store/state/tables.h"

namespace velmora::battle::unit {

namespace {

constexpr std::int32_t level_cap_cell = 6;
constexpr std::int32_t default_level_cap = 100;
constexpr std::int32_t unlimited_turns_passive = 29;
constexpr gameid::ITEM_ID no_attack_item = 0x22ffffff;

} // namespace

struct bogey_unit_t::equipment_cache_t {
    /// The store's change counter when it was worked out: any change of the game state may change what is worn.
    std::int32_t key = 0;
    stat_block_t base{};
    stat_block_t result{};
};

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
    return config_int_or(level_cap_cell, default_level_cap);
}

info::level_result_t bogey_unit_t::set_level(std::int32_t /*level*/) {
    return {};
}

info::level_result_t bogey_unit_t::add_experience(std::int32_t /*amount*/) {
    return {};
}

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
    attack_desc_t desc;
    std::int32_t extra = 0;
    const_cast<bogey_unit_t*>(this)->normal_attack(desc, extra);
    return !desc.valid;
}

turn_allowance_t bogey_unit_t::turn_allowance() {
    if (has_passive(unlimited_turns_passive)) {
        return {0, true};
    }
    if (turn_allowance_cache_ == 0) {
        turn_allowance_cache_ = player_turn_allowance(*this);
    }
    return {turn_allowance_cache_, false};
}

std::unique_ptr<advance_conditions_result_t> bogey_unit_t::advance_conditions() {
    return std::make_unique<advance_conditions_result_t>();
}

void bogey_unit_t::passive_stat_bonus(stat_block_t& out, const stat_block_t& base) const {
    unit_t::passive_stat_bonus(out, base);
    if (data::has_dungeon_record()) {
        out[0] += data::dungeon_data().max_hp_bonus;
    }
}

void bogey_unit_t::equipment_stats(stat_block_t& out, const stat_block_t& base) const {
    const std::int32_t key = data::store_change_counter();
    if (equipment_cache_ && equipment_cache_->key == key && equipment_cache_->base == base) {
        out = equipment_cache_->result;
        return;
    }
    const auto& hook = unit_hooks().equipment_stats;
    out = hook && record() ? hook(base, record()->id) : stat_block_t{};
    equipment_cache_ = std::make_unique<equipment_cache_t>(equipment_cache_t{key, base, out});
}

void bogey_unit_t::add_equipment_stats(stat_block_t& inout, const stat_block_t& base) const {
    stat_block_t added;
    equipment_stats(added, base);
    for (std::size_t i = 0; i < inout.size(); ++i) {
        inout[i] += added[i];
    }
}

const data::passive_map_t& bogey_unit_t::passive_holder() const {
    static const data::passive_map_t none;
    const data::passive_map_ptr shared = data::current_player_passives();
    return shared ? *shared : none;
}

data::timed_passive_map& bogey_unit_t::conditions_for_update() {
    return data::edit_status_data().timed;
}

void bogey_unit_t::immunities(std::vector<gameid::CONDITION_ID>& /*out*/) const {}

const data::timed_passive_map& bogey_unit_t::conditions() const {
    return data::status_data().timed;
}

void bogey_unit_t::reset_turn_caches() {
    turn_allowance_cache_ = 0;
    attack_item_ = 0;
    equipment_cache_.reset();
    clear_caches();
}

} // namespace velmora::battle::unit
