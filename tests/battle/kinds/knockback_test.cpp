/*
 * Drives knockback_t and knockback_useful on tiny drawn floors and checks where units end, what
 * they lose, which text lines appear and which records hang on the order. Most tests use one
 * helper that builds a use, gives each unit a target and a subject, runs after_compute and hands
 * the use back. Positions and hit points are then read from the units, everything else from the
 * use. Where a test needs a missed subject or a target without a subject, it builds the use by
 * hand.
 */
#include "battle/kinds/kind_floor_fixture.h"
#include "battle/kinds/knockback.h"
#include "data/tables/passive.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using math::point_t;

// Directions run from 0 to 7 and the opposite of d is (d + 4) % 8. Right points towards growing x,
// so a unit turned against a push to the right faces 6.
constexpr std::int32_t right = 2;

/// A corridor of five open cells between walls; a collision costs an enemy a tenth of its hit points.
class Knockback : public test::kinds_test_t {
protected:
    Knockback() : kinds_test_t({"#######", "#11111#", "#######"}) {
        // Tests compare whole lines, so each template is worded differently and the text shows
        // which number was chosen. In the wall line <col> is replaced by a colour mark alone, such
        // as [ff8000].
        store.data.put_document(u"btText", R"({"1": {"256": "Hero", "257": "Fox", "258": "Slime", "259": "Statue",
                                                     "261": "Chatter"},
            "2": {"14": "<unit> takes <num>", "204": "<unit> flies", "205": "<unit> is pushed",
                  "206": "<unit> is hit", "207": "<col>Wall[] stops it", "208": "<unit> is shoved"}})");
        // With 0.1 a unit of 100 hit points loses 10 at each collision. The amount does not shrink
        // with the unit's current hit points: a fox hit twice goes 100, 90, 80.
        store.data.put_config({{67, 0.1}});
    }

    // The length goes to params[1] and the turn switch to params[2]. With the switch at 0 a pushed
    // target ends up facing against the push.
    info::skillinf_t line(std::int32_t length, std::int32_t turn = 0) {
        info::skillinf_t made{.id = 0x10000102, .kind = 21};
        made.params[1] = length;
        made.params[2] = turn;
        return made;
    }
    /// A use of the line on the targets, each with a subject that was hit.
    std::unique_ptr<use_t> push(const std::shared_ptr<unit::unit_t>& by, const info::skillinf_t& made,
                                std::initializer_list<std::shared_ptr<unit::unit_t>> targets) {
        auto use = std::make_unique<use_t>(by, made);
        for (const auto& target : targets) {
            (void)use->target(target);
            (void)use->subject(*target);
        }
        // The push happens inside this call, so the units already stand on their final cells when
        // it returns. Handing back the use keeps its order and text lines alive for the checks.
        EXPECT_TRUE(use->make<knockback_t>()->after_compute(use->targets, 2));
        return use;
    }
    // The collision record of the pushed target itself, or null when the subject has no extra or
    // one of another type. The pointer is borrowed, so read it only while the use is alive. Units
    // further along the row have their records under pileups instead.
    static const collision_record_t* own_record(const act::subject_t& subject) {
        const auto* extra = dynamic_cast<const knocked_subject_t*>(subject.subject_extra.get());
        return extra ? extra->damage.get() : nullptr;
    }
};

