#pragma once

#include "platform/math/geometry.h"

#include <cstdint>
#include <optional>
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

/// The party's MP, TP and DP: what is stored (MP and TP may be below 0) and the maxima.
struct party_values_t {
    std::int32_t mp = 0;
    std::int32_t tp = 0;
    float dp = 0;
    std::int32_t mp_max = 0;
    std::int32_t tp_max = 0;
    float dp_max = 0;

    /// The values that a cost reads: clamped to [0, maximum].
    [[nodiscard]] party_values_t current() const;
};

/// What a use of the player's costs: its signed MP and TP costs and its DP cost.
struct use_costs_t {
    std::int8_t mp = 0;
    std::int8_t tp = 0;
    std::int16_t dp = 0;
    /// The skill spends no DP.
    bool no_dp = false;
    /// Bits of the floor's flag byte: 1 spends no MP, 5 no TP.
    std::uint8_t floor_flags = 0;
    /// The player holds the passive that spares TP.
    bool tp_spared = false;
};

/// What charging the player's costs changes. Unset fields did not change.
struct player_charge_t {
    bool charged = false;
    std::optional<std::int32_t> mp;
    std::optional<std::int32_t> tp;
    std::optional<float> dp;
    /// MP is at 0 or below after the charge: the support skills of running out get their turn.
    bool mp_empty = false;
    tp_warning_t warning;
};
[[nodiscard]] player_charge_t charge_player(const party_values_t& party, const use_costs_t& costs);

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
