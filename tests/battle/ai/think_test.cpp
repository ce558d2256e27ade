#include "battle/act/stage_orders.h"
#include "battle/ai/battle_floor.h"
#include "battle/ai/movement.h"
#include "battle/ai/npc_act.h"
#include "battle/ai/think.h"
#include "battle/ai/think_kinds.h"
#include "battle/ai/unit_steps.h"
#include "battle/logic/controller.h"
#include "battle/resolve/range_table.h"
#include "battle/support/floor_picture.h"
#include "battle/support/npc_floor_fixture.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace velmora::battle::ai {
namespace {

using info::unit_kind_t;

enum : std::int32_t { slime = 0x100, hero, fox, ghost };

/// A room of one row beside a taller room, joined by a passage.
///   x: 0123456789
std::initializer_list<std::string_view> two_rooms{
    "############", // 0
    "#1111111111#", // 1
    "############", // 2
    "#22222222###", // 3
    "#22222222...", // 4
    "#22222222###", // 5
    "############", // 6
};

class Think : public testing::Test {
protected:
    Think() : floor(test::floor_picture(two_rooms)) {
        store.data.put_table(
            info::unit_table,
            {{.id = slime, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}},
             {.id = hero, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
             {.id = fox, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
             {.id = ghost, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}}});
        unit::unit_hooks() = {};
    }
    ~Think() override { unit::unit_hooks() = {}; }

    std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at, std::int32_t dir = 4) {
        auto unit = unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(slime), at, dir,
                                                                    0x200, {1, 2, 3, 4}, nullptr),
                                          true, 1);
        floor.all.push_back(unit);
        return unit;
    }
    std::shared_ptr<unit::player_unit_t> player(math::point_t at) {
        auto unit = unit::make_player_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), at, 2, 1, {5, 6, 7, 8}, nullptr));
        floor.all.push_back(unit);
        floor.hero = unit;
        return unit;
    }
    std::shared_ptr<unit::valet_unit_t> companion(math::point_t at) {
        auto unit = unit::make_valet_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), at, 2, 2, {9, 10, 11, 12}, nullptr),
            {static_cast<std::uint32_t>(floor.chain.size()), false}, 0);
        floor.all.push_back(unit);
        floor.chain.push_back(unit);
        return unit;
    }
    grid_no_t cell(std::int32_t x, std::int32_t y) const { return floor.grid().grid_no({x, y}); }

    std::int32_t think(unit::unit_t& unit, think_pass_t pass, std::int32_t mode = 0) {
        think_args_t args;
        args.orders = &orders;
        args.step_action = &action;
        args.mode = mode;
        args.player = floor.hero;
        args.pass = pass;
        return think_npc(floor, unit, args);
    }

    test::fresh_store_t store;
    test::npc_floor_fixture_t floor;
    std::int32_t serial = 1;
    act::order_list_t orders;
    std::weak_ptr<act::action_t> action;
};

TEST(QuadrantTarget, CirclesTheRoomClockwiseForAPositiveCount) {
    // Room 10 x 6 at (0, 0): centre (5, 3); the enemy at (2, 1) is in the upper left quadrant.
    const cell_rect_t room{0, 0, 10, 6};
    EXPECT_EQ(quadrant_target(room, {2, 1}, 12, 0, 0), (cell_t{7, 1}));  // 0 + 30/4, 0 + 6/4: upper right
    EXPECT_EQ(quadrant_target(room, {2, 1}, -12, 0, 0), (cell_t{2, 4})); // 0 + 10/4, 0 + 18/4: lower left
    EXPECT_EQ(quadrant_target(room, {2, 1}, 12, 1, -1), (cell_t{8, 0}));
    // Pulled back inside: 7 + 1 stays below x1 - 1 = 9 only up to 9; 1 - 1 = 0 is the top edge.
    EXPECT_EQ(quadrant_target({0, 0, 4, 2}, {0, 0}, 5, 1, -1), (cell_t{3, 0}));
}

TEST(RectDistances, TheNoCellValueIsFarNotWrapped) {
    const cell_rect_t here{2, 3, 3, 4};
    EXPECT_EQ(manhattan(here, {6, 1, 7, 2}), 6);
    EXPECT_EQ(chebyshev(here, {6, 1, 7, 2}), 4);
    EXPECT_EQ(chebyshev(here, {3, 3, 5, 5}), 1); // touching counts 1
    EXPECT_EQ(chebyshev(here, {0, 0, 9, 9}), 0);
    const cell_rect_t nowhere{INT_MIN, INT_MIN, INT_MIN + 1, INT_MIN + 1};
    EXPECT_EQ(manhattan(here, nowhere), INT_MAX);
    EXPECT_EQ(chebyshev(nowhere, here), INT_MAX);
}

