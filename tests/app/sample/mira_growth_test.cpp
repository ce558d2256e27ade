// Mira grows by what she fells in the lighthouse cellars: the level reaches her record, the HUD's panel and the
// battle log. FOLGRIN_SHOTS keeps a picture of the floor after the level.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/stage_facade.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

class MiraGrowth : public cellars_fixture_t {
protected:
    MiraGrowth() : cellars_fixture_t("mira_growth") {}

    static constexpr std::int32_t crab = 102;
};

// A tide crab that the script puts on the floor is of level 1, worth its base experience of 5 and 1 more: 6, half
// of it Mira's. Four of them give her 12, past the 10 of level 2 and short of the 25 of level 3.
TEST_F(MiraGrowth, FourCrabsBringMiraToLevelTwoInTheHudAndTheLog) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    for (int kill = 0; kill < 4; ++kill) {
        const math::point_t below = south_of_mira();
        clear_cell(below);
        foe_fight_t fight(add_unit_at(crab, below));
        ASSERT_TRUE(fight.foe) << "crab " << kill;
        fight.foe->set_hp(1.0, false);
        while (fight.goes_on()) {
            ASSERT_TRUE(fight.strike(*game));
        }
        ASSERT_FALSE(fight.stands()) << "crab " << kill << " fell";
    }
    game->frames(60);
    shot("level_two");
    EXPECT_EQ(data::pc_level_record().experience, 12);
    EXPECT_EQ(mira()->level(), 2);
    ASSERT_NE(stage().cockpit().pc_drawer(), nullptr);
    EXPECT_EQ(stage().cockpit().pc_drawer()->level(), 2);
    const std::string lines = log_text();
    EXPECT_THAT(lines, HasSubstr("Mira gained 3 experience from [ff8000]Tide Crab[]."));
    EXPECT_THAT(lines, HasSubstr("[80ffff]Mira[] went up a level!"));
}

} // namespace
} // namespace test
