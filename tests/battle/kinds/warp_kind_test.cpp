/*
 * Moves units about a small open floor and checks where the warp effect puts them and what it
 * reports. Destinations come from the exit, the warp traps or the floor's own search, each
 * supplied through a replaceable service. Occupied destinations give way to the cells around them,
 * and a draw from the shared warp word settles a choice between several. Units block one another
 * only once at() has put them on the floor, so placement has to come before the use is applied.
 * The party's journey also needs the step before the computation, which gathers its members.
 */
#include "battle/act/actor_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/kinds/state_fixture.h"
#include "battle/kinds/warp_kind.h"
#include "battle/unit/lower.h"
#include "foundation/util/grid.h"

#include <cstdlib>

namespace velmora::battle::kinds {
namespace {

using logic::unit_snapshot_t;
using math::point_t;

/// A floor of 12 x 8 open cells; a unit fits where it stays inside and meets no other unit of the list.
class WarpKind : public test::state_kinds_t {
protected:
    WarpKind() {
        set_floor_grid_size(12, 8);
        texts(R"({"136": "%u falls", "137": "<unit> was sent away", "155": "<unit> blinked"})",
              R"({"256": "Hero", "257": "Fox", "258": "Slime"})");
        // Rectangles exclude their right and bottom edges, and the comparisons are strict, so
        // neighbours that only touch do not collide. A unit of size 1 fits at x = 11, as its right
        // edge is 12, but not at x = 12. The unit itself is skipped, so its own cell counts as
        // free. The list is read at each call, and units placed later are therefore seen too.
        kind_services().can_place_at = [this](const unit::unit_t& unit, std::int32_t x, std::int32_t y) {
            const math::rect_t area{x, y, x + unit.size, y + unit.size};
            if (x < 0 || y < 0 || area.right > 12 || area.bottom > 8) {
                return false;
            }
            for (const auto& other : on_floor) {
                if (other.get() != &unit && other->rect.left < area.right && area.left < other->rect.right &&
                    other->rect.top < area.bottom && area.top < other->rect.bottom) {
                    return false;
                }
            }
            return true;
        };
        kind_services().unit_exists = [](gameid::UNIT_ID) { return true; };
        // Hands out plain pointers while the fixture keeps the ownership. They come in the order
        // in which the traps were laid, which the test of the draw relies on.
        kind_services().floor_traps = [this] {
            std::vector<unit::ltrap_t*> out;
            for (const auto& trap : traps) {
                out.push_back(trap.get());
            }
            return out;
        };
    }
    // The floor size is set through a free function and not held in the fixture, so it is put back
    // to 0 x 0 for whatever runs next.
    ~WarpKind() override { set_floor_grid_size(0, 0); }

    // Returns the pointer in the caller's own type, so the call can wrap a maker. The area is one
    // cell whatever the unit's size, and the list keeps the unit alive.
    template <class Unit>
    std::shared_ptr<Unit> at(std::shared_ptr<Unit> unit, point_t cell, std::int32_t dir = 0) {
        unit->rect = {cell.x, cell.y, cell.x + 1, cell.y + 1};
        unit->dir = dir;
        on_floor.push_back(unit);
        return unit;
    }

    void warp_trap(point_t cell) {
        static const info::unitinf_t record{.id = 0x03000070, .kind = info::unit_kind_t::trap, .size = 1};
        // Ids count up from 0x20000500 by the number of traps already laid, so no two traps of a
        // test share one. The record is static because each trap is given its address.
        traps.push_back(std::make_shared<unit::ltrap_t>(nullptr, 0x20000500 + static_cast<std::int32_t>(traps.size()),
                                                        &record, cell));
    }

    std::vector<std::shared_ptr<unit::unit_t>> on_floor;
    std::vector<std::shared_ptr<unit::ltrap_t>> traps;
};

TEST_F(WarpKind, ASingleDestinationIsTakenWithoutADraw) {
    kind_services().exit_position = [] { return std::optional<point_t>{{10, 6}}; };
    const auto foe = at(enemy(), {2, 2});
    auto made = use(player(), line(7, {0, 1}));
    unit_snapshot_t target(foe);
    // A copy of the generator's state. Finding it unchanged after the use proves that no random
    // number was spent on a single destination.
    const auto word = data::dungeon_word(data::dungeon_word_t::warp);
    ASSERT_TRUE(made.apply(target));
    EXPECT_EQ(foe->position(), (point_t{10, 6}));
    EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::warp), word);
    EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"[ff8000]Slime[] was sent away"}));
    // An enemy's marker hides while the order holds its token.
    EXPECT_EQ(made.records<act::hide_marker_t>().size(), 1u);
    EXPECT_EQ(made.records<act::discard_object_t<6>>().size(), 1u);
    EXPECT_EQ(made.order->subjects.back().shown_area, foe->rect);
}

