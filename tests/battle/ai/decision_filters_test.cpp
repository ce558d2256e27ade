/*
 * Checks filters that edit the caller's list in place. Points are kept by direction, objects leave
 * once their cells are gathered, and lists or keyed entries go by length, key or measure. Only the
 * area test needs a store, because its units are made from a unit record.
 */
#include "battle/ai/decision_filters.h"

#include "battle/unit/saved.h"
#include "data/tables/unit.h"
#include "foundation/util/points.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::ai {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(DecisionFilters, KeepThePointsThatLieInOneDirection) {
    // From (2, 2): (2, 0) is up (0), (4, 2) right (2), (3, 3) down-right (3); the origin itself and an unset
    // coordinate have no direction and go whatever is asked.
    const std::vector<math::point_t> points{{2, 0}, {4, 2}, {3, 3}, {2, 2}, {undefined_coordinate, 0}, {2, -5}};
    // Distance does not count: (2, -5) stays beside (2, 0) for direction 0, in list order. No
    // point here answers to 6.
    const struct {
        std::int32_t direction;
        std::vector<math::point_t> kept;
    } cases[] = {{0, {{2, 0}, {2, -5}}}, {2, {{4, 2}}}, {3, {{3, 3}}}, {-1, {}}, {6, {}}};
    for (const auto& c : cases) {
        std::vector<math::point_t> list = points;
        keep_points_in_direction(list, {2, 2}, c.direction);
        EXPECT_EQ(list, c.kept) << c.direction;
    }
}

TEST(DecisionFilters, CollectTheCellsOfAnAreaWithItsLastColumnAndRow) {
    test::fresh_store_t store;
    store.data.put_table(info::unit_table, {{.id = 0x100, .kind = info::unit_kind_t::unit, .size = 1}});
    std::int32_t serial = 1;
    const auto make = [&](math::point_t at) -> object_ptr_t {
        return unit::make_valet_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(0x100), at, 0, 0x2, {1, 2, 3, 4}, nullptr),
            {0, false}, 0);
    };
    // Placed well away from the other unit, so a cell of its own in the set would show that it was
    // not skipped.
    const object_ptr_t known = make({5, 5});
    const object_ptr_t unknown = make({1, 1});
    std::vector<object_ptr_t> objects{nullptr, known, unknown};
    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    collect_area_cells_not_in(objects, cells, {known.get()});
    // The one-cell area (1, 1)-(2, 2) gives its own cell and those up to x1 = 2 and y1 = 2.
    EXPECT_THAT(cells, ElementsAre(std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}, std::pair{2, 2}));
    // The unit whose cells were taken leaves the list; the null entry is passed over and stays.
    EXPECT_THAT(objects, ElementsAre(nullptr, known));
}

TEST(DecisionFilters, DropShortAndEmptyListsAndListedKeys) {
    std::vector<std::vector<int>> lists{{}, {1}, {1, 2}, {}};
    // The answer points into the vector itself, so it is checked before the next call moves the
    // elements.
    EXPECT_EQ(first_non_empty(std::span<const std::vector<int>>(lists)), &lists[1]);
    // A list of exactly the given length stays: {1, 2} passes, {1} does not.
    drop_short(lists, 2);
    EXPECT_THAT(lists, ElementsAre(std::vector<int>{1, 2}));
    drop_empty(lists);
    EXPECT_EQ(lists.size(), 1u);

    std::vector<std::pair<int, int>> keyed{{3, 30}, {1, 10}, {7, 70}};
    const std::vector<int> sorted{1, 7};
    drop_listed_keys(keyed, std::span<const int>(sorted));
    EXPECT_THAT(keyed, ElementsAre(std::pair{3, 30}));
    // The measure of the last entry is 3 - 3 = 0, and zero already counts as non-positive.
    drop_non_positive(keyed, [](const std::pair<int, int>& entry) { return entry.first - 3; });
    EXPECT_THAT(keyed, IsEmpty());
}

} // namespace
} // namespace velmora::battle::ai
