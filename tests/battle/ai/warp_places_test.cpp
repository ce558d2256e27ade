/*
 * Checks where a warp context puts its two places, and how nearness is judged when coordinates may
 * be unset. A context works out both places as it is built: the first unit supplies the
 * destination, from its mark in the battle record if there is one, and the second supplies the
 * warper, from where it stands. The record therefore has to be filled or cleared before a context
 * is made.
 */
#include "battle/resolve/warp.h"

#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::battle::logic {
namespace {

constexpr std::int32_t none = std::numeric_limits<std::int32_t>::min();
enum : std::int32_t { fox = 0x100, owl = 0x101 };

class WarpPlaces : public testing::Test {
protected:
    // The unit table has to be filled before companion() looks a race up in it.
    WarpPlaces() {
        store.data.put_table(info::unit_table, {{.id = fox, .kind = info::unit_kind_t::unit, .size = 1},
                                                {.id = owl, .kind = info::unit_kind_t::unit, .size = 1}});
        // Marks hold a cell number, y * width + x, so the width of 10 is what turns 25 into (5, 2)
        // and 59 into (9, 5).
        set_floor_grid_size(10, 6);
    }
    std::shared_ptr<unit::unit_t> companion(std::int32_t race, math::point_t at, std::int32_t facing) {
        return unit::make_valet_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(race), at, facing,
                                                               0x2, {1, 2, 3, 4}, nullptr),
                                     {0, false}, 0);
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
};

TEST_F(WarpPlaces, MoveTheTargetFromWhereTheBattleRemembersTheOrigin) {
    const auto fox_unit = companion(fox, {2, 3}, 4);
    const auto owl_unit = companion(owl, {7, 1}, 6);
    // The fox is remembered at cell 25 (5, 2) facing 1; the owl at 60, beyond the 10 x 6 grid.
    data::dung2_record().valet_marks = {{fox, {25, 1}}, {owl, {60, 3}}};
    data::dung2_record().party_mark = {.cell = 59, .direction = 2, .set = true};

    // The owl has a mark too, yet as the target it is read at (7, 1), where it stands. Cell 60 is
    // one past the last, 59, so both coordinates stay unset while the remembered facing 3 is kept.
    // The act's place takes the party mark over the fox's own.
    const struct {
        const char* name;
        warpable_t context;
        horizontal_t<std::int32_t> origin;
        horizontal_t<std::int32_t> target;
    } cases[] = {
        {"remembered origin", warpable_t(fox_unit, owl_unit), {5, 2, 1}, {7, 1, 6}},
        {"remembered beyond the grid", warpable_t(owl_unit, fox_unit), {none, none, 3}, {2, 3, 4}},
        {"the act's place", warpable_t::from_act(fox_unit, owl_unit), {9, 5, 2}, {7, 1, 6}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.context.destination.x, c.origin.x) << c.name;
        EXPECT_EQ(c.context.destination.y, c.origin.y) << c.name;
        EXPECT_EQ(c.context.destination.facing, c.origin.facing) << c.name;
        EXPECT_EQ(c.context.warper.x, c.target.x) << c.name;
        EXPECT_EQ(c.context.warper.y, c.target.y) << c.name;
        EXPECT_EQ(c.context.warper.facing, c.target.facing) << c.name;
        EXPECT_TRUE(c.context.warp_mode()) << c.name;
        EXPECT_FALSE(c.context.unconditional()) << c.name;
    }

    // Without a remembered place the origin is where it stands.
    data::dung2_record().valet_marks.clear();
    // The party mark is still set here, but this constructor does not fall back on it; only the
    // from_act row above reads it.
    const warpable_t unremembered(fox_unit, owl_unit);
    EXPECT_EQ(unremembered.destination.x, 2);
    EXPECT_EQ(unremembered.destination.y, 3);
    EXPECT_EQ(unremembered.destination.facing, 4);
}

TEST(ProximityTests, TouchNextCellsAndNeverUnsetOnes) {
    // The right and bottom edges are exclusive: the area holds (2, 2) and (3, 2), so the cells
    // that touch it span x 1 to 4 and y 1 to 3.
    const math::rect_t area{2, 2, 4, 3};
    EXPECT_TRUE(place_touches_area(area, {1, 1}));
    EXPECT_TRUE(place_touches_area(area, {4, 3}));
    EXPECT_TRUE(place_touches_area(area, {3, 2}));
    EXPECT_FALSE(place_touches_area(area, {0, 2}));
    EXPECT_FALSE(place_touches_area(area, {5, 2}));
    EXPECT_FALSE(place_touches_area(area, {none, 2}));
    // An unset area edge neither overflows nor reaches.
    EXPECT_FALSE(place_touches_area({none, none, none, none}, {none + 1, 0}));

    // A cell counts as adjacent to itself.
    EXPECT_TRUE(places_adjacent({3, 3}, {3, 3}));
    EXPECT_TRUE(places_adjacent({3, 3}, {4, 2}));
    EXPECT_FALSE(places_adjacent({3, 3}, {5, 3}));
    // The unset point: its subtraction would overflow, and two unset points are no neighbours either.
    EXPECT_FALSE(places_adjacent({none, none}, {none, none}));
    // The true difference does not fit 32 bits; wrapped around it would be 1 or -1 and pass for a
    // neighbour.
    EXPECT_FALSE(places_adjacent({none, 0}, {std::numeric_limits<std::int32_t>::max(), 0}));
}

} // namespace
} // namespace velmora::battle::logic
