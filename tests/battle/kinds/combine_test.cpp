/*
 * Lets one unit join another in both ways the kind knows: merging replaces the two with a new
 * unit, gathering draws the partner to a cell near the target and keeps both. Each test places
 * units on a small walled floor, builds a use from a user and a skill line, and applies it to a
 * subject and its target. It then compares the world with the records and lines of the order,
 * which have to tell the same story. The last test covers how an NPC comes to want this.
 */
#include "battle/kinds/combine.h"
#include "battle/kinds/kind_floor_fixture.h"
#include "battle/kinds/kind_records.h"
#include "battle/logic/controller.h"
#include "battle/turn/free_cells.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using math::point_t;
using test::records_of;

class Combine : public test::kinds_test_t {
protected:
    // The walls leave x 1 to 7 and y 1 to 3 to stand on. In the texts, group 1 holds the names by
    // race and group 2 the messages.
    Combine() : kinds_test_t({"#########", "#1111111#", "#1111111#", "#1111111#", "#########"}) {
        store.data.put_document(u"btText", R"({"1": {"256": "Hero", "257": "Fox", "258": "Slime", "261": "Chatter"},
            "2": {"143": "<unit> joins <str>", "144": "<unit> is born", "172": "they gather"}})");
    }

    // Parameter 0 chooses merging over gathering, 1 is the race that may be the partner, 2 the
    // race that is born and 3 the locator the partner jumps onto.
    info::skillinf_t line(bool merging, std::int32_t partner_kind) {
        info::skillinf_t made{.kind = 22, .scale = 0, .bias = 4, .ratio = 0, .extra = 1};
        made.params[0] = merging ? 1 : 0;
        made.params[1] = partner_kind;
        made.params[2] = test::chatter;
        made.params[3] = 31;
        return made;
    }
};

TEST_F(Combine, MergingMakesOneUnitWithTheWholeHitPointsOfBoth) {
    const auto slime = enemy({5, 2}, 0, test::slime);
    const auto target = enemy({3, 2}, 6, test::slime);
    const auto partner = enemy({5, 1}, 0, test::fox);
    target->set_hp(10.7, false);
    partner->set_hp(5.2, false);
    use_t use(slime, line(true, test::fox));
    auto& subject = use.subject(*target);
    EXPECT_TRUE(use.make<combine_t>()->apply(subject, use.target(target)));

    EXPECT_FALSE(world.in_unit_map(target->id()));
    EXPECT_FALSE(world.in_unit_map(partner->id()));
    // Kept in a variable, since the iterator found below points into it; the new unit is looked up
    // by race because its id is not known here.
    const auto units = world.units();
    const auto made = std::ranges::find_if(units, [](const auto& unit) { return unit->record()->id == test::chatter; });
    ASSERT_NE(made, units.end());
    // The fractions are lost: 10.7 and 5.2 make 15, where rounding would give 16.
    EXPECT_DOUBLE_EQ((*made)->hp(), 15);
    EXPECT_EQ((*made)->rect.origin(), (point_t{3, 2}));
    // Place and facing come from the target, (3, 2) and 6, not from the partner at (5, 1).
    EXPECT_EQ((*made)->dir, 6);
    ASSERT_EQ(records_of<act::show_hp_t>(*use.order).size(), 1u);
    // The partner jumps into the target onto the locator that the line names, and both leave together.
    const auto combined = records_of<act::combine_t>(*use.order);
    ASSERT_EQ(combined.size(), 1u);
    EXPECT_EQ(combined[0]->unit, partner->id());
    EXPECT_EQ(combined[0]->partner, target->id());
    // From (5, 1) to (3, 2): two west and one south, nearer south-west than west.
    EXPECT_EQ(combined[0]->toward_partner, 5);
    EXPECT_EQ(combined[0]->partner_facing, 6);
    EXPECT_EQ(combined[0]->partner_locator, 31);
    // Only gathering fills this in, as after a merger there are no two units left to set apart.
    EXPECT_FALSE(combined[0]->separation);
    EXPECT_TRUE(records_of<act::erase_actors_t>(*use.order).empty());
    EXPECT_EQ(use.lines(), (std::vector<std::u16string>{u"[ff8000]Slime[] joins Fox", u"[ff8000]Chatter[] is born"}));
    // -1 marks the user as done with joining; the last test shows that the skill is useless to a
    // unit so marked.
    EXPECT_EQ(ai_of(*slime).kind_value, -1);
}

