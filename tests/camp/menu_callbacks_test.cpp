/*
 * Checks the calculations behind the camp's menus against a small store. Committing a distribution
 * and resetting one both move points between a companion's allotments and the shared youkon value,
 * and both must bump the store's change counter. The locators are visitors: they are called once
 * per list entry, remember an index in found_index, and return false once the walk can stop.
 */
#include "camp/menu/item_list.h"
#include "camp/menu/menu_callbacks.h"
#include "data/support/data_folder.h"
#include "data/tables/unit.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "store/valets/valets.h"
#include "ui/menu2/grid/menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;

constexpr std::int32_t companion = 40;

struct MenuCallbacks : testing::Test {
    MenuCallbacks() {
        // These two values are the limits the tests run into: 100 caps the youkon value, 20 caps a
        // single allotment.
        store.data.put_config({{187, std::int32_t{100}}, {188, std::int32_t{20}}});
        data::edit_dvalet_table()[companion] = {.unit_id = companion, .youkon = {0, 5, 18, 0}};
        data::set_ivalue(data::ivalue::youkon, 30);
    }

    [[nodiscard]] static data::youkon_t allotments() { return data::find_valet(companion)->youkon; }
    [[nodiscard]] static std::int32_t youkon() { return data::ivalue_at(data::ivalue::youkon); }

    test::fresh_store_t store;
};

TEST_F(MenuCallbacks, DistributionKeepsEachAllotmentWithinItsLimitAndPaysFromYoukon) {
    camp::distribution_t distribution{.unit_id = companion, .points = {0, 4, 6, -9}};
    const std::int32_t change = data::store_change_counter();
    camp::distribute_commit(distribution, 50, 80);
    EXPECT_NE(data::store_change_counter(), change) << "what was worked out from the old allotments is dropped";
    // 18 + 6 stops at the build-up limit of 20; -9 stops at 0.
    EXPECT_EQ(allotments(), (data::youkon_t{0, 9, 20, 0}));
    // The price is the plain sum of the points asked for, 0 + 4 + 6 - 9 = 1, not the 4 + 2 that
    // the allotments really gained after clamping.
    EXPECT_EQ(youkon(), 30 - 1);
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 30);
    EXPECT_EQ(distribution.points, (std::array<std::int32_t, 4>{}));

    // The first commit zeroed the points, so this call carries only the swapped amounts: youkon
    // stays at 29 while the money falls from 30 to 0.
    camp::distribute_commit(distribution, 80, 50);
    EXPECT_EQ(youkon(), 29) << "no points, no change";
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 0);
}

TEST_F(MenuCallbacks, ResettingGivesTheAllotmentsBackWithinTheYoukonLimit) {
    data::set_ivalue(data::ivalue::youkon, 90);
    const std::int32_t change = data::store_change_counter();
    camp::youkon_reset(companion);
    EXPECT_NE(data::store_change_counter(), change) << "what was worked out from the old allotments is dropped";
    EXPECT_EQ(allotments(), (data::youkon_t{}));
    // The allotments 5 + 18 give back 23, and 90 + 23 = 113 is cut to the limit of 100.
    EXPECT_EQ(youkon(), 100);
    camp::youkon_reset(companion + 1);
    EXPECT_EQ(youkon(), 100);
}

TEST(MenuLocate, FindsTheWantedRowsOfATradeList) {
    const info::unitinf_t sword{.id = 0x07000001, .kind = info::unit_kind_t::weapon};
    const data::item_record_t worn{.id = sword.id, .info = &sword, .flags = data::item_flag::equipment, .owner = 10};
    const any::CAny organize = camp::list_row::organize;
    const any::CAny row = any::CAny::from_object(camp::row_payload_t{nullptr, true});
    const menu2::CMenu2Item plain{0, u"row"};
    const menu2::CMenu2Item skipped{menu2::item_flags::skip, u"heading"};

    // organize, heading, row, row
    camp::buy_locate_t locate{.wanted = 1};
    const std::vector<std::pair<const any::CAny*, const menu2::CMenu2Item*>> rows = {
        {&organize, &plain}, {&row, &skipped}, {&row, &plain}, {&row, &plain}};
    for (const auto& [payload, cell] : rows) {
        if (!locate(*payload, *cell, nullptr)) {
            break;
        }
    }
    EXPECT_EQ(locate.found_index, 1) << "the heading is not counted";

    camp::buy_last_item_t last;
    for (const auto& [payload, cell] : rows) {
        last(*payload, *cell, nullptr);
    }
    // This index is a place in the whole list, heading included, so the fourth entry gives 3.
    EXPECT_EQ(last.found_index, 3);

    // The row payload carries a null item, so the lookup supplies the record. It answers for the
    // heading as well, yet the heading at 1 is passed over and the first real row, at 2, is found.
    camp::item_row_locate_t by_class{
        .lookup = [&](const any::CAny&) { return &worn; }, .by_class = true, .owner = 10, .wanted_class = 0};
    for (const auto& [payload, cell] : rows) {
        if (!by_class(*payload, *cell, nullptr)) {
            break;
        }
    }
    EXPECT_EQ(by_class.found_index, 2);
    EXPECT_EQ(camp::equipment_class(worn), 0);
}

} // namespace
