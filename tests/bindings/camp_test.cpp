/*
 * Opens the camp screens through the one script function _DAT_Camp and checks which facility the
 * open scene holds. The first argument picks the kind of screen, and the second is read
 * differently by kind: item ids for shops, a background name for barns. Screens are not closed
 * between calls, so a later call must replace what the earlier one opened.
 */
#include "bindings/families.h"
#include "camp/facility/facilities.h"
#include "camp/scene/system.h"
#include "data/support/data_folder.h"
#include "process/process.h"
#include "script/support/script_test_base.h"

#include <gmock/gmock.h>

namespace {

using namespace velmora;
using testing::ElementsAreArray;

// The three unit records are what the shop tests can offer.
struct CampBindings : test::script_test_t {
    CampBindings() : script_test_t({bindings::bind_camp}) {
        data.put_table(info::unit_table, {{.id = 0x01000005}, {.id = 0x01000007}, {.id = 0x01000009}});
    }
    ~CampBindings() override {
        // Screens go before the table is reset, because a shop's catalogue holds pointers to item
        // records.
        ReleaseAllProcesses();
        info::unit_table.fld_reset();
    }

    /// The facility of the open screen, when it is of that class.
    template <class Facility>
    static Facility* open_facility() {
        // Null when no screen is open or its facility is of another class. The scene keeps
        // ownership, so the pointer is good while that screen stays open.
        const auto scene = camp::current_camp();
        return scene ? dynamic_cast<Facility*>(&scene->facility()) : nullptr;
    }

    // An empty list can mean a shop without goods or no open shop, so callers also check that the
    // opening call answered true.
    static std::vector<std::int32_t> offered() {
        std::vector<std::int32_t> ids;
        if (const auto* shop = open_facility<camp::shop_t>()) {
            for (const info::unitinf_t* item : shop->catalogue().items) {
                ids.push_back(item->id);
            }
        }
        return ids;
    }

    test::data_folder_t data;
};

TEST_F(CampBindings, KindsWithoutAScreenOpenNothing) {
    expect_results({{"_DAT_Camp()", "false"}, {"_DAT_Camp(0)", "false"}, {"_DAT_Camp(8, 1)", "false"}});
    EXPECT_FALSE(FindProcess("Camp"));
}

// Numeric strings count as ids: '16777223' is 0x01000007 and '16777225' is 0x01000009. An entry
// that is no number, such as 'x', is passed over and the rest of the table still counts.
TEST_F(CampBindings, ShopsTakeTheirIdsFromATableANumberOrNothing) {
    const std::pair<std::string_view, std::vector<std::int32_t>> cases[] = {
        {"_DAT_Camp(2, {0x01000005, 'x', 0x01000007})", {0x01000005, 0x01000007}},
        {"_DAT_Camp(2, {0x01000005, '16777223'})", {0x01000005, 0x01000007}},
        {"_DAT_Camp(2, 0x01000009)", {0x01000009}},
        {"_DAT_Camp(6, '16777225')", {0x01000009}},
        {"_DAT_Camp(2)", {}},
    };
    for (const auto& [code, ids] : cases) {
        expect_results({{code, "true"}});
        EXPECT_THAT(offered(), ElementsAreArray(ids)) << code;
    }
    expect_results({{"_DAT_Camp(6, 0x01000009)", "true"}});
    EXPECT_EQ(open_facility<camp::shop_t>()->mode(), 2);
}

// A barn takes its background name from a number or a string, so 12 becomes "12", and a table
// gives an empty name.
TEST_F(CampBindings, EachKindOpensItsFacility) {
    expect_results({{"_DAT_Camp(1)", "true"}});
    EXPECT_TRUE(open_facility<camp::camp_t>());
    expect_results({{"_DAT_Camp(3)", "true"}});
    EXPECT_TRUE(open_facility<camp::refinery_t>());
    expect_results({{"_DAT_Camp(4)", "true"}});
    EXPECT_TRUE(open_facility<camp::storage_t>());
    expect_results({{"_DAT_Camp(5)", "true"}});
    EXPECT_TRUE(open_facility<camp::delivery_t>());
    const std::pair<std::string_view, std::u16string_view> barns[] = {
        {"_DAT_Camp(7, 12)", u"12"}, {"_DAT_Camp(7, 'Yard')", u"Yard"}, {"_DAT_Camp(7, {})", u""}};
    for (const auto& [code, name] : barns) {
        expect_results({{code, "true"}});
        ASSERT_TRUE(open_facility<camp::barn_t>());
        EXPECT_EQ(open_facility<camp::barn_t>()->bg_name(), name) << code;
    }
}

} // namespace
