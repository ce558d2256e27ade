#pragma once

#include <cstdint>

namespace velmora::battle::unit {

/// A key enemy stirs its seeds as it is made, and its controller's engines with them, each by n steps of its engine:
/// n = (c + t / stir_tick_ms) mod stir_period, with c the stirs made before in this run and t the clock in
/// milliseconds.
inline constexpr std::uint32_t stir_tick_ms = 55;
inline constexpr std::uint32_t stir_period = 13;

/// The stirs made so far in this run.
[[nodiscard]] std::uint32_t stirs_made();

} // namespace velmora::battle::unit
