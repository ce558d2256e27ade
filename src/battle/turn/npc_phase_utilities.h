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

/// Where every unit stood, so that the units that moved since can be found.
class cell_tracker_t {
public:
    struct moved_t {
        unit_ptr unit;
        /// The cell it left, as x + width * y; -1 off the grid.
        std::int32_t from = -1;
    };
    struct changed_t {
        /// By unit id: the order of the events that follow does not depend on where the units live in memory.
        std::map<gameid::UNIT_ID, moved_t> units;
        /// Some unit of the extra list was met.
        bool extra = false;
    };

    cell_tracker_t() = default;
    explicit cell_tracker_t(turn_battle_t& battle) { fill(battle); }

    /// Takes every unit's cell, unless the unit map did not change since the last fill.
    void fill(turn_battle_t& battle);
    /// The units that stand elsewhere now, and those that the rules listed as moved.
    [[nodiscard]] changed_t changed_units(turn_battle_t& battle);

    /// Units that the rules moved outside the tracker; emptied by every fill and query.
    [[nodiscard]] static std::vector<std::weak_ptr<unit::unit_t>>& extra_moved();

private:
    struct entry_t {
        std::weak_ptr<unit::unit_t> unit;
        std::int32_t cell = -1;
    };
    std::int64_t serial_ = -1;
    std::vector<entry_t> entries_;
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