TEST_F(Think, AWanderingEnemyHeadsForTheNextQuadrant) {
    // In the one-row room 1 every target row is row 1, so the step does not depend on the draws.
    struct case_t {
        const char* what;
        cell_t start;
        std::int32_t count;
        cell_t stepped;
        std::int32_t lowest_target;
    };
    for (const auto& [what, start, count, stepped, lowest] : {
             // x 9 >= centre 6, y 1 >= 1: sx = sy = +1; clockwise flips sy: tx = 1 + 10/4 + r1 = 2..4.
             case_t{"clockwise", {9, 1}, 12, {8, 1}, 2},
             // x 2 < 6: sx = -1, flipped to +1 counter-clockwise: tx = 1 + 30/4 + r1 = 7..9.
             case_t{"counter-clockwise", {2, 1}, -12, {3, 1}, 7},
         }) {
        floor.all.clear();
        floor.steps.clear();
        player({5, 4});
        const auto wanderer = enemy(start);
        auto& ai = logic::ai_of(*wanderer);
        ai.wander_count = count;
        ai.cells = {cell(start.x, start.y), cell(start.x, start.y)};
        // Fixed words: the first two draws of the movement engine move the target by r1 and r2.
        ai.engines[0] = logic::engine64_t{0x9e3779b97f4a7c15ull};
        logic::engine64_t words = ai.engines[0];
        const std::int32_t r1 = random_int_between(words, -1, 1);
        (void)random_int_between(words, -1, 1);

        EXPECT_EQ(think(*wanderer, think_pass_t::move), think_result::moved) << what;
        EXPECT_EQ(wanderer->position(), stepped) << what;
        EXPECT_EQ(ai.wander_count, count > 0 ? count - 1 : count + 1) << what;
        EXPECT_EQ(ai.room_steps, 1) << what;
        const cell_t target = floor.grid().cell_of(ai.wander_target);
        EXPECT_EQ(target, (cell_t{lowest + 1 + r1, 1})) << what; // a one-row room pulls every row to row 1
        ASSERT_EQ(floor.steps.size(), 1u) << what;
        EXPECT_EQ(floor.steps[0].cell, stepped) << what;
        EXPECT_EQ(floor.steps[0].id, wanderer->id()) << what;
        EXPECT_EQ(floor.steps[0].speed, 0) << what;
        EXPECT_FALSE(floor.steps[0].leading) << what;
        EXPECT_EQ(ai.pursuit, 0) << what; // nobody noticed: the chase note leaves it
    }
}

TEST_F(Think, AnEnemyThatSeesThePlayerChasesItAlongTheRow) {
    player({6, 4});
    const auto hunter = enemy({2, 4});
    auto& ai = logic::ai_of(*hunter);
    ai.memo_b = {cell(2, 3), 0, 3};

    // Same room, so it is seen: the chase note gives 15 thinks of pursuit, one is spent, and the step that closes in
    // (right, Manhattan 3 against 4 for staying and 5 for the others) is made.
    EXPECT_EQ(think(*hunter, think_pass_t::move), think_result::moved);
    EXPECT_EQ(hunter->position(), (cell_t{3, 4}));
    EXPECT_EQ(hunter->dir, 2);
    EXPECT_EQ(ai.alert, 2);
    EXPECT_EQ(ai.pursuit, 15); // the step's own chase note, in the room it shares with the player
    EXPECT_FALSE(ai.memo_b.is_set());
    ASSERT_EQ(floor.steps.size(), 1u);
    EXPECT_EQ(floor.steps[0].cell, (cell_t{3, 4}));
}

TEST_F(Think, InTheFirstPassAnEnemyNeverWalks) {
    player({6, 4});
    const auto hunter = enemy({2, 4});
    floor.skill_answer = [](const think_use_t&) { return 0; };
    EXPECT_EQ(think(*hunter, think_pass_t::act), think_result::nothing);
    EXPECT_EQ(hunter->position(), (cell_t{2, 4}));
    EXPECT_TRUE(floor.steps.empty());
    // It did try a skill, from where it stands, with two candidates at least.
    ASSERT_EQ(floor.uses.size(), 1u);
    EXPECT_EQ(floor.uses[0].minimum_count, 2);
    EXPECT_EQ(floor.uses[0].options.direction, -1);
    // Its plain use holds no treatment of its own: units out of play count as the phase has it.
    EXPECT_EQ(floor.uses[0].treatment, think_treatment_t::in_force);
}

TEST_F(Think, AnEnemyThatUsesASkillDoesNotMove) {
    player({6, 4});
    const auto hunter = enemy({2, 4});
    floor.skill_answer = [](const think_use_t&) { return 1; };
    EXPECT_EQ(think(*hunter, think_pass_t::move), 1);
    EXPECT_EQ(hunter->position(), (cell_t{2, 4}));
    EXPECT_TRUE(floor.steps.empty());
    // The second enemy kind asks for three candidates in the move pass.
    const auto boss = enemy({2, 5});
    boss->type |= 1u << 9;
    floor.uses.clear();
    EXPECT_EQ(think(*boss, think_pass_t::move), 1);
    ASSERT_EQ(floor.uses.size(), 1u);
    EXPECT_EQ(floor.uses[0].minimum_count, 3);
}

TEST_F(Think, AStruckEnemyStrikesBackThroughItsMemo) {
    player({6, 4});
    const auto hunter = enemy({2, 4});
    auto& ai = logic::ai_of(*hunter);
    ai.memo_a = {cell(2, 4), 2, floor.turn};
    floor.skill_answer = [](const think_use_t& use) { return use.options.direction == -1 ? 0 : 1; };
    EXPECT_EQ(think(*hunter, think_pass_t::move), 1);
    ASSERT_EQ(floor.uses.size(), 2u);
    EXPECT_EQ(floor.uses[1].options.direction, 2);
    EXPECT_EQ(floor.uses[1].options.same_turn, 1);
    EXPECT_EQ(floor.uses[1].treatment, think_treatment_t::path);

    // A blocked-way memo of this very turn is not used; one of the turn before is, as "the same turn".
    floor.uses.clear();
    ai.memo_a = {};
    ai.memo_b = {cell(3, 4), 2, floor.turn};
    hunter->rect = {2, 4, 3, 5};
    think(*hunter, think_pass_t::move);
    EXPECT_EQ(floor.uses.size(), 1u);
    floor.uses.clear();
    ai.memo_b = {cell(3, 4), 2, floor.turn - 1};
    hunter->rect = {2, 4, 3, 5};
    EXPECT_EQ(think(*hunter, think_pass_t::move), 1);
    ASSERT_EQ(floor.uses.size(), 2u);
    EXPECT_EQ(floor.uses[1].options.same_turn, 1);
}

