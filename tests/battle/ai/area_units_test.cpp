/*
 * Checks how the cells and units a skill strikes are gathered when no use is in progress.
 * area_key_of turns a skill's selector into a key; collect_area_units works from the skill's own
 * selector, while collect_area_with takes the key from its caller. The area cases share one scene
 * with a striker and two other units in a line, and a five-cell range read from a btRange document
 * laid for each test.
 */
#include "battle/ai/area_units.h"
#include "battle/support/floor_picture.h"
#include "battle/support/scene_fixture.h"
#include "data/support/data_folder.h"
#include "data/tables/skill.h"
#include "foundation/support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::ai {
namespace {

using logic::cell_t;
using logic::area_id::all_open;
using testing::ElementsAre;
using testing::SizeIs;

constexpr std::uint64_t fixed_seed = 0x0139408dcbbf7a44ull;

TEST(AreaKey, ReadsTheRecordsSelectorAsOutsideAUse) {
    struct case_t {
        std::int32_t selector;
        std::int32_t id;
        std::uint64_t seed;
    };
    for (const auto& [selector, id, seed] : {
             case_t{0, 0, 0},
             case_t{logic::area_id::random_cell, all_open, fixed_seed},
             case_t{logic::area_id::random_unit_cell, all_open, fixed_seed},
             case_t{logic::area_id::object_centre, all_open, fixed_seed},
             case_t{logic::area_id::single, logic::area_id::single, fixed_seed},
             case_t{105, 105, fixed_seed},
         }) {
        // random_cell, random_unit_cell and object_centre all become all_open here, while single
        // and 105 keep their id. Of these cases only selector 0 gives a key without a seed.
        const logic::area_selector_t key = area_key_of(info::skillinf_t{.selector_id = selector});
        EXPECT_EQ(key.id, id) << std::hex << selector;
        EXPECT_EQ(key.seed, seed) << std::hex << selector;
    }
}

class AreaUnits : public testing::Test {
protected:
    AreaUnits() {
        // Five cells straight ahead.
        data.put_document(u"btRange", R"({"100": {"1": [0, [0, -1, 0, -2, 0, -3, 0, -4, 0, -5]]}})");
        // The reset follows the new document, so that the range is read from it and not kept from
        // an earlier reading. From unit 1 at {3, 5} the offset 0, -1 gives {3, 4}, and 0, -5 gives
        // {3, 0}, at the edge of the floor.
        logic::reset_range_table();
        scene.add(1, 0x1, {3, 5});
        scene.add(2, 0x200, {3, 3});
        scene.add(3, 0x200, {3, 1});
    }
    ~AreaUnits() override { logic::reset_range_table(); }

    static info::skillinf_t ahead(std::int32_t selector) {
        info::skillinf_t skill{.id = 0x10000005, .range_id = 100, .selector_id = selector};
        skill.flags.bytes[0x54 - 0x4c] = 2 << 4;
        return skill;
    }

    test::log_capture_t log;
    test::data_folder_t data;
    test::scene_fixture_t scene{
        test::floor_picture({".......", ".......", ".......", ".......", ".......", ".......", "......."})};
};

TEST_F(AreaUnits, ARandomSelectorOutsideAUseStrikesTheWholeArea) {
    // In a use the random cell selector strikes one cell; asked by the rules it is the whole area in one hit.
    const logic::area_result_t area = collect_area_units(scene, ahead(logic::area_id::random_cell), scene.unit(1), 0);
    EXPECT_THAT(area.cells, SizeIs(5));
    ASSERT_THAT(area.hits, SizeIs(1));
    EXPECT_THAT(area.hits[0].cells, SizeIs(5));
    std::vector<gameid::UNIT_ID> struck;
    for (const auto& unit : area.hits[0].units) {
        struck.push_back(unit.id);
    }
    EXPECT_THAT(struck, ElementsAre(2, 3));
}

// The skill's own selector is 0 in both calls, so the difference between the two results comes
// from the key alone.
TEST_F(AreaUnits, ACallersKeyIsTakenAsItStands) {
    const logic::area_result_t area = collect_area_with(
        scene, ahead(0), logic::area_selector_t::of(logic::area_id::random_cell), scene.unit(1), 0, false, false);
    EXPECT_THAT(area.cells, SizeIs(1)) << "the random selector keeps one cell";
    const logic::area_result_t per_unit =
        collect_area_with(scene, ahead(0), logic::area_selector_t{}, scene.unit(1), 0, false, false);
    EXPECT_THAT(per_unit.hits, SizeIs(2)) << "without a selector every unit is a hit";
    // All five cells stay in the result, although only {3, 1} and {3, 3} hold a unit.
    EXPECT_THAT(per_unit.cells, ElementsAre(cell_t{3, 0}, cell_t{3, 1}, cell_t{3, 2}, cell_t{3, 3}, cell_t{3, 4}));
}

} // namespace
} // namespace velmora::battle::ai
