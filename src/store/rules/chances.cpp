/*
 * Works out odds and weighted lists from config cells, and rolls on engines kept in shared tables.
 * Odds and lists are computed afresh on each call, while the rolls and keyed engines carry their
 * state from one call to the next.
 */
#include "store/rules/chances.h"

#include "data/config.h"
#include "foundation/util/numeric.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <cmath>

namespace velmora::data {
namespace {

constexpr std::int32_t low_level_cell = 122;
constexpr std::int32_t high_level_cell = 123;
constexpr std::int32_t low_base_cell = 124;
constexpr std::int32_t high_base_cell = 125;

/// Pairs of cells: a weight, then a value.
struct pair_cells_t {
    std::int32_t first;
    // The value cell of the final pair, so 128 to 143 holds eight pairs.
    std::int32_t last;
};
constexpr pair_cells_t first_table_cells{128, 143};
constexpr pair_cells_t second_table_cells{146, 153};

Xorshift::xorshift_t<64> salted_engine(std::uint32_t salt) {
    using engine_t = Xorshift::xorshift_t<64>;
    const engine_t engine = engine_t::from_words(static_cast<std::uint32_t>(ivalue_at(ivalue::seed_low)) ^ salt,
                                                 static_cast<std::uint32_t>(ivalue_at(ivalue::seed_high)));
    const Xorshift::seed_words_t& standard = Xorshift::standard_seed_words;
    // A xorshift state of zero would yield zeros forever. It arises when the high seed word is 0
    // and the low one equals the salt.
    return engine.state() != 0 ? engine : engine_t::from_words(standard[1] ^ salt, standard[0]);
}

} // namespace

double scaled_probability(std::int32_t level, std::int32_t count) {
    // With the fallback values the base is 12 at level 1 and 6 at level 55, so a count of 1 gives
    // 1/144 and 1/36.
    const double base = lerp_clamped(level, config_int_or(low_level_cell, 1), config_int_or(high_level_cell, 55),
                                     config_double_or(low_base_cell, 12), config_double_or(high_base_cell, 6));
    return 1 / std::pow(base, count + 1.0);
}

weighted_list_t<std::int32_t> config_weighted_list(bool second_table) {
    const pair_cells_t cells = second_table ? second_table_cells : first_table_cells;
    weighted_list_t<std::int32_t> list;
    for (std::int32_t cell = cells.first; cell < cells.last; cell += 2) {
        // A value of 0 leaves the pair out, whatever its weight.
        if (const std::int32_t value = config_int_or(cell + 1, 0); value != 0) {
            list.add(config_double_or(cell, 0), value);
        }
    }
    return list;
}

bool rdrp_roll(rdrp_roll_t part, double p) {
    rdrp_part_t& record = edit_rdrp_table().at(static_cast<std::size_t>(part));
    return record.streak.roll(record.state, p);
}

keyed_engine_lookup_t keyed_engine(std::int32_t key, std::uint32_t salt) {
    const auto [entry, created] = keyed_engines().try_emplace(key);
    // The salt matters only on a key's first lookup; later ones continue the stored engine.
    if (created) {
        entry->second.engine = salted_engine(salt);
    }
    return {entry->second, created};
}

} // namespace velmora::data
