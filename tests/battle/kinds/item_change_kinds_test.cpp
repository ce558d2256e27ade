/*
 * Tests the kinds that alter items: refining worn equipment, turning a sweet into another item,
 * adding an ability to weapons, and burning items. All of them act in the before-hook, which the
 * fixture's before() calls, and they edit the shared pack or, for fire, a target's carried items.
 * The functions in kind_services are replaced by lambdas that record what they are given, so a
 * test sees what the kind passes on. Where chance decides, the expected result is worked out from
 * a copy of the same random word, taken before the hook runs.
 */
#include "battle/kinds/item_change_kinds.h"
#include "battle/kinds/state_fixture.h"
#include "store/items/identification.h"
#include "store/items/text.h"
#include "store/state/derived.h"

namespace velmora::battle::kinds {
namespace {

using data::item_flag::equipment;
using data::item_flag::identified;
using data::item_flag::unidentified;
using logic::unit_snapshot_t;

class ItemChangeKinds : public test::state_kinds_t {
protected:
    ItemChangeKinds() {
        // Setting 10 is the refinement cap, 99 in these tests.
        store.data.put_config({{10, std::int32_t{99}}});
        texts(R"({"104": "<item> +<num>", "106": "<item> became <item2>", "252": "found <item>",
                  "253": "<item> turned into <item2>"})",
              R"({"256": "Hero", "553648640": "Sword", "553648641": "Shield", "553648642": "Potion",
                  "553648643": "Herb", "553648644": "Bread", "553648645": "Log"})");
    }

    // The cast is to a reference, so a kind without a before-hook throws here and does not pass
    // unnoticed.
    bool before(use_t& made, const logic::snapshots_t& targets = {}) {
        return dynamic_cast<logic::has_global_before_compute_t&>(*made.action).before_compute(targets);
    }

    static data::item_record_t refined(std::int32_t id, std::int32_t owner, std::int32_t level) {
        auto made = item(id, owner, equipment);
        made.level = level;
        return made;
    }
};