TEST_F(WarpKind, FarDestinationsArePreferredAndOneIsDrawn) {
    // From (1, 1): the trap at (3, 1) is 2 cells away, those at (9, 6) and (10, 1) more than 6.
    warp_trap({3, 1});
    warp_trap({9, 6});
    warp_trap({10, 1});
    const auto foe = at(enemy(), {1, 1});
    // The copy is advanced in place of the real word to predict the draw. Two far traps remain in
    // the order they were laid, so an even number takes (9, 6) and an odd one (10, 1).
    auto copy = data::dungeon_word(data::dungeon_word_t::warp);
    const point_t expected = copy.next() % 2 == 0 ? point_t{9, 6} : point_t{10, 1};
    auto made = use(player(), line(7, {0, 2}));
    unit_snapshot_t target(foe);
    ASSERT_TRUE(made.apply(target));
    EXPECT_EQ(foe->position(), expected);
    // Equal words mean that exactly one number was drawn; a second draw would leave the shared
    // word ahead of the copy.
    EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::warp), copy);

    // From column 1 the cell at 5 is 4 away and displaces the one at 3, which is only 2 away. In
    // the next call the cells are 1 and 2 away, none counts as far, and both stay.
    EXPECT_EQ(spread_candidates({{3, 1}, {5, 1}}, {1, 1, 2, 2}), (std::vector<point_t>{{5, 1}}));
    EXPECT_EQ(spread_candidates({{2, 1}, {3, 1}}, {1, 1, 2, 2}), (std::vector<point_t>{{2, 1}, {3, 1}}));
}

TEST_F(WarpKind, AnOccupiedDestinationGivesTheCellsAroundIt) {
    // The exit is taken: the cells around it in rows, then a draw among them.
    kind_services().exit_position = [] { return std::optional<point_t>{{11, 7}}; };
    (void)at(enemy(), {11, 7});
    // The test for a cell here does not look at the floor's edges, so the function itself must
    // leave out cells beyond them.
    const auto cells = ring_candidates({{11, 7}}, {0, 0}, [](point_t cell) { return cell != point_t{11, 7}; });
    // Ring 1 gives three cells inside the floor, ring 2 five more, ring 3 seven more.
    EXPECT_EQ(cells.size(), 15u);
    // The cells are listed row by row over the whole block, not ring by ring. Columns 8 to 11 and
    // rows 4 to 7 make 16 cells, less the taken corner 15. The first is therefore (11 - 3, 7 - 3),
    // from the outermost ring, and the last is the corner's neighbour (10, 7).
    EXPECT_EQ(cells.front(), (point_t{8, 4}));
    EXPECT_EQ(cells.back(), (point_t{10, 7}));
    // Its own cell only when nothing else fits.
    EXPECT_EQ(ring_candidates({{5, 5}}, {5, 4},
                              [](point_t cell) {
                                  return cell == point_t{5, 4};
                              }),
              (std::vector<point_t>{{5, 4}}));

    const auto foe = at(enemy(), {1, 1});
    auto made = use(player(), line(7, {0, 1}));
    unit_snapshot_t target(foe);
    ASSERT_TRUE(made.apply(target));
    // The larger of the two offsets is the number of the ring, so any cell in the three rings
    // passes and the draw need not be predicted.
    EXPECT_EQ(std::max(std::abs(foe->rect.left - 11), std::abs(foe->rect.top - 7)) <= 3, true);
    EXPECT_NE(foe->position(), (point_t{11, 7}));
}

TEST_F(WarpKind, WhenEveryDestinationIsTakenTheRingsGoRoundTheNearOnesToo) {
    // Both warp traps are taken; the far one at (10, 6) is walled in, so only the cells around the near one at
    // (3, 1) are left, although the spread kept only the far one.
    warp_trap({3, 1});
    warp_trap({10, 6});
    (void)at(enemy(), {3, 1});
    (void)at(enemy(), {10, 6});
    const auto foe = at(enemy(), {1, 1});
    // The old service is copied before it is replaced. A wrapper that called the service by its
    // name would call itself without end.
    const auto open = kind_services().can_place_at;
    kind_services().can_place_at = [open](const unit::unit_t& unit, std::int32_t x, std::int32_t y) {
        // The rings round (10, 6) start at column 7, so this limit closes every one of them and
        // leaves those round (3, 1).
        return x < 6 && open(unit, x, y);
    };
    auto made = use(player(), line(7, {0, 2}));
    unit_snapshot_t target(foe);
    ASSERT_TRUE(made.apply(target));
    // Its starting cell lies two columns from (3, 1), inside the rings, yet it must not be chosen
    // while others are open.
    EXPECT_NE(foe->position(), (point_t{1, 1}));
    EXPECT_LE(std::max(std::abs(foe->rect.left - 3), std::abs(foe->rect.top - 1)), 3);
}

