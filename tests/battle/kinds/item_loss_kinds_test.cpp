/*
 * Exercises three ways for a unit to lose items: the bag scattered over the floor, worn equipment
 * taken off, and worn equipment knocked off so that it lands on the floor. A test fills the bag in
 * the store, puts units on a small walled floor, builds a kind from a made-up skill line and runs
 * it through apply or before_compute. What happened is then read back from the bag, the world's
 * floor objects, the order's floor events and its log lines. The bag is shared state, so each loop
 * over cases refills it before the next use.
 */
#include "battle/kinds/item_loss_kinds.h"
#include "battle/kinds/kind_floor_fixture.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using math::point_t;

// The ids double as keys of the name texts, written there in decimal: vase is 0x02000030, which is
// 33554480.
enum item_race : std::int32_t { herb = 0x02000010, sword = 0x02000020, vase = 0x02000030 };

class ItemLoss : public test::kinds_test_t {
protected:
    // The base constructor has already stored the standard units. The table is put again with the
    // three items added, because the record makers below look them up with find_unitinf.
    ItemLoss() : kinds_test_t({"#######", "#11111#", "#11111#", "#11111#", "#######"}) {
        auto units = standard_units();
        units.push_back({.id = herb, .kind = info::unit_kind_t::consumable, .size = 1});
        units.push_back({.id = sword, .kind = info::unit_kind_t::weapon, .size = 1});
        units.push_back({.id = vase,
                         .appearance_id = info::appearance::breakable,
                         .kind = info::unit_kind_t::consumable,
                         .size = 1});
        store.data.put_table(info::unit_table, units);
        store.data.put_document(u"btText", R"({"1": {"256": "Hero", "33554480": "Vase"},
            "2": {"109": "things fall", "226": "<item> flies off", "233": "<item> comes off", "250": "<item> broke",
                  "251": "<num> <item> broke"}})");
        // A fixed starting state for the loot word makes each run draw the same rolls.
        data::dungeon_word(data::dungeon_word_t::loot) = Xorshift::xorshift_t<32>{0x13579bdu};
    }

    static data::item_record_t herb_record() {
        return {.id = herb, .info = info::find_unitinf(herb), .flags = data::item_flag::identified, .stack = 1};
    }
    // Unlike the herb, the sword has an owner and the equipment flag, so it counts as worn. The
    // extra flags are or-ed in, which lets a caller add cursed and keep the rest.
    static data::item_record_t sword_record(std::uint32_t extra_flags = 0) {
        return {.id = sword,
                .info = info::find_unitinf(sword),
                .flags = data::item_flag::equipment | data::item_flag::identified | extra_flags,
                .owner = test::hero};
    }
    // This is the store's own list, not a copy: assigning to it sets what a kind will find, and
    // reading it after a use shows what the kind left.
    static std::vector<data::item_record_t>& bag() {
        return data::edit_item_list(data::item_container_t::items).records;
    }
    static info::skillinf_t line(std::int32_t kind, std::int32_t a, std::int32_t b, std::int32_t c = 0,
                                 float chance = 1.0f) {
        // The chance travels in scale. The meaning of the three params depends on the kind: for 32
        // the first two bound the count, for 68 the second chooses between beside the target and
        // anywhere.
        info::skillinf_t made{.kind = kind, .scale = chance};
        made.params[0] = a;
        made.params[1] = b;
        made.params[2] = c;
        return made;
    }
};

