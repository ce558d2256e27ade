#pragma once

#include "data/tables/difficulty.h"

#include <cstdint>

namespace velmora::data {

/// The script variable "Difficulty".
[[nodiscard]] std::int32_t chosen_difficulty();
/// Its record, until the game state is reset.
[[nodiscard]] const info::difficultyinf_t& current_difficulty();

} // namespace velmora::data