TEST_F(ItemChangeKinds, RefiningRaisesAWornItemUpToTheCap) {
    struct case_t {
        const char* name;
        std::vector<data::item_record_t> items;
        std::int32_t kind;
        std::int32_t added;
        bool answer;
        std::int32_t level_after;
        bool logged;
    };
    // From 98 a gain of 5 would give 103, so the level stops at 99. At the cap the kind still
    // answers true but logs nothing. Someone else's sword, or a worn item of another kind than 7,
    // makes it answer false and leaves the level alone.
    const std::vector<case_t> cases{
        {"plus two", {refined(sword, hero, 3)}, 7, 2, true, 5, true},
        {"up to the cap", {refined(sword, hero, 98)}, 7, 5, true, 99, true},
        {"at the cap nothing changes, yet it answers", {refined(sword, hero, 99)}, 7, 5, true, 99, false},
        {"another's sword", {refined(sword, fox, 3)}, 7, 2, false, 3, false},
        {"no worn item of the kind", {refined(shield, hero, 3)}, 7, 2, false, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pack() = c.items;
        // The copy has to be taken before the hook runs, because the log names the item with its
        // old refinement.
        const data::item_record_t before_change = pack()[0];
        // For this kind the first parameter is the amount added and the second the item kind it
        // looks for.
        auto made = use(player(), line(14, {c.added, c.kind}));
        const std::int32_t notices = data::store_change_counter();
        EXPECT_EQ(before(made), c.answer);
        EXPECT_EQ(pack()[0].level, c.level_after);
        // Whatever was worked out from the old refinement is stale once it changes.
        EXPECT_EQ(data::store_change_counter() != notices, c.level_after != before_change.level);
        if (c.logged) {
            // The number logged is the real gain and not the amount asked for: 3 to 5 gives 2, and
            // 98 to 99 gives 1.
            EXPECT_EQ(made.lines(), (std::vector<std::u16string>{data::item_view_text_counted(before_change) + u" +" +
                                                                 (c.level_after == 5 ? u"2" : u"1")}));
        } else {
            EXPECT_TRUE(made.lines().empty());
        }
    }
}

TEST_F(ItemChangeKinds, AnItemAMenuHasWorkedAlreadyLeavesTheWornEquipmentAlone) {
    kind_services().apply_item_passives = [](data::item_record_t& record, std::int32_t ability) {
        record.appends[0] = ability;
        return true;
    };
    for (const std::int32_t kind : {14, 15}) {
        SCOPED_TRACE(kind);
        pack() = {refined(sword, hero, 3)};
        // The 7 means different things: for kind 14 it is the item kind, in second place, and for
        // kind 15 the ability, in first place.
        auto made = use(player(), kind == 14 ? line(14, {1, 7}) : line(15, {7, 1}));
        // With this set the hook answers true at once in effect: no level, no ability and no line.
        made.request->chosen_item_worked = true;
        EXPECT_TRUE(before(made));
        EXPECT_EQ(pack()[0].level, 3);
        EXPECT_EQ(pack()[0].appends[0], 0);
        EXPECT_TRUE(made.lines().empty());
    }
}

TEST_F(ItemChangeKinds, ASweetBecomesAnItemThatMayComeOutOfSweets) {
    // Herb and bread may come out of sweets, in that order of the table; the word's next value decides.
    data::dungeon_word(data::dungeon_word_t::sweets) = Xorshift::xorshift_t<32>{0x2468aceu};
    auto copy = data::dungeon_word(data::dungeon_word_t::sweets);
    // Two candidates in table order, so the remainder picks one: an even value gives the herb, an
    // odd one the bread.
    const std::int32_t expected = copy.next() % 2 == 0 ? herb : bread;

    // The hint points at another item: the search by id finds the potion.
    pack() = {item(sword, hero, equipment), item(potion, 1, unidentified)};
    auto made = use(player(), line(78), true);
    made.request->item_id = potion;
    // Slot 0 holds the sword, whose id does not match the request. The slot must therefore not be
    // trusted alone, or the sword would be turned instead.
    made.request->item_slot = 0;
    ASSERT_TRUE(before(made));
    EXPECT_EQ(pack()[1].id, expected);
    // The record pointer has to change along with the id, or the item would keep the potion's
    // properties.
    EXPECT_EQ(pack()[1].info, info::find_unitinf(expected));
    EXPECT_EQ(pack()[0].id, sword);
    // The word has moved exactly one step, the same as the copy.
    EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::sweets), copy);
    // Both ids are known now, and both are new to the use.
    EXPECT_EQ(data::item_kind_state(potion).state, data::item_kind_state_t::state_t::known);
    EXPECT_EQ(made.footer_ids, (logic::footer_ids_t{potion, expected}));
    EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"[ffff40]Potion[] turned into " +
                                                         data::item_view_text_counted(pack()[1])}));

    // No used item, or one the pack lacks.
    auto none = use(player(), line(78), true);
    none.request->item_id = 0;
    EXPECT_FALSE(before(none));
    auto missing = use(player(), line(78), true);
    // The potion became another item above, so no record carries this id any more.
    missing.request->item_id = potion;
    EXPECT_FALSE(before(missing));
}

TEST_F(ItemChangeKinds, AnAbilityIsAddedToTheUsersWornWeapons) {
    std::vector<std::int32_t> given;
    kind_services().apply_item_passives = [&](data::item_record_t& record, std::int32_t ability) {
        given.push_back(record.id);
        record.appends[0] = ability;
        return true;
    };
    // Only the first item qualifies: the shield is worn by the hero but is no weapon, and the
    // second sword belongs to the fox.
    pack() = {item(sword, hero, equipment), item(shield, hero, equipment), item(sword, fox, equipment)};
    // With 0 as the second parameter the use succeeds without touching an item.
    auto idle = use(player(), line(15, {7, 0}));
    EXPECT_TRUE(before(idle));
    EXPECT_TRUE(given.empty());

    // Taken before the hook, since the line needs the item's text from before and after the
    // change.
    const auto plain = data::item_view_text_counted(pack()[0]);
    auto made = use(player(), line(15, {7, 1}));
    const std::int32_t notices = data::store_change_counter();
    EXPECT_TRUE(before(made));
    EXPECT_NE(data::store_change_counter(), notices);
    // One call, for the hero's sword; the other two items were never handed over.
    EXPECT_EQ(given, (std::vector<std::int32_t>{sword}));
    EXPECT_EQ(pack()[0].appends[0], 7);
    EXPECT_EQ(made.lines(),
              (std::vector<std::u16string>{plain + u" became " + data::item_view_text_counted(pack()[0])}));
}

