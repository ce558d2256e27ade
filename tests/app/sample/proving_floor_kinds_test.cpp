// The floors before a boss and the large floors of the proving ground: whatever room row their record names, each is
// laid out as a random floor of the size in blocks that btConfig gives its kind.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "stratum/rogue_map.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace test {
namespace {

using namespace velmora;

class ProvingFloorKinds : public cellars_fixture_t {
protected:
    ProvingFloorKinds() : cellars_fixture_t("proving_floor_kinds", ground_t::proving) {}
};

// Floor 9192 is of the kind before a boss, 9193 a large one; both name the first floor's room row, which lays 1001 out
// otherwise. The proving ground's btConfig gives 5 x 5 blocks before a boss (cells 91 and 92) and 9 x 9 for a large
// floor (93 and 94).
TEST_F(ProvingFloorKinds, FloorsBeforeABossAndLargeFloorsTakeTheirSizeFromTheConfiguration) {
    struct case_t {
        std::int32_t floor;
        std::pair<std::int32_t, std::int32_t> blocks;
    };
    for (const case_t& c : {case_t{9192, {5, 5}}, case_t{9193, {9, 9}}}) {
        SCOPED_TRACE(c.floor);
        ASSERT_NO_FATAL_FAILURE(enter_floor(c.floor));
        const ROGUE::CRogueMap& map = scene().floor()->map();
        EXPECT_EQ((std::pair{map.blockCols, map.blockRows}), c.blocks);
        EXPECT_GE(scene().floor()->room_count(), 1);
        EXPECT_TRUE(mira()) << "Mira stands on the floor";
        shot("floor_" + std::to_string(c.floor));
    }
}

} // namespace
} // namespace test
