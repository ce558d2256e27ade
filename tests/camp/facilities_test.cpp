/*
 * Checks the facilities that a camp can open: what a shop offers, which command rows each one
 * lists, whether it comes from a script and what it reports back. A shop works out its catalogue
 * from the ids it is given and the unit, shop and exchange tables, so those are laid before
 * make_shop is called. Reporting goes through the script variable "Result", which mark_ran writes
 * for some facilities and leaves alone for others. Tables and script variables are shared state,
 * which the fixture resets after each test.
 */
#include "camp/facility/facilities.h"
#include "data/support/data_folder.h"
#include "data/tables/shop.h"
#include "scenario/flow/system_flags.h"
#include "script/variables.h"
#include "store/io/camp_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace velmora;
using camp::shop_t;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Lies outside the 0 to 3 that the facilities report here, so a "Result" nobody wrote cannot pass
// for a real one.
constexpr std::int32_t untouched = -99;

struct row_t {
    std::int32_t text_id;
    bool enabled;
    std::uint32_t colour;

    friend bool operator==(const row_t&, const row_t&) = default;
};

// GoogleTest finds this by argument type and uses it in failure messages; the colour is printed in
// hex to match how such values are written.
void PrintTo(const row_t& row, std::ostream* out) {
    *out << "(" << row.text_id << ", " << row.enabled << ", " << std::hex << row.colour << ")";
}

// Collects the rows in the order in which the facility hands them to the callback, so the tests
// check order as well as content.
std::vector<row_t> rows_of(camp::command_facilitator_t& facility, camp::io_t& io, bool several_members) {
    std::vector<row_t> rows;
    facility.commands(io, several_members, [&](std::int32_t id, bool enabled, std::uint32_t colour) {
        rows.push_back({id, enabled, colour});
    });
    return rows;
}

struct Facilities : testing::Test {
    Facilities() {
        reset_script_variables();
        set_named_int("Result", untouched);
    }
    ~Facilities() override {
        reset_script_variables();
        info::unit_table.fld_reset();
        info::shop_table.fld_reset();
        info::exchange_table.fld_reset();
    }

    /// Units 0x01000001 to 0x01000004 lie in the file in the order 3, 1, 4, 2; the special offer comes last.
    void put_goods() {
        data.put_table(info::unit_table, {{.id = 0x01000003},
                                          {.id = 0x01000001},
                                          {.id = 0x01000004},
                                          {.id = 0x01000002},
                                          {.id = camp::special_offer_id}});
        // List 7 spans two rows, which are read as one list. Zero marks an empty place, and
        // 0x01000009 has no unit record, so neither is offered. The exchange table has its own
        // list 7 with other goods.
        data.put_table(info::shop_table, {{.list_id = 7, .unit_ids = {0x01000001, 0, 0x01000009, 0x01000002}},
                                          {.list_id = 7, .unit_ids = {0x01000004, 0, 0, 0}},
                                          {.list_id = 8, .unit_ids = {0x01000003, 0, 0, 0}}});
        data.put_table(info::exchange_table, {{.list_id = 7, .unit_ids = {0x01000003, 0, 0, 0}}});
    }

    test::data_folder_t data;
    camp::camp_io_t io;
};

std::vector<std::int32_t> ids_of(const camp::shop_catalogue_t& catalogue) {
    std::vector<std::int32_t> ids;
    for (const info::unitinf_t* item : catalogue.items) {
        ids.push_back(item->id);
    }
    return ids;
}

