#pragma once

#include "data/game_id.h"
#include "data/tables/level.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

namespace velmora::battle::ai {

/// The log lines of a level change, and the units that learned something with where to show it.
struct levelup_lines_t {
    std::vector<std::shared_ptr<const std::u16string>> lines;
    std::map<gameid::UNIT_ID, math::rect_t> learners;
};

/// A fall gives one line; a rise names the unit, and what the player (on a new maximum level) or a companion learned.
/// A companion's learning is shown at `position` when one is given.
[[nodiscard]] levelup_lines_t levelup_messages(const unit::unit_t& unit, const info::level_result_t& change,
                                               std::int32_t old_level, const math::point_t* position);

} // namespace velmora::battle::ai
