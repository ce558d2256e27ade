#pragma once

#include "battle/act/order.h"
#include "data/game_id.h"
#include "platform/math/geometry.h"
#include "store/records/reserve.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// What the reservations share when they take a unit off the floor for a while, remove floor objects, and bring a
/// unit back: the moves in the rules and the orders that show them.
namespace velmora::battle::kinds {

/// The area of a unit that is off the floor.
[[nodiscard]] math::rect_t off_floor_area(std::int32_t size);
/// A unit whose x or y is negative is off the floor.
[[nodiscard]] bool is_off_floor(const unit::unit_t& unit);

struct removed_objects_t {
    std::vector<gameid::UNIT_ID> ids;
    bool any = false;
};
/// Removes the floor objects of a data id, in the floor's object order; objects that no longer exist are dropped.
removed_objects_t remove_floor_objects(std::int32_t data_id);
/// The same for a reservation of floor objects, with an order that removes each one's actor.
void make_del_unit_actor(const data::reserve_t& reservation, act::order_list_t& orders);

struct placed_t {
    bool facing_changed = false;
    bool placed = false;
    std::shared_ptr<unit::unit_t> unit;
};
/// Puts a unit that is off the floor back at its reserved cell, or the free cell nearest to it, or the rectangle's
/// centre, turned toward that centre; a unit on the floor stays where it is.
placed_t place_unit(math::point_t reserved, unit::unit_t& unit, const math::rect_t* rectangle);
/// The unit of the id in the battle's unit map, placed.
placed_t find_and_place(gameid::UNIT_ID id, math::point_t reserved, const math::rect_t* rectangle);

/// When the unit holds or is held under condition 0x24000007, its passive display is built again.
void refresh_hold_display(unit::unit_t& unit, act::action_t* order, act::order_list_t* orders);
/// An order that shows the unit where it stands now.
void make_imm_move(act::order_list_t& orders, const unit::unit_t& unit, gameid::UNIT_ID issuer = 0);

/// The order puts the unit's actor where the unit now stands, turned as it is, at the end of its performance: on the
/// cell the unit came back or was moved to, or far outside the floor while the unit is off it, so that no body stays
/// behind on a cell that the unit has left.
void show_where_it_stands(act::action_t& order, const unit::unit_t& unit);

/// Takes the user of an order off the floor; the order's record of it follows.
void lift_user(act::action_t& order, unit::unit_t& user);
/// Puts the order's user back, toward the rectangle; the order's record of it follows.
void return_user(act::action_t& order, math::point_t reserved, const math::rect_t& rectangle);
/// Brings the reservation's unit back to its reserved cell, and the given unit there too when it is another.
void move_unit_to(const data::reserve_t& reservation, act::order_list_t& orders, unit::unit_t* also);

} // namespace velmora::battle::kinds
