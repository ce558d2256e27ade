#pragma once

#include "battle/act/records.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

/// The records of a use's order that the state kinds add to the act suborders.
namespace velmora::battle::kinds {

/// The bombs that a use throws: from the user's centre onto their cells.
struct thrown_bombs_so final : act::recorded_t {
    [[nodiscard]] std::string_view name() const override { return "thrown_bombs_t"; }

    struct bomb_t {
        gameid::UNIT_ID unit = 0;
        std::weak_ptr<const void> use_counter;
        std::shared_ptr<int> counter;
        math::point_t cell;
    };
    math::vec2_t from;
    std::vector<bomb_t> bombs;
};

} // namespace velmora::battle::kinds
