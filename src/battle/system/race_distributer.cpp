/*
 * Draws a race by the floor's weights and settles which member of a variant family appears. The
 * system fills its distributer from the floor record on demand, pick_race draws from it, and
 * resolve_variant tosses a coin for a race with the spoofer flag. The coin's engine state is kept
 * in a script value between tosses, while its streak record is shared by the whole program.
 */
#include "battle/system/race_distributer.h"

#include "battle/system/system.h"
#include "data/random/draws.h"
#include "data/random/streak_guard.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"

#include <cmath>

namespace velmora::battle {

namespace {

constexpr std::int32_t distributer_salt = 1;
/// Where the variant coin keeps its state between tosses, and so in the save.
constexpr std::uint32_t coin_value = 37;
constexpr double even_chance = 0.5;
constexpr gameid::RACE_ID family_size = 10;
constexpr gameid::RACE_ID tails_member = 3;

/// The coin's record of the runs of equal results, for the whole program.
streak_guard_t& coin_streak() {
    static streak_guard_t streak;
    return streak;
}

Xorshift::xorshift_t<32> coin_engine() {
    const std::vector<std::int32_t>& values = data::ivalue_table();
    if (values.size() > coin_value && values[coin_value] != 0) {
        return Xorshift::xorshift_t<32>(static_cast<std::uint32_t>(values[coin_value]));
    }
    // A stored 0 counts as no state, and 0 is drawn again here: a xorshift engine that starts at 0
    // never leaves it.
    std::uint32_t state = 0;
    while (state == 0) {
        state = xorshift128_next();
    }
    return Xorshift::xorshift_t<32>(state);
}

} // namespace

race_distributer_t::race_distributer_t(const battle_seeds_t& seeds) : hitcheck_distributer_t(seeds, distributer_salt) {}

void race_distributer_t::fill(const info::floorinf_t* floor) {
    // A filled distributer keeps its entries, so clear() must come before another floor's weights.
    if (!entries.empty() || floor == nullptr) {
        return;
    }
    if (const info::floorinf_t* header = info::find_floorinf_by_id(info::floorinf_t::race_header_id)) {
        for (std::size_t column = 0; column < floor->race_weights.size(); ++column) {
            const double weight = floor->race_weights[column];
            if (weight > 0) {
                // The floor gives the weight, and the same column of the header record gives the
                // race id.
                entries.push_back({weight, static_cast<std::int32_t>(std::trunc(header->race_weights[column]))});
            }
        }
    }
    prepare();
}

void race_distributer_t::clear() {
    entries.clear();
    prepare();
}

race_distributer_t& system_t::race_distributer() {
    if (!race_distributer_) {
        race_distributer_ = std::make_shared<race_distributer_t>(seeds);
    }
    if (race_distributer_->entries.empty() && floor_context.record != nullptr) {
        race_distributer_->fill(floor_context.record);
    }
    return *race_distributer_;
}

picked_race_t pick_race(system_t& system) {
    race_distributer_t& races = system.race_distributer();
    // With weights 2, 3 and 5, a v of 4 passes the first entry, drops to 2 and picks the second.
    // If no entry matches, the race stays 0.
    double v = races.low + uniform_real_53(races.engine) * (races.high - races.low);
    gameid::RACE_ID chosen = 0;
    for (const distributer_t::entry_t& entry : races.entries) {
        if (entry.weight > v) {
            chosen = entry.value;
            break;
        }
        v -= entry.weight;
    }
    return resolve_variant(chosen);
}

picked_race_t resolve_variant(gameid::RACE_ID id) {
    const info::unitinf_t* record = info::find_unitinf(id);
    if (record == nullptr || !record->has(info::unit_flag_t::spoofer)) {
        return {id, record};
    }
    Xorshift::xorshift_t<32> coin = coin_engine();
    const bool heads = coin_streak().roll(coin, even_chance);
    // Race 14 belongs to family 10, so heads gives 10 and tails 13.
    const gameid::RACE_ID family = id / family_size * family_size;
    const gameid::RACE_ID candidate = heads || id == 0 ? family : family + tails_member;
    // Stored whatever the toss gave, so that the next one continues the sequence.
    data::set_ivalue(coin_value, static_cast<std::int32_t>(coin.state()));
    // A candidate without a record falls back to the race that was asked for.
    if (candidate != id) {
        if (const info::unitinf_t* other = info::find_unitinf(candidate)) {
            return {other->id, other};
        }
    }
    return {id, record};
}

} // namespace velmora::battle
