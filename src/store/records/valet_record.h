#pragma once

#include "data/tables/level.h"

#include <array>
#include <cstdint>
#include <map>

namespace velmora::data {

/// Elements 1 to 3 are a companion's three allotments. Element 0 stays 0 and is not saved.
using youkon_t = std::array<std::int32_t, 4>;

/// A recruited companion.
struct valet_record_t {
    std::int32_t unit_id = 0;
    youkon_t youkon{};
    bool temporary = false; ///< Summoned for a while. It comes from the unit table and is not saved.
    info::level_record_t level;

    friend bool operator==(const valet_record_t&, const valet_record_t&) = default;
};

/// By unit id.
using valet_map_t = std::map<std::int32_t, valet_record_t>;

/// The growth of a companion of an earlier title, which waits for its race to be recruited.
struct valet_build_t {
    std::int32_t best_exp = 0;
    std::int32_t youriki = 0;
    std::int32_t youriki_rank = 0;
    youkon_t youkon{};

    friend bool operator==(const valet_build_t&, const valet_build_t&) = default;
};

/// By race number.
using build_map_t = std::map<std::int32_t, valet_build_t>;

} // namespace velmora::data
