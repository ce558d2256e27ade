/*
 * Works out what a defeated unit is worth and hands out experience and gold, writing straight into
 * the stored level records and script values. award_experience splits a value into shares and
 * grants them to the player first, then to each lasting companion, on the field or in reserve.
 * Callbacks report gains and level changes to the caller. One context runs through a whole award,
 * so only its first level change can be reported as the first.
 */
#include "battle/ai/growth.h"
#include "battle/unit/unit.h"
#include "data/config.h"
#include "data/tables/difficulty.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"

#include <algorithm>

namespace velmora::battle::ai {

namespace {

/// Floors with their own experience factor, btConfig 165 for the first two and 166 for the third.
constexpr std::int32_t first_factor_floor = 0x25100008;
constexpr std::int32_t second_factor_floor = 0x25100009;
constexpr std::int32_t third_factor_floor = 0x2510000A;

/// The purse is script value 3.
constexpr std::uint32_t gold_value = 3;

/// Read at each award, so that the shares follow btConfig when a new run reads the file again.
share_rates_t configured_rates() {
    return {config_double_or(21, 0.5), config_double_or(22, 0.5), config_double_or(23, 0.5), config_double_or(24, 0.5)};
}

} // namespace

void award_player_experience(award_context_t& context, unit::unit_t& player, std::int32_t amount,
                             const exp_callback_t& on_exp, const level_callback_t& on_level) {
    if (amount <= 0) {
        return;
    }
    const std::int32_t old_level = player.level();
    // The gain is reported before the cap is tested, so a player at the cap still shows it
    // although nothing is stored.
    on_exp(player, *context.defeated, amount);
    const std::int32_t cap = config_int_or(6, 100);
    if (old_level >= cap) {
        return;
    }
    info::level_record_t& record = data::edit_pc_level_record();
    const info::level_result_t change = grow(record, amount, cap);
    // The caches go before on_level is called, so the callback reads values worked out from the
    // new level.
    if (change.kind == info::level_result_t::kind_t::new_max) {
        player.clear_caches();
    }
    if (change.kind != info::level_result_t::kind_t::unchanged) {
        on_level(player, *context.defeated, change, old_level, context.first);
        context.first = false;
    }
}

void award_valet_experience(award_context_t& context, unit::unit_t& valet, std::int32_t amount,
                            const exp_callback_t& on_exp, const level_callback_t& on_level) {
    if (amount <= 0) {
        return;
    }
    const std::int32_t old_level = valet.level();
    on_exp(valet, *context.defeated, amount);
    const std::int32_t cap = data::level_cap();
    const std::int32_t race = valet.origin_record() ? valet.origin_record()->id : 0;
    data::valet_record_t* entry = data::edit_valet(race);
    // Reached after on_exp, so a companion at the cap or without an entry still has its gain
    // reported, but its record stays as it was.
    if (old_level >= cap || !entry) {
        return;
    }
    const info::level_result_t change = grow(entry->level, amount, cap);
    if (change.kind == info::level_result_t::kind_t::new_max) {
        valet.clear_caches();
    }
    // Follows the growth so that the best value takes in the new total, even when the level stays
    // the same.
    data::raise_best_exp(*entry);
    if (change.kind != info::level_result_t::kind_t::unchanged) {
        on_level(valet, *context.defeated, change, old_level, context.first);
        context.first = false;
    }
}

void award_experience(const award_field_t& field, const info::difficultyinf_t* difficulty, const unit::unit_t* killer,
                      const unit::unit_t& defeated, const exp_callback_t& on_exp, const level_callback_t& on_level,
                      double value) {
    const double factor = difficulty ? double{difficulty->experience_factor} : 1.0;
    const double total = factor * value;
    // Written as a negation so that NaN is turned away along with zero and negative totals.
    if (!(total > 0)) {
        return;
    }
    // A player below 1 hit point gets nothing. The split does not depend on this, so that share is
    // not passed on to the companions.
    unit::unit_t* player = field.player && field.player->hp() >= 1 ? field.player : nullptr;
    const std::uint32_t killer_type = killer ? killer->type : 0;
    const bool special = (defeated.type & (unit::type_bit::boss | unit::type_bit::enemy_transformed)) != 0;
    const shares_t shares = experience_shares(total, killer ? &killer_type : nullptr, special, configured_rates());

    award_context_t context{&defeated, true};
    if (player) {
        award_player_experience(context, *player, shares.player, on_exp, on_level);
    }
    const std::int32_t cap = data::level_cap();
    data::valet_map_t& valets = data::edit_dvalet_table();
    // The ids are copied out first, so callbacks that change the companion table cannot break the
    // loop; each entry is looked up again when needed. Temporary companions get no share, even on
    // the field.
    std::vector<std::int32_t> races;
    for (const auto& [race, entry] : valets) {
        if (!entry.temporary) {
            races.push_back(race);
        }
    }
    for (const std::int32_t race : races) {
        if (unit::unit_t* on_field = field.valet_on_field ? field.valet_on_field(race) : nullptr) {
            award_valet_experience(context, *on_field, shares.field, on_exp, on_level);
            continue;
        }
        data::valet_record_t* entry = data::edit_valet(race);
        if (!entry || entry->level.level >= cap) {
            continue;
        }
        const auto best = data::bexp_table().find(race);
        // A companion in reserve without a best value counts as having 0.
        const std::int32_t gain = reserve_gain(
            entry->level.experience, best == data::bexp_table().end() ? 0 : best->second, shares.field, shares.reserve);
        // A level change in reserve calls no callback but still uses up the first mark, so a
        // companion on the field handled later is reported with false.
        if (grow(entry->level, gain, cap).kind != info::level_result_t::kind_t::unchanged) {
            context.first = false;
        }
    }
}

void award_gold(const unit::unit_t& defeated, std::int32_t carried, const gold_callback_t& on_gold) {
    if (carried <= 0) {
        return;
    }
    // A negative purse counts as empty and is stored that way: with -20 in it, a gain of 50 leaves
    // 50, not 30.
    const std::int32_t purse = std::max(data::ivalue_at(gold_value), 0);
    const std::int32_t gain = gold_gain(purse, carried, config_int_or(9, 99999999));
    if (gain > 0) {
        // Stored before the callback, which therefore finds the new sum in the purse.
        data::set_ivalue(gold_value, purse + gain);
        on_gold(defeated, gain);
    }
}

double exp_of_defeated(const unit::unit_t& unit, const info::difficultyinf_t* difficulty, std::int32_t floor_number,
                       std::int32_t floor_id) {
    const info::unitinf_t* base = unit.origin_record();
    if (!base) {
        // A unit without an origin record is worth 0, a value for which award_experience grants
        // nothing.
        return 0;
    }
    const bool key_unit = (unit.type & unit::type_bit::boss) != 0;
    defeat_worth_t worth;
    worth.no_experience = difficulty && difficulty->has(info::difficulty_flag_t::no_experience);
    const std::int32_t offset = difficulty ? level_offset(*difficulty, floor_number, key_unit) : 0;
    // Level 30 with an offset of 5 counts as 25. The offset is widened before it is negated, so
    // even the lowest int32 does not overflow.
    worth.level = saturating_add(unit.level(), -std::int64_t{offset});
    worth.base = base->unit.base_experience;
    worth.halvings = base->unit.experience_halvings;
    worth.levels = info::level_table.records();
    // On other floors the factor keeps the default of defeat_worth_t.
    if (floor_id == first_factor_floor || floor_id == second_factor_floor) {
        worth.floor_factor = config_double_or(165, 1.0);
    } else if (floor_id == third_factor_floor) {
        worth.floor_factor = config_double_or(166, 1.0);
    }
    return defeat_experience(worth);
}

} // namespace velmora::battle::ai
