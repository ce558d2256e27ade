/*
 * Tests the storage: how its capacity grows, how the bag is emptied into it and how items are
 * removed by id. The tests set the live lists through in(), which leaves a list's capacity in its
 * header alone, and then read back the bag, the storage and the delivery list. Storing goes
 * through the bag from its last record to its first, and this decides what gets a place when room
 * is short.
 */
#include "foundation/support/log_capture.h"
#include "store/items/losses.h"
#include "store/items/storage.h"
#include "store/state/storage_settings.h"
#include "store/state/tables.h"
#include "store/support/item_fixture.h"

#include <gmock/gmock.h>

namespace velmora::data {
namespace {

using namespace test::goods;
using enum item_container_t;
using testing::ElementsAre;
using testing::IsEmpty;

class Bag : public testing::Test {
protected:
    Bag() {
        put_table(store.data);
        set_storage_settings({.base_capacity = 10, .capacity_limit = 22, .capacity_step = 5, .valid = true});
    }

    static std::vector<item_record_t>& in(item_container_t container) { return edit_item_list(container).records; }

    test::log_capture_t log;
    test::fresh_store_t store;
};

TEST_F(Bag, ExpansionsOnlyEverEnlargeTheStorage) {
    const std::tuple<std::int32_t, std::int32_t, std::int32_t> steps[] = {
        {0x5001, 0x5000, 20}, {0x1000, 0x1000, 20}, {-1, 0x7ffff000, 22}};
    for (const auto& [bits, kept, capacity] : steps) {
        EXPECT_EQ(apply_storage_expansion(bits), kept);
        EXPECT_EQ(item_list(strage).header, capacity);
    }
    edit_item_list(strage).header = item_list_t::unlimited;
    apply_storage_expansion(0x1000);
    EXPECT_EQ(item_list(strage).header, item_list_t::unlimited);
    set_storage_settings({});
    // Settings that are not valid give no result at all.
    EXPECT_EQ(apply_storage_expansion(0x1000), std::nullopt);
}

TEST_F(Bag, StoringKeepsBackWhatTheModeSaysAndItIsWornAgain) {
    const item_record_t worn = gear(mail, {.owner = knight, .level = 1, .seals = {3, 0}});
    const item_record_t other = gear(mail, {.owner = witch, .level = 2, .seals = {3, 0}});
    const item_record_t spare = gear(mail, {.level = 1});
    in(items) = {pile(herb, 1), spare, pile(ore, 4), other, pile(herb, 1), worn};

    EXPECT_TRUE(move_all_to_storage(storing_mode_t::nothing));
    EXPECT_EQ(can_move_all_to_storage(storing_mode_t::marked), 0);
    EXPECT_THAT(in(strage), IsEmpty());

    EXPECT_TRUE(move_all_to_storage(storing_mode_t::marked));
    // The herb and the mails are marked, so only the ore leaves. The two single herbs come back as
    // one stack.
    EXPECT_THAT(in(items), ElementsAre(spare, other, pile(herb, 2), worn));
    EXPECT_TRUE(move_all_to_storage(storing_mode_t::all_but_worn));
    EXPECT_THAT(in(items), ElementsAre(other, worn));
    EXPECT_THAT(in(strage), ElementsAre(pile(ore, 4), pile(herb, 2), spare));
    // A mode outside the known ones keeps nothing back, not even what is worn.
    EXPECT_TRUE(move_all_to_storage(storing_mode_t{-1}));
    EXPECT_THAT(in(items), IsEmpty());
    // The witch's mail stood before the knight's, so it is stored last, and it loses its owner.
    EXPECT_EQ(in(strage).back(), gear(mail, {.level = 2, .seals = {3, 0}}));
}

TEST_F(Bag, StoringStopsAtAFullStorageAndLosesNothing) {
    edit_item_list(strage).header = 1;
    in(items) = {pile(herb, 1), pile(ore, 4), gear(sword, {.owner = knight}), pile(ore, 3)};
    // The ore at the end takes the only place, so the herb finds none. Of 3 and 4 units the stack
    // holds 5, and the other 2 stay in their old record.
    EXPECT_EQ(can_move_all_to_storage(storing_mode_t::all_but_worn), 5);
    EXPECT_FALSE(move_all_to_storage(storing_mode_t::all_but_worn));
    EXPECT_THAT(in(items), ElementsAre(pile(herb, 1), pile(ore, 2), gear(sword, {.owner = knight})));
    EXPECT_THAT(in(strage), ElementsAre(pile(ore, 5)));

    in(items) = {gear(sword, {.owner = knight, .flags = item_flag::cursed})};
    EXPECT_EQ(can_move_all_to_storage(storing_mode_t::marked), 9);
    in(items) = {pile(herb, -1)};
    EXPECT_EQ(can_move_all_to_storage(storing_mode_t::marked), -1);
    EXPECT_FALSE(move_all_to_storage(storing_mode_t::marked));
}

TEST_F(Bag, WhatNoLongerFitsGoesOnToStorageAndDelivery) {
    edit_item_list(strage).header = 1;
    // The bag has one place, which the first mail takes. The knight's own finds the storage filled
    // by the ring and goes on to delivery, so he wears the mail that is left.
    edit_item_list(items) = {{gear(mail, {.level = 1}), gear(ring), gear(mail, {.owner = knight, .level = 2})}, 1};
    EXPECT_TRUE(move_all_to_storage(storing_mode_t::marked));
    EXPECT_THAT(in(items), ElementsAre(gear(mail, {.owner = knight, .level = 1})));
    EXPECT_THAT(in(strage), ElementsAre(gear(ring)));
    EXPECT_THAT(in(delivery), ElementsAre(gear(mail, {.level = 2})));
}

TEST_F(Bag, RemovingByIdWorksFromTheEndAndSparesWhatIsWorn) {
    in(items) = {pile(ore, 2), pile(ore, 5)};
    // False means that no record was used up: the last stack only drops from 5 to 2. The next call
    // empties it and takes one unit from the first.
    EXPECT_FALSE(remove_items_by_id(ore, 3));
    EXPECT_THAT(in(items), ElementsAre(pile(ore, 2), pile(ore, 2)));
    EXPECT_TRUE(remove_items_by_id(ore, 3));
    EXPECT_FALSE(remove_items_by_id(ore, -1));
    EXPECT_THAT(in(items), ElementsAre(pile(ore, 1)));

    in(items) = {gear(mail), gear(mail, {.owner = knight}), gear(mail, {.owner = witch, .flags = item_flag::cursed})};
    // The free mail goes first. The second must be a worn one, and counting from the end that is
    // the witch's, which its curse does not protect.
    EXPECT_TRUE(remove_items_by_id(mail, 2));
    EXPECT_THAT(in(items), ElementsAre(gear(mail, {.owner = knight})));
}

} // namespace
} // namespace velmora::data
