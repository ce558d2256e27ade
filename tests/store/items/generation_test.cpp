/*
 * Tests how a new item gets its seals, level, curse and identification. The fixture fills the
 * tables with sample goods and holds one floor and four seeded engines; make() turns a table entry
 * into a record and runs init_item over it, so one call can move the engines on for the next. The
 * first tests add seals directly through add_item_append, the middle ones check drop rates and the
 * range of levels. The last ones check identification, which needs the dungeon hook and keeps its
 * decisions until the dungeon records are discarded.
 */
#include "data/random/draws.h"
#include "data/tables/drops.h"
#include "data/tables/passive_kinds.h"
#include "foundation/support/log_capture.h"
#include "store/items/generation.h"
#include "store/items/item.h"
#include "store/items/seals.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/item_fixture.h"

#include <gmock/gmock.h>

#include <set>

namespace velmora::data {
namespace {

using namespace test::goods;
using engine_t = Xorshift::xorshift_t<64>;
using testing::ElementsAre;

// The single band from 1 to 50 takes in the fixture's floor level of 11. A disabled rate still
// stands in its table, but with the normal mode off.
info::droppedinf_t rate(std::int32_t code, std::int16_t percent, bool enabled = true) {
    info::droppedinf_t record{.id = code, .rates = {{{1, 50, percent, percent}}}};
    record.modes.set(info::drop_mode_t::normal, enabled);
    return record;
}

class NewItems : public testing::Test {
protected:
    NewItems() {
        put_table(store.data);
        store.data.put_table(info::passive_table,
                             {{.id = fang, .kind = info::passive::inflicts},
                              {.id = fang, .serial = 1, .kind = info::passive::heavy_hit},
                              {.id = fang, .serial = 2, .kind = info::passive::resists, .params = {{0x24000014}}}});
    }

    item_record_t make(std::int32_t id, const item_roll_t& roll = {}) {
        item_record_t item = make_item_view(*info::find_unitinf(id));
        init_item(item, &floor, engines, roll);
        return item;
    }

    // Chance plays a part in identification only after this: without the hook even a sword made
    // with hide comes out identified.
    static void enter_dungeon() {
        store_hooks().in_dungeon = [] { return true; };
    }