TEST_F(ItemLoss, ScatteringDropsTheCountedItemsButNothingWorn) {
    struct case_t {
        const char* name;
        std::int32_t low;
        std::int32_t high;
        std::size_t dropped;
    };
    // The bag holds four herbs and one worn sword. With 0 and 0 all 4 herbs drop and 1 record
    // stays; with 3 and 1 the count is 3 and 2 records stay.
    for (const auto& c : std::vector<case_t>{{"no count drops every item not worn", 0, 0, 4},
                                             {"a first value not below the second is the count", 3, 1, 3}}) {
        SCOPED_TRACE(c.name);
        // A new world clears the units and floor objects of the previous case. The floor hook
        // returns the address of this member, so assigning to it keeps the hook valid.
        world = test::kind_world_t(test::floor_picture({"#######", "#11111#", "#11111#", "#11111#", "#######"}));
        const auto hero = player({3, 2}, 0);
        const auto slime = enemy({1, 1});
        bag() = {herb_record(), herb_record(), sword_record(), herb_record(), herb_record()};
        use_t use(slime, line(32, c.low, c.high));
        EXPECT_TRUE(use.make<drop_items_t>()->apply(use.subject(*hero), use.target(hero)));
        EXPECT_EQ(world.lowers.size(), c.dropped);
        EXPECT_EQ(bag().size(), 5 - c.dropped);
        EXPECT_TRUE(std::ranges::any_of(bag(), [](const auto& item) { return item.id == sword; }));
        ASSERT_TRUE(use.order->use.floor_events);
        // Each dropped item has its own floor event, while the log gets one line for the whole
        // scatter.
        EXPECT_EQ(use.order->use.floor_events->events.size(), c.dropped);
        EXPECT_EQ(use.lines(), std::vector<std::u16string>{u"things fall"});
        for (const auto& object : world.lowers) {
            // The target's own cell is never a landing place.
            EXPECT_NE(object->position(), (point_t{3, 2}));
        }
    }
}

TEST_F(ItemLoss, SomeBreakableUnitsThatLandBreak) {
    // Every roll breaks: one unit of a single item, two of a larger stack.
    store.data.put_config({{228, 1.0}, {229, 0.0}, {230, 1.0}, {231, 0.0}});
    struct case_t {
        const char* name;
        std::int32_t stack;
        std::int32_t kind;
        // Counts floor objects, not units: a stack that lands is one object however many units it
        // holds.
        std::size_t left;
        std::u16string text;
    };
    for (const auto& c : std::vector<case_t>{{"part of a stack of five", 5, 2, 1, u"2 [ffff40]Vase[] broke"},
                                             {"the whole of a single one", 1, 1, 0, u"[ffff40]Vase[] broke"}}) {
        SCOPED_TRACE(c.name);
        world = test::kind_world_t(test::floor_picture({"#######", "#11111#", "#11111#", "#11111#", "#######"}));
        const auto hero = player({3, 2}, 0);
        const auto slime = enemy({1, 1});
        bag() = {
            {.id = vase, .info = info::find_unitinf(vase), .flags = data::item_flag::identified, .stack = c.stack}};
        use_t use(slime, line(32, 0, 0));
        EXPECT_TRUE(use.make<drop_items_t>()->apply(use.subject(*hero), use.target(hero)));
        // The record leaves the bag in both cases, whether part of it lands or all of it breaks.
        EXPECT_TRUE(bag().empty());
        ASSERT_EQ(world.lowers.size(), c.left);
        if (c.left > 0) {
            // Of the 5 units 2 break, so the one object on the floor holds 5 - 2 = 3.
            EXPECT_EQ(static_cast<const unit::litem_t&>(*world.lowers[0]).item.stack, 3);
        }
        ASSERT_TRUE(use.order->use.floor_events);
        ASSERT_EQ(use.order->use.floor_events->events.size(), 1u);
        // The event tells the outcomes apart: 2 when part of the stack survives, 1 when nothing
        // does.
        EXPECT_EQ(use.order->use.floor_events->events[0].kind, c.kind);
        EXPECT_EQ(use.order->use.floor_events->events[0].text, c.text);
    }
}

TEST_F(ItemLoss, AnItemWithNowhereToLandStaysInTheBag) {
    // The only open cell is the one the target stands on, so no herb can find a place.
    world = test::kind_world_t(test::floor_picture({"###", "#1#", "###"}));
    const auto hero = player({1, 1}, 0);
    const auto slime = enemy({1, 1});
    bag() = {herb_record(), herb_record()};
    use_t crowded(slime, line(32, 0, 0));
    // The use still counts as a hit, although no item moves and no line is logged.
    EXPECT_TRUE(crowded.make<drop_items_t>()->apply(crowded.subject(*hero), crowded.target(hero)));
    EXPECT_EQ(bag().size(), 2u);
    EXPECT_TRUE(world.lowers.empty());
    EXPECT_TRUE(crowded.lines().empty());
}

