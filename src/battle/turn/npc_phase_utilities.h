#pragma once

#include "battle/turn/turn_battle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace velmora::info {
struct skillinf_t;
}

namespace velmora::battle::turn {

/// The units that the rules moved outside the npc phase's own look at the cells (`phase_cells_t`), which finds them
/// beside those that it saw move.
class cell_tracker_t {
public:
    /// Emptied by every fill and query of the phase's cells.
    [[nodiscard]] static std::vector<std::weak_ptr<unit::unit_t>>& extra_moved();
};

/// The unit's cell as x + width * y, -1 off the grid.
[[nodiscard]] std::int32_t cell_of(turn_battle_t& battle, const unit::unit_t& unit);

struct reaction_pick_t {
    const info::skillinf_t* skill = nullptr;
    std::int32_t facing = 0;
};
/// The skill of a reaction and the facing from which it reaches the target: the current one, else the nearest of up to
/// three steps either way. The opposite facing is never tried.
[[nodiscard]] reaction_pick_t reaction_choice(unit::unit_t& reactor, unit::unit_t& target,
                                              const info::skillinf_t* skill, bool forced);

/// The unit picks up what lies under it: for each object an item pop-up, its removal, a sound and a line; a line for
/// each object that stays. Answers the battle's result flag.
bool pick_up_under(order_list_t& orders, unit::unit_t& unit);

} // namespace velmora::battle::turn