TEST_F(Combine, TheTargetNeverMergesWithItselfNorWithoutALivePartner) {
    const auto slime = enemy({5, 2}, 0, test::fox);
    const auto target = enemy({3, 2}, 0, test::slime);
    const auto down = enemy({5, 1}, 0, test::fox);
    down->set_hp(0, false);
    // For the slime race the only candidate is the target itself. For the fox race it is a fox
    // without hit points.
    for (const std::int32_t kind : {test::slime, test::fox}) {
        SCOPED_TRACE(kind);
        use_t use(slime, line(true, kind));
        if (kind == test::fox) {
            // Despite its name this unit is a fox. Clearing its type keeps the user from serving
            // as the living partner.
            slime->type = 0;
        }
        EXPECT_FALSE(use.make<combine_t>()->apply(use.subject(*target), use.target(target)));
        EXPECT_TRUE(world.in_unit_map(target->id()));
        // A refused use leaves no trace in the order, so nothing would be shown for it.
        EXPECT_TRUE(use.order->suborders.empty());
    }
    EXPECT_FALSE(find_partners(*target, line(true, test::slime)).ok);
}

TEST_F(Combine, GatheringDrawsThePartnerBesideTheTarget) {
    const auto hero = player({1, 1}, 0);
    const auto target = enemy({2, 2}, 4, test::slime);
    const auto partner = enemy({7, 2}, 0, test::fox);
    // The target is also the user here: it calls the fox to itself.
    use_t use(target, line(false, test::fox));
    EXPECT_TRUE(use.make<combine_t>()->apply(use.subject(*target), use.target(target)));
    // Two cells east of the target, the spiral started in the east.
    const point_t expected = point_t{4, 2} + *spiral_offset(2, 2);
    EXPECT_EQ(partner->rect.origin(), expected);
    EXPECT_EQ(partner->dir, 2);
    // Only the unit that moved is refreshed; the target keeps its place.
    EXPECT_EQ(world.refreshed, std::vector<gameid::UNIT_ID>{partner->id()});
    const auto combined = records_of<act::combine_t>(*use.order);
    ASSERT_EQ(combined.size(), 1u);
    // The partner jumps in from where it stood, then both stand apart: it on its landing cell.
    EXPECT_EQ(combined[0]->unit, partner->id());
    // Stops the test before an empty optional is read on the next line.
    ASSERT_TRUE(combined[0]->separation);
    const act::combine_t::separation_t& apart = *combined[0]->separation;
    EXPECT_EQ((point_t{apart.unit_x, apart.unit_y}), expected);
    EXPECT_EQ(apart.unit_direction, 2);
    EXPECT_EQ((point_t{apart.partner_x, apart.partner_y}), (point_t{2, 2}));
    EXPECT_EQ(apart.partner_direction, 4);
    // By race: the fox first, the slime second.
    EXPECT_EQ(use.lines(), (std::vector<std::u16string>{u"[ff8000]Slime[] joins Fox", u"they gather"}));
    EXPECT_TRUE(world.in_unit_map(target->id()));
    (void)hero;
}

TEST_F(Combine, AnNpcsWishToGatherGrowsOncePerTurnUntilItHasGathered) {
    // The chance runs in a line from the fourth argument to the fifth as the first goes from the
    // second to the third: 2 of 0 to 4 is halfway, 0.5. Beyond the end it stays at the upper
    // bound, and the empty span 3 to 3 gives 0.75 without a division by zero.
    EXPECT_DOUBLE_EQ(combine_chance(2, 0, 4, 0, 1), 0.5);
    EXPECT_DOUBLE_EQ(combine_chance(9, 3, 3, 0.25f, 0.75f), 0.75);
    EXPECT_DOUBLE_EQ(combine_chance(9, 0, 4, 0.5f, 0.5f), 0.5);

    const auto target = enemy({2, 2}, 0, test::slime);
    (void)enemy({6, 2}, 0, test::fox);
    const info::skillinf_t gather = line(false, test::fox);
    // One fox is on the floor, so asking for 1 succeeds and asking for 2 fails.
    EXPECT_TRUE(combine_partners(*target, *target, gather, 1));
    EXPECT_FALSE(combine_partners(*target, *target, gather, 2));
    world.turn = 3;
    (void)combine_partners(*target, *target, gather, 0);
    (void)combine_partners(*target, *target, gather, 0);
    // Both calls fall in turn 3, so the wish grows to 1, not 2; aux_b keeps the turn by which the
    // second call is recognised.
    EXPECT_EQ(ai_of(*target).kind_value, 1);
    EXPECT_EQ(ai_of(*target).aux_b, 3u);
    // Set by hand to the value that a finished merger leaves on its user.
    ai_of(*target).kind_value = -1;
    EXPECT_EQ(combine_useful(*target, *target, gather, 0), usefulness_t::useless);
}

} // namespace
} // namespace velmora::battle::logic