TEST_F(Facilities, ShopsOfferTheirListsOnceEachInFileOrder) {
    put_goods();
    const std::int32_t special = camp::special_offer_id;
    struct case_t {
        std::int32_t mode;
        std::vector<std::int32_t> ids;
        std::vector<std::int32_t> offered;
        std::uint32_t limit;
    };
    // Mode 0 reads the shop table, modes 1 and 2 the exchange table, and mode 3 takes unit ids but
    // no lists. In the first case list 7 gives units 1, 2 and 4, and file order 3, 1, 4, 2 turns
    // that into 1, 4, 2. The limit is the largest negative id without its sign, so -3, -7, -5 give
    // 7; in mode 2 negative ids change nothing.
    const case_t cases[] = {
        // A list, then a unit that the list holds already: offered once, at its place in the file.
        {0, {7, 0x01000002}, {0x01000001, 0x01000004, 0x01000002}, 0},
        {0, {0x01000002, 8, 0x7777777}, {0x01000003, 0x01000002}, 0},
        // Negative ids raise the limit and bring in one copy of the special offer.
        {0, {-3, -7, -5}, {special}, 7},
        // The copy and the record it copies are both offered, the record first.
        {0, {-1, special}, {special, special}, 1},
        {2, {-3, -7, 7}, {0x01000003}, 0},
        {1, {7}, {0x01000003}, 0},
        {3, {7, 0x01000004}, {0x01000004}, 0},
        {0, {}, {}, 0},
    };
    for (const auto& [mode, ids, offered, limit] : cases) {
        const auto shop = camp::make_shop(mode, ids);
        EXPECT_THAT(ids_of(shop->catalogue()), ElementsAreArray(offered)) << "mode " << mode;
        EXPECT_EQ(shop->catalogue().limit, limit) << "mode " << mode;
        EXPECT_EQ(shop->mode(), mode);
    }
    // Record and copy share one id, so ids alone cannot tell them apart and the pointers are
    // compared instead. The catalogue owns the copy through special, while items only points at
    // it, so the shop must stay alive as long as the items are used.
    const auto shop = camp::make_shop(0, std::vector{-2, special});
    ASSERT_TRUE(shop->catalogue().special);
    ASSERT_EQ(shop->catalogue().items.size(), 2U);
    EXPECT_EQ(shop->catalogue().items[0], info::find_unitinf(special));
    EXPECT_EQ(shop->catalogue().items[1], shop->catalogue().special.get());
}

TEST_F(Facilities, WithoutTheSpecialOfferNegativeIdsOnlyRaiseTheLimit) {
    data.put_table(info::unit_table, {{.id = 0x01000001}});
    // The unit table holds no special offer to copy, so nothing is offered, but the limit still
    // becomes 4.
    const auto shop = camp::make_shop(0, std::vector{-4});
    EXPECT_TRUE(shop->catalogue().items.empty());
    EXPECT_EQ(shop->catalogue().limit, 4U);
}

TEST_F(Facilities, ScreensThatRanTellTheScriptWhatHappened) {
    using setup_t = std::function<std::shared_ptr<camp::facilitator_t>()>;
    // Each setup builds a fresh facility, so no marks carry over between cases. For a shop, bought
    // counts 1 and sold counts 2, and both together give 3. A hub opened by a script reports the
    // number it was given, while one opened by a battle reports nothing.
    const std::pair<setup_t, std::int32_t> cases[] = {
        {[] { return camp::make_shop(0, {}); }, 0},
        {[] {
             auto shop = camp::make_shop(0, {});
             shop->mark_sold();
             return shop;
         },
         2},
        {[] {
             auto shop = camp::make_shop(2, {});
             shop->mark_bought();
             return shop;
         },
         1},
        {[] {
             auto shop = camp::make_shop(0, {});
             shop->mark_bought();
             shop->mark_sold();
             return shop;
         },
         3},
        {[] { return std::make_shared<camp::refinery_t>(); }, 0},
        {[] {
             auto refinery = std::make_shared<camp::refinery_t>();
             refinery->mark_refined();
             return refinery;
         },
         1},
        {[] { return std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script); }, 0},
        {[] {
             auto hub = std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script);
             hub->set_result(3);
             return hub;
         },
         3},
        // These leave "Result" alone.
        {[] {
             auto hub = std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::battle);
             hub->set_result(2);
             return hub;
         },
         untouched},
        {[] { return std::make_shared<camp::storage_t>(); }, untouched},
        {[] { return std::make_shared<camp::delivery_t>(); }, untouched},
        {[] { return std::make_shared<camp::barn_t>(u"field"); }, untouched},
        {[] { return std::make_shared<camp::shortcut_t>(3); }, untouched},
    };
    int index = 0;
    for (const auto& [setup, expected] : cases) {
        // Set again for each case, or the value left by the case before could pass for this one's.
        set_named_int("Result", untouched);
        setup()->mark_ran();
        EXPECT_EQ(get_named_int("Result"), expected) << "case " << index++;
    }
}

