/*
 * Checks how a unit off the floor gets back onto it, how a user is lifted off and returned, and
 * how floor objects are removed by data id. The fixture's service callbacks answer from one local
 * unit list and a 30 by 30 floor, so the functions under test see just what a test has put there.
 * Placement leaves a unit that is already on the floor where it stands, so the tests first move
 * the unit away with off_floor_area or lift_user.
 */
#include "battle/act/appearance_orders.h"
#include "battle/act/move_orders.h"
#include "battle/kinds/reservation_placement.h"
#include "battle/kinds/state_fixture.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/lower.h"

namespace velmora::battle::kinds {
namespace {

using math::point_t;

class ReservationPlacement : public test::state_kinds_t {
protected:
    ReservationPlacement() {
        // Bounds alone are tested here: a cell under another unit still answers true. What makes
        // (5, 5) taken in the first test is the unit that the list holds there.
        kind_services().can_place_at = [](const unit::unit_t&, std::int32_t x, std::int32_t y) {
            return x >= 0 && y >= 0 && x < 30 && y < 30;
        };
        kind_services().floor_units = [this] { return units; };
        kind_services().unit_exists = [this](gameid::UNIT_ID id) {
            return std::any_of(units.begin(), units.end(), [id](const auto& unit) { return unit->id() == id; });
        };
    }

    // The rectangle's right and bottom edges are exclusive, so one cell is one wide: (5, 5) gives
    // {5, 5, 6, 6}. Joining the list is what makes unit_exists find the unit.
    std::shared_ptr<unit::unit_t> standing(point_t cell) {
        auto unit = enemy();
        unit->rect = {cell.x, cell.y, cell.x + 1, cell.y + 1};
        units.push_back(unit);
        return unit;
    }

