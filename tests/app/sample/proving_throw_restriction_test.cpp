// A worn band that forbids throwing, on the proving ground's running floor: neither the bag nor what lies underfoot
// offers a throw while Mira wears it.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/node.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t plain_floor = 9030;
/// Worn, the binding band's restriction takes the throwing skills from Mira.
constexpr std::int32_t binding_band = 0x05000A30;
constexpr std::int32_t restriction_passive = 25;
/// A charm made to be thrown.
constexpr std::int32_t tin_charm = 0x05000981;

class ProvingThrowRestriction : public cellars_fixture_t {
protected:
    ProvingThrowRestriction() : cellars_fixture_t("proving_throw_restriction", ground_t::proving) {}
};

// The bag's commands of the tin charm and the menu of the one underfoot both show the throws, and only as commands
// that cannot be chosen; picking the charm up, which is no throw, stays open.
TEST_F(ProvingThrowRestriction, ABandThatForbidsThrowingClosesTheThrowsOfTheBagAndOfTheFloor) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(binding_band) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    ASSERT_TRUE(mira()->has_passive(restriction_passive)) << "the band is worn";
    clear_enemies();
    wait_for_turn();
    game->lua("_DAT_MakeItem(" + std::to_string(tin_charm) + ", 1, 0, 0); DAT_AddItem()");
    const math::point_t at = mira()->position();
    game->lua("_DAT_MakeItem(" + std::to_string(tin_charm) + ", 1, 0, 0); _BTL_AddSelectItem(" +
              std::to_string(at.x - 2) + ", " + std::to_string(at.y - 2) + ")");
    game->frames(5);

    press("Escape", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::belongings));
    ASSERT_TRUE(point_at_item(tin_charm)) << log.take();
    game->frames(5);
    press("Return", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
    for (const std::int32_t command : {camp::belongings_command::throw_first, camp::belongings_command::throw_second,
                                       camp::belongings_command::throw_third}) {
        EXPECT_FALSE(point_at_command(command)) << "the bag's throw " << command << " is open";
        EXPECT_TRUE(point_at_command(command, false)) << "the bag's throw " << command << " is shown";
    }
    game->frames(30);
    shot("bag_throws_closed");

    press("Escape", 30);
    press("Escape", 30);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::underfoot));
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::lower_menu_t>(camp::focused_node())) << log.take();
    for (const std::int32_t command :
         {camp::command::throw_first, camp::command::throw_second, camp::command::throw_third}) {
        EXPECT_FALSE(point_at_command(command)) << "the floor's throw " << command << " is open";
        EXPECT_TRUE(point_at_command(command, false)) << "the floor's throw " << command << " is shown";
    }
    EXPECT_TRUE(point_at_command(camp::command::pick_up));
    game->frames(30);
    shot("underfoot_throws_closed");
}

} // namespace
} // namespace test
