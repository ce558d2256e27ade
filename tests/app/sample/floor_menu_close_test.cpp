// A skill or an item used from the floor's menu hands the turn to the floor: the menu and its windows go, the use
// plays on the floor and shows in the log, and the turn moves on. FOLGRIN_SHOTS keeps the floor after each use.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/skill_lists.h"
#include "camp/scene/system.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

constexpr std::int32_t lantern_flare = 0x10000050;

class FloorMenuClose : public cellars_fixture_t {
protected:
    FloorMenuClose() : cellars_fixture_t("floor_menu_close") {}

    [[nodiscard]] static std::int32_t turn_number() { return scene().turn().turn_number; }

    /// Opens the floor's menu and the command `rows_down` rows under its first; false when the menu did not come.
    bool open_command(std::int32_t rows_down) {
        press("Escape", 40);
        if (!std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) {
            return false;
        }
        for (std::int32_t row = 0; row < rows_down; ++row) {
            press("Down", 5);
        }
        press("Return", 30);
        return true;
    }

    /// Puts the cursor of the focused list on the first row whose data passes the test.
    template <class Row, class Test>
    static bool point_at(const Test& wanted) {
        return point_at_row<Row>(wanted);
    }
};

// The flare from the Skills list: the menu closes, the flare is used on the floor and the npcs take their turn.
TEST_F(FloorMenuClose, ASkillUsedFromTheSkillsListClosesTheMenuAndTakesTheTurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(rat_ahead(2)) << "a rat for the flare to reach";
    const std::int32_t mp = battle::unit::player_mp_capped();
    ASSERT_GE(mp, 1);
    const std::int32_t before = turn_number();

    // Belongings, underfoot, then the skills.
    ASSERT_TRUE(open_command(2)) << log.take();
    ASSERT_TRUE(point_at<camp::skill_menu_t::data_t>([](const camp::skill_menu_t::data_t& row) {
        return row.skill_id() == lantern_flare && row.enabled();
    })) << log.take();
    game->frames(5);
    press("Return", 60);
    wait_for_turn();
    shot("flare_used");
    EXPECT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
    EXPECT_FALSE(camp::focused_node());
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Mira[] uses [ff80ff]Lantern Flare[]."));
    EXPECT_EQ(battle::unit::player_mp_capped(), mp - 1);
    EXPECT_EQ(turn_number(), before + 1) << "the use is Mira's command for the turn";
}

// A bun from the belongings' Use: the menu closes, the bun is eaten on the floor and the npcs take their turn.
TEST_F(FloorMenuClose, AnItemUsedFromTheBelongingsClosesTheMenuAndTakesTheTurn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("_DAT_MakeItem(0x02000001, 1, 0, 16); DAT_AddItem()");
    mira()->set_hp(mira()->max_hp() - 6, false);
    const double hurt = mira()->hp();
    const std::int32_t before = turn_number();

    ASSERT_TRUE(open_command(0)) << log.take();
    ASSERT_TRUE(point_at_item(bread)) << log.take();
    game->frames(5);
    press("Return", 30);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::belongings_command::use));
    game->frames(5);
    press("Return", 60);
    wait_for_turn();
    shot("bun_used");
    EXPECT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
    EXPECT_FALSE(camp::focused_node());
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Mira[] recovers "));
    EXPECT_GT(mira()->hp(), hurt);
    EXPECT_EQ(turn_number(), before + 1) << "the use is Mira's command for the turn";
}

} // namespace
} // namespace test
