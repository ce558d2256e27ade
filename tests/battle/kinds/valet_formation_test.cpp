/*
 * Checks how companions are given places around the player and then moved there.
 * plan_valet_positions fills a map from companion id to facing and cell and moves nobody; the
 * candidate cells come from the area that the test puts into the world. The kind runs that plan in
 * before_compute, carries it out for a companion in apply and restarts the controllers in
 * after_compute, so the three steps depend on this order.
 */
#include "battle/kinds/kind_floor_fixture.h"
#include "battle/kinds/valet_formation.h"
#include "battle/logic/controller.h"
#include "battle/turn/free_cells.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using math::point_t;

// Rows count downwards, so behind a player facing up means a greater y: (4, 4) is behind (4, 3).
constexpr std::int32_t up = 0;

/// A room of 7 x 7 cells.
class Formation : public test::kinds_test_t {
protected:
    Formation()
        : kinds_test_t({"#########", "#1111111#", "#1111111#", "#1111111#", "#1111111#", "#1111111#", "#1111111#",
                        "#1111111#", "#########"}) {}

    // The first parameter picks the pattern or the remembered formation; a second one of 1 asks
    // for a line trailing behind the player.
    static info::skillinf_t line(std::int32_t variant, std::int32_t line_mode) {
        info::skillinf_t made{.kind = 55};
        made.params[0] = variant;
        made.params[1] = line_mode;
        return made;
    }
    /// The eight cells around a cell.
    static std::vector<point_t> around(point_t centre) {
        std::vector<point_t> cells;
        for (std::int32_t d = 0; d < 8; ++d) {
            cells.push_back(centre + direction_step(d));
        }
        return cells;
    }
};

TEST_F(Formation, TheLinesPenaltiesGrowWithTheSquareOfTheTurn) {
    // After the first entry the values come in pairs, one for each side: 0.25625 times 1, 4 and 9
    // for one to three steps of turn, and 16 * 0.25625 = 4.1 for the opposite direction.
    EXPECT_EQ(line_penalties(), (std::array<double, 8>{0, 0.25625, 0.25625, 1.025, 1.025, 2.30625, 2.30625, 4.1}));
    // Turns are measured from the cell behind, not the one ahead: 0 is straight behind and 4
    // straight in front.
    EXPECT_EQ(relative_facing({3, 3}, up, {3, 4}), 0);
    EXPECT_EQ(relative_facing({3, 3}, up, {3, 2}), 4);
}

TEST_F(Formation, APatternPutsTheCompanionsBehindThePlayerFirstWithItsFacing) {
    const auto hero = player({4, 3}, up);
    const auto first = companion({1, 1}, 2);
    const auto second = companion({7, 7}, 6);
    world.area_result = around({4, 3});
    valet_plan_t plan;
    EXPECT_TRUE(plan_valet_positions(line(4, 0), *hero, plan));
    // The line's variant, 4, is passed on as the range of the area asked for.
    EXPECT_EQ(world.asked_area.selector_id, 0x220000f0);
    EXPECT_EQ(world.asked_area.range_id, 4);
    // Straight behind, then behind on the left (the direction after behind, clockwise).
    EXPECT_EQ(plan, (valet_plan_t{{first->id(), {up, {4, 4}}}, {second->id(), {up, {3, 4}}}}));
    // Nobody moved yet.
    EXPECT_EQ(first->rect.origin(), (point_t{1, 1}));
    EXPECT_EQ(first->dir, 2);
    EXPECT_EQ(second->rect.origin(), (point_t{7, 7}));
    // The formation was empty: the present cells are remembered.
    ASSERT_EQ(data::dungeon_data().formation.size(), 1u);
}

TEST_F(Formation, OnlyAsManyCompanionsAsThereAreCellsTakePart) {
    const auto hero = player({4, 3}, up);
    const auto first = companion({1, 1});
    const auto second = companion({7, 7});
    // One cell for two companions: the first takes it and the second is left out of the plan,
    // which still counts as a success.
    world.area_result = {{4, 4}};
    valet_plan_t plan;
    EXPECT_TRUE(plan_valet_positions(line(4, 0), *hero, plan));
    EXPECT_EQ(plan.size(), 1u);
    EXPECT_TRUE(plan.contains(first->id()));

    world.area_result.clear();
    valet_plan_t none;
    // With no cell at all the planning fails and leaves the plan empty.
    EXPECT_FALSE(plan_valet_positions(line(4, 0), *hero, none));
    EXPECT_TRUE(none.empty());
    (void)second;
}

TEST_F(Formation, ALineTrailsBehindThePlayerAndABoundCompanionExtendsIt) {
    const auto hero = player({4, 2}, up);
    const auto first = companion({1, 1});
    const auto bound = companion({4, 3});
    const auto held = enemy({6, 6});
    (void)unit::unit_t::begin_hold(*bound, *held);
    const auto third = companion({7, 7});
    // These eight cells don't include (4, 4), yet the third companion is sent there: a line goes
    // on from its latest anchor beyond the area.
    world.area_result = around({4, 2});
    valet_plan_t plan;
    EXPECT_TRUE(plan_valet_positions(line(4, 1), *hero, plan));
    // The bound one stands straight behind the player, so the first takes the cheapest free neighbour, behind on
    // the right (one cell off the line, 1.25625); the bound one beside it becomes the anchor, and the third goes
    // straight behind it.
    EXPECT_EQ(plan, (valet_plan_t{{first->id(), {up, {5, 3}}}, {third->id(), {up, {4, 4}}}}));
    EXPECT_EQ(bound->rect.origin(), (point_t{4, 3}));
}

TEST_F(Formation, TheRememberedFormationWithoutEntriesGathersByTheSpiralAroundThePlayer) {
    const auto hero = player({4, 3}, 2);
    const auto first = companion({1, 1});
    const auto second = companion({7, 7});
    valet_plan_t plan;
    EXPECT_TRUE(plan_valet_positions(line(remembered_formation, 0), *hero, plan));
    // No area is set up here; the places come from the spiral alone, with index 1 for the first
    // companion and 2 for the second. A companion missing from the plan would get a default entry
    // from the lookup and fail the comparison.
    EXPECT_EQ(plan[first->id()], (valet_place_t{2, point_t{4, 3} + *spiral_offset(1, 2)}));
    EXPECT_EQ(plan[second->id()], (valet_place_t{2, point_t{4, 3} + *spiral_offset(2, 2)}));
}

TEST_F(Formation, TheKindMovesThePlannedCompanionsAndRestartsTheirControllers) {
    const auto hero = player({4, 3}, up);
    const auto first = companion({1, 1});
    world.area_result = around({4, 3});
    // An arbitrary turn that the controller's reset mark must repeat at the end.
    world.turn = 6;
    use_t use(hero, line(4, 0));
    auto kind = use.make<repos_valet_t>();
    // Has to run before apply, which moves a companion to the cell planned here.
    EXPECT_TRUE(kind->before_compute(use.targets));
    auto& subject = use.subject(*first, 0);
    EXPECT_TRUE(kind->apply(subject, use.target(first)));
    EXPECT_EQ(first->rect.origin(), (point_t{4, 4}));
    EXPECT_EQ(subject.hit_grade, 2);
    // The shown area must follow the companion to its new cell and not stay at (1, 1).
    EXPECT_EQ(subject.shown_area, first->rect);
    EXPECT_TRUE(kind->after_compute(use.targets, 2));
    EXPECT_EQ(controller_of(*first).log_reset_at, 6);
    EXPECT_TRUE(data::dungeon_data().formation_changed);
}

} // namespace
} // namespace velmora::battle::logic
