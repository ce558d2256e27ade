#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "data/game_id.h"

namespace velmora::battle {

class system_t;

/// A battle unit as the stage sees it: its record id and the 16-bit flag word of its record (the two low bytes a
/// thrown weapon reads). Nothing for an id that the battle does not know.
[[nodiscard]] std::optional<std::pair<std::int32_t, std::uint32_t>> stage_unit_of(const system_t& system,
                                                                                  gameid::UNIT_ID unit);

/// Lets every new scene's stage ask the battle for its units. Call after the stage facade is connected: it wraps
/// the scene's facade maker.
void connect_stage_unit_links();

} // namespace velmora::battle
