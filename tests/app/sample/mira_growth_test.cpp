// Mira grows by what she fells in the lighthouse cellars: the level reaches her record, the HUD's panel, the battle
// log and the status window beside the floor's menu. FOLGRIN_SHOTS keeps pictures of the floor after the level and of
// the window.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "camp/scene/system.h"
#include "camp/viewer/status_viewer.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "store/state/tables.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

class MiraGrowth : public cellars_fixture_t {
protected:
    MiraGrowth() : cellars_fixture_t("mira_growth") {}

    static constexpr std::int32_t crab = 102;

    /// The texts of the head of the status window that the floor's menu opens beside it, one a line; none while the
    /// window is not up.
    static std::vector<std::string> status_head() {
        std::vector<std::string> lines;
        const auto camp = camp::current_camp();
        if (camp && camp->status_viewer()) {
            for (const auto& text : camp->status_viewer()->head_texts()) {
                lines.push_back(os::to_utf8(std::u16string_view(text->text())));
            }
        }
        return lines;
    }
};

// A tide crab that the script puts on the floor is of level 1, worth its base experience of 5 and 1 more: 6, half
// of it Mira's. Four of them give her 12, past the 10 of level 2 and short of the 25 of level 3: the status window that
// the floor's menu opens then reads level 2 with 13 to go.
TEST_F(MiraGrowth, FourCrabsBringMiraToLevelTwoInTheHudTheLogAndTheStatusWindow) {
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

    ASSERT_TRUE(turn_ready());
    press("Escape", 40);
    EXPECT_THAT(status_head(), testing::ElementsAre("Lv", "2", "Next 13"))
        << testing::PrintToString(status_head()) << log.take();
    shot("level_two_status");
}

} // namespace
} // namespace test