TEST_F(Knockback, ARowShovedAgainstAWallIsHurtAtEachCollisionAndSaysSo) {
    const auto hero = player({1, 1}, right);
    const auto front = enemy({2, 1}, 0, test::slime);
    const auto behind = enemy({3, 1}, 0, test::fox);
    const auto use = push(hero, line(3), {front});

    // The three steps pass to the fox in front: it reaches the wall at (5, 1), the slime follows one cell.
    EXPECT_EQ(front->rect.origin(), (point_t{3, 1}));
    EXPECT_EQ(behind->rect.origin(), (point_t{5, 1}));
    EXPECT_EQ(use->lines(), (std::vector<std::u16string>{
                                u"[ff8000]Slime[] is pushed",
                                u"[ff8000]Fox[] is hit",
                                u"[ff8000]Slime[] takes 10",
                                u"[ff8000]Fox[] takes 10",
                                u"[ff8000]Fox[] is shoved",
                                u"[ff8000]Wall[] stops it",
                                u"[ff8000]Fox[] takes 10",
                            }));
    // The slime only runs into the fox and loses 10. The fox is struck by the slime and then meets
    // the wall: 100 - 10 - 10 = 80.
    EXPECT_DOUBLE_EQ(front->hp(), 90);
    EXPECT_DOUBLE_EQ(behind->hp(), 80);

    // Only the slime was a target, so its subject is the one to look at. The fox was drawn in by
    // the collision and hangs below that subject as a pileup.
    const act::subject_t& subject = use->order->subjects.front();
    EXPECT_EQ(subject.facing, 6);
    EXPECT_EQ(subject.shown_area, front->rect);
    ASSERT_NE(own_record(subject), nullptr);
    EXPECT_EQ(own_record(subject)->victim, front->id());
    ASSERT_NE(subject.pileups, nullptr);
    EXPECT_EQ(subject.pileups->id, behind->id());
    EXPECT_EQ(subject.pileups->facing, 6);
    EXPECT_EQ(behind->dir, 6);
    // The follow-up keeps the fox's two collisions apart: struck is the slime running into it,
    // which leaves 90, and impact is the wall, which leaves 80.
    const auto* follow = dynamic_cast<const follow_up_t*>(subject.pileups->extra.get());
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(follow->struck, nullptr);
    ASSERT_NE(follow->impact, nullptr);
    EXPECT_DOUBLE_EQ(follow->struck->hp_after, 90);
    EXPECT_DOUBLE_EQ(follow->impact->hp_after, 80);
    EXPECT_TRUE(follow->impact->flag_b);
    // The wall is no unit, so the chain of pileups ends at the fox.
    EXPECT_EQ(subject.pileups->pileups, nullptr);
}

