/*
 * Tests the operations on item records and on lists of them: comparing, adding, removing, moving,
 * compacting, finding and equipping. A list is a vector of records with a limit on their number in
 * its header, and records are addressed by index, so a removal shifts those behind it. The tests
 * run several operations in a row on one list, and the numbers they expect depend on that order.
 * The goods have stack limits that show in the results: 3 for herb, 5 for ore and 1 for potion.
 */
#include "store/items/equipment.h"
#include "store/items/item_list.h"
#include "store/state/derived.h"
#include "store/support/item_fixture.h"

#include <gmock/gmock.h>

#include <limits>

namespace velmora::data {
namespace {

using namespace test::goods;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t cursed = item_flag::cursed;

class Items : public testing::Test {
protected:
    Items() { put_table(store.data); }

    test::fresh_store_t store;
};

TEST_F(Items, AreComparedWithTheirIdentificationSettled) {
    // A plain view has its identification still open. The comparison settles it by kind: the herb
    // counts as known, the potion as unknown.
    const auto undecided = [](std::int32_t id) { return make_item_view(*info::find_unitinf(id)); };
    EXPECT_TRUE(item_equal(undecided(herb), pile(herb, 1)));
    EXPECT_TRUE(item_equal(undecided(potion), unknown(pile(potion, 1))));
    EXPECT_FALSE(item_same_kind(undecided(potion), pile(potion, 1)));
    EXPECT_TRUE(item_same_kind(gear(sword), gear(sword, {.owner = knight})));
    // The staff has one slot, yet a value in its second place still makes it another kind of item.
    EXPECT_FALSE(item_same_kind(gear(staff), gear(staff, {.seals = {0, 4}})));

    // Neighbours in this array show the rank of the sort keys: id, count, identification, level,
    // seals, owner. The unknown sword of level 9 comes before the known one of level -1, and the
    // seal 1 on the witch's sword outranks her ownership.
    const item_record_t ascending[] = {pile(herb, 1),
                                       pile(herb, 2),
                                       unknown(gear(sword, {.level = 9})),
                                       gear(sword, {.level = -1, .seals = {9, 9}}),
                                       gear(sword, {.owner = witch, .seals = {1, 0}}),
                                       gear(sword, {.seals = {3, 0}}),
                                       gear(sword, {.owner = knight, .seals = {3, 0}})};
    for (const item_record_t& a : ascending) {
        for (const item_record_t& b : ascending) {
            // Both references point into the same array, so the order of their addresses is the
            // expected order. Comparing each record with itself also checks that it is not less
            // than itself.
            EXPECT_EQ(item_less(a, b), &a < &b);
            EXPECT_EQ(item_equal(a, b), &a == &b);
        }
    }
}

TEST_F(Items, CountOnlyTheSlotsThatTheyHave) {
    // The 4 lies beyond the staff's single slot and is not counted. The extra seal counts only in
    // the number shown, which makes 2.
    const item_record_t one_slot = gear(staff, {.seals = {3, 4}, .flags = item_flag::extra_seal});
    EXPECT_EQ(item_seal_count(one_slot), 1);
    EXPECT_EQ(item_seal_count_shown(one_slot), 2);
    EXPECT_FALSE(item_has_seal(one_slot, 4));
    // A negative value in a slot is not a seal.
    EXPECT_EQ(item_seal_count(gear(sword, {.seals = {-1, 4}})), 1);
    EXPECT_EQ(item_subkind_value(pile(shelf, 1)), 8);
    // The smallest integer stands for an item without such a value.
    EXPECT_EQ(item_subkind_value(pile(herb, 1)), std::numeric_limits<std::int32_t>::min());
}

TEST_F(Items, AFullListTakesOnlyWhatFitsOnItsStacks) {
    // Herb stacks hold 3, so the two stacks of 2 have room for one unit each. The stack of 7 is
    // over the limit and must count as no room, not as -4; otherwise the 2 units that fit would be
    // refused.
    const item_list_t full{{pile(herb, 2), unknown(pile(potion, 1)), pile(herb, 2), pile(herb, 7)}, 4};
    const std::pair<item_record_t, item_result> cases[] = {
        {pile(herb, 2), item_result::ok},
        {pile(herb, 3), item_result::no_room},
        {unknown(pile(potion, 1)), item_result::no_room},
        {gear(sword), item_result::no_room},
        {pile(herb, 0), item_result::invalid},
        {pile(sword, 1), item_result::invalid},
        {gear(herb), item_result::invalid},
        {pile(knight, 1), item_result::invalid},
        {{}, item_result::invalid},
    };
    for (const auto& [item, result] : cases) {
        EXPECT_EQ(item_list_can_add(full, item), result) << testing::PrintToString(item);
    }
    EXPECT_EQ(item_list_can_add({full.records, item_list_t::unlimited}, gear(sword)), item_result::ok);
}

TEST_F(Items, AddingFillsStacksAndAppendsTheRest) {
    item_list_t list{{pile(herb, 1), unknown(pile(potion, 1))}};
    EXPECT_EQ(item_list_add(list, pile(herb, 1)), 0);
    // One unit brings the first stack from 2 to 3. The other 4 go into a single new stack,
    // although that is over the limit, and the result is the index of this new stack.
    EXPECT_EQ(item_list_add(list, pile(herb, 5)), 2);
    EXPECT_EQ(item_list_add(list, unknown(pile(potion, 1))), 3);
    EXPECT_THAT(list.records,
                ElementsAre(pile(herb, 3), unknown(pile(potion, 1)), pile(herb, 4), unknown(pile(potion, 1))));
}

TEST_F(Items, RemovingTakesUnitsAndTakesEquipmentOff) {
    item_list_t list{{pile(herb, 3), pile(ore, 5), gear(sword, {.owner = knight})}};
    const std::int32_t before = store_change_counter();
    // The result tells whether a record is still there at the index afterwards, so an index past
    // the end gives false as well.
    EXPECT_FALSE(item_list_remove(list, 3));
    EXPECT_TRUE(item_list_remove(list, 0));
    // Only 2 units are left of the 3 asked for, and the result is the number really taken. The
    // emptied record goes, so index 0 is now the ore.
    EXPECT_EQ(item_list_remove_units(list, 0, 3), 2);
    EXPECT_FALSE(item_list_remove(list, 0, true));
    EXPECT_EQ(store_change_counter(), before);
    // The sword goes last so that the change of the counter can be put down to it: removing stacks
    // leaves the counter alone, removing worn equipment moves it.
    EXPECT_FALSE(item_list_remove(list, 0));
    EXPECT_NE(store_change_counter(), before);
    EXPECT_THAT(list.records, IsEmpty());
}

TEST_F(Items, MovingLeavesBehindWhatDoesNotFit) {
    item_list_t from{{pile(ore, 5), gear(sword, {.owner = knight})}};
    item_list_t to{{pile(ore, 2)}, 1};
    EXPECT_EQ(item_list_can_move(from, from, 0), item_result::same_list);
    EXPECT_EQ(item_list_can_move(to, from, 2), item_result::not_in_list);
    EXPECT_EQ(item_list_move(from, from, 0, true).destination, std::nullopt);

    // Without the last argument a single unit moves, which gives 3 and 4. The next call tries the
    // whole stack: 2 of the 4 units fit under the limit of 5, and 2 stay behind.
    item_list_move(to, from, 0);
    EXPECT_THAT(to.records, ElementsAre(pile(ore, 3)));
    EXPECT_TRUE(item_list_move(to, from, 0, true).source_remains);
    // The list is full, so the sword must stay and keep its owner. Once there is a second place it
    // moves, and arrives without one.
    EXPECT_EQ(item_list_move(to, from, 1).destination, std::nullopt);
    EXPECT_THAT(from.records, ElementsAre(pile(ore, 2), gear(sword, {.owner = knight})));

    to.header = 2;
    EXPECT_EQ(item_list_move(to, from, 1).destination, 1);
    EXPECT_THAT(to.records, ElementsAre(pile(ore, 5), gear(sword)));
}

TEST_F(Items, MovingAllPassesOverWhatMustStay) {
    const item_record_t stuck = gear(sword, {.owner = knight, .flags = cursed});
    item_list_t from{{stuck, pile(herb, 2), gear(mail), pile(ore, 1)}};
    item_list_t to{{pile(ore, 1)}, 2};
    EXPECT_FALSE(item_list_can_move_all(to, from));
    EXPECT_TRUE(item_list_can_move_all(from, to));

    // The herb takes the last place, so the mail does not fit. The pass must not stop there,
    // because the ore behind it still fits on an existing stack.
    const item_moves_t result = item_list_move_all(to, from);
    EXPECT_EQ(result.moves, 2);
    EXPECT_FALSE(result.emptied);
    EXPECT_THAT(from.records, ElementsAre(stuck, gear(mail)));
    EXPECT_THAT(to.records, ElementsAre(pile(ore, 2), pile(herb, 2)));
}

TEST_F(Items, CompactingFillsTheFirstStacksFromTheLast) {
    const item_record_t bottle = unknown(pile(potion, 1));
    item_list_t list{{pile(ore, 1), bottle, pile(ore, 2), pile(herb, 2), pile(ore, 4), bottle, pile(ore, 1)}};
    item_list_compact(list);
    // The 8 units of ore become 5 and 3. The first stack takes 1 from the last and 3 from the
    // stack of 4, whose remaining unit then goes to the stack of 2. Bottles do not stack and keep
    // their places.
    EXPECT_THAT(list.records, ElementsAre(pile(ore, 5), bottle, pile(ore, 3), pile(herb, 2), bottle));
}

TEST_F(Items, FindingPrefersFreeEquipmentWithSealsAndTheSmallestStack) {
    item_list_t list{{gear(sword, {.owner = knight, .seals = {1, 3}}), gear(sword, {.owner = witch}), gear(sword),
                      gear(sword, {.flags = item_flag::extra_seal}), gear(sword, {.seals = {1, 0}})}};
    // Removing the last record each time shows the next choice. Free pieces with a seal come
    // first, the earlier one on a tie, then the plain free one, then the witch's. The knight's own
    // comes last in spite of its two seals, because he is the unit asking.
    for (const std::size_t best : {3, 3, 2, 1, 0}) {
        EXPECT_EQ(find_item(list, sword, 0, knight), best);
        list.records.pop_back();
    }
    list.records = {unknown(pile(herb, 1)), pile(herb, 3), pile(herb, 2), pile(herb, 2), gear(sword, {.level = 1})};
    // The level 7 is ignored for a stack. The unknown herb is passed over, and of the two stacks
    // of 2 the first wins.
    EXPECT_EQ(find_item(list, herb, 7, 0), 2);
    // For equipment the level has to match, and the sword here has level 1.
    EXPECT_EQ(find_item(list, sword, 0, 0), std::nullopt);
}

TEST_F(Items, WhoMayWearWhat) {
    const item_list_t list{{gear(mail, {.owner = witch, .flags = cursed})}};
    // The unit is checked before the item, so an empty record with unit 0 gives no_such_unit. A
    // curse blocks a change only once the piece is worn: the free cursed mail may be put on, but
    // the witch can neither swap hers nor give it to the knight, while her ring slot stays open.
    const std::tuple<item_record_t, std::int32_t, item_result> cases[] = {
        {gear(sword), knight, item_result::ok},
        {gear(sword), witch, item_result::not_allowed},
        {gear(sword), 99, item_result::no_such_unit},
        {{}, 0, item_result::no_such_unit},
        {pile(herb, 1), knight, item_result::invalid},
        {gear(herb), knight, item_result::not_allowed},
        {gear(mail, {.flags = cursed}), knight, item_result::ok},
        {gear(mail), witch, item_result::cursed},
        {gear(ring), witch, item_result::ok},
        {list.records[0], knight, item_result::cursed},
    };
    for (const auto& [item, unit, result] : cases) {
        EXPECT_EQ(item_equip_check_exclusive(list, item, unit), result) << testing::PrintToString(item) << unit;
    }
}

TEST_F(Items, EquippingReplacesTheWearersOwnPieceAndLeavesStacksAlone) {
    item_list_t list{{gear(mail, {.owner = knight}), gear(mail, {.owner = witch}), gear(ring, {.owner = knight}),
                      gear(mail, {.flags = cursed}), pile(herb, 2)}};
    equip_item(list, 3, knight);
    equip_item(list, 4, knight, true);
    equip_item(list, 5, knight);
    // The witch's mail and the knight's ring stay, since only his own piece in the same slot gives
    // way. The mail he puts on has lost its cursed flag, as the fourth argument was left out.
    EXPECT_THAT(list.records, ElementsAre(gear(mail), gear(mail, {.owner = witch}), gear(ring, {.owner = knight}),
                                          gear(mail, {.owner = knight}), pile(herb, 2)));
    EXPECT_EQ(find_equipped_item(list, knight, equipment_slot_t::protector), 3);
    EXPECT_EQ(find_equipped_item(list, knight, equipment_slot_t::weapon), std::nullopt);
    // Unit 0 wears nothing, although free pieces have no other owner.
    EXPECT_EQ(find_equipped_item(list, 0, equipment_slot_t::protector), std::nullopt);
}

TEST_F(Items, ARevealedCurseTakesHoldUnlessGuarded) {
    item_list_t list{{unknown(gear(fang)), gear(sword)}};
    // Equipping makes the unknown fang known. The callback returns true and so keeps the curse
    // off.
    EXPECT_EQ(equip_item(list, 0, knight, true, [] { return true; }), equip_result_t::done);
    EXPECT_EQ(list.records[0], gear(fang, {.owner = knight}));

    unequip_item(list.records[0]);
    EXPECT_EQ(equip_item(list, 0, knight, true), equip_result_t::curse_took_hold);
    // The fang takes the sword's slot, as the next test shows, and its curse keeps it there. The
    // result is still done, which here only says that no new curse took hold.
    EXPECT_EQ(equip_item(list, 1, knight, true), equip_result_t::done);
    EXPECT_EQ(list.records[0], gear(fang, {.owner = knight, .flags = cursed}));
}

TEST_F(Items, ACandidateStandsInOrIsLeftOut) {
    const item_list_t list{
        {gear(sword, {.owner = knight}), gear(fang), gear(mail, {.owner = knight}), gear(ring, {.owner = witch})}};
    const auto visited = [&](std::int32_t unit, const item_record_t* candidate, bool replace) {
        std::vector<std::int32_t> ids;
        for_each_worn_item(list, unit, candidate, replace, [&](const item_record_t& item) { ids.push_back(item.id); });
        return ids;
    };
    EXPECT_THAT(visited(knight, nullptr, true), ElementsAre(sword, mail));
    // The fang replaces the worn sword and is visited last, after the pieces that stay.
    EXPECT_THAT(visited(knight, &list.records[1], true), ElementsAre(mail, fang));
    // Without replacement the candidate's slot is skipped altogether.
    EXPECT_THAT(visited(knight, &list.records[2], false), ElementsAre(sword));
    EXPECT_THAT(visited(0, &list.records[1], true), IsEmpty());
}

} // namespace
} // namespace velmora::data
