/*
 * Picks the record whose rules apply to a difficulty, falling back towards 0 when that id has no
 * record.
 */
#include "data/tables/difficulty.h"

#include <algorithm>

namespace velmora::info {

const difficultyinf_t& find_difficultyinf(std::int32_t difficulty) {
    static constexpr difficultyinf_t default_record;
    const std::span<const difficultyinf_t> records = difficulty_table.records();
    if (records.empty()) {
        return default_record;
    }
    if (difficulty < 0) {
        // Both binary searches rely on records sorted by id. With ids -2, 0 and 3, difficulty -4
        // gives -2 and difficulty 5 gives 3.
        const auto not_below = std::ranges::lower_bound(records, difficulty, {}, &difficultyinf_t::id);
        return not_below != records.end() ? *not_below : records.front();
    }
    if (difficulty > 0) {
        const auto above = std::ranges::upper_bound(records, difficulty, {}, &difficultyinf_t::id);
        return above != records.begin() ? *(above - 1) : records.back();
    }
    const difficultyinf_t* normal = difficulty_table.find(0);
    return normal ? *normal : default_record;
}

} // namespace velmora::info
