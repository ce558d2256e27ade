#pragma once

#include "battle/act/order.h"
#include "battle/resolve/cells.h"
#include "battle/turn/free_cells.h"
#include "battle/turn/turn_battle.h"
#include "data/game_id.h"
#include "platform/math/geometry.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::unit {
class unit_t;
class lower_t;
class litem_t;
class ltrap_t;
} // namespace velmora::battle::unit

/// What lies on the floor and what comes onto it: where a unit, an object or an item may be put, an item dropped
/// beside a unit, the items a unit picks up as it stands on them, and the race groups counted at a defeat.
namespace velmora::battle {

class system_t;

/// What is put on the floor, as the placement test is told.
struct placed_thing_t {
    /// 1 a unit, 3 to 12 a floor object; any other only needs open cells.
    std::int32_t mode = 0;
    /// The thing covers size x size cells from the tested one.
    std::int32_t size = 1;
    /// Keep the cell clear of the room's listed cells (inside a room), or of every room (outside).
    bool keep_clear = false;
    /// A unit or floor object that does not count against the cell: the thing itself. 0 none.
    gameid::UNIT_ID ignored = 0;
    /// A placed unit that may stand on inanimate units.
    bool passes_inanimate = false;
};

/// Whether the thing fits with its square at the cell of the scene's floor. Every cell must be open. A unit may not
/// overlap another unit; a floor object may not overlap another object or an inanimate unit, while ordinary units
/// leave it room.
[[nodiscard]] bool may_place_on_floor(const system_t& system, const placed_thing_t& thing, logic::cell_t cell);

/// The placement test as the search spirals ask it: the query's mode, size and keep-clear flag on the scene's floor;
/// for a floor object the query's extra value is the object that does not count.
[[nodiscard]] bool floor_placement_rule(const system_t& system, const logic::placement_query_t& query,
                                        logic::cell_t cell);
/// The same on the scene that runs now.
[[nodiscard]] bool floor_placement_rule(const logic::placement_query_t& query, logic::cell_t cell);

/// The placement of a lying item: its record's kind and size, its own object left out.
[[nodiscard]] placed_thing_t placed_item(const unit::lower_t& item);

/// Lays an item beside a unit: on the first free cell of the spiral from the unit's top-left cell in its facing, or
/// on that cell itself when none is free. `cell` becomes where it lies. Null when nothing was made.
std::shared_ptr<unit::lower_t> drop_item_near(system_t& system, unit::unit_t& unit, const data::item_record_t& item,
                                              std::int32_t mode, const std::shared_ptr<int>& counter,
                                              math::point_t& cell);

/// The suborders that let a dropped item land in a use's presentation: the item shows when the use settles.
void push_landing_suborders(act::action_t& order, const std::shared_ptr<int>& counter);

/// A unit takes the items under it into the pack, as the player's steps do; the rest stays, and a floor object that
/// is no item cuts the pick-up short.
[[nodiscard]] turn::turn_battle_t::pick_up_t pick_up_under(system_t& system, unit::unit_t& unit);

/// A trap's own action: the skill of the trap's record id, used on the spot by the player with the trap as its
/// source. A trap that the player only passed over goes off without reaching anyone: its use leaves every target out
/// and its floor-wide effects do nothing. 0 when the trap has no skill or there is no player, -1 when the use moved the
/// player, else 1 for a use that took place.
std::int32_t trap_use(system_t& system, unit::ltrap_t& trap, bool passed_over, act::order_list_t& orders);

/// The race groups whose last member fell: a group of ten race ids counts once a floor.
class race_groups_t {
public:
    /// Whether the fallen unit of the race was the last of its group standing on the floor. A key unit whose record
    /// does not count it with its family is always the last.
    bool last_of_group(const system_t& system, gameid::RACE_ID race, bool key_unit);

private:
    std::vector<gameid::RACE_ID> counted_;
};

} // namespace velmora::battle
