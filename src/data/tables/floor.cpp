/*
 * Caps race weights as the floor table loads and looks floors up by two kinds of id. The table is
 * given a callback that reads one column and two caps from the config, then rewrites that column
 * on the flagged floors. Lookups return pointers into the table's own records, not copies.
 */
#include "data/tables/floor.h"

#include "data/config.h"
#include "data/game_id.h"

#include <algorithm>

namespace velmora::info {
namespace {

constexpr int capped_column_id = 98;
constexpr int first_cap_id = 99;
constexpr int second_cap_id = 100;

/// Spreads what one weight has above the cap evenly over the other positive weights.
void cap_weight(std::span<float> weights, std::size_t column, float cap) {
    // The one taken off is the capped column itself, so the total is kept: 60, 20, 20 with a cap
    // of 40 gives a share of 10 and ends as 40, 30, 30.
    const auto others = std::ranges::count_if(weights, [](float weight) { return weight > 0; }) - 1;
    if (!(weights[column] > cap) || others <= 0) {
        return;
    }
    const float share = (weights[column] - cap) / static_cast<float>(others);
    for (float& weight : weights) {
        weight += weight > 0 ? share : 0;
    }
    weights[column] = cap;
}

void cap_race_weights(std::span<floorinf_t> floors) {
    // Counted from 1, so the fallback 0 turns capping off.
    const std::int32_t column = config_int_or(capped_column_id, 0);
    if (column < 1 || column > std::ssize(floors.front().race_weights)) {
        return;
    }
    const float first_cap = config_float_or(first_cap_id, 1);
    const float second_cap = config_float_or(second_cap_id, 1);
    for (floorinf_t& floor : floors) {
        // With both flags set, the second cap wins.
        if (floor.has(floor_flag_t::second_weight_cap)) {
            cap_weight(floor.race_weights, column - 1, second_cap);
        } else if (floor.has(floor_flag_t::first_weight_cap)) {
            cap_weight(floor.race_weights, column - 1, first_cap);
        }
    }
}

} // namespace

constinit fld_t<floorinf_t> floor_table{u"btFloorFolgrin", cap_race_weights};

const floorinf_t* find_floorinf(std::int32_t id) {
    if (id_class_of(id) != id_class::stage) {
        return find_floorinf_by_id(id);
    }
    const std::span<const floorinf_t> floors = floor_table.records();
    const auto first = std::ranges::find(floors, id, &floorinf_t::stage_id);
    return first != floors.end() ? &*first : nullptr;
}

} // namespace velmora::info
