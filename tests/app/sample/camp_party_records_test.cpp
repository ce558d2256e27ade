// The party's records in the wisp's nook, on the sample and on the proving ground: the companions with Mira now, with
// their numbers, and those of the past that none of hers stands for, under the names they had.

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
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40, tib = 41;
/// The numbers of the companions of the past: the lamp wisp's is the wisp's, the other's nobody's.
constexpr std::int32_t lamp_wisp_of_old = 1, cat_of_old = 2;

/// A game folder and the old name that it gives the cat of the past.
struct ground_t {
    void (*install)();
    std::string_view cat_name;
};

class CampPartyRecords : public game_fixture_t, public testing::WithParamInterface<ground_t> {
protected:
    CampPartyRecords() { GetParam().install(); }
};

// The wisp has come along. The party's list gives her level, youriki and youkon in columns of eight, and the
// companion of the past whose number no companion of Mira's takes, the cat, under its old name with the centred "not
// met yet"; the help over its row is that name.
TEST_P(CampPartyRecords, ThePartyListGivesTheCompanionsNowAndAPastOneUnderItsOldName) {
    start();
    game->frames(90);
    game->lua("BTL_AddValet(40); _DAT_Camp(7, 'nook')");
    game->frames(60);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::records)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::record_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::record_menu_t::party)) << log.take();
    game->frames(5);
    press("Return");
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();

    EXPECT_EQ(record_right_cell(wisp), "       1       0       0");
    EXPECT_EQ(record_right_cell(tib), "(none)") << "Tib has not been met, and is not of the party";
    EXPECT_EQ(record_right_cell(cat_of_old), "         not met yet    ");
    EXPECT_EQ(record_right_cell(lamp_wisp_of_old), "(none)") << "the wisp's number is hers now";
    ASSERT_TRUE(point_at_row<camp::record_menu_t::data_t>(
        [](const camp::record_menu_t::data_t& row) { return row.unit_id() == cat_of_old; }));
    game->frames(30);
    save_shot(*game, std::string("camp_records_party_") + std::string(GetParam().cat_name));
    EXPECT_THAT(camp_balloon_lines(), testing::Contains(testing::HasSubstr(std::string(GetParam().cat_name))))
        << testing::PrintToString(camp_balloon_lines());

    press("Return");
    EXPECT_TRUE(std::dynamic_pointer_cast<camp::record_menu_t>(camp::focused_node())) << "the list closed";
}

INSTANTIATE_TEST_SUITE_P(Grounds, CampPartyRecords,
                         testing::Values(ground_t{install_sample_game, "Lighthouse cat"},
                                         ground_t{install_proving_game, "Ship's cat"}),
                         [](const testing::TestParamInfo<ground_t>& info) {
                             return info.param.install == install_sample_game ? "Sample" : "ProvingGround";
                         });

} // namespace
} // namespace test
