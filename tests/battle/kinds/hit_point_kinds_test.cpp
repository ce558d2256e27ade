/*
 * Exercises the kinds that move hit points, and one that grants an extra step after a steal. A
 * sacrifice brings its target down to a fixed remainder and notes the loss on the subject. An
 * absorb adds up healing over several apply calls and reports it once in after_compute, so one
 * kind object has to serve all targets of a use. The extra step depends on the target's stolen
 * mark and on the foes still standing.
 */
#include "battle/kinds/hit_point_kinds.h"
#include "battle/kinds/kind_floor_fixture.h"
#include "store/state/script_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::battle::logic {
namespace {

using math::point_t;

// The next double above 1.0. It is logged as 1, and the tests compare with it exactly, so a plain
// 1.0 would not match.
constexpr double one_hit_point = 1.0000000000000002;

class HitPoints : public test::kinds_test_t {
protected:
    HitPoints() : kinds_test_t({"#####", "#111#", "#####"}) {
        store.data.put_document(u"btText", R"({"1": {"256": "Hero", "258": "Slime", "261": "Chatter"},
            "2": {"16": "<unit> drains <num><col>", "17": "<unit> is left with <num>", "101": "<unit> gave all"}})");
    }
};

TEST_F(HitPoints, ASacrificeLeavesExactlyOneHitPointAndRecordsTheLoss) {
    struct case_t {
        const char* name;
        double hp;
        double loss;
    };
    // From 50 the recorded change is the exact difference. A target already at the remainder would
    // lose 0, so the smallest positive normal double is recorded instead. That keeps the loss
    // above zero, and the event for a positive loss still appears.
    for (const auto& c :
         std::vector<case_t>{{"fifty", 50, 50 - one_hit_point},
                             {"already at one: the least loss", one_hit_point, std::numeric_limits<double>::min()}}) {
        SCOPED_TRACE(c.name);
        const auto hero = player({1, 1}, 0);
        const auto slime = enemy({2, 1}, 0, test::chatter);
        slime->set_hp(c.hp, false);
        use_t use(hero, info::skillinf_t{.kind = 34});
        auto& subject = use.subject(*slime);
        EXPECT_TRUE(use.make<sacrifice_t>()->apply(subject, use.target(slime)));
        EXPECT_EQ(slime->hp(), one_hit_point);
        // The hit point record must exist before its fields can be read below.
        ASSERT_NE(subject.hp, nullptr);
        EXPECT_EQ(subject.hp->before, c.hp);
        EXPECT_EQ(subject.hp->total, -c.loss);
        EXPECT_EQ(subject.fate, 0);
        EXPECT_EQ(use.lines(), std::vector<std::u16string>{u"[ff8000]Chatter[] is left with 1"});
        // A speaking unit on the first use of an action leaves event 12 for any positive loss.
        EXPECT_EQ(subject.records, std::vector<std::int32_t>{12});
    }
}

TEST_F(HitPoints, ASacrificedPlayerMarksTheTurnAndSaysSo) {
    const auto hero = player({1, 1}, 0);
    const auto slime = enemy({2, 1});
    use_t use(slime, info::skillinf_t{.kind = 34});
    EXPECT_TRUE(use.make<sacrifice_t>()->apply(use.subject(*hero), use.target(hero)));
    // Only a sacrificed player leaves this mark, the script value and a second line; the enemy in
    // the test above got one line.
    EXPECT_EQ(world.sacrifice_mark, -1);
    EXPECT_EQ(data::ivalue_at(25), 1);
    EXPECT_EQ(use.lines(), (std::vector<std::u16string>{u"[80ffff]Hero[] is left with 1", u"[80ffff]Hero[] gave all"}));
}

TEST_F(HitPoints, ASacrificeMissesTheMissedTheFallenAndTheFixed) {
    const auto hero = player({1, 1}, 0);
    const auto missed = enemy({2, 1});
    const auto fallen = enemy({3, 1});
    fallen->set_hp(0.5, false);
    const auto statue = enemy({2, 1}, 0, test::statue);
    // Grade 1 is a miss. The other two are hit with grade 2, so their refusal comes from the unit
    // itself: 0.5 hit points count as fallen, and the statue is refused although it is hit.
    for (const auto& [target, grade] :
         std::vector<std::pair<std::shared_ptr<unit::unit_t>, std::int32_t>>{{missed, 1}, {fallen, 2}, {statue, 2}}) {
        use_t use(hero, info::skillinf_t{.kind = 34});
        const double before = target->hp();
        EXPECT_FALSE(use.make<sacrifice_t>()->apply(use.subject(*target, grade), use.target(target)));
        EXPECT_EQ(target->hp(), before);
        EXPECT_TRUE(use.lines().empty());
    }
}