    std::vector<std::shared_ptr<unit::unit_t>> units;
};

TEST_F(ReservationPlacement, AUnitComesBackToItsCellOrTheNearestFreeOne) {
    const auto away = standing({0, 0});
    away->rect = off_floor_area(1);
    EXPECT_TRUE(is_off_floor(*away));
    away->dir = 4;

    // Free: straight onto the reserved cell.
    auto placed = place_unit({5, 5}, *away, nullptr);
    EXPECT_TRUE(placed.placed);
    EXPECT_EQ(away->position(), (point_t{5, 5}));

    // Taken: the first free cell of the spiral from its facing.
    away->rect = off_floor_area(1);
    (void)standing({5, 5});
    placed = place_unit({5, 5}, *away, nullptr);
    // The arguments are step 1 and the facing 4 set above. Taking the expected cell from the
    // spiral itself keeps the test independent of the order of its steps.
    const auto first = logic::spiral_offset(1, 4);
    ASSERT_TRUE(first);
    EXPECT_EQ(away->position(), (point_t{5 + first->x, 5 + first->y}));

    // Every cell of the 99 of the spiral taken: onto the reserved cell anyway.
    away->rect = off_floor_area(1);
    // The one cell still allowed is 29 - 5 = 24 cells away on both axes, out of the spiral's
    // reach, so the search runs to its end without a hit.
    kind_services().can_place_at = [](const unit::unit_t&, std::int32_t x, std::int32_t y) {
        return x == 29 && y == 29;
    };
    placed = place_unit({5, 5}, *away, nullptr);
    EXPECT_EQ(away->position(), (point_t{5, 5}));

    // A unit on the floor is not moved.
    placed = place_unit({9, 9}, *away, nullptr);
    EXPECT_FALSE(placed.placed);
    EXPECT_EQ(away->position(), (point_t{5, 5}));
}

TEST_F(ReservationPlacement, WithARectangleTheUnitTurnsTowardIt) {
    const auto away = standing({0, 0});
    away->rect = off_floor_area(1);
    away->dir = 0;
    // The rectangle's centre is (3, 3): the unit goes there, and from the centre (3.5, 3.5) it does not face
    // anything new; from a rectangle around (1, 1) it turns to the lower right.
    const math::rect_t around{2, 2, 5, 5};
    // The rectangle wins over the reserved cell: (8, 8) is free, yet the unit goes to the centre.
    auto placed = find_and_place(away->id(), {8, 8}, &around);
    EXPECT_TRUE(placed.placed);
    EXPECT_EQ(away->position(), (point_t{3, 3}));
    const math::rect_t behind{0, 0, 3, 3};
    // The unit now stands on the floor, so it keeps its cell, but its facing is still worked out.
    // The two result flags are independent.
    placed = place_unit({8, 8}, *away, &behind);
    EXPECT_FALSE(placed.placed);
    EXPECT_TRUE(placed.facing_changed);
    EXPECT_EQ(away->dir, 3);
    EXPECT_FALSE(find_and_place(0x2fffffff, {1, 1}, nullptr).unit);
}

TEST_F(ReservationPlacement, FloorObjectsOfADataIdAreRemovedWithTheirActors) {
    static const info::unitinf_t stone{.id = 0x03000090, .kind = info::unit_kind_t::trap};
    static const info::unitinf_t other{.id = 0x03000091, .kind = info::unit_kind_t::trap};
    // The null entry must be skipped, and the object with the other data id must stay.
    std::vector<std::shared_ptr<unit::lower_t>> objects{
        std::make_shared<unit::ltrap_t>(nullptr, 0x20000601, &stone, point_t{1, 1}), nullptr,
        std::make_shared<unit::ltrap_t>(nullptr, 0x20000602, &other, point_t{2, 1}),
        std::make_shared<unit::ltrap_t>(nullptr, 0x20000603, &stone, point_t{3, 1})};
    std::vector<gameid::UNIT_ID> removed;
    std::int32_t changes = 0;
    // The list is returned as a copy and removal only records ids, so objects stays the same
    // through both calls.
    kind_services().floor_objects = [&] { return objects; };
    kind_services().remove_floor_object = [&](gameid::UNIT_ID id) { removed.push_back(id); };
    kind_services().floor_objects_changed = [&] { ++changes; };

    EXPECT_FALSE(remove_floor_objects(0x03000099).any);
    EXPECT_EQ(changes, 0);

    act::order_list_t orders;
    make_del_unit_actor({.kind = data::reserve_t::kind_t::floor_objects, .parameters = {0x03000090, 0}}, orders);
    EXPECT_EQ(removed, (std::vector<gameid::UNIT_ID>{0x20000601, 0x20000603}));
    // Two objects went, but the change is announced once for the whole removal; with no match, as
    // above, it is not announced.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(dynamic_cast<act::del_unit_actor_t&>(*orders[1]).unit, 0x20000603);
}

TEST_F(ReservationPlacement, TheUserLeavesTheFloorAndComesBack) {
    const auto user = standing({4, 4});
    user->dir = 2;
    auto made = use(user, line(87));
    lift_user(*made.order, *user);
    EXPECT_EQ(user->rect, (math::rect_t{-100, -100, -99, -99}));
    // The order carries its own copy of the user's area, which has to follow the rectangle both
    // when leaving and when coming back.
    EXPECT_EQ(made.order->user_area, user->rect);
    return_user(*made.order, {4, 4}, {4, 4, 5, 5});
    EXPECT_EQ(user->position(), (point_t{4, 4}));
    EXPECT_EQ(made.order->user_area, user->rect);

    // A user that is gone from the unit map stays as it is.
    const auto gone = enemy();
    // This unit comes from enemy(), not standing(), so unit_exists does not find it.
    gone->rect = {7, 7, 8, 8};
    auto other = use(gone, line(87));
    lift_user(*other.order, *gone);
    EXPECT_EQ(gone->rect, (math::rect_t{7, 7, 8, 8}));

    // A reservation brings its unit back with an order that shows it at once.
    user->rect = off_floor_area(1);
    act::order_list_t orders;
    move_unit_to({.kind = data::reserve_t::kind_t::absent_owner, .owner_id = user->id(), .parameters = {6, 2}}, orders,
                 nullptr);
    EXPECT_EQ(user->position(), (point_t{6, 2}));
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(dynamic_cast<act::imm_move_t&>(*orders[0]).cell, (point_t{6, 2}));
}

} // namespace
} // namespace velmora::battle::kinds