TEST_F(ItemLoss, OnlyTheBagsCarrierLosesItems) {
    const auto hero = player({3, 2}, 0);
    const auto slime = enemy({1, 1});
    bag() = {herb_record()};
    use_t use(hero, line(32, 0, 0));
    // The slime has no bag to lose from, so a use against it answers false.
    EXPECT_FALSE(use.make<drop_items_t>()->apply(use.subject(*slime), use.target(slime)));
    use_t missed(slime, line(32, 0, 0));
    // Grade 1 is a miss; the default grade of subject, 2, is a hit.
    EXPECT_FALSE(missed.make<drop_items_t>()->apply(missed.subject(*hero, 1), missed.target(hero)));
    EXPECT_EQ(bag().size(), 1u);
    // The answer follows the second unit: useful when that is the hero, useless when it is the
    // slime.
    EXPECT_EQ(drop_items_useful(*slime, *hero), usefulness_t::useful);
    EXPECT_EQ(drop_items_useful(*hero, *slime), usefulness_t::useless);
}

TEST_F(ItemLoss, WornEquipmentComesOffAndStaysUnlessItIsBound) {
    for (const std::uint32_t cursed : {0u, data::item_flag::cursed}) {
        SCOPED_TRACE(cursed);
        const auto hero = player({3, 2}, 0);
        const auto slime = enemy({1, 1});
        bag() = {sword_record(cursed), herb_record()};
        use_t use(slime, line(70, 1, 0));
        auto& target = use.target(hero);
        // Only the uncursed sword comes off. The cursed one makes apply answer false, stays worn
        // and leaves no line.
        EXPECT_EQ(use.make<unequip_t>()->apply(use.subject(*hero), target), cursed == 0);
        // Taking off is not dropping: the sword stays in the bag either way.
        EXPECT_EQ(bag().size(), 2u);
        EXPECT_EQ(bag()[0].is_worn(), cursed != 0);
        EXPECT_EQ(use.lines().size(), cursed == 0 ? 1u : 0u);
    }
}

TEST_F(ItemLoss, KnockedOffEquipmentLandsBesideTheTargetOrAnywhereOnTheFloor) {
    struct case_t {
        const char* name;
        std::int32_t scatter;
    };
    for (const auto& c : std::vector<case_t>{{"beside the target", 0}, {"anywhere: the nearest ring first", 1}}) {
        SCOPED_TRACE(c.name);
        world = test::kind_world_t(test::floor_picture({"#######", "#11111#", "#11111#", "#11111#", "#######"}));
        const auto hero = player({3, 2}, 0);
        // The user is no npc: the scatter list keeps its order and is only sorted by weight.
        const auto other = player({1, 3}, 0);
        bag() = {herb_record(), sword_record()};
        use_t use(other, line(68, 1, c.scatter, 0));
        (void)use.target(hero);
        // This kind works on the list of targets before the computation, so the hero needs a
        // snapshot in targets but no subject in the order.
        EXPECT_TRUE(use.make<drop_equip_t>()->before_compute(use.targets));
        EXPECT_EQ(bag().size(), 1u);
        ASSERT_EQ(world.lowers.size(), 1u);
        const point_t landed = world.lowers.front()->position();
        // The larger of the two axis distances is 1 for the eight cells around the hero. For a
        // landing at {2, 1} both distances from {3, 2} are 1.
        EXPECT_EQ(std::max(std::abs(landed.x - 3), std::abs(landed.y - 2)), 1);
        if (c.scatter != 0) {
            // Without a shuffle the first cell of the nearest ring wins, which is the hero's upper
            // left neighbour.
            EXPECT_EQ(landed, (point_t{2, 1}));
        }
        EXPECT_EQ(data::ivalue_at(40), 1);
        ASSERT_TRUE(use.order->use.floor_events);
        EXPECT_TRUE(use.order->use.floor_events->events.front().flag_a);
        EXPECT_EQ(use.lines().size(), 1u);
    }
}

} // namespace
} // namespace velmora::battle::logic
