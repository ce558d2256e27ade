// A floor of the proving ground whose field is named without a folder, "puddle": the name is its own folder, so the
// field's record is the one of the key PUDDLE\PUDDLE. That one record dresses the floor that is built, gives the
// terrain that a script asks for and brings the rain that it makes sure of.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t puddle_floor = 9220;
constexpr std::uint32_t puddle_terrain = 0x30000F00;
constexpr std::uint8_t rain = 1;

class ProvingBareField : public cellars_fixture_t {
protected:
    ProvingBareField() : cellars_fixture_t("bare_field", ground_t::proving) {}
};

TEST_F(ProvingBareField, AFieldNamedWithoutAFolderIsFoundByItsOwnFolder) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(puddle_floor));
    EXPECT_EQ(scene().floor()->field().id, puddle_terrain) << "the floor that was built";
    EXPECT_EQ(scene().floor_event.kind, rain);
    game->lua("assert(BTL_IsRainFloor())");
    game->lua("assert(_BTL_GetTerrain(" + std::to_string(puddle_floor) + ") == " + std::to_string(puddle_terrain) +
              ")");
    shot("bare_field");
}

} // namespace
} // namespace test
