// A worn band that keeps Mira from certain supplies, on the proving ground's running floor: the bag's use of an item
// that announces itself as an item is closed when its supply is one that the band names, and stays open otherwise.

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
/// Worn, the picky band's restriction names the food supply and the breakable one, and not the last supply.
constexpr std::int32_t picky_band = 0x05000B30;
constexpr std::int32_t restriction_passive = 25;
/// Supplies whose uses announce themselves as items: food, breakable and the last supply.
constexpr std::int32_t tagged_loaf = 0x05000B31, tagged_seal = 0x05000B32, tagged_crumbs = 0x05000B33;

class ProvingItemRestriction : public cellars_fixture_t {
protected:
    ProvingItemRestriction() : cellars_fixture_t("proving_item_restriction", ground_t::proving) {}

    static std::string make_and_add(std::int32_t id) {
        return "_DAT_MakeItem(" + std::to_string(id) + ", 1, 0, 0)\n    assert(DAT_AddItem())\n    ";
    }
};

// The loaf and the seal show their use as a command that cannot be chosen; the crumbs, whose supply the band leaves
// out, and the plain bun, whose use does not announce itself as an item's, can still be used.
TEST_F(ProvingItemRestriction, ABandThatNamesASupplyClosesTheUseOfItsItems) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, make_and_add(tagged_loaf) + make_and_add(tagged_seal) +
                                                         make_and_add(tagged_crumbs) + make_and_add(bread) +
                                                         "_DAT_MakeItem(" + std::to_string(picky_band) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    ASSERT_TRUE(mira()->has_passive(restriction_passive)) << "the band is worn";
    clear_enemies();
    wait_for_turn();

    const struct {
        std::int32_t item;
        bool open;
        const char* what;
    } cases[] = {
        {tagged_loaf, false, "the loaf, a food"},
        {tagged_seal, false, "the seal, a breakable supply"},
        {tagged_crumbs, true, "the crumbs, the last supply"},
        {bread, true, "the bun, whose use is no item's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        press("Escape", 60);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
        ASSERT_NO_FATAL_FAILURE(choose(camp::command::belongings));
        ASSERT_TRUE(point_at_item(c.item)) << log.take();
        game->frames(5);
        press("Return", 60);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
        EXPECT_EQ(point_at_command(camp::belongings_command::use), c.open);
        EXPECT_TRUE(point_at_command(camp::belongings_command::use, false)) << "the use is shown";
        game->frames(30);
        shot("use_" + std::to_string(c.item));
        press("Escape", 30);
        press("Escape", 30);
        press("Escape", 30);
        wait_for_turn();
    }
}

} // namespace
} // namespace test