TEST_F(Knockback, PushesEndByTheirRules) {
    struct case_t {
        const char* name;
        std::int32_t length;
        point_t target_at;
        // Empty when the target is alone. A case that fills it must fill other_to too, because the
        // loop dereferences that without a check.
        std::optional<point_t> other_at;
        std::int32_t other_race;
        point_t target_to;
        std::optional<point_t> other_to;
        std::vector<std::u16string> lines;
    };
    // In the case with two steps behind a unit, the slime at x = 2 already touches the fox at x =
    // 3. Both steps go to the fox, 3 to 5, and the slime moves up one cell, 2 to 3. The steps are
    // then spent, so the fox stands beside the wall without hitting it and no wall line appears.
    const std::vector<case_t> cases{
        {"a length below 1 pushes one cell", 0, {2, 1}, {}, 0, {3, 1}, {}, {u"[ff8000]Slime[] is pushed"}},
        {"straight into the wall",
         3,
         {4, 1},
         {},
         0,
         {5, 1},
         {},
         {u"[ff8000]Slime[] is pushed", u"[ff8000]Wall[] stops it", u"[ff8000]Slime[] takes 10"}},
        {"two steps behind a unit: the one in front moves two, the target one",
         2,
         {2, 1},
         point_t{3, 1},
         test::fox,
         {3, 1},
         point_t{5, 1},
         {u"[ff8000]Slime[] is pushed", u"[ff8000]Fox[] is hit", u"[ff8000]Slime[] takes 10", u"[ff8000]Fox[] takes 10",
          u"[ff8000]Fox[] is shoved"}},
        {"a fixed unit stops the push and takes nothing",
         3,
         {2, 1},
         point_t{4, 1},
         test::statue,
         {3, 1},
         point_t{4, 1},
         {u"[ff8000]Slime[] is pushed", u"[ff8000]Statue[] is hit", u"[ff8000]Slime[] takes 10"}},
        {"a length from data is kept within the floor",
         2000000000,
         {2, 1},
         {},
         0,
         {5, 1},
         {},
         {u"[ff8000]Slime[] is pushed", u"[ff8000]Wall[] stops it", u"[ff8000]Slime[] takes 10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new floor for each case drops the units of the case before, which would otherwise
        // still stand in the corridor.
        world = test::kind_world_t(test::floor_picture({"#######", "#11111#", "#######"}));
        const auto hero = player({1, 1}, right);
        const auto target = enemy(c.target_at, 0, test::slime);
        const auto other = c.other_at ? enemy(*c.other_at, 0, c.other_race) : nullptr;
        const auto use = push(hero, line(c.length), {target});
        EXPECT_EQ(target->rect.origin(), c.target_to);
        if (other) {
            EXPECT_EQ(other->rect.origin(), *c.other_to);
        }
        EXPECT_EQ(use->lines(), c.lines);
    }
}

TEST_F(Knockback, TheUnitThatHitsTheWallIsColouredByItsSide) {
    const auto slime = enemy({1, 1}, right);
    const auto hero = player({4, 1}, right);
    const auto use = push(slime, line(3), {hero});
    EXPECT_EQ(hero->rect.origin(), (point_t{5, 1}));
    const auto lines = use->lines();
    // The first two lines are indexed below, so a shorter list has to end the test here.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"[80ffff]Hero[] flies");
    // The wall line takes the colour of the unit that hit it: 80ffff for the hero, where an enemy
    // gives ff8000.
    EXPECT_EQ(lines[1], u"[80ffff]Wall[] stops it");
}

TEST_F(Knockback, SomeTargetsAreNeverPushed) {
    const auto hero = player({1, 1}, right);
    const auto statue = enemy({2, 1}, 0, test::statue);
    // Built by hand because push makes only subjects that were hit. The 1 passed to subject below
    // makes this one a miss.
    auto missed_use = std::make_unique<use_t>(hero, line(2));
    const auto slime = enemy({4, 1});
    (void)missed_use->target(slime);
    (void)missed_use->subject(*slime, 1);
    // Leaving a target where it stands is no failure: the call still returns true and simply
    // writes no lines.
    EXPECT_TRUE(missed_use->make<knockback_t>()->after_compute(missed_use->targets, 2));
    EXPECT_EQ(slime->rect.origin(), (point_t{4, 1}));
    EXPECT_TRUE(missed_use->lines().empty());

    // The cell at x = 3 is free, so it is the statue's own nature and not the floor that keeps it
    // in place.
    const auto fixed = push(hero, line(2), {statue});
    EXPECT_EQ(statue->rect.origin(), (point_t{2, 1}));
    EXPECT_TRUE(fixed->lines().empty());
}

TEST_F(Knockback, AUnitShovedAlongIsNotPushedAgainAsATargetOfTheSameUse) {
    const auto hero = player({1, 1}, right);
    const auto front = enemy({2, 1}, 0, test::slime);
    const auto behind = enemy({3, 1}, 0, test::fox);
    const auto use = push(hero, line(1), {front, behind});
    EXPECT_EQ(front->rect.origin(), (point_t{3, 1}));
    // The push on the slime carries the fox from 3 to 4. If the fox were then pushed again as a
    // target, it would end at 5.
    EXPECT_EQ(behind->rect.origin(), (point_t{4, 1}));
    EXPECT_DOUBLE_EQ(behind->hp(), 90);
}

TEST_F(Knockback, TheFallOfARowsLastUnitIsMarkedOnItsOwnFollowUpRecord) {
    const auto hero = player({1, 1}, right);
    const auto front = enemy({2, 1}, 0, test::slime);
    const auto behind = enemy({3, 1}, 0, test::chatter);
    // Low enough for the collisions of this single push to bring the chatter down.
    behind->set_hp(15, false);
    const auto use = push(hero, line(3), {front});
    EXPECT_LT(behind->hp(), 1);
    const act::subject_t& subject = use->order->subjects.front();
    ASSERT_NE(subject.pileups, nullptr);
    // The player fells a unit of the other side: mark 17, on the chatter's own record and not on the target's.
    EXPECT_EQ(subject.pileups->records, std::vector<std::int32_t>{17});
    EXPECT_TRUE(subject.records.empty());
    const auto* follow = dynamic_cast<const follow_up_t*>(subject.pileups->extra.get());
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->impact->fell);
    EXPECT_EQ(follow->impact->defeat, 0);
}

TEST_F(Knockback, AFallenTargetIsShovedLikeALiveOneAndStaysDownAndOutOfTheMap) {
    const auto hero = player({1, 1}, right);
    const auto front = enemy({2, 1}, 0, test::slime);
    const auto fallen = enemy({3, 1}, 0, test::fox);
    fallen->set_hp(0, false);
    // Fallen here means no hit points and no place in the unit map. Both are set by hand and both
    // must still hold after the push.
    world.erase_unit(fallen->id());
    auto use = std::make_unique<use_t>(hero, line(1));
    (void)use->target(front);
    (void)use->subject(*front);
    (void)use->target(fallen);
    EXPECT_TRUE(use->make<knockback_t>()->after_compute(use->targets, 2));
    EXPECT_EQ(fallen->rect.origin(), (point_t{4, 1}));
    EXPECT_EQ(front->rect.origin(), (point_t{3, 1}));
    EXPECT_FALSE(world.in_unit_map(fallen->id()));
    EXPECT_LT(fallen->hp(), 1);
}

TEST_F(Knockback, ACollisionPassiveScalesTheDamageByItsLargestAndSmallestRates) {
    // The conditions store pointers to the origin and the passive records, so these are static and
    // outlive the units that refer to them.
    static const info::conditioninf_t origin{.id = 0x24000100};
    static const std::array<info::passiveinf_t, 3> records{
        info::passiveinf_t{.id = 0x24000101, .kind = 7, .values = {0, 0.5f, 0}},
        info::passiveinf_t{.id = 0x24000102, .kind = 7, .values = {0, 0.2f, 0}},
        info::passiveinf_t{.id = 0x24000103, .kind = 7, .values = {0, -0.3f, 0}}};
    const auto hero = player({1, 1}, right);
    const auto slime = enemy({4, 1});
    for (const auto& record : records) {
        slime->conditions_for_update().push_back({record.kind, {record.id, 1, &record}, &origin, 1.0});
    }
    // The conditions were added directly to the list, so values cached from the old list must be
    // dropped before the push reads them.
    slime->clear_caches();
    // 1 + 0.5 - 0.3: 12 of the slime's 100 hit points.
    const auto use = push(hero, line(3), {slime});
    // The rate of 0.2 lies between the other two and has no effect. Summing all three would give
    // 1.4 and a loss of 14.
    EXPECT_DOUBLE_EQ(slime->hp(), 88);
    EXPECT_EQ(use->lines().back(), u"[ff8000]Slime[] takes 12");
}

TEST_F(Knockback, ACompanionAvoidsPushingAUnitOutOfThePlayersReachWhileThePlayerTracksIt) {
    static const info::conditioninf_t origin{.id = 0x24000200};
    static const info::passiveinf_t attack{.id = 0x24000201, .kind = 94, .params = {0x10000301}};
    static const info::passiveinf_t tracking{.id = 0x24000202, .kind = 134};
    // The attack passive names this skill by its id in params, so the table needs an entry under
    // that id.
    store.data.put_table(info::skill_table, {info::skillinf_t{.id = 0x10000301, .kind = 2}});
    world = test::kind_world_t(test::floor_picture({"#######", "#11111#", "#11111#", "#######"}));
    const auto hero = player({1, 2}, right);
    const auto fox = companion({1, 1}, right);
    // The slime starts diagonally next to the hero at (1, 2). Three cells to the right would take
    // it to (5, 1), far from him.
    const auto slime = enemy({2, 1});
    hero->conditions_for_update().push_back({attack.kind, {attack.id, 1, &attack}, &origin, 1.0});
    hero->clear_caches();
    const info::skillinf_t made = line(3);
    EXPECT_EQ(knockback_useful(*fox, *slime, made), usefulness_t::useful);
    slime->conditions_for_update().push_back({tracking.kind, {tracking.id, 1, &tracking}, &origin, 1.0});
    slime->clear_caches();
    EXPECT_EQ(knockback_useful(*fox, *slime, made), usefulness_t::fallback);
    // The test pushes nothing for good.
    EXPECT_EQ(slime->rect.origin(), (point_t{2, 1}));
    // Only companions weigh it.
    EXPECT_EQ(knockback_useful(*hero, *slime, made), usefulness_t::useful);
}

TEST_F(Knockback, WithTheSwitchSetPushedTargetsTurnAround) {
    const auto hero = player({1, 1}, right);
    const auto slime = enemy({4, 1}, 1);
    const auto use = push(hero, line(1, 1), {slime});
    // The switch reverses the target's own direction, 1 to (1 + 4) % 8 = 5. Without it the slime
    // would face 6, against the push.
    EXPECT_EQ(slime->dir, 5);
    EXPECT_EQ(use->order->subjects.front().facing, 5);
}

} // namespace
} // namespace velmora::battle::logic
