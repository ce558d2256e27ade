/*
 * Checks three ways of moving the user: a walk that is only planned, a dash that is carried out at
 * once, and a swap of places with a target. The walk leaves its result in the user's move record
 * and restores all positions, while the dash and the swap change the units' cells and write what
 * is to be shown into the order. Each table case runs on a new floor, and its expected cells
 * follow from the drawn corridor and the direction the user faces.
 */
#include "battle/kinds/kind_floor_fixture.h"
#include "battle/kinds/kind_lines.h"
#include "battle/kinds/kind_records.h"
#include "battle/kinds/movement_kinds.h"
#include "battle/logic/move_record.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace velmora::battle::logic {
namespace {

using math::point_t;
using test::records_of;

constexpr std::int32_t right = 2;

/// A corridor of six open cells between walls.
class WalkAndDash : public test::kinds_test_t {
protected:
    WalkAndDash() : kinds_test_t({"########", "#111111#", "########"}) {
        // The skill name is keyed by the decimal form of the skill's id: 268435713 is 0x10000101,
        // the id that line gives its skills.
        store.data.put_document(u"btText", R"({"1": {"256": "Hero", "257": "Fox", "268435713": "Rush"},
                                               "2": {"228": "<unit> is bound: <skill>"}})");
    }

    // The steps go to params[0]. The dash word in params[1] decides whether the dasher's own rush
    // is written to the order; a walk leaves it at 0.
    info::skillinf_t line(std::int32_t kind, std::int32_t steps, std::int32_t dash_word = 0) {
        info::skillinf_t made{.id = 0x10000101, .kind = kind};
        made.params[0] = steps;
        made.params[1] = dash_word;
        return made;
    }
};

