// The youriki that the lamplighter's wisp gathers, in her nook on the sample: what a script gives her is hers, and the
// nook's youriki list shows it beside her rank to come.

#include "app/sample/item_list_cursor.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/youriki_levels.h"
#include "camp/menu/youriki_list.h"
#include "camp/scene/system.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "store/valets/youriki.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40;
constexpr std::int32_t second_wind = 0x13000001;

class CampYouriki : public game_fixture_t {
protected:
    CampYouriki() { install_sample_game(); }
};

// The script gives the wisp 15 youriki of the 20 that her first rank needs. The nook's list shows her 15, and her rank
// list the rank that teaches her Second Wind, still short of youriki.
TEST_F(CampYouriki, TheYourikiThatAScriptGivesTheWispShowsInHerNook) {
    start();
    game->frames(90);
    game->lua("BTL_AddValet(40); BTL_SetValetYouriki(40, 15); _DAT_Camp(7, 'nook')");
    game->frames(60);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    EXPECT_EQ(data::vyriki_value(wisp), 15);

    ASSERT_TRUE(point_at_command(camp::command::youriki)) << log.take();
    game->frames(5);
    press("Return", 60);
    const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    ASSERT_TRUE(list) << log.take();
    std::u16string shown;
    ASSERT_TRUE(point_at_row<camp::youriki_menu_t::data_t>([&](const camp::youriki_menu_t::data_t& row) {
        shown = row.right_text();
        return row.unit_id() == wisp;
    })) << log.take();
    EXPECT_EQ(os::to_utf8(shown), "15");
    game->frames(30);
    save_shot(*game, "camp_youriki_wisp");

    press("Return", 40);
    const auto ranks = std::dynamic_pointer_cast<camp::youriki_levels_t>(camp::focused_node());
    ASSERT_TRUE(ranks) << log.take();
    ASSERT_EQ(ranks->skills().size(), 1U);
    EXPECT_EQ(ranks->skills()[0].skill_id, second_wind);
    EXPECT_EQ(ranks->skills()[0].state, camp::youriki_levels_t::state_t::youriki_short);
    save_shot(*game, "camp_youriki_wisp_ranks");
}

// Before anybody has come along the nook's youriki list has no companion to show: it says so in its one grey row.
TEST_F(CampYouriki, BeforeAnyCompanionHasComeTheListSaysSo) {
    start();
    game->frames(90);
    game->lua("_DAT_Camp(7, 'nook')");
    game->frames(60);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::youriki)) << log.take();
    game->frames(5);
    press("Return", 60);
    const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    ASSERT_TRUE(list && list->widget()) << log.take();
    save_shot(*game, "camp_youriki_nobody");
    std::vector<std::string> rows;
    menu2::CMenu2& grid = list->widget()->grid();
    for (std::int32_t line = 0; line < list->widget()->line_count(); ++line) {
        if (const menu2::CMenu2Item* cell = grid.GetItemAt(0, line)) {
            rows.push_back(os::to_utf8(cell->text()));
        }
    }
    EXPECT_THAT(rows, testing::Contains(testing::HasSubstr("Nobody has come along yet.")))
        << testing::PrintToString(rows);
}

} // namespace
} // namespace test
