// A fall outside a use that takes Mira up a level shows her level change, as a blow's fall does: the debug words'
// clearing of the floor hands her a key crab's worth, and the log tells that she went up a level.

#include "app/sample/cellars_fixture.h"
#include "battle/system/debug_commands.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

class OutsideFallLevels : public cellars_fixture_t {
protected:
    OutsideFallLevels() : cellars_fixture_t("outside_fall_levels") {}

    static constexpr std::int32_t crab = 102;
};

// Level 2 asks for 10 experience. With 9, a key crab of level 1 cleared away gives Mira its whole worth of 6: 15, and
// she is at level 2, and the log says so in a line of her own.
TEST_F(OutsideFallLevels, AFallOutsideAUseThatTakesMiraUpALevelTellsIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_EQ(mira()->level(), 1);
    data::edit_pc_level_record().experience = 9;
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto key_crab = add_unit_at(crab, below);
    ASSERT_TRUE(key_crab);
    key_crab->type |= battle::unit::type_bit::boss;
    ASSERT_TRUE(battle::debug_command_hooks().massacre(scene()));
    game->frames(120);
    shot("levelled");
    EXPECT_EQ(data::pc_level_record().experience, 15);
    EXPECT_EQ(mira()->level(), 2);
    // The log tells the fall, then the gain, then the level that the gain brought.
    const std::string text = log_text();
    const std::size_t fell = text.find("[ff8000]Tide Crab[] was defeated.\n");
    const std::size_t gained = text.find("[80ffff]Mira[] gained 6 experience.\n");
    const std::size_t levelled = text.find("[80ffff]Mira[] went up a level!\n");
    ASSERT_NE(fell, std::string::npos) << text;
    ASSERT_NE(gained, std::string::npos) << text;
    ASSERT_NE(levelled, std::string::npos) << text;
    EXPECT_LT(fell, gained) << text;
    EXPECT_LT(gained, levelled) << text;
}

} // namespace
} // namespace test