// After the parameters come the chance that anything burns, then the weights for two items and for
// three. Parameter 1 takes from the user's pack, 0 from the targets. Chances and weights of
// exactly 0 or 1 use no draw, so the engine ends where it started.
TEST_F(ItemChangeKinds, HowManyItemsBurn) {
    auto engine = Xorshift::xorshift_t<32>{12345u};
    const auto start = engine;
    // No chance at all: nothing, and no draw.
    EXPECT_EQ(cremation_count(engine, line(18, {0}, 0)), 0);
    EXPECT_EQ(engine, start);
    // A sure chance from the user's pack is one item; from the targets, with no weight for more, one too.
    EXPECT_EQ(cremation_count(engine, line(18, {1}, 1)), 1);
    EXPECT_EQ(cremation_count(engine, line(18, {0}, 1, 0, 0)), 1);
    // Sure weights: a third item is certain once the second is.
    EXPECT_EQ(cremation_count(engine, line(18, {0}, 1, 0, 1)), 3);
    EXPECT_EQ(cremation_count(engine, line(18, {0}, 1, 1, 0)), 2);
    EXPECT_EQ(engine, start);
}

TEST_F(ItemChangeKinds, FireNeverBurnsTheLastCopyOfTheItemInUse) {
    std::map<std::int32_t, std::int32_t> shown;
    // Keeps the map of burnt ids and counts that the kind hands over for display.
    kind_services().cremation_results = [&](act::action_t&, unit::unit_t&,
                                            const std::map<std::int32_t, std::int32_t>& burned,
                                            const std::set<std::int32_t>&) { shown = burned; };
    pack() = {item(log, 1), item(potion, 3)};
    auto made = use(player(), line(18, {1}, 1), true);
    made.request->item_id = log;
    made.request->item_slot = 0;
    // Copied after the setup and before the hook, so only the steps of this use are measured.
    const auto word = data::dungeon_word(data::dungeon_word_t::cremation);
    EXPECT_TRUE(before(made));
    // The single log is the item in use and is spared, and the three potions are not burnt in its
    // place.
    EXPECT_EQ(pack(), (std::vector<data::item_record_t>{item(log, 1), item(potion, 3)}));
    EXPECT_TRUE(shown.empty());
    // The word moved one step, whatever the copy drew.
    auto stepped = word;
    (void)stepped.next();
    EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::cremation), stepped);

    // With a second copy, one burns.
    pack() = {item(log, 2)};
    // Two logs leave one to spare: one burns, and the copy in use remains.
    auto second = use(player(), line(18, {1}, 1), true);
    second.request->item_id = log;
    second.request->item_slot = 0;
    EXPECT_TRUE(before(second));
    EXPECT_EQ(pack(), (std::vector<data::item_record_t>{item(log, 1)}));
    EXPECT_EQ(shown, (std::map<std::int32_t, std::int32_t>{{log, 1}}));
}

TEST_F(ItemChangeKinds, AnEnemyLosesOneOfAStackToTheFire) {
    std::map<std::int32_t, std::int32_t> shown;
    kind_services().cremation_results = [&](act::action_t&, unit::unit_t&,
                                            const std::map<std::int32_t, std::int32_t>& burned,
                                            const std::set<std::int32_t>&) { shown = burned; };
    const auto carrier = enemy();
    carrier->carry_item(item(log, 3));
    unit_snapshot_t target(carrier);
    // Parameter 0 aims the fire at the targets' items, and the zero weights keep the count at one.
    auto made = use(player(), line(18, {0}, 1, 0, 0));
    EXPECT_TRUE(before(made, {&target}));
    ASSERT_EQ(carrier->record_view().carried.size(), 1u);
    // Only the stack shrinks, from 3 to 2, and the record stays; it goes once the last item burns,
    // as the second half shows.
    EXPECT_EQ(carrier->record_view().carried.front().stack, 2);
    EXPECT_EQ(shown, (std::map<std::int32_t, std::int32_t>{{log, 1}}));

    // The last one goes with its record.
    carrier->drop_carried();
    carrier->carry_item(item(log, 1));
    auto last = use(player(), line(18, {0}, 1, 0, 0));
    EXPECT_TRUE(before(last, {&target}));
    EXPECT_TRUE(carrier->record_view().carried.empty());
}

} // namespace
} // namespace velmora::battle::kinds