TEST_F(Facilities, AFacilityTurnedAwayBeforeItRanLeavesResultAlone) {
    auto shop = camp::make_shop(0, {});
    shop->mark_bought();
    // Lets go of the shop without mark_ran, which shows that neither marking a purchase nor
    // destroying the shop writes "Result".
    shop.reset();
    EXPECT_EQ(get_named_int("Result"), untouched);
}

TEST_F(Facilities, FacilitiesAndWhoTheyKeepRunning) {
    // The two flags are from_script and keep_script. Only the hub opened by a script has both; the
    // battle hub and the shortcut have neither.
    const std::tuple<std::shared_ptr<camp::facilitator_t>, bool, bool> cases[] = {
        {std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script), true, true},
        {std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::battle), false, false},
        {camp::make_shop(0, {}), true, false},
        {std::make_shared<camp::refinery_t>(), true, false},
        {std::make_shared<camp::storage_t>(), true, false},
        {std::make_shared<camp::delivery_t>(), true, false},
        {std::make_shared<camp::barn_t>(u""), true, false},
        {std::make_shared<camp::shortcut_t>(0), false, false},
    };
    for (const auto& [facility, from_script, keep_script] : cases) {
        EXPECT_EQ(facility->from_script(), from_script);
        EXPECT_EQ(facility->keep_script(), keep_script);
    }
    EXPECT_FALSE(std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script)->root_balloon());
    EXPECT_TRUE(camp::make_shop(0, {})->root_balloon());
}

TEST_F(Facilities, CommandRowsFollowTheFacilityAndItsMode) {
    constexpr auto yellow = camp::row_yellow;
    constexpr auto white = camp::row_white;
    auto shop = camp::make_shop(0, {});
    // Row 39 is listed for a single member too, but disabled; its state follows several_members.
    // The yellow rows depend on the mode, and the white ones stay the same.
    EXPECT_THAT(rows_of(*shop, io, false),
                ElementsAre(row_t{45, true, yellow}, row_t{46, true, yellow}, row_t{35, true, white},
                            row_t{39, false, white}, row_t{43, true, white}));
    auto exchange = camp::make_shop(1, {});
    EXPECT_THAT(rows_of(*exchange, io, true), ElementsAre(row_t{53, true, yellow}, row_t{35, true, white},
                                                          row_t{39, true, white}, row_t{43, true, white}));
    // A mode without commands of its own still gets the white rows, so the player is not left with
    // an empty list.
    auto odd_shop = camp::make_shop(5, {});
    EXPECT_THAT(rows_of(*odd_shop, io, true),
                ElementsAre(row_t{35, true, white}, row_t{39, true, white}, row_t{43, true, white}));
    camp::barn_t barn(u"");
    // The barn has no row 39, so the member count does not show in its rows.
    EXPECT_THAT(rows_of(barn, io, false),
                ElementsAre(row_t{54, true, yellow}, row_t{56, true, yellow}, row_t{61, true, yellow},
                            row_t{75, true, white}, row_t{43, true, white}));
    camp::storage_t storage;
    EXPECT_THAT(rows_of(storage, io, true),
                ElementsAre(row_t{47, true, yellow}, row_t{48, true, yellow}, row_t{35, true, white},
                            row_t{39, true, white}, row_t{43, true, white}));
}

TEST_F(Facilities, TheHubOffersSavingAndSettingsByTheSystemFlags) {
    constexpr auto white = camp::row_white;
    // With flag 0 off and flag 1 on, row 40 is the only one disabled. Rows that a flag turns off
    // stay in the list, so their places do not shift.
    scenario::set_system_flag(0, false);
    scenario::set_system_flag(1, true);
    auto hub = std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script);
    EXPECT_THAT(rows_of(*hub, io, true),
                ElementsAre(row_t{34, true, white}, row_t{39, true, white}, row_t{69, true, white},
                            row_t{41, true, white}, row_t{40, false, white}, row_t{43, true, white}));
    EXPECT_EQ(hub->pending(), nullptr);
    // The fixture's destructor does not touch the system flags by name, so the flag that was
    // raised is lowered here for the tests that follow.
    scenario::set_system_flag(1, false);
}

} // namespace