TEST_F(Think, ACompanionStepsOntoThePlayersTrail) {
    const auto hero_unit = player({4, 4});
    auto& trail = logic::controller_of(*hero_unit);
    trail.moved = true;
    trail.cells = {cell(4, 4), cell(3, 4), cell(2, 4)};
    const auto follower = companion({2, 4});

    // Its most recent cell other than where the player stands is (3, 4), one step to the right.
    EXPECT_EQ(think(*follower, think_pass_t::move), think_result::moved);
    EXPECT_EQ(follower->position(), (cell_t{3, 4}));
    EXPECT_EQ(follower->dir, 2);
    ASSERT_EQ(floor.steps.size(), 1u);
    EXPECT_TRUE(floor.steps[0].companion);
    EXPECT_TRUE(floor.uses.empty()); // not next to the player before the step, and no target in the first pass
}

TEST_F(Think, ACompanionWhoseLeaderStandsStillWaitsBesideIt) {
    const auto hero_unit = player({4, 4});
    logic::controller_of(*hero_unit).cells = {cell(4, 4), cell(3, 4)};
    const auto follower = companion({3, 4});
    EXPECT_EQ(think(*follower, think_pass_t::move), think_result::nothing);
    EXPECT_EQ(follower->position(), (cell_t{3, 4}));
    EXPECT_TRUE(floor.steps.empty());
    // It weighed a skill once it had waited: next to its leader in the move pass.
    EXPECT_EQ(floor.uses.size(), 1u);
}

TEST_F(Think, OfTwoCompanionsOnOneCellOnlyTheOneBehindInTheOrderStepsOff) {
    const auto hero_unit = player({4, 4});
    logic::controller_of(*hero_unit).cells = {cell(4, 4), cell(3, 4)};
    const auto ahead = companion({3, 4});
    const auto behind = companion({3, 4});

    // The one ahead shares its cell with nobody before it, so it waits beside its still leader.
    EXPECT_EQ(think(*ahead, think_pass_t::move), think_result::nothing);
    EXPECT_EQ(ahead->position(), (cell_t{3, 4}));
    EXPECT_TRUE(floor.steps.empty());

    EXPECT_EQ(think(*behind, think_pass_t::move), think_result::moved);
    EXPECT_NE(behind->position(), (cell_t{3, 4}));
    EXPECT_EQ(chebyshev(behind->rect, hero_unit->rect), 1);
}

TEST_F(Think, ASecondCompanionFollowsTheFirst) {
    const auto hero_unit = player({5, 4});
    auto& lead = logic::controller_of(*hero_unit);
    lead.moved = true;
    lead.cells = {cell(5, 4), cell(4, 4)};
    const auto first = companion({4, 4});
    auto& first_trail = logic::controller_of(*first);
    first_trail.moved = true;
    first_trail.cells = {cell(4, 4), cell(3, 5)};
    const auto second = companion({2, 5});
    // The second follows the first, not the player: the first's last cell (3, 5) lies to its right.
    EXPECT_EQ(think(*second, think_pass_t::move), think_result::moved);
    EXPECT_EQ(second->position(), (cell_t{3, 5}));
}

TEST_F(Think, TheBogeyActsOnlyWhileThePlayerActs) {
    const auto hero_unit = player({4, 4});
    std::int32_t bogey_serial = 50;
    const auto bogey = unit::make_bogey_unit(nullptr, bogey_serial, info::find_unitinf(ghost), {1, 2, 3, 4});
    floor.all.push_back(bogey);
    floor.skill_answer = [](const think_use_t&) { return 1; };
    floor.mark_state = {true, 7, 9};

    EXPECT_EQ(think(*bogey, think_pass_t::move), think_result::nothing); // no acting unit recorded
    floor.acting = hero_unit;
    EXPECT_EQ(think(*bogey, think_pass_t::mark), think_result::nothing);
    EXPECT_EQ(think(*bogey, think_pass_t::opening), think_result::nothing);
    EXPECT_TRUE(floor.uses.empty());
    EXPECT_EQ(think(*bogey, think_pass_t::move), 1);
    EXPECT_EQ(logic::ai_of(*bogey).store_count_a, 7);
    EXPECT_EQ(logic::ai_of(*bogey).store_count_b, 9);
}

TEST_F(Think, EveryThinkCountsAStepAndOtherUnitsDoNothing) {
    const auto hero_unit = player({4, 4});
    const std::uint64_t before = step_serial();
    EXPECT_EQ(think(*hero_unit, think_pass_t::move), think_result::nothing);
    EXPECT_EQ(step_serial(), before + 1);
}

TEST_F(Think, AnApproachInAPassageOnlyGoesStraight) {
    // From the passage cell (10, 4) the room cell (8, 3) lies up and to the left: only left brings it closer.
    const auto walker = enemy({10, 4});
    EXPECT_EQ(approach_rect(floor, orders, *walker, 0, false, false, logic::cell_rect({8, 3})), 1);
    EXPECT_EQ(walker->position(), (cell_t{9, 4}));
    // Next to a target that holds a unit, staying wins: the target's cell is taken and no other step is closer.
    player({4, 3});
    const auto neighbour = enemy({3, 3});
    EXPECT_EQ(approach_rect(floor, orders, *neighbour, 0, false, false, logic::cell_rect({4, 3})), -1);
    EXPECT_EQ(neighbour->position(), (cell_t{3, 3}));
}

