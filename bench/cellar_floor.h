#pragma once

#include "drive/drive.h"

#include <memory>
#include <string_view>

namespace bench {

/// The whole game in this process on the sample, as at a player's first start: with a new home folder of its own,
/// named after `name`. A game still kept ends first.
[[nodiscard]] std::unique_ptr<drive_t> start_sample_game(std::string_view name);
/// The same on another game folder.
[[nodiscard]] std::unique_ptr<drive_t> start_game(std::string_view name, const std::string& folder);

/// Keeps the game in `slot` until the benchmarks are over, when `end_kept_games` ends it: a game ends while the rest of
/// the program still stands, never among the process's last destructors.
void keep_until_the_end(std::unique_ptr<drive_t>& slot);

/// Ends every game still kept.
void end_kept_games();

/// The whole game in this process, played from the title onto the sample's first cellar floor, where Mira, her
/// companion and the rats stand. It is made on first use and kept until reset.
std::unique_ptr<drive_t>& cellar_floor();

/// How large the first cellar floor is laid out: the sample's, or its blocks' sides and least rooms grown so that the
/// floor covers about twice or four times the area.
enum class floor_area_t { sample, twice, four_times };

/// The same game onto a first cellar floor of that area, played from the title anew. A game still kept ends first.
std::unique_ptr<drive_t>& cellar_floor(floor_area_t area);

} // namespace bench
