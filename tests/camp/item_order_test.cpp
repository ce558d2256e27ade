#include "camp/menu/item_order.h"
#include "data/support/data_folder.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/reset.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using namespace velmora;
using data::item_record_t;
using info::unit_kind_t;
using info::unitinf_t;
using testing::ElementsAreArray;

constexpr std::int32_t player = 0x01000001;
constexpr std::int32_t other_unit = 20;

unitinf_t definition(std::int32_t id, unit_kind_t kind, std::int32_t order, std::int32_t group = 0) {
    unitinf_t info{.id = id, .appearance_id = group, .kind = kind, .order = order};
    info.flags.set(info::unit_flag_t::identified_by_default);
    return info;
}

item_record_t single(const unitinf_t& info, std::int32_t owner = 0, std::array<std::int32_t, 2> appends = {}) {
    item_record_t item{.id = info.id, .info = &info, .flags = data::item_flag::equipment, .owner = owner};
    item.appends = appends;
    return item;
}

item_record_t stack(const unitinf_t& info, std::int32_t count) {
    return {.id = info.id, .info = &info, .stack = count};
}

item_record_t unidentified(item_record_t item) {
    item.set(data::item_flag::unidentified);
    return item;
}

/// The records, named by their place in the list before sorting.
std::vector<std::size_t> sorted_places(std::vector<item_record_t> records, std::int32_t unit = player) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].level = static_cast<std::int32_t>(i); // the level takes no part in the order
    }
    camp::organize_items(records, {.unit = unit});
    std::vector<std::size_t> places;
    for (const item_record_t& item : records) {
        places.push_back(static_cast<std::size_t>(item.level));
    }
    return places;
}

struct ItemOrder : testing::Test {
    ItemOrder() {
        info::unitinf_t wearer{.id = player, .kind = unit_kind_t::unit};
        wearer.unit.equipment_mask = 0b0001;
        data.put_table(info::unit_table, {wearer});
        data.put_table(info::skill_table, {});
        data.put_table(info::passive_table, {});
    }
    ~ItemOrder() override {
        info::unit_table.fld_reset();
        info::skill_table.fld_reset();
        info::passive_table.fld_reset();
    }

    test::data_folder_t data;
    const unitinf_t sword = [] {
        unitinf_t info = definition(0x02000001, unit_kind_t::weapon, 1);
        info.item.stack_limit = 0b0001;
        return info;
    }();
    const unitinf_t staff = [] {
        unitinf_t info = definition(0x02000002, unit_kind_t::weapon, 2);
        info.item.stack_limit = 0b0010; // the player may not wear it
        return info;
    }();
    const unitinf_t shield = definition(0x02000003, unit_kind_t::protector, 5);
    const unitinf_t ring = definition(0x02000004, unit_kind_t::accessory, 9);
    const unitinf_t herb = definition(0x02000005, unit_kind_t::material, 3, 40);
    const unitinf_t stone = definition(0x02000006, unit_kind_t::material, 4, 40);
    const unitinf_t shell = definition(0x02000007, unit_kind_t::material, 0, 41);
};

TEST_F(ItemOrder, PutsWhatTheUnitWearsThenWhatOthersWearThenWhatItCouldWear) {
    const std::vector<item_record_t> records = {
        stack(herb, 1),              // 0: the rest, by order
        single(sword),               // 1: the player could wear it
        single(shield, other_unit),  // 2: worn by another
        single(ring, player),        // 3: worn by the player, though of the largest order
        single(staff),               // 4: a weapon the player cannot wear is with the rest
        single(shield, player),      // 5: worn by the player
        single(ring, other_unit + 1) // 6: worn by a later unit
    };
    EXPECT_THAT(sorted_places(records), ElementsAreArray({5u, 3u, 2u, 6u, 1u, 4u, 0u}));
}

TEST_F(ItemOrder, KeepsUnidentifiedItemsOfOneGroupInTheirOrderAfterIdentifiedOnes) {
    const std::vector<item_record_t> records = {
        unidentified(stack(stone, 1)), // 0
        unidentified(stack(herb, 1)),  // 1: same group as 0, though of a smaller order
        stack(stone, 1),               // 2
        unidentified(stack(shell, 1)), // 3: of another group, sorted by its order as if identified
    };
    // 3 has order 0; 2 goes before the unidentified 0 and 1 of its own group, which keep their order.
    EXPECT_THAT(sorted_places(records), ElementsAreArray({3u, 2u, 0u, 1u}));
}

TEST_F(ItemOrder, UnidentifiedItemsOfDifferentGroupsGoByTheirStrengthAsIdentifiedOnesDo) {
    // Two protectors alike in order and kind; the first holds 5 defence, the second 2.
    unitinf_t strong = definition(0x02000020, unit_kind_t::protector, 5, 50);
    strong.item.level_base = 5;
    unitinf_t weak = definition(0x02000021, unit_kind_t::protector, 5, 51);
    weak.item.level_base = 2;
    // Of different groups they compare as identified ones: the weaker first.
    EXPECT_THAT(sorted_places({unidentified(single(strong)), unidentified(single(weak))}), ElementsAreArray({1u, 0u}));
    // Of one group the unidentified pair keeps its order.
    weak.appearance_id = strong.appearance_id;
    EXPECT_THAT(sorted_places({unidentified(single(strong)), unidentified(single(weak))}), ElementsAreArray({0u, 1u}));
}

