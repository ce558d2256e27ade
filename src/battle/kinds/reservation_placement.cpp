/*
 * Takes units off the floor, brings them back to a reserved cell or near it, and removes reserved
 * floor objects, with the orders that show it. Being off the floor is not a flag but a rectangle
 * with a negative corner, which lifting writes and placing looks for. Both ways of returning a
 * unit go through find_and_place, and its result tells them which parts of an order need updating.
 * Rules are changed first and orders are filled from the unit afterwards, so that they carry its
 * new place.
 */
#include "battle/kinds/reservation_placement.h"

#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/appearance_orders.h"
#include "battle/act/move_orders.h"
#include "battle/kinds/kind_services.h"
#include "battle/resolve/cells.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "foundation/util/points.h"
#include "interface/interface.h"

namespace velmora::battle::kinds {

using math::point_t;
using math::rect_t;

namespace {

constexpr gameid::CONDITION_ID held_condition = 0x24000007;
// Further tries after the wanted cell itself, which is tested first.
constexpr std::int32_t spiral_tries = 99;

// Needs both the placement service's consent and a cell that no floor unit's rectangle contains.
// Empty entries in the unit list are skipped.
bool cell_free(const unit::unit_t& unit, point_t cell) {
    if (!kind_services().can_place_at(unit, cell.x, cell.y)) {
        return false;
    }
    for (const auto& other : kind_services().floor_units()) {
        if (other && other->rect.contains(cell)) {
            return false;
        }
    }
    return true;
}

point_t centre_cell(const rect_t& rect) {
    // Halves are rounded down: a side from 2 to 5 gives 3, and one from 4 to 5 gives 4.
    return {(rect.right - rect.left) / 2 + rect.left, (rect.bottom - rect.top) / 2 + rect.top};
}

} // namespace

rect_t off_floor_area(std::int32_t size) {
    // Keeps the unit's width and height: size 2 gives {-100, -100, -98, -98}. The negative corner
    // is what is_off_floor recognises.
    return {-100, -100, size - 100, size - 100};
}

bool is_off_floor(const unit::unit_t& unit) {
    return unit.rect.left < 0 || unit.rect.top < 0;
}

removed_objects_t remove_floor_objects(std::int32_t data_id) {
    removed_objects_t removed;
    for (const auto& object : kind_services().floor_objects()) {
        if (object && object->record() && object->record()->id == data_id) {
            removed.ids.push_back(object->id());
        }
    }
    // Removal waits until the ids are collected, so the object list is not changed while it is
    // being walked.
    for (const auto id : removed.ids) {
        kind_services().remove_floor_object(id);
    }
    removed.any = !removed.ids.empty();
    // The floor is told once for the whole batch, and not at all when nothing matched.
    if (removed.any) {
        kind_services().floor_objects_changed();
    }
    return removed;
}

void make_del_unit_actor(const data::reserve_t& reservation, act::order_list_t& orders) {
    // In other kinds of reservation the first parameter is not a data id, so they must not reach
    // the removal.
    if (reservation.kind != data::reserve_t::kind_t::floor_objects) {
        return;
    }
    for (const auto id : remove_floor_objects(reservation.parameters[0]).ids) {
        auto order = std::make_shared<act::del_unit_actor_t>(id, 0.0);
        order->unit = id;
        orders.push_back(std::move(order));
    }
}

// Leaves result.unit empty, since it has only a reference; find_and_place fills it in. The placed
// flag is set whenever the unit was off the floor.
placed_t place_unit(point_t reserved, unit::unit_t& unit, const rect_t* rectangle) {
    placed_t result;
    std::int32_t d = unit.dir;
    if (is_off_floor(unit)) {
        point_t wanted = reserved;
        if (rectangle) {
            wanted = centre_cell(*rectangle);
            if (wanted != reserved) {
                // This direction only steers the search around the wanted cell; the unit's own
                // facing is not touched here. With {2, 2} reserved and a centre of {4, 2}, it is
                // the direction of (2, 0).
                d = logic::direction_of(
                    {static_cast<float>(wanted.x - reserved.x), static_cast<float>(wanted.y - reserved.y)});
            }
        }
        point_t cell = wanted;
        if (!cell_free(unit, wanted)) {
            for (std::int32_t k = 1; k <= spiral_tries; ++k) {
                // A negative direction is searched as direction 0. If no try succeeds, the wanted
                // cell stands.
                const auto offset = logic::spiral_offset(k, d < 0 ? 0 : d);
                if (!offset) {
                    break;
                }
                const point_t tried{wanted.x + offset->x, wanted.y + offset->y};
                if (cell_free(unit, tried)) {
                    cell = tried;
                    break;
                }
            }
        }
        unit.rect = {cell.x, cell.y, cell.x + unit.size, cell.y + unit.size};
        result.placed = true;
    }
    if (rectangle && *rectangle != unit.rect) {
        const auto from = rect_center(*rectangle);
        const auto to = rect_center(unit.rect);
        const math::vec2_t offset{to.x - from.x, to.y - from.y};
        if (offset.x != 0 && offset.y != 0) {
            const std::int32_t facing = logic::direction_of(offset);
            if (facing >= 0 && facing != unit.dir) {
                unit.dir = facing;
                result.facing_changed = true;
            }
        }
    }
    return result;
}

placed_t find_and_place(gameid::UNIT_ID id, point_t reserved, const rect_t* rectangle) {
    for (const auto& unit : kind_services().floor_units()) {
        if (unit && unit->id() == id) {
            placed_t result = place_unit(reserved, *unit, rectangle);
            result.unit = unit;
            return result;
        }
    }
    // The empty result has no unit, and that is how callers recognise an unknown id.
    return {};
}

// Callers here pass either the action or the order list and null for the other, depending on where
// the new display belongs.
void refresh_hold_display(unit::unit_t& unit, act::action_t* order, act::order_list_t* orders) {
    if (unit.in_hold() && unit.has_condition(held_condition)) {
        kind_services().set_passive_orders(order, orders, unit, unit.condition_ids());
    }
}

void make_imm_move(act::order_list_t& orders, const unit::unit_t& unit, gameid::UNIT_ID issuer) {
    (void)issuer;
    orders.push_back(std::make_shared<act::imm_move_t>(unit.id(), unit.position(), unit.dir));
}

void show_where_it_stands(act::action_t& order, const unit::unit_t& unit) {
    // Position and facing are read at this moment, so the unit must already have been moved or
    // parked when this is called.
    auto put = std::make_unique<act::dash_actor_t>();
    put->dir = unit.dir;
    put->cell = unit.position();
    put->id = unit.id();
    order.suborders.push_back(std::move(put));
}

void lift_user(act::action_t& order, unit::unit_t& user) {
    if (!kind_services().unit_exists(user.id())) {
        return;
    }
    // Done while the user still has its place on the floor; the next step overwrites the
    // rectangle.
    refresh_hold_display(user, &order, nullptr);
    user.rect = off_floor_area(user.size);
    order.user_area = user.rect;
    order.user.shown_area = user.rect;
    order.user.direction = user.dir;
}

void return_user(act::action_t& order, point_t reserved, const rect_t& rectangle) {
    const auto found = find_and_place(order.user.id, reserved, &rectangle);
    if (!found.unit) {
        return;
    }
    refresh_hold_display(*found.unit, &order, nullptr);
    // A user that was already on the floor keeps the areas the order holds; the facing is handled
    // separately because it can change without a placement.
    if (found.placed) {
        order.user_area = found.unit->rect;
        order.user.shown_area = found.unit->rect;
    }
    if (found.facing_changed) {
        order.user.direction = found.unit->dir;
    }
}

void move_unit_to(const data::reserve_t& reservation, act::order_list_t& orders, unit::unit_t* also) {
    const point_t reserved{reservation.parameters[0], reservation.parameters[1]};
    const auto found = find_and_place(reservation.owner_id, reserved, nullptr);
    if (found.unit) {
        refresh_hold_display(*found.unit, nullptr, &orders);
        // A unit that was on the floor all along gets no order, as nothing about it has changed.
        if (found.placed || found.facing_changed) {
            make_imm_move(orders, *found.unit);
        }
    }
    // Skipped when both are the same unit, which would get a second order. Another unit is placed
    // second: if the first now covers the reserved cell, the search moves this one to a cell
    // beside it. Its order is added even when it did not move.
    if (also && also != found.unit.get()) {
        (void)place_unit(reserved, *also, nullptr);
        make_imm_move(orders, *also);
    }
}

} // namespace velmora::battle::kinds
