// The sample's cellars, as its built game folder holds them.

#include "app/support/sample_game.h"
#include "data/tables/field.h"
#include "device/model/model.h"
#include "device/support/device_fixture.h"
#include "field/directives/field_extend.h"
#include "field/map/field_map.h"
#include "stratum/field_pieces.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using namespace velmora::stratum;

class SampleFloors : public device_fixture_t {
protected:
    SampleFloors() {
        install_sample_game();
        EXPECT_TRUE(files.mount());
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
        const layer_table_hold_t releasing;
        objects.clear();
    }
    EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found|[Ww]arning")));
}

} // namespace
} // namespace test
