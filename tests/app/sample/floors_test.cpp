// The sample's cellars, as its built game folder holds them.

#include "app/support/sample_game.h"
#include "data/tables/field.h"
#include "data/tables/floor.h"
#include "device/model/model.h"
#include "device/support/device_fixture.h"
#include "field/directives/field_extend.h"
#include "field/map/field_map.h"
#include "stratum/field_pieces.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using namespace velmora::stratum;

// Mounts the sample game's folder and checks the cellars at two levels: laying out and dressing
// whole floors from table rows, then choosing a layout for each floor id and building it. Both
// tests finish by searching the log that their floors left for errors, missing things and
// warnings.
class SampleFloors : public device_fixture_t {
protected:
    SampleFloors() {
        install_sample_game();
        // A constructor cannot hold a fatal ASSERT, so a failed mount is recorded here and the
        // test body still runs.
        EXPECT_TRUE(files.mount());
        // Drops what the setup logged, so that the closing log checks see only the test's own
        // messages.
        log.take();
    }
};

TEST_F(SampleFloors, CellarsAreLaidOutAndDressedFromTheSampleTables) {
    EXPECT_EQ(find_fieldinf("d\\n").id, 0x30000001u);
    for (const std::uint32_t row : {1u, 1000u}) {
        stratum_holder_t holder;
        ASSERT_TRUE(holder.CreateRogueMap({1, 2, 3, 4}, nullptr, nullptr, layout_mode::random, row)) << row;
        SFieldExtend settings;
        std::vector<std::shared_ptr<CFieldMap>> objects;
        EXPECT_TRUE(load_field(*holder.floor(), settings, objects, {1, 2, 3, 4}, 1, u"D\\N"));
        EXPECT_FLOAT_EQ(settings.camera.distance, 90);
        EXPECT_GT(objects.size(), static_cast<std::size_t>(holder.floor()->cell_count()));
        // Locals die in reverse order, so the hold would go before the objects; clearing the
        // vector by hand releases them while the hold still lives.
        const layer_table_hold_t releasing;
        objects.clear();
    }
    EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found|[Ww]arning")));
}

TEST_F(SampleFloors, EachCellarFloorGetsTheLayoutOfItsKind) {
    // The floor run builds a floor of kind 0 from the generator, a kind 1 as a plain room drawn between the tuning
    // values' bounds, and a boss floor as the plain room of its room row.
    const std::tuple<std::int32_t, std::int32_t, math::extent_t, math::extent_t> floors[] = {
        {1001, layout_mode::random, {0, 0}, {0, 0}},
        {1002, layout_mode::config_size, {11, 9}, {15, 11}},
        {1003, layout_mode::row_size, {13, 9}, {13, 9}},
    };
    for (const auto& [id, mode, least, most] : floors) {
        const velmora::info::floorinf_t* row = velmora::info::find_floorinf_by_id(id);
        ASSERT_TRUE(row) << id;
        for (const floor_seed_t seed : {floor_seed_t{1, 2, 3, 4}, floor_seed_t{9, 8, 7, 6}}) {
            const layout_choice_t choice = choose_layout(seed, mode, static_cast<std::uint32_t>(row->layout_id));
            // Equal bounds demand an exact size: 1001 must give 0 by 0, as its size is left to the
            // generator, and 1003 exactly 13 by 9, while 1002 may give 11 to 15 by 9 to 11.
            EXPECT_GE(choice.size.width, least.width) << id;
            EXPECT_LE(choice.size.width, most.width) << id;
            EXPECT_GE(choice.size.height, least.height) << id;
            EXPECT_LE(choice.size.height, most.height) << id;
            stratum_holder_t holder;
            EXPECT_TRUE(holder.build(nullptr, nullptr, choice.source)) << id;
            EXPECT_GT(holder.floor()->room_count(), 0) << id;
        }
    }
    EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found|[Ww]arning")));
}

} // namespace
} // namespace test