TEST_F(Think, APassageWalkLeavesTheRecentCellsBehind) {
    const auto walker = enemy({10, 4});
    logic::ai_of(*walker).cells = {cell(10, 4), cell(11, 4)};
    // Right is the cell it came from; left is new.
    EXPECT_EQ(passage_walk(floor, orders, *walker, 0), 1);
    EXPECT_EQ(walker->position(), (cell_t{9, 4}));
    logic::ai_of(*walker).cells.clear();
    EXPECT_EQ(passage_walk(floor, orders, *walker, 0), 0);
}

TEST_F(Think, StepsAwayFromThePointsMaximiseTheLargestDistance) {
    const auto runner = enemy({4, 4});
    const std::vector<math::vec2_t> one{{7.5f, 4.5f}};
    EXPECT_TRUE(step_away_from_points(floor, orders, *runner, 0, one));
    // In a room the Chebyshev distance from (7.5, 4.5) is 4.5 from x = 3, whichever row: the step goes left.
    EXPECT_EQ(runner->position().x, 3);
    EXPECT_FALSE(step_away_from_points(floor, orders, *runner, 0, {}));
}

TEST_F(Think, KeepingAwayFindsNoCellWhenThePlayerIsNearerEverywhere) {
    const auto hero_unit = player({4, 4});
    const auto runner = enemy({8, 4});
    floor.listed[2] = {cell(2, 4), cell(3, 4)};
    EXPECT_FALSE(keep_away_move(floor, orders, *runner, 0, 2, *hero_unit));
    floor.listed[2] = {cell(2, 4), cell(7, 3)};
    EXPECT_TRUE(keep_away_move(floor, orders, *runner, 0, 2, *hero_unit));
    EXPECT_EQ(logic::ai_of(*runner).wander_target, cell(7, 3));
}

TEST_F(Think, ARoomRouteToTheOnlyListedCellWhereItStandsStaysAndCounts) {
    const auto walker = enemy({3, 4});
    floor.listed[2] = {cell(3, 4)};
    EXPECT_TRUE(room_route_move(floor, orders, *walker, 0, 2));
    EXPECT_EQ(walker->position(), (cell_t{3, 4}));
    EXPECT_TRUE(floor.steps.empty());
}

} // namespace
} // namespace velmora::battle::ai

