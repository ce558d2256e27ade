#pragma once

#include "battle/system/seeded_engines.h"
#include "data/game_id.h"

#include <cstdint>

namespace velmora::info {
struct floorinf_t;
struct unitinf_t;
} // namespace velmora::info

namespace velmora::battle {

class system_t;

/// The weighted choice of the random enemies' races of a floor, from the floor table's race columns.
class race_distributer_t final : public hitcheck_distributer_t {
public:
    /// The battle's seeds with salt 1.
    explicit race_distributer_t(const battle_seeds_t& seeds);

    /// Fills an empty list from the floor's row: each race column with a positive weight, in column order. The
    /// column header row names the races. Then prepares the list, also when nothing was found.
    void fill(const info::floorinf_t* floor);
    /// Empties the list for the next floor.
    void clear();
};

/// A unit kind chosen for the battle, with its record; null when the table has none.
struct picked_race_t {
    gameid::RACE_ID id = 0;
    const info::unitinf_t* record = nullptr;
};

/// Draws one race from the distributer, then tosses its variant; 0 when the walk finds none.
[[nodiscard]] picked_race_t pick_race(system_t& system);
/// A kind with variants becomes its first (heads) or fourth (tails) member of its family of ten, when that member
/// exists. The coin's state lives in script value 37, so that a save carries it on.
[[nodiscard]] picked_race_t resolve_variant(gameid::RACE_ID id);

} // namespace velmora::battle
