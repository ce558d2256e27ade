// The records of the wisp's nook on the proving ground, where companions gather youriki: the roster of this game's
// companions, with the level, youriki and youkon of those met and a blank row for the others, and the help that sheets
// a met companion.

#include "app/sample/camp_record_rows.h"
#include "app/sample/item_list_cursor.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/record_menu.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/system.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40, tib = 41;

class ProvingCampRecords : public game_fixture_t {
protected:
    ProvingCampRecords() { install_proving_game(); }
};

// The wisp has come along with 15 youriki; Tib has not been met. The roster gives the wisp's level, youriki and youkon
// in columns of eight, Tib's row the centred "not met yet", and the help over the wisp's row is the wisp's sheet.
// Choosing a row closes the list.
TEST_F(ProvingCampRecords, TheRosterGivesAMetCompanionsNumbersAndTheOthersABlankRow) {
    start();
    game->frames(90);
    game->lua("BTL_AddValet(40); BTL_SetValetYouriki(40, 15); _DAT_Camp(7, 'nook')");
    game->frames(60);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::records)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::record_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::record_menu_t::roster)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();

    EXPECT_EQ(record_right_cell(wisp), "       1      15       0");
    EXPECT_EQ(record_right_cell(tib), "         not met yet    ");
    ASSERT_TRUE(point_at_row<camp::record_menu_t::data_t>(
        [](const camp::record_menu_t::data_t& row) { return row.unit_id() == wisp; }));
    game->frames(30);
    save_shot(*game, "camp_records_roster");
    EXPECT_THAT(camp_balloon_lines(), testing::Contains(testing::HasSubstr("Wisp")))
        << testing::PrintToString(camp_balloon_lines());

    press("Return");
    EXPECT_TRUE(std::dynamic_pointer_cast<camp::record_menu_t>(camp::focused_node())) << "the roster closed";
}

} // namespace
} // namespace test