namespace velmora::battle::ai {
namespace {

/// A unit that holds a passive through a condition of that kind.
void give_passive(unit::unit_t& unit, const info::passiveinf_t& row) {
    unit.conditions_for_update().push_back({row.kind, {row.id, 0, &row}, nullptr, 3.0});
    unit.clear_caches();
}

TEST_F(Think, ASecondActionAfterTheMarkUsesASkillOnlyWhenADoubleActionRecordsWordIsNotPositive) {
    player({6, 4});
    floor.skill_answer = [](const think_use_t&) { return 1; };
    // The record's value is its first word; the float beside it must not decide.
    static const info::passiveinf_t spent{.id = 0x24000105, .kind = 27, .params = {{0, 0, 0, 0}}, .values = {5.0f}};
    static const info::passiveinf_t fresh{.id = 0x24000106, .kind = 27, .params = {{2, 0, 0, 0}}, .values = {-1.0f}};
    const struct {
        const info::passiveinf_t* record;
        std::size_t uses;
    } cases[] = {{&spent, 1}, {&fresh, 0}, {nullptr, 0}};
    std::int32_t y = 3;
    for (const auto& c : cases) {
        const auto hunter = enemy({2, y++});
        if (c.record) {
            give_passive(*hunter, *c.record);
        }
        logic::ai_of(*hunter).passed_mark = true;
        floor.uses.clear();
        think(*hunter, think_pass_t::move, 2);
        EXPECT_EQ(floor.uses.size(), c.uses) << y;
    }
}

TEST_F(Think, AnEnemyThatKeepsItsPostNeitherStrikesNorChasesOfItsOwnAccord) {
    static const info::passiveinf_t post{.id = 0x24000104, .kind = 52};
    player({6, 4});
    const auto sentry = enemy({2, 4});
    give_passive(*sentry, post);
    floor.skill_answer = [](const think_use_t&) { return 0; };
    // It sees the player across the room and still tries no skill in the first pass.
    EXPECT_EQ(think(*sentry, think_pass_t::act), think_result::nothing);
    EXPECT_TRUE(floor.uses.empty());
    // Nor does it close in: the step to (3, 4) is the chase's.
    (void)think(*sentry, think_pass_t::move);
    EXPECT_NE(sentry->position(), (cell_t{3, 4}));
}

// A sentry that sees the player while it wanders goes on wandering; put on the alarm, it takes up the chase instead,
// which for a sentry is a step away from the player, and the alarm is spent by that one decision.
TEST_F(Think, AnAlarmedSentryThatSeesThePlayerTakesUpTheChase) {
    static const info::passiveinf_t post{.id = 0x24000104, .kind = 52};
    for (const bool alarmed : {false, true}) {
        floor.all.clear();
        floor.steps.clear();
        player({6, 4});
        const auto sentry = enemy({2, 4});
        give_passive(*sentry, post);
        auto& ai = logic::ai_of(*sentry);
        ai.wander_count = 5;
        ai.alarmed = alarmed;
        EXPECT_EQ(think(*sentry, think_pass_t::move), think_result::moved) << "alarmed " << alarmed;
        EXPECT_FALSE(ai.alarmed) << "alarmed " << alarmed;
        // The wander spends one of its count; the chase leaves the count alone.
        EXPECT_EQ(ai.wander_count, alarmed ? 5 : 4) << "alarmed " << alarmed;
        if (alarmed) {
            EXPECT_LT(sentry->position().x, 2) << "it stepped away from the player";
        }
    }
}

TEST_F(Think, AConfusedStepIsLostOrGoesAnotherWayThanTheFacing) {
    static const info::passiveinf_t confusion{.id = 0x24000101, .kind = 26};
    struct case_t {
        const char* what;
        double lost;
        bool moves;
    };
    for (const auto& [what, lost, moves] : {case_t{"always lost", 1.0, false}, case_t{"never lost", 0.0, true}}) {
        store.data.put_config({{32, 1.0}, {33, lost}});
        reset_bt_config();
        floor.all.clear();
        floor.steps.clear();
        const auto walker = enemy({4, 4}, 2);
        give_passive(*walker, confusion);
        ASSERT_TRUE(walker->has_passive(26)) << what;
        EXPECT_TRUE(step_unit(floor, orders, *walker, 0, false, 2, false)) << what;
        EXPECT_EQ(walker->position() != (cell_t{4, 4}), moves) << what;
        EXPECT_EQ(floor.steps.size(), moves ? 1u : 0u) << what;
        if (moves) {
            EXPECT_NE(walker->dir, 2) << what; // astray never keeps the facing
            EXPECT_EQ(chebyshev(walker->rect, cell_rect_t{4, 4, 5, 5}), 1) << what;
        }
        // Keeping the course skips the confusion.
        walker->rect = {4, 4, 5, 5};
        walker->dir = 2;
        EXPECT_TRUE(step_unit(floor, orders, *walker, 0, false, 2, true)) << what;
        EXPECT_EQ(walker->position(), (cell_t{5, 4})) << what;
    }
    reset_bt_config();
}

// While the floor walks the player by herself, confusion loses none of her steps and turns none, and they show at the
// quicker pace; other units stay as confused as ever, and the player's own steps walk at the plain pace.
TEST_F(Think, TheFloorsWalkOfThePlayerKeepsItsCourseAndPace) {
    static const info::passiveinf_t confusion{.id = 0x24000101, .kind = 26};
    store.data.put_config({{32, 1.0}, {33, 1.0}}); // every confused step is lost
    reset_bt_config();
    struct case_t {
        const char* what;
        bool is_player;
        bool walking;
        bool moves;
        std::int32_t speed;
    };
    for (const auto& [what, is_player, walking, moves, speed] :
         {case_t{"the floor walks her", true, true, true, 2}, case_t{"she walks", true, false, false, 0},
          case_t{"a foe while the floor walks her", false, true, false, 0}}) {
        floor.all.clear();
        floor.steps.clear();
        floor.walking_player = walking;
        const std::shared_ptr<unit::unit_t> walker =
            is_player ? std::shared_ptr<unit::unit_t>(player({4, 4})) : enemy({4, 4}, 2);
        walker->dir = 2;
        give_passive(*walker, confusion);
        EXPECT_TRUE(step_unit(floor, orders, *walker, 0, false, 2, false)) << what;
        EXPECT_EQ(walker->position(), (moves ? cell_t{5, 4} : cell_t{4, 4})) << what;
        ASSERT_EQ(floor.steps.size(), moves ? 1u : 0u) << what;
        if (moves) {
            EXPECT_EQ(floor.steps[0].direction, 2) << what;
            EXPECT_EQ(floor.steps[0].speed, speed) << what;
        }
    }
    reset_bt_config();
}

TEST_F(Think, ADiagonalStepNeverCutsAWallsCorner) {
    // From the passage end (9, 4) the room cell (8, 3) is open, but the wall (9, 3) stands at the corner.
    const auto walker = enemy({9, 4});
    EXPECT_FALSE(can_step_dir(floor, *walker, 7, 0));
    EXPECT_TRUE(can_step_dir(floor, *walker, 6, 0));
    EXPECT_FALSE(can_step_dir(floor, *walker, 0, 0));
    // Units do not block the corners: only the cell stepped to must be free.
    const auto other = enemy({3, 4});
    enemy({4, 4});
    enemy({3, 5});
    EXPECT_TRUE(can_step_dir(floor, *other, 3, 0));
    EXPECT_FALSE(can_step_dir(floor, *other, 2, 0));
}

TEST_F(Think, AReservedEnemyThinksFromItsReservedCellAndGoesBack) {
    player({6, 4});
    const auto hunter = enemy({2, 4});
    data::dung2_record().reservations.emplace(data::reserve_t::kind_t::absent_owner,
                                              data::reserve_t{.kind = data::reserve_t::kind_t::absent_owner,
                                                              .owner_id = static_cast<std::int32_t>(hunter->id()),
                                                              .parameters = {7, 3}});
    std::unique_ptr<relocation_holder_t> holder;
    apply_reservation(holder, hunter);
    ASSERT_TRUE(holder);
    EXPECT_EQ(hunter->position(), (cell_t{7, 3}));
    release_relocation(holder);
    EXPECT_EQ(hunter->position(), (cell_t{2, 4}));
    // Relocated again while relocated: the old holder puts it back before the new one notes where it stood.
    apply_reservation(holder, hunter);
    apply_reservation(holder, hunter);
    EXPECT_EQ(hunter->position(), (cell_t{7, 3}));
    release_relocation(holder);
    EXPECT_EQ(hunter->position(), (cell_t{2, 4}));

    // While reserved it does not walk, even where it would have chased, and it ends where it stood.
    floor.skill_answer = [&hunter](const think_use_t&) {
        EXPECT_EQ(hunter->position(), (cell_t{7, 3}));
        return 0;
    };
    EXPECT_EQ(think(*hunter, think_pass_t::move), think_result::nothing);
    EXPECT_EQ(hunter->position(), (cell_t{2, 4}));
    EXPECT_TRUE(floor.steps.empty());
}

TEST_F(Think, ABlindEnemyWalksAheadAndNeverChases) {
    static const info::passiveinf_t blindness{.id = 0x24000102, .kind = 29};
    player({6, 4});
    const auto groper = enemy({3, 4}, 2);
    give_passive(*groper, blindness);
    EXPECT_EQ(think(*groper, think_pass_t::move), think_result::moved);
    EXPECT_EQ(groper->position(), (cell_t{4, 4})); // its facing first
    auto& ai = logic::ai_of(*groper);
    EXPECT_EQ(ai.alert, 0);
    EXPECT_EQ(ai.pursuit, 0);
}

TEST_F(Think, InTheMarkPassACompanionAnswersItsLeadersMarkWithAWarpToIt) {
    player({7, 4});
    const auto first = companion({5, 4});
    const auto second = companion({2, 4});
    floor.mark_state = {false, 0, 4};
    floor.skill_answer = [](const think_use_t&) { return 1; };

    // No pending entry for the leader: nothing, and no move.
    EXPECT_EQ(think(*second, think_pass_t::mark), think_result::nothing);
    EXPECT_TRUE(floor.uses.empty());

    floor.valet_marks.insert(first->store_id());
    EXPECT_EQ(think(*second, think_pass_t::mark), 1);
    ASSERT_EQ(floor.uses.size(), 1u);
    EXPECT_EQ(floor.uses[0].warp.owner, first);
    EXPECT_EQ(floor.uses[0].warp.warper, second);
    EXPECT_EQ(floor.uses[0].treatment, think_treatment_t::path);
    EXPECT_TRUE(floor.steps.empty());
    // Answered: the counts are copied, so the same mark is not answered again.
    EXPECT_EQ(logic::ai_of(*second).store_count_b, 4);
    floor.uses.clear();
    EXPECT_EQ(think(*second, think_pass_t::mark), think_result::nothing);
    EXPECT_TRUE(floor.uses.empty());
}

TEST_F(Think, ACompanionAnswersTheMarkOfALeaderThatHasChangedItsForm) {
    player({7, 4});
    const auto first = companion({5, 4});
    const auto second = companion({2, 4});
    first->change_race(info::find_unitinf(ghost), false, false, 0);
    floor.mark_state = {false, 0, 4};
    floor.skill_answer = [](const think_use_t&) { return 1; };
    // The marking skill keeps the mark under the record the leader has now, not the one it joined with.
    floor.valet_marks.insert(ghost);
    EXPECT_EQ(think(*second, think_pass_t::mark), 1);
    ASSERT_EQ(floor.uses.size(), 1u);
    EXPECT_EQ(floor.uses[0].warp.owner, first);
}

TEST_F(Think, AnEnemyThatKeepsOutOfReachShunsOnlyCompanionsWithThePlainAttackArea) {
    constexpr gameid::SKILL_ID nip = 0x10000301;
    constexpr std::int32_t plain_area = 0x22000001;
    // The range of a unit (its own query, 0x220000f1) covers every neighbour cell.
    store.data.put_document(u"btRange",
                            R"({"570425585": {"1": [0, [1, 0, 1, 1, 0, 1, -1, 1, -1, 0, -1, -1, 0, -1, 1, -1]]}})");
    logic::reset_range_table();
    info::unitinf_t shy{.id = slime, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}};
    shy.flags.set(info::unit_flag_t::keeps_out_of_reach);
    store.data.put_table(info::unit_table,
                         {shy,
                          {.id = hero, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
                          {.id = fox, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
                          {.id = ghost, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}}});
    store.data.put_table(info::skill_table, {{.id = nip, .range_id = plain_area, .kind = 2, .scale = 1, .ratio = 1}});
    // The fox attacks with the plain area; the ghost knows no attack skill, so its area is the unit's own.
    store.data.put_table(info::master_table, {{fox, {{{nip, 1, 100, 50}}}}});

    player({8, 4});
    const auto wary = enemy({4, 1});
    companion({5, 1}); // the fox, beside the enemy in the upper room
    const auto bold = enemy({4, 4});
    const auto ghost_unit = unit::make_valet_unit(
        unit::unit_params_t::make(nullptr, serial, info::find_unitinf(ghost), {4, 5}, 2, 2, {9, 10, 11, 12}, nullptr),
        {static_cast<std::uint32_t>(floor.chain.size()), false}, 0);
    floor.all.push_back(ghost_unit);
    floor.chain.push_back(ghost_unit);

    // The fox reaches it: it no longer approaches and backs away from the player.
    EXPECT_EQ(think(*wary, think_pass_t::move), think_result::moved);
    EXPECT_EQ(wary->position().x, 3);
    // The ghost does not count: the enemy closes in on the player.
    EXPECT_EQ(think(*bold, think_pass_t::move), think_result::moved);
    EXPECT_EQ(bold->position(), (cell_t{5, 4}));
    logic::reset_range_table();
}

/// A floor without cells and without a floor run: the lines a think shows are the stratum floor's own.
class bare_floor_t final : public stratum_npc_floor_t {
public:
    bare_floor_t() : stratum_npc_floor_t(nullptr, {}) {}
    [[nodiscard]] std::span<const grid_no_t> known_trap_cells() const override { return {}; }
    [[nodiscard]] std::span<const grid_no_t> special_object_cells() const override { return {}; }
    [[nodiscard]] bool stopping_object_in(const cell_rect_t& /*rect*/) const override { return false; }
    [[nodiscard]] unit_ptr_t acting_unit() const override { return nullptr; }
    [[nodiscard]] std::int32_t turn_counter() const override { return 1; }
    [[nodiscard]] bool alerted() const override { return false; }
    [[nodiscard]] std::int32_t sacrifice_mark() const override { return 0; }
    [[nodiscard]] bool flagged_foe_alive() const override { return false; }
    [[nodiscard]] std::int32_t floor_kind() const override { return 0; }
    [[nodiscard]] think_marks_t marks() const override { return {}; }
    [[nodiscard]] bool has_valet_mark(std::int32_t /*record_id*/) const override { return false; }
    [[nodiscard]] bool step_guarded() const override { return false; }
    std::int32_t strike(act::order_list_t& /*orders*/, std::weak_ptr<act::action_t>& /*step_action*/,
                        unit::unit_t& /*unit*/, const info::skillinf_t& /*skill*/, std::int32_t /*mode*/) override {
        return 0;
    }
};

TEST(NpcFloorLog, ALineMadeWhileThinkingWaitsForItsOwner) {
    bare_floor_t floor;
    act::order_list_t orders;
    floor.show_log(orders, 42, u"struck back");
    ASSERT_EQ(orders.size(), 1u);
    const auto* line = dynamic_cast<const act::log_t*>(orders[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->target, 42u);
    EXPECT_EQ(line->line, u"struck back");
    EXPECT_EQ(line->serial, step_serial());
}

TEST_F(Think, ThePlayersStepStopsNextToAFoeAndLeadsTheView) {
    const auto hero_unit = player({2, 4});
    enemy({5, 4});
    EXPECT_TRUE(step_unit(floor, orders, *hero_unit, 0, false, 2, false));
    ASSERT_EQ(floor.steps.size(), 1u);
    EXPECT_FALSE(floor.steps[0].stopping); // (3, 4) is two cells from the foe
    EXPECT_TRUE(floor.steps[0].leading);
    EXPECT_EQ(floor.steps[0].follow, hero_unit->id());
    EXPECT_TRUE(std::isnan(floor.steps[0].step_time)); // its record gives no step time
    EXPECT_TRUE(step_unit(floor, orders, *hero_unit, 0, false, 2, false));
    EXPECT_TRUE(floor.steps[1].stopping);
}

TEST_F(Think, ACompanionPassesOverTrailCellsThatAreNoCellsOrOffTheFloor) {
    const auto hero_unit = player({6, 4});
    auto& trail = logic::controller_of(*hero_unit);
    trail.moved = true;
    trail.cells = {-1, floor.grid().cell_count() + 40, cell(5, 4)};
    const auto follower = companion({2, 4});
    // The first two lead nowhere; the walk goes on toward (5, 4), the one real cell, one step at a time.
    EXPECT_EQ(think(*follower, think_pass_t::move), think_result::moved);
    EXPECT_EQ(follower->position(), (cell_t{3, 4}));
}

TEST_F(Think, ACompanionOnThePlayersCellStepsOffDiagonallyUnlessThePlayerFacesStraight) {
    // Every neighbour of (4, 4) touches the player and its leader (the player): one group, ordered by the facing.
    for (const std::int32_t facing : {2, 3, 4, 7}) {
        floor.all.clear();
        floor.chain.clear();
        floor.steps.clear();
        const auto hero_unit = player({4, 4});
        hero_unit->dir = facing;
        const auto follower = companion({4, 4});
        EXPECT_EQ(think(*follower, think_pass_t::move), think_result::moved) << facing;
        ASSERT_EQ(floor.steps.size(), 1u) << facing;
        EXPECT_EQ(floor.steps[0].direction % 2, facing % 2) << facing;
        EXPECT_EQ(chebyshev(follower->rect, hero_unit->rect), 1) << facing;
    }
}

TEST_F(Think, AStillCompanionCirclesItsLeaderAwayFromTheFoes) {
    static const info::passiveinf_t stillness{.id = 0x24000103, .kind = 52};
    player({4, 4});
    enemy({8, 5});
    const auto guard = companion({3, 4});
    give_passive(*guard, stillness);
    // The cells beside the player one step away are (3, 3), (4, 3), (3, 5) and (4, 5); from the foe's cell (8, 5)
    // they lie 29, 20, 25 and 16 away squared, staying 26: it steps up.
    EXPECT_EQ(think(*guard, think_pass_t::move), think_result::moved);
    EXPECT_EQ(guard->position(), (cell_t{3, 3}));
}

TEST_F(Think, ARoomRouteHeadsForAnExitNotVisitedLately) {
    const auto walker = enemy({4, 4});
    floor.listed[2] = {cell(1, 4), cell(8, 4)};
    logic::ai_of(*walker).room_cells = {cell(1, 4)};
    EXPECT_TRUE(room_route_move(floor, orders, *walker, 0, 2));
    EXPECT_EQ(walker->position(), (cell_t{5, 4}));
    EXPECT_EQ(logic::ai_of(*walker).wander_target, cell(8, 4));
    // The goal is kept while it stays listed.
    EXPECT_TRUE(room_route_move(floor, orders, *walker, 0, 2));
    EXPECT_EQ(walker->position(), (cell_t{6, 4}));
}

TEST_F(Think, AStaggeringStepLeansToASideUnlessForcedOrWalled) {
    static const info::passiveinf_t stagger{.id = 0x24000104, .kind = 43};
    // Mode 1 always staggers: right (2) becomes up-right or down-right.
    const auto walker = enemy({4, 4});
    give_passive(*walker, stagger);
    EXPECT_TRUE(step_unit(floor, orders, *walker, 1, false, 2, false));
    EXPECT_EQ(walker->position().x, 5);
    EXPECT_NE(walker->position().y, 4);
    EXPECT_TRUE(walker->dir == 1 || walker->dir == 3);
    // Forced moves never stagger.
    walker->rect = {4, 4, 5, 5};
    EXPECT_TRUE(step_unit(floor, orders, *walker, 2, false, 2, false));
    EXPECT_EQ(walker->position(), (cell_t{5, 4}));
    // In the passage both leaning steps cut a wall's corner, so the asked step stays.
    const auto crawler = enemy({10, 4});
    give_passive(*crawler, stagger);
    EXPECT_TRUE(step_unit(floor, orders, *crawler, 1, false, 6, false));
    EXPECT_EQ(crawler->position(), (cell_t{9, 4}));
}

/// Enemies and companions know a bite of foes that reaches every neighbour.
void give_bites(test::fresh_store_t& store) {
    constexpr gameid::SKILL_ID bite = 0x10000201;
    info::skillinf_t attack{.id = bite, .range_id = 110, .kind = 2, .scale = 1, .ratio = 1};
    attack.flags.bytes[0x54 - 0x4c] = 2 << 4;
    store.data.put_table(info::skill_table, {attack});
    store.data.put_table(info::master_table, {{slime, {{{bite, 1, 100, 50}}}}, {fox, {{{bite, 1, 100, 50}}}}});
    // A unit without a weapon strikes over the plain unit range.
    store.data.put_document(u"btRange", R"({"570425585": {"1": [0, [0, -1], [1, -1]]}})");
    logic::reset_range_table();
}

TEST_F(Think, ASideStepAvoidsOnlyTheReachOfUnitsWhoseAttackTakesTheStepper) {
    static const info::passiveinf_t wariness{.id = 0x24000105, .kind = 166};
    give_bites(store);

    player({8, 4});
    companion({3, 5});
    enemy({6, 5});
    const auto near_companion = enemy({2, 4});
    const auto near_fellow = enemy({5, 4});
    give_passive(*near_companion, wariness);
    give_passive(*near_fellow, wariness);
    // Right onto (3, 4) lies in the companion's reach; up-right (3, 3) is as near the player and out of it.
    EXPECT_TRUE(step_unit(floor, orders, *near_companion, 0, false, 2, false));
    EXPECT_EQ(near_companion->position(), (cell_t{3, 3}));
    // Right onto (6, 4) lies in the reach of the enemy at (6, 5), whose bite never takes a fellow: straight on.
    EXPECT_TRUE(step_unit(floor, orders, *near_fellow, 0, false, 2, false));
    EXPECT_EQ(near_fellow->position(), (cell_t{6, 4}));
    logic::reset_range_table();
}

TEST_F(Think, AnExposedApproachWeighsTheFoesReachBeforeTheWayOnlyForThePlayersSide) {
    give_bites(store);
    // Each mover stands on the top row with its target two columns and two rows away: the diagonal step and the
    // side step come as near by the larger distance, and the diagonal is shorter by the smaller one. A foe below
    // the mover bites the diagonal step's cell only.
    const auto friendly = companion({4, 3});
    enemy({4, 5});
    const auto hostile = enemy({5, 3});
    companion({5, 5});
    const approach_t how{.exposure = true, .target_room = 2};
    // The companion keeps out of the bite: left.
    EXPECT_EQ(approach_target_rect(floor, orders, *friendly, 0, how, logic::cell_rect({1, 5})), 1);
    EXPECT_EQ(friendly->position(), (cell_t{3, 3}));
    // The enemy takes the shorter way into the bite: down-right.
    EXPECT_EQ(approach_target_rect(floor, orders, *hostile, 0, how, logic::cell_rect({8, 5})), 1);
    EXPECT_EQ(hostile->position(), (cell_t{6, 4}));
    logic::reset_range_table();
}

TEST_F(Think, ASnapshotResetMovesTheMarksOnSpendsThePartyMarkAndForgetsThePlayersAffectedUnits) {
    const auto hero_unit = player({4, 4});
    hero_unit->used_ids = {3, 4};
    auto& record = data::dung2_record();
    record.party_mark = {.cell = 18, .direction = 2, .set = true, .count = 6};
    record.valet_mark_count = 2;
    battle_snapshot_reset(hero_unit.get());
    EXPECT_EQ(record.party_mark.count, 7);
    EXPECT_EQ(record.valet_mark_count, 3);
    EXPECT_FALSE(record.party_mark.set) << "a mark of the last phase calls nobody";
    EXPECT_EQ(record.party_mark.cell, 18);
    EXPECT_TRUE(hero_unit->used_ids.empty());
    battle_snapshot_reset(nullptr); // without a player only the counts move
    EXPECT_EQ(record.party_mark.count, 8);
}

} // namespace
} // namespace velmora::battle::ai