    test::log_capture_t log;
    test::fresh_store_t store;
    info::floorinf_t floor{.id = 1001, .level = 11, .weapon_levels = {5, 5}, .protector_levels = {2, 2}};
    // Fixed seeds make each run repeat the same rolls, and four different ones show which engine a
    // roll has used.
    item_engines_t engines{engine_t(11), engine_t(12), engine_t(13), engine_t(14)};
};

TEST_F(NewItems, SealsArePlacedByTheSavedEngine) {
    // From state 1 the engine's outputs are even, even, even, odd.
    set_ivalue(ivalue::seal_engine, 1);
    item_record_t item = gear(sword);
    // The first two additions each move the saved state one step. The third meets a full item and
    // moves it two steps, from 67634689 to 307599695, which is why three additions use four
    // outputs; here 5 takes the place of 4 and 3 stays.
    const std::tuple<std::int32_t, std::array<std::int32_t, 2>, std::int32_t> steps[] = {
        {3, {3, 0}, 270369}, {4, {4, 3}, 67634689}, {5, {5, 3}, 307599695}};
    for (const auto& [kind, slots, state] : steps) {
        EXPECT_TRUE(can_add_item_append(item, kind));
        EXPECT_TRUE(add_item_append(item, kind));
        EXPECT_EQ(item.appends, slots);
        EXPECT_EQ(ivalue_at(ivalue::seal_engine), state);
    }
    add_item_append(item, 3);
    EXPECT_THAT(item.appends, ElementsAre(3, 3));

    // A xorshift engine turns zero into zero, so a saved zero would never change again. The
    // addition must leave another state behind.
    set_ivalue(ivalue::seal_engine, 0);
    add_item_append(item, 4);
    EXPECT_NE(ivalue_at(ivalue::seal_engine), 0);
}

TEST_F(NewItems, WhichSealsAnItemTakes) {
    // An empty record in the last column marks a refusal, after which the item must be unchanged.
    // The staff has one slot, so 4 replaces its 3. A seal that already fills the slots is refused,
    // as with 4 on 4 and 4; seal 1 is refused beside a single 1, although 3 could be doubled in
    // the test above.
    const item_record_t refused;
    const std::tuple<item_record_t, std::int32_t, item_record_t> cases[] = {
        {gear(staff, {.seals = {3, 0}}), 4, gear(staff, {.seals = {4, 0}})},
        {gear(staff, {.seals = {3, 0}}), 3, refused},
        {gear(sword, {.seals = {4, 1}}), 1, refused},
        {gear(sword, {.seals = {4, 4}}), 4, refused},
        {gear(sword), 0, refused},
        {gear(ring), 3, refused},
        {gear(sword), seal::extra, gear(sword, {.flags = item_flag::extra_seal})},
        {gear(fang), seal::extra, refused},
        {gear(ring), seal::curse, gear(ring, {.flags = item_flag::cursed})},
        {gear(ring, {.flags = item_flag::cursed}), seal::curse, refused},
        {gear(fang), seal::curse, refused},
        {pile(herb, 1), seal::curse, refused},
    };
    for (const auto& [before, kind, after] : cases) {
        item_record_t item = before;
        EXPECT_EQ(add_item_append(item, kind), after != refused) << testing::PrintToString(before) << kind;
        EXPECT_EQ(item, after != refused ? after : before);
    }
}

TEST_F(NewItems, TheDifficultysRatesReplaceThoseOfTheDungeon) {
    store.data.put_table(info::normal_dungeon_drops,
                         {rate(2, 100), rate(4, 100), rate(19, 100), rate(25, 100), rate(41, 100)});
    // Codes present here replace the dungeon's: 4 and 19 drop to 0 and 6 comes in, so the sword
    // gets 6 and 6 and no extra seal. The disabled 41 replaces nothing, and the dungeon's 100
    // percent still curses the sword.
    store.data.put_table(info::nightmare_drops, {rate(4, 0), rate(6, 100), rate(19, 0), rate(41, 0, false)});
    constexpr std::uint32_t cursed = item_flag::cursed;
    EXPECT_EQ(make(sword), gear(sword, {.seals = {4, 4}, .flags = cursed | item_flag::extra_seal}));
    EXPECT_EQ(make(sword, {.difficulty = 2}), gear(sword, {.seals = {6, 6}, .flags = cursed}));
    EXPECT_EQ(make(mail, {.curse = curse_directive_t::lift}), gear(mail, {.level = 2, .seals = {5, 5}}));
    EXPECT_EQ(make(ring, {.curse = curse_directive_t::impose}), gear(ring, {.flags = cursed}));
    // A stack takes no curse, even when one is imposed.
    EXPECT_EQ(make(herb, {.curse = curse_directive_t::impose}), pile(herb, 2));

    floor.id = 0x25000001;
    EXPECT_FALSE(make(sword).is_cursed());
    floor.level = 51;
    EXPECT_EQ(make(staff), gear(staff, {.level = 2, .seals = {1, 0}}));
}

TEST_F(NewItems, EachRollHasItsEngineAndItsPlaceInTheOrder) {
    store.data.put_table(info::normal_dungeon_drops, {rate(3, 20), rate(9, 80), rate(19, 30), rate(41, 60)});
    floor.weapon_levels = {5, 25};
    std::set<std::int32_t> seal_counts;
    for (int round = 0; round < 40; ++round) {
        // The replay must copy the engines before make() runs. Seals and level are drawn from a
        // copy of seal_and_level while the engine itself moves one step per item, however many
        // draws the copy gives.
        item_engines_t expected = engines;
        engine_t copy = expected.seal_and_level;
        expected.seal_and_level.next();
        std::array<std::int32_t, 2> seals{};
        for (std::size_t slot = 0; slot < 2 && uniform_real_53(copy) < 0.5; ++slot) {
            // Rates of 20 and 80 make up 100, so a draw up to 0.2 gives 3 and a higher one gives
            // 9. A failed draw for the first slot also ends the second.
            seals[slot] = uniform_real_53(copy) <= 0.2 ? 3 : 9;
        }

        const item_record_t item = make(sword);
        // The replay tells which seals come up, not the slots they land in, so their order is left
        // out.
        EXPECT_THAT(item.appends, testing::UnorderedElementsAreArray(seals));
        EXPECT_EQ(item.level, random_int_between(copy, 0, 20));
        EXPECT_EQ(item.has(item_flag::extra_seal), uniform_real_53(expected.extra_seal) < 0.3);
        EXPECT_EQ(item.is_cursed(), uniform_real_53(expected.curse) < 0.6);
        // This has to follow the two draws above, which move the expected engines on. It also
        // shows that the fourth engine was not used.
        EXPECT_EQ(engines, expected);
        seal_counts.insert(item_seal_count(item));
    }
    // Without this the rounds could pass while never reaching an item with no seal or with two.
    EXPECT_THAT(seal_counts, ElementsAre(0, 1, 2));
}

TEST_F(NewItems, PropertiesNarrowTheRangeOfLevels) {
    // The fang has two properties, and the floor lies halfway between levels 1 and 21.
    const std::tuple<double, double, std::int32_t, std::int32_t> cases[] = {
        {1, 10, 99, 16}, {1, 10, 12, 12}, {-1, -6, 99, 5}};
    floor.weapon_levels = {5, 12};
    for (const auto& [at_bottom, at_top, cap, level] : cases) {
        // Floor level 11 gives the mean of the two values, and two properties double it before any
        // rounding. With 1 and 10 that is 5.5, then 11, which lifts the bottom from 5 to 16, or to
        // the cap of 12. With -1 and -6 it is -3.5, then -7, which brings the top from 12 down to
        // 5.
        store.data.put_config({{10, cap}, {102, 1}, {103, at_bottom}, {104, 21}, {105, at_top}});
        EXPECT_EQ(make(fang).level, level);
    }
}

TEST_F(NewItems, ChanceDecidesOnceAnExpeditionWhetherAnIdIsKnown) {
    // Entry 38 is the chance for sword and ore, 39 the one for the potion. Chances of 0 and 1 make
    // the outcome certain.
    store.data.put_config({{38, 0.0}, {39, 1.0}});
    EXPECT_TRUE(item_is_identified(make(sword, {.identify = identify_mode_t::hide})));
    EXPECT_FALSE(has_dungeon_record());

    enter_dungeon();
    EXPECT_TRUE(item_is_identified(make(potion)));
    EXPECT_FALSE(item_is_identified(make(ore)));
    EXPECT_FALSE(item_is_identified(make(sword)));

    // With the chances swapped the answers stay as they were, until discarding the records lets
    // the sword be decided anew.
    store.data.put_config({{38, 1.0}, {39, 0.0}});
    EXPECT_TRUE(item_is_identified(make(potion)));
    EXPECT_FALSE(item_is_identified(make(sword)));
    discard_dungeon_records();
    EXPECT_TRUE(item_is_identified(make(sword)));
}

TEST_F(NewItems, WhatOverridesThatChance) {
    using enum identify_mode_t;
    // Both chances are certain, so an item that stays unidentified below does so by a rule and not
    // by a roll.
    store.data.put_config({{38, 1.0}, {39, 1.0}});
    enter_dungeon();
    EXPECT_TRUE(identify_item_kind(mail));
    EXPECT_FALSE(identify_item_kind(mail));
    EXPECT_FALSE(identify_item_kind(0));
    const std::tuple<item_record_t, identify_mode_t, bool> cases[] = {
        {unknown(gear(mail, {.flags = item_flag::cursed})), hide, true},
        {unknown(pile(herb, 1)), hide, true},
        {unknown(gear(fang)), reveal, true},
        {gear(fang), by_chance, false},
        {gear(sword), hide, false},
        {gear(sword, {.flags = item_flag::cursed}), by_chance, false},
        {unknown(gear(sword)), by_chance, false},
        {pile(ore, 1), by_chance, true},
    };
    // Each item is taken by value because apply_item_state changes it. The rows run in order and
    // share one store, so a decision made for the sword in one row can reach a later one.
    for (auto [item, mode, identified] : cases) {
        apply_item_state(item, engines, curse_directive_t::leave, mode);
        EXPECT_EQ(item_is_identified(item), identified) << testing::PrintToString(item);
    }
    // True means the kind was not known until now, so none of the rows above made it known.
    EXPECT_TRUE(identify_item_kind(sword));
}

} // namespace
} // namespace velmora::data
