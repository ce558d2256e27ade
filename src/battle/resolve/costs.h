#pragma once

#include "platform/math/geometry.h"

#include <cstdint>
#include <vector>

/// The rules of what a use costs and leaves behind, apart from the battle: the cost of a signed charge, the TP
/// warnings, the flight time of a thrown item and the cells that an attack passes over.
namespace velmora::battle::logic {

/// What a signed cost takes from a current value: a negative cost spends everything left, and at least its magnitude.
/// Only a result above 0 is charged.
[[nodiscard]] std::int32_t use_cost(std::int32_t cost, std::int32_t current);

/// The voice event that a fall of TP sets off, at most one.
struct tp_warning_t {
    static constexpr std::int32_t low = 33;
    static constexpr std::int32_t empty = 34;

    std::int32_t event = 0;
    /// The fall passed 20: the hunger support skills get their turn.
    bool hungry = false;

    friend bool operator==(const tp_warning_t&, const tp_warning_t&) = default;
};
[[nodiscard]] tp_warning_t tp_warning(std::int32_t before, std::int32_t after);

/// Seconds, at most 1, that a thrown item takes to a cell from the thrower's centre.
[[nodiscard]] double flight_time(math::point_t cell, float start_x, float start_y, float value_a, std::int32_t span);

/// The cells between a unit and where its attack lands, as x + width * y, sorted and without the unit's own cells.
/// A one-cell unit striking one cell along a line passes the cells strictly between; any other attack samples each
/// focus cell's line from the unit's centre every quarter cell.
[[nodiscard]] std::vector<std::int32_t> attack_path(const math::rect_t& user, std::int32_t user_size,
                                                    const math::rect_t& focus,
                                                    const std::vector<std::int32_t>& focus_cells, std::int32_t width);

/// The focus cells and that path, merged: every floor object there is touched by the attack.
[[nodiscard]] std::vector<std::int32_t> trail_cells(std::vector<std::int32_t> focus_cells,
                                                    const std::vector<std::int32_t>& path);

/// Chebyshev distance between the nearest cells of two rectangles, computed wide.
[[nodiscard]] std::int64_t rect_gap(const math::rect_t& a, const math::rect_t& b);

} // namespace velmora::battle::logic
