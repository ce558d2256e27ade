/*
 * Turns a defeat into numbers: a worth in experience, its split between the receivers, the growth
 * of a level record, the gold that fits in the purse, and the pick of a special drop. No state is
 * kept between calls; grow and shuffle_drops change what they are given, and the rest work from
 * their arguments alone. The worth stays a double from defeat_experience into experience_shares,
 * so it is cut to whole points after the rates have been applied.
 */
#include "battle/ai/growth.h"

#include "data/random/draws.h"
#include "data/tables/difficulty.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::ai {

namespace {

constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();

/// The killer's side bits.
constexpr std::uint32_t player_side = 1u << 0;
constexpr std::uint32_t companion_side = 1u << 1;

// A small positive share still pays: 0.4 truncates to 0 and is raised to 1. Zero, negative values
// and NaN fail the comparison and give 0.
std::int32_t share_of(double x) {
    return x > 0 ? std::max(saturating_trunc(x), 1) : 0;
}

/// A level change that passed the cap from below leaves the record at the start of its level.
bool reached_cap(const info::level_result_t& change, std::int32_t cap) {
    // A record whose old maximum was already at the cap fails the first half, so later gains at
    // the cap do not count as reaching it.
    return change.old_max_level < cap && cap <= change.max_level;
}

} // namespace

std::int32_t saturating_add(std::int32_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, int_min, int_max));
}

std::int32_t saturating_trunc(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Both range tests must come before the cast, because converting a double outside the int
    // range is undefined in C++.
    if (value >= 2147483647.0) {
        return int_max;
    }
    if (value <= -2147483648.0) {
        return int_min;
    }
    return static_cast<std::int32_t>(value);
}

double defeat_experience(const defeat_worth_t& worth) {
    if (worth.no_experience) {
        return 0;
    }
    const double base = std::isnan(worth.base) ? 0.0 : double{worth.base};
    const std::int64_t n = worth.level;
    double h = 0;
    if (n > 1) {
        // An empty level table has no bonus to give.
        double bonus = 0;
        if (!worth.levels.empty()) {
            const std::int64_t last = static_cast<std::int64_t>(worth.levels.size()) - 1;
            // A level past the end of the table uses the last record's bonus.
            bonus = worth.levels[static_cast<std::size_t>(std::min(n, last))].defeat_bonus;
        }
        // For example, level 3 with base 10 and no bonus gives 1.2 + 10 = 11.2, rounded up to 12;
        // one halving then makes it 6.
        h = std::ceil(static_cast<double>(n) * base * 0.04 + base + bonus);
    } else {
        h = std::abs(base) + 1;
    }
    if (worth.halvings > 0) {
        h = std::ldexp(h, -worth.halvings);
    }
    if (base < 0) {
        h = -h;
    }
    // The minimum of 1 applies before the floor factor, so a factor of 0.5 can still return 0.5.
    h = std::max(h, 1.0);
    double r = std::floor(h);
    if (r > 0) {
        r *= worth.floor_factor;
    }
    // std::max passes on a NaN in its first argument, so NaN can get this far and is turned into
    // no experience here.
    return std::isnan(r) ? 0.0 : r;
}

std::int32_t level_offset(const info::difficultyinf_t& difficulty, std::int32_t floor_number, bool key_unit) {
    return info::pick_step_value(floor_number,
                                 key_unit ? difficulty.key_enemy_level_offsets : difficulty.enemy_level_offsets, 0);
}

shares_t experience_shares(double total, const std::uint32_t* killer_type, bool defeated_key_or_special,
                           const share_rates_t& rates) {
    // Written as a negation so that a NaN total also gives empty shares.
    if (!(total > 0)) {
        return {};
    }
    if (defeated_key_or_special) {
        const std::int32_t all = std::max(saturating_trunc(total), 1);
        return {all, all, all};
    }
    const bool player_killed = killer_type && (*killer_type & player_side) != 0;
    const bool companion_killed = killer_type && (*killer_type & companion_side) != 0;
    // With total 100, own_kind 0.75, field 0.5 and reserve 0.25, a player kill gives 75, 50 and
    // 25. The reserve rate does not depend on the killer, and without a killer the plain rates
    // apply.
    return {share_of(total * (player_killed ? rates.own_kind : rates.player)),
            share_of(total * (companion_killed ? rates.own_kind : rates.field)), share_of(total * rates.reserve)};
}

std::int32_t reserve_gain(std::int32_t experience, std::int32_t best, std::int32_t field_share,
                          std::int32_t reserve_share) {
    // With best 1000, field share 50 and reserve share 30, a companion at 100 gains 50, one at
    // 1000 gains 30, and one at 2000 would get a negative result, which the clamp raises to 1.
    const std::int64_t reach = std::min(std::int64_t{experience} + field_share, std::int64_t{best} + reserve_share);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(reach - experience, 1, int_max));
}

info::level_result_t grow(info::level_record_t& record, std::int32_t amount, std::int32_t cap) {
    const info::level_result_t change = record.set_experience(saturating_add(record.experience, amount), cap);
    if (change.kind != info::level_result_t::kind_t::unchanged && reached_cap(change, cap)) {
        // The change was taken before this reset, so the caller still sees the levels that the
        // gain produced.
        record.normalize(info::level_record_t::mode_t::reset);
    }
    return change;
}

std::int32_t gold_gain(std::int32_t purse, std::int32_t carried, std::int32_t limit) {
    if (carried <= 0) {
        return 0;
    }
    const std::int64_t current = std::max(purse, 0);
    // A purse of 90 with 20 carried and a limit of 100 gains 10. A purse already over the limit
    // gives a negative difference, which is returned as 0, so gold is not taken away.
    const std::int64_t gain = std::min(current + carried, std::int64_t{limit}) - current;
    return gain > 0 ? static_cast<std::int32_t>(gain) : 0;
}

void shuffle_drops(std::vector<drop_candidate_t>& candidates, Xorshift::xorshift_t<32>& engine) {
    random_shuffle(engine, candidates);
}

const drop_candidate_t* pick_drop(const std::vector<drop_candidate_t>& candidates, std::int32_t kind_factor,
                                  double unit) {
    if (candidates.empty()) {
        return nullptr;
    }
    double total = 0;
    for (const drop_candidate_t& candidate : candidates) {
        total += candidate.weighted_kind ? candidate.weight * kind_factor : candidate.weight;
    }
    // With weights 10 (weighted kind) and 30 and a factor of 3, the total is 60. A unit of 0.5
    // draws 30, loses 10 to the first and lands on the second with 20.
    double draw = unit * total;
    for (const drop_candidate_t& candidate : candidates) {
        if (draw <= candidate.weight) {
            return &candidate;
        }
        draw -= candidate.weight;
    }
    // The factor raises the total but not the steps of the walk, so a high draw can outlast the
    // list: in the same example a unit of 0.9 draws 54 and still has 14 left. The pointer refers
    // into the caller's vector and lasts only while that is unchanged.
    return &candidates.back();
}

} // namespace velmora::battle::ai