TEST_F(HitPoints, AnAbsorbHealsAtLeastOneAPieceAndReportsTheSumOnce) {
    struct case_t {
        const char* name;
        float rate;
        std::vector<double> damage;
        std::vector<std::int32_t> grades;
        std::uint32_t flags;
        double healed;
        std::vector<std::u16string> lines;
    };
    // Each piece is rounded down, then raised to at least 1: 5 * 0.3 = 1.5 gives 1, and 5 * 0.1 =
    // 0.5 gives 0 and so 1. The minimum needs real damage, as the target with 0 shows. In the huge
    // case each 3e9 is held to 2147483647 before adding; the sum stays whole as a double and only
    // the logged number is capped.
    const std::vector<case_t> cases{
        {"a third of 5 rounds down to 1", 0.3f, {5}, {2}, 0, 1, {u"[80ffff]Hero[] drains 1[]"}},
        {"a tenth of 5 is raised to 1", 0.1f, {5}, {2}, 0, 1, {u"[80ffff]Hero[] drains 1[]"}},
        {"two targets give one line", 1.0f, {3, 4}, {2, 2}, 0, 7, {u"[80ffff]Hero[] drains 7[]"}},
        {"a missed target gives nothing", 1.0f, {3}, {1}, 0, 0, {}},
        {"unless the line drains the missed too", 1.0f, {3}, {1}, 2, 3, {u"[80ffff]Hero[] drains 3[]"}},
        {"a target that took no damage gives nothing", 1.0f, {0}, {2}, 0, 0, {}},
        {"a huge sum is shown as the largest int",
         1.0f,
         {3e9, 3e9},
         {2, 2},
         0,
         2.0 * 2147483647,
         {u"[80ffff]Hero[] drains 2147483647[]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world = test::kind_world_t(test::floor_picture({"#####", "#111#", "#111#", "#####"}));
        const auto hero = player({1, 1}, 0);
        hero->set_hp(1, false);
        info::skillinf_t line{.kind = 42, .scale = c.rate};
        line.params[0] = static_cast<std::int32_t>(c.flags);
        line.params[1] = std::numeric_limits<std::int32_t>::min();
        use_t use(hero, line);
        // Far above the largest sum in the table, so the user's own maximum plays no part in the
        // results.
        use.user.max_hp = 1e12;
        // Made once, outside the loop, because healed adds up in the object from target to target.
        auto kind = use.make<absorb_t>();
        for (std::size_t i = 0; i < c.damage.size(); ++i) {
            const auto slime = enemy({static_cast<std::int32_t>(1 + i), 2});
            auto& target = use.target(slime);
            target.damage_taken = c.damage[i];
            (void)kind->apply(use.subject(*slime, c.grades[i]), target);
        }
        EXPECT_DOUBLE_EQ(kind->healed, c.healed);
        EXPECT_DOUBLE_EQ(use.order->user.heal_total, c.healed);
        // Logs the sum and sets healed back to 0, so the same object does not report it twice.
        EXPECT_TRUE(kind->after_compute(use.targets, 2));
        EXPECT_EQ(use.lines(), c.lines);
        EXPECT_EQ(kind->healed, 0);
    }
}

TEST_F(HitPoints, AnExtraStepFollowsASuccessfulStealWhileNoKeyFoeStands) {
    const auto hero = player({1, 1}, 0);
    const auto slime = enemy({2, 1});
    for (const bool key_foe : {false, true}) {
        SCOPED_TRACE(key_foe);
        // The two values differ only in bit 0x200, which makes the slime a key foe.
        slime->type = key_foe ? 0x300 : 0x100;
        use_t use(hero, info::skillinf_t{.kind = 38});
        auto& target = use.target(slime);
        auto kind = use.make<req_step_t>();
        EXPECT_TRUE(kind->apply(use.subject(*slime), target));
        // The first apply succeeds without a steal and must not grant the step; after the mark is
        // set, the same object grants it unless the key foe stands.
        EXPECT_FALSE(use.user.extra_step);
        target.stolen = true;
        EXPECT_TRUE(kind->apply(use.subject(*slime), target));
        EXPECT_EQ(use.user.extra_step, !key_foe);
        EXPECT_EQ(foe_bit1_unit_alive(world), key_foe);
    }
}

} // namespace
} // namespace velmora::battle::logic