TEST_F(WarpKind, NoDestinationAsksTheFloorsOwnSearch) {
    std::vector<math::rect_t> asked;
    kind_services().floor_free_cell = [&](const unit::unit_t&, const math::rect_t& area) {
        asked.push_back(area);
        // The first search fails on purpose, so that the second one is made.
        return asked.size() == 1 ? std::nullopt : std::optional<point_t>{{6, 6}};
    };
    const auto foe = at(enemy(), {4, 4});
    auto made = use(player(), line(7, {0, 2}));
    unit_snapshot_t target(foe);
    ASSERT_TRUE(made.apply(target));
    // The unit covers {4, 4, 5, 5}. The first search widens that by 3 on each side, to {1, 1, 8,
    // 8}, and the second takes the bare area.
    EXPECT_EQ(asked, (std::vector<math::rect_t>{{1, 1, 8, 8}, {4, 4, 5, 5}}));
    EXPECT_EQ(foe->position(), (point_t{6, 6}));
}

TEST_F(WarpKind, AShieldOrTheWardKeepsATargetInPlace) {
    const auto foe = at(enemy(), {4, 4});
    auto made = use(player(), line(7, {0, 1}));
    unit_snapshot_t target(foe);
    target.shielded = true;
    EXPECT_FALSE(dynamic_cast<logic::has_is_hit_t&>(*made.action).is_hit(target));
    // apply checks the shield too, and does not rely on the caller having asked is_hit.
    EXPECT_FALSE(made.apply(target));
    EXPECT_EQ(foe->position(), (point_t{4, 4}));
}

TEST_F(WarpKind, ThePartyTravelsWithThePlayer) {
    const auto hero_unit = at(player(), {1, 1});
    // The companion faces east, so its search starts west of the player.
    const auto fox_unit = at(companion(), {2, 1}, 2);
    kind_services().party_members = [&] { return std::vector<std::shared_ptr<unit::unit_t>>{hero_unit, fox_unit}; };
    unit::unit_hooks().find_player = [&](system_t*) { return std::shared_ptr<unit::unit_t>(hero_unit); };
    kind_services().exit_position = [] { return std::optional<point_t>{{9, 5}}; };

    auto made = use(hero_unit, line(7, {0, 1}));
    unit_snapshot_t player_target(hero_unit);
    auto& before = dynamic_cast<logic::has_global_before_compute_t&>(*made.action);
    // Only the player is passed in, and the companion joins through the party_members service.
    ASSERT_TRUE(before.before_compute({&player_target}));
    auto& warp = dynamic_cast<warp_t&>(*made.action);
    ASSERT_EQ(warp.gathered.size(), 2u);
    EXPECT_EQ(warp.gathered[0]->raw, hero_unit.get());
    EXPECT_EQ(warp.gathered[1]->raw, fox_unit.get());
    // The use goes on with the party.
    EXPECT_EQ(warp.changed_targets(), &warp.gathered);

    // The player must go first, since the companion's place is taken from where the player now
    // stands. With the player at (9, 5), the first cell to the west is (8, 5).
    ASSERT_TRUE(made.apply(*warp.gathered[0]));
    EXPECT_EQ(hero_unit->position(), (point_t{9, 5}));
    ASSERT_TRUE(made.apply(*warp.gathered[1]));
    EXPECT_EQ(fox_unit->position(), (point_t{8, 5}));
}

TEST_F(WarpKind, AUserThatWarpsItselfSaysSo) {
    const auto foe = at(enemy(), {4, 4});
    kind_services().floor_free_cell = [](const unit::unit_t&, const math::rect_t&) {
        return std::optional<point_t>{{7, 2}};
    };
    auto made = use(foe, line(7, {2, 0}));
    ASSERT_TRUE(made.apply(*made.user));
    EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"[ff8000]Slime[] blinked"}));
    // The first use left the unit at (7, 2), and the search offers that cell again. Landing on its
    // own cell still counts as a warp and is logged. Only the first parameter decides the wording
    // here, 2 for the blink and 0 for the common line.
    auto plain = use(foe, line(7, {0, 0}));
    ASSERT_TRUE(plain.apply(*plain.user));
    // Message 136 is the deviltry note's count, so a plain self-warp has the line of any warped unit.
    EXPECT_EQ(plain.lines(), (std::vector<std::u16string>{u"[ff8000]Slime[] was sent away"}));
}

TEST_F(WarpKind, AnNpcWarpsAFriendInAPinchOrAFoeAway) {
    const auto foe = at(enemy(), {4, 4});
    const auto friend_unit = at(enemy(), {5, 4});
    // At full health the friend needs no help; the same pair turns useful once its hit points fall
    // to 1.
    EXPECT_EQ(warp_usefulness(*foe, *friend_unit), logic::usefulness_t::useless);
    (void)friend_unit->set_hp(1, false);
    EXPECT_EQ(warp_usefulness(*foe, *friend_unit), logic::usefulness_t::useful);
    EXPECT_EQ(warp_usefulness(*foe, *player()), logic::usefulness_t::useful);
    EXPECT_EQ(warp_usefulness(*foe, *enemy(statue)), logic::usefulness_t::useless);
    kind_services().party_condition_test = [] { return true; };
    // With the party condition reported as true, a companion finds no use in warping an enemy
    // away.
    EXPECT_EQ(warp_usefulness(*companion(), *foe), logic::usefulness_t::useless);
}

} // namespace
} // namespace velmora::battle::kinds
