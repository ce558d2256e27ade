#pragma once

#include "store/import/series.h"
#include "store/records/item_record.h"
#include "store/records/valet_record.h"

#include <cstdint>
#include <vector>

/// What an import carries from the games of earlier titles into this one.
namespace velmora::data {

namespace salvage_flag {
inline constexpr std::uint32_t third_weapons = 1; ///< The weapons of the third type, and those of the fourth.
inline constexpr std::uint32_t fourth_weapons = 2;
inline constexpr std::uint32_t the_rest = 4; ///< All items but weapons, the companions' growth and the storage's size.
inline constexpr std::uint32_t start_afresh = 1u << 30;
} // namespace salvage_flag

/// It is not saved, and outlasts loads and resets.
struct salvage_t {
    std::vector<item_record_t> items; ///< Without their info, which a reset would leave dangling.
    build_map_t builds;
    std::int32_t storage_expansions = 0;
};

[[nodiscard]] salvage_t& salvage();

/// Copies from the store, which holds a game of that title.
void salvage_store(series_title_t title, std::uint32_t flags);

} // namespace velmora::data