TEST_F(ItemOrder, PutsLargerStacksAndMoreSealsFirst) {
    unitinf_t two_slots = definition(0x02000010, unit_kind_t::protector, 5);
    two_slots.flags.set(info::unit_flag_t::two_seal_slots);
    item_record_t extra = single(two_slots, 0, {0, 0});
    extra.set(data::item_flag::extra_seal);
    const std::vector<item_record_t> records = {
        stack(herb, 2),               // 0
        stack(herb, 5),               // 1
        single(two_slots, 0, {3, 0}), // 2: one seal
        single(two_slots, 0, {3, 4}), // 3: two seals
        single(shield, 0, {3, 4}),    // 4: one slot, so one seal counts
        extra,                        // 5: the extra seal counts as one
        single(two_slots),            // 6: none
    };
    // The shield's and the two-slot protector's definitions share order and kind, so all five compare by seals.
    EXPECT_THAT(sorted_places(records), ElementsAreArray({1u, 0u, 3u, 2u, 4u, 5u, 6u}));
}

TEST_F(ItemOrder, IsStableAndSortingTwiceChangesNothing) {
    // More records than the insertion sort takes, with many that compare equal.
    std::vector<item_record_t> records;
    for (int i = 0; i < 70; ++i) {
        records.push_back(i % 3 == 0 ? stack(stone, 1) : stack(herb, 1));
    }
    std::vector<std::size_t> expected;
    for (std::size_t i = 1; i < 70; ++i) {
        if (i % 3 != 0) {
            expected.push_back(i);
        }
    }
    for (std::size_t i = 0; i < 70; i += 3) {
        expected.push_back(i);
    }
    EXPECT_THAT(sorted_places(records), ElementsAreArray(expected));

    std::vector<item_record_t> once = records;
    camp::organize_items(once, {.unit = player});
    std::vector<item_record_t> twice = once;
    camp::organize_items(twice, {.unit = player});
    EXPECT_EQ(once, twice);
}

TEST_F(ItemOrder, KeepsEveryRecordWhenTheOrderIsNotConsistent) {
    // Unidentified items of different groups compare by their definitions, those of one group by identification
    // alone, so this list has cycles: a library sort could leave or lose records here.
    std::vector<item_record_t> records;
    for (int i = 0; i < 100; ++i) {
        const unitinf_t& info = i % 3 == 0 ? herb : (i % 3 == 1 ? shell : stone);
        records.push_back(i % 2 == 0 ? unidentified(stack(info, 1 + i % 7)) : stack(info, 1 + i % 5));
    }
    std::vector<std::size_t> places = sorted_places(records);
    std::sort(places.begin(), places.end());
    std::vector<std::size_t> all(records.size());
    std::iota(all.begin(), all.end(), 0u);
    EXPECT_EQ(places, all);
}

TEST_F(ItemOrder, ComparesStacksByTheStrengthOfTheirEffect) {
    // Two recoveries from the base alone: 10 x 2 and 4 x 3 (the larger of 1 and the base, times the rate).
    info::skillinf_t strong{.id = herb.id, .kind = 2, .scale = 2, .bias = 10};
    strong.params[0] = 0x10;
    info::skillinf_t weak{.id = stone.id, .kind = 2, .scale = 3, .bias = 4};
    weak.params[0] = 0x10;
    data.put_table(info::skill_table, {strong, weak});
    const camp::item_sort_context_t context{.unit = player};
    EXPECT_EQ(camp::rating_compare(stack(herb, 1), stack(stone, 1), context), 1);
    EXPECT_EQ(camp::rating_compare(stack(stone, 1), stack(herb, 1), context), -1);
    // A stack goes before equipment, whatever their strength.
    EXPECT_EQ(camp::rating_compare(single(shield), stack(herb, 1), context), 1);
    EXPECT_EQ(camp::rating_compare(unidentified(stack(herb, 1)), stack(stone, 1), context), 0);
}

TEST_F(ItemOrder, OrganizesTheStoresListForThePlayerCharacter) {
    data::reset_game_state();
    data::set_ivalue(data::ivalue::player_id, player);
    std::vector<item_record_t>& bag = data::edit_item_list(data::item_container_t::items).records;
    bag = {stack(herb, 1), single(shield, other_unit), single(sword)};
    camp::organize_container(data::item_container_t::items, {});
    const std::vector<item_record_t> expected = {single(shield, other_unit), single(sword), stack(herb, 1)};
    EXPECT_EQ(data::item_list(data::item_container_t::items).records, expected);
    data::reset_game_state();
}

} // namespace