TEST_F(WalkAndDash, AWalkPlansAsFarAsItFitsTradesWithCompanionsAndPutsEveryoneBack) {
    struct case_t {
        const char* name;
        std::int32_t steps;
        point_t start;
        // Both optional units may be absent, and a case with displaced set needs a companion,
        // because its id becomes the key of the expected map.
        std::optional<point_t> companion_at;
        std::optional<point_t> enemy_at;
        bool walks;
        std::int32_t distance;
        /// The companion traded places and stands on the walker's cell.
        bool displaced;
    };
    // The distance counts cells entered. An enemy at x = 3 leaves only x = 2 free, so 3 steps
    // become 1. From x = 1 the last open cell is x = 6, so the huge step count becomes 5.
    const std::vector<case_t> cases{
        {"an open corridor", 3, {1, 1}, {}, {}, true, 3, false},
        {"an enemy in the way stops the walk on the cell before it", 3, {1, 1}, {}, point_t{3, 1}, true, 1, false},
        {"a wall ahead: nothing to walk", 3, {6, 1}, {}, {}, false, 0, false},
        {"the first cell taken by an enemy", 3, {1, 1}, {}, point_t{2, 1}, false, 0, false},
        // The plan passes the companion but may not end on it; the walk trades and goes further.
        {"a companion on the only cell trades places", 1, {1, 1}, point_t{2, 1}, {}, true, 1, true},
        {"a companion passed on the way is no trade", 3, {1, 1}, point_t{2, 1}, {}, true, 3, false},
        {"the step count is kept within the floor", 2000000000, {1, 1}, {}, {}, true, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case so that no unit of an earlier one blocks the corridor.
        world = test::kind_world_t(test::floor_picture({"########", "#111111#", "########"}));
        world.serial = 100;
        const auto hero = player(c.start, right);
        std::shared_ptr<unit::unit_t> fox = c.companion_at ? companion(*c.companion_at) : nullptr;
        std::shared_ptr<unit::unit_t> slime = c.enemy_at ? enemy(*c.enemy_at) : nullptr;
        use_t use(hero, line(51, c.steps));
        EXPECT_EQ(use.make<walk_t>()->before_compute(use.targets), c.walks);
        // A walk that goes nowhere leaves no move record. The assertion also guards the reads
        // through the pointer below.
        ASSERT_EQ(use.user.move != nullptr, c.walks);
        if (c.walks) {
            EXPECT_EQ(use.user.move->distance, c.distance);
            EXPECT_EQ(use.user.move->start, c.start);
            // A companion that traded places is recorded under its id with the cell the walker
            // started from. One that was merely passed is not listed.
            const std::map<gameid::UNIT_ID, point_t> displaced =
                c.displaced ? std::map<gameid::UNIT_ID, point_t>{{fox->id(), c.start}}
                            : std::map<gameid::UNIT_ID, point_t>{};
            EXPECT_EQ(use.user.move->displaced, displaced);
        }
        // The walk itself is the presentation's: everyone stands where they stood.
        EXPECT_EQ(hero->rect.origin(), c.start);
        if (fox) {
            EXPECT_EQ(fox->rect.origin(), *c.companion_at);
        }
        if (slime) {
            EXPECT_EQ(slime->rect.origin(), *c.enemy_at);
        }
    }
}

TEST_F(WalkAndDash, AnEnemysWalkTradesWithACompanionAndPutsEveryoneBackTheWalkerToo) {
    const auto slime = enemy({1, 1}, right);
    const auto fox = companion({2, 1});
    use_t use(slime, line(51, 1));
    EXPECT_TRUE(use.make<walk_t>()->before_compute(use.targets));
    ASSERT_NE(use.user.move, nullptr);
    EXPECT_EQ(use.user.move->distance, 1);
    // The side of the walker makes no difference: the fox is entered with the slime's starting
    // cell, as it is for a walking hero.
    EXPECT_EQ(use.user.move->displaced, (std::map<gameid::UNIT_ID, point_t>{{fox->id(), {1, 1}}}));
    EXPECT_EQ(slime->rect.origin(), (point_t{1, 1}));
    EXPECT_EQ(fox->rect.origin(), (point_t{2, 1}));
}

TEST_F(WalkAndDash, ABoundUserNeitherWalksNorDashesAndSaysSo) {
    const auto hero = player({1, 1}, right);
    const auto slime = enemy({1, 0});
    (void)unit::unit_t::begin_hold(*hero, *slime);
    // The holder is bound; the unit it holds is not.
    EXPECT_TRUE(is_bound(*hero));
    EXPECT_FALSE(is_bound(*slime));
    for (const std::int32_t kind : {51, 20}) {
        SCOPED_TRACE(kind);
        use_t use(hero, line(kind, 3));
        if (kind == 51) {
            EXPECT_FALSE(use.make<walk_t>()->before_compute(use.targets));
        } else {
            (void)use.target(slime);
            // The dash returns true although the hero is bound and does not move; the walk above
            // reports false for the same user.
            EXPECT_TRUE(use.make<dash_t>()->before_compute(use.targets));
        }
        EXPECT_EQ(use.lines(), std::vector<std::u16string>{u"[80ffff]Hero[] is bound: [ff80ff]Rush[]"});
        EXPECT_EQ(hero->rect.origin(), (point_t{1, 1}));
        EXPECT_EQ(use.user.move, nullptr);
    }
}

TEST_F(WalkAndDash, ADashRushesUntilStoppedBackwardsWithoutTurningAndNeverIntoTheAim) {
    struct case_t {
        const char* name;
        point_t start;
        std::int32_t steps;
        std::optional<cell_rect_t> aim;
        point_t end;
        std::size_t path;
    };
    // The path length equals the cells travelled: from x = 4 the wall allows 5 and 6, so 5 steps
    // give a path of 2. The aim covers x = 4, so a dash from 1 stops at 3. The smallest int has no
    // positive counterpart in 32 bits, so it must be limited before its sign is turned; the dash
    // then runs from 4 back to 1, 3 cells.
    const std::vector<case_t> cases{
        {"three cells on", {1, 1}, 3, {}, {4, 1}, 3},
        {"stopped by the wall", {4, 1}, 5, {}, {6, 1}, 2},
        {"a negative length dashes backwards", {4, 1}, -2, {}, {2, 1}, 2},
        {"it stops before the aim", {1, 1}, 5, cell_rect_t{4, 1, 5, 2}, {3, 1}, 2},
        {"the smallest int is kept within the floor and dashes backwards",
         {4, 1},
         std::numeric_limits<std::int32_t>::min(),
         {},
         {1, 1},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world = test::kind_world_t(test::floor_picture({"########", "#111111#", "########"}));
        const auto hero = player(c.start, right);
        use_t use(hero, line(20, c.steps, 1));
        use.order->use.aim = c.aim;
        // With no target the call returns false even though the hero has moved. The result does
        // not tell whether the dash went anywhere.
        EXPECT_FALSE(use.make<dash_t>()->before_compute(use.targets));
        EXPECT_EQ(hero->rect, cell_rect(c.end));
        // Even the backward dashes leave the hero facing right.
        EXPECT_EQ(hero->dir, right);
        EXPECT_EQ(use.order->use.user_path.size(), c.path);
        EXPECT_EQ(use.order->user.shown_area, cell_rect(c.end));
        const auto dashes = records_of<act::dash_actor_t>(*use.order);
        ASSERT_EQ(dashes.size(), 1u);
        // The dash word was 1, so the order holds one rush, for the hero, ending on the cell where
        // he now stands.
        EXPECT_EQ(dashes[0]->cell, c.end);
        EXPECT_TRUE(dashes[0]->look);
    }
}

TEST_F(WalkAndDash, ACompanionOnTheLandingCellStepsBackButTheDasherStays) {
    const auto hero = player({1, 1}, right);
    const auto fox = companion({4, 1}, 0);
    use_t use(hero, line(20, 3));
    (void)use.target(fox);
    EXPECT_TRUE(use.make<dash_t>()->before_compute(use.targets));
    // The hero takes x = 4, where the fox stood, and the fox is set one cell back along the dash,
    // at x = 3.
    EXPECT_EQ(hero->rect.origin(), (point_t{4, 1}));
    EXPECT_EQ(fox->rect.origin(), (point_t{3, 1}));
    const auto moved = use.order->user.moves.find(fox->id());
    ASSERT_NE(moved, use.order->user.moves.end());
    // The pair holds the area the companion left and then the area it was moved to.
    EXPECT_EQ(moved->second.first, cell_rect({4, 1}));
    EXPECT_EQ(moved->second.second, cell_rect({3, 1}));
    // Without the definition's word only the companion's rush is shown.
    const auto dashes = records_of<act::dash_actor_t>(*use.order);
    ASSERT_EQ(dashes.size(), 1u);
    EXPECT_EQ(dashes[0]->id, fox->id());
    EXPECT_EQ(dashes[0]->cell, (point_t{3, 1}));
}

class Swap : public test::kinds_test_t {
protected:
    Swap() : kinds_test_t({"######", "#1111#", "#1111#", "#1111#", "######"}) {}
};

TEST_F(Swap, TheUserAndItsTargetTradePlacesWhenBothFit) {
    struct case_t {
        const char* name;
        point_t user_at;
        point_t target_at;
        std::int32_t race;
        bool swapped;
        point_t user_to;
        point_t target_to;
        // The direction the user faces after the swap, towards the target's new place seen from
        // its own old one. It is compared only when a swap happens, so the other cases leave it 0.
        std::int32_t facing;
    };
    // The giant at x = 2 fills columns 2 and 3. After the swap it starts at x = 1 and fills 1 and
    // 2, so the user cannot stand at 2 and takes 3. With the slime at x = 3 there is a free column
    // between the two, so they do not touch and nothing moves.
    const std::vector<case_t> cases{
        {"side by side", {1, 1}, {2, 1}, test::slime, true, {2, 1}, {1, 1}, 2},
        {"diagonally", {1, 1}, {2, 2}, test::slime, true, {2, 2}, {1, 1}, 3},
        {"a wide target from its left: the user takes its right column",
         {1, 1},
         {2, 1},
         test::giant,
         true,
         {3, 1},
         {1, 1},
         2},
        {"not touching", {1, 1}, {3, 1}, test::slime, false, {1, 1}, {3, 1}, 0},
        {"a fixed target", {1, 1}, {2, 1}, test::statue, false, {1, 1}, {2, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world = test::kind_world_t(test::floor_picture({"######", "#1111#", "#1111#", "#1111#", "######"}));
        const auto hero = player(c.user_at, 0);
        const auto other = enemy(c.target_at, 0, c.race);
        // Asked before the swap, while both units still stand where the case put them. Its answer
        // has to agree with what apply then does.
        EXPECT_EQ(swap_useful(*hero, *other), c.swapped ? usefulness_t::useful : usefulness_t::useless);
        use_t use(hero, info::skillinf_t{.kind = 49});
        auto& subject = use.subject(*other);
        EXPECT_EQ(use.make<swap_t>()->apply(subject, use.target(other)), c.swapped);
        EXPECT_EQ(hero->rect.origin(), c.user_to);
        EXPECT_EQ(other->rect.origin(), c.target_to);
        if (c.swapped) {
            EXPECT_EQ(hero->dir, c.facing);
            // The target turns the opposite way: 2 gives 6, and the diagonal 3 gives 7.
            EXPECT_EQ(other->dir, (c.facing + 4) % 8);
            EXPECT_EQ(subject.facing, other->dir);
            EXPECT_EQ(subject.shown_area, other->rect);
            EXPECT_TRUE(use.order->use.user_moved);
        }
    }
}

TEST_F(Swap, ATargetOutOfPlaceByTheZoneRuleStays) {
    const auto hero = player({1, 1}, 0);
    const auto other = enemy({2, 1});
    use_t use(hero, info::skillinf_t{.kind = 49});
    auto& target = use.target(other);
    // The cells are those of the side by side case, which does swap, so this flag alone is what
    // stops it.
    target.use.in_zone = true;
    EXPECT_FALSE(use.make<swap_t>()->apply(use.subject(*other), target));
    EXPECT_EQ(hero->rect.origin(), (point_t{1, 1}));
}

} // namespace
} // namespace velmora::battle::logic
