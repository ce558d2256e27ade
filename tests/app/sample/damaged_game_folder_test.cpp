// A game folder whose battle tables are damaged: the cellars' first floor is not laid out, and the player is told
// which file is at fault, by its path on this system. FOLGRIN_SHOTS keeps the message.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "frontend/menus/message_box.h"
#include "frontend/menus/toplevel.h"
#include "platform/os/code_page.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

/// Empty unless a message box is the newest menu.
std::string box() {
    const auto& menus = frontend::open_menu_list();
    const auto* top = menus.empty() ? nullptr : dynamic_cast<const frontend::messagebox_t*>(menus.back().get());
    return top ? os::to_utf8(top->text()) : "";
}

class DamagedGameFolder : public cellars_fixture_t {
protected:
    DamagedGameFolder() : cellars_fixture_t("damaged_game_folder") {}
};

TEST_F(DamagedGameFolder, AFloorThatCannotBePlayedSaysWhichFileIsDamaged) {
    // Loose bytes of no table, which win over the packed table.
    write_file(game_folder() / "data" / "btUnit.dat", "\x13\x9a\x07noise\xe2\x41 of no table at all\x01");
    write_script("start", "local labels = script('start')\nfunction labels.top()\n call('cellars')\nend\n");
    start();
    for (int frame = 0; frame < 600 && box().empty(); ++frame) {
        game->frames();
    }
    game->frames(10);
    shot("units_damaged");
    EXPECT_THAT(box(), AllOf(HasSubstr("data/btUnit.dat"), HasSubstr("is damaged"), Not(HasSubstr("\\"))));
    EXPECT_FALSE(battle::current_battle()) << "no floor without its units";
}

} // namespace
} // namespace test
