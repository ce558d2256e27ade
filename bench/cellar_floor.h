#pragma once

#include "drive/drive.h"

#include <memory>
#include <string_view>

namespace bench {

/// The whole game in this process on the sample, as at a player's first start: with a new home folder of its own,
/// named after `name`. A game still kept ends first.
[[nodiscard]] std::unique_ptr<drive_t> start_sample_game(std::string_view name);

/// Keeps the game in `slot` until the benchmarks are over, when `end_kept_games` ends it: a game ends while the rest of
/// the program still stands, never among the process's last destructors.
void keep_until_the_end(std::unique_ptr<drive_t>& slot);

/// Ends every game still kept.
void end_kept_games();

/// The whole game in this process, played from the title onto the sample's first cellar floor, where Mira, her
/// companion and the rats stand. It is made on first use and kept until reset.
std::unique_ptr<drive_t>& cellar_floor();

} // namespace bench
