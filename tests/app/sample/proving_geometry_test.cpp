// The floor's geometry as a player meets it on the proving ground: where a thing thrown along a line comes down.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/act/action.h"
#include "battle/kinds/kind_floor.h"
#include "battle/resolve/cells.h"
#include "battle/resolve/resolve.h"
#include "battle/resolve/scene.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "data/tables/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A tin charm, made to be thrown.
constexpr std::int32_t tin_charm = 0x05000981;

class ProvingGeometry : public cellars_fixture_t {
protected:
    ProvingGeometry() : cellars_fixture_t("proving_geometry", ground_t::proving) {}

    /// Throws the item from the bag through the floor's menu, the first way, and waits for Mira's next turn.
    void throw_from_the_bag(std::int32_t item) {
        press("Escape", 60);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
        ASSERT_TRUE(point_at_command(camp::command::belongings)) << log.take();
        game->frames(5);
        press("Return", 30);
        ASSERT_TRUE(point_at_item(item)) << log.take();
        game->frames(5);
        press("Return", 60);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
        ASSERT_TRUE(point_at_command(camp::belongings_command::throw_first));
        game->frames(5);
        game->key("Return");
        wait_for_turn();
    }

    /// Where the item lies on the floor, if it does.
    [[nodiscard]] static std::optional<math::point_t> lying(std::int32_t id) {
        std::optional<math::point_t> at;
        for (const auto& entry : scene().floor_objects()) {
            const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
            at = item && item->item.id == id ? item->position() : at;
        }
        return at;
    }
};

// With nothing in its line, a thing thrown the first way comes down on the first cell ahead of Mira, whatever the
// arrow showed of the throw's reach; with a rat four cells down the line, it flies to the rat and strikes it.
TEST_F(ProvingGeometry, AThrowOverAnEmptyLineComesDownOnTheFirstCellAheadAndAFoeInTheLineDrawsIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(stand_above_open_column(5));
    wait_for_turn();
    const math::point_t from = mira()->position();
    game->lua("_DAT_MakeItem(" + std::to_string(tin_charm) + ", 1, 0, 0); DAT_AddItem()");
    ASSERT_NO_FATAL_FAILURE(throw_from_the_bag(tin_charm));
    EXPECT_THAT(log_text(), testing::ContainsRegex("Mira.* throws .*Tin Charm"));
    const auto landed = lying(tin_charm);
    ASSERT_TRUE(landed) << "the charm lies on the floor";
    EXPECT_EQ(*landed, (math::point_t{from.x, from.y + 1}));
    shot("charm_landed");

    clear_cell(*landed);
    carry_mira_to(*game, from, 4);
    const auto target = rat_ahead(4);
    ASSERT_TRUE(target);
    const double full = target->hp();
    game->lua("_DAT_MakeItem(" + std::to_string(tin_charm) + ", 1, 0, 0); DAT_AddItem()");
    ASSERT_NO_FATAL_FAILURE(throw_from_the_bag(tin_charm));
    EXPECT_LT(target->hp(), full) << log_text();
    EXPECT_FALSE(lying(tin_charm)) << "a thing that struck leaves the floor";
}

} // namespace
} // namespace test
