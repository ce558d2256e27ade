// A ring whose kind Mira does not know is known once she puts one on, and so is the like ring lying on the floor
// beside her: its footer names it from then on.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/unit/lower.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/node.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/stage_facade.h"
#include "store/items/item.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A ring that is not known from the start.
constexpr std::int32_t tide_ring = 0x05000C80;

class ProvingWornMadeKnown : public cellars_fixture_t {
protected:
    ProvingWornMadeKnown() : cellars_fixture_t("worn_made_known", ground_t::proving) {}

    // Reads the text through the item's actor on the stage, so it shows what is drawn and not what
    // the item record says. With no actor, footer or text drawer it gives an empty string, which
    // the closing comparison with the ring's name would not accept.
    [[nodiscard]] static std::u16string footer_text(const battle::unit::litem_t& item) {
        const auto actor = stage().stage().find_actor(item.id());
        if (!actor || !actor->footer() || !actor->footer()->text_drawer()) {
            return {};
        }
        return actor->footer()->text_drawer()->text.str();
    }
};

TEST_F(ProvingWornMadeKnown, PuttingOnARingMakesTheOneOnTheFloorKnown) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    // With the bag emptied, the ring made next is its sole record, so front() and the size checks
    // here and after the menu can only mean that ring.
    bag.clear();
    game->lua("_DAT_MakeItem(" + std::to_string(tide_ring) + ", 1, 0, 0); assert(DAT_AddItem())");
    ASSERT_EQ(bag.size(), 1u);
    ASSERT_FALSE(data::item_is_identified(bag.front()));
    const math::point_t beside = south_of_mira();
    clear_cell(beside);
    // The script call counts cells from two less than the grid on both axes: a ring meant for cell
    // (10, 7) is passed as 8, 5, and items_at then finds it at (10, 7).
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(tide_ring) + ", " + std::to_string(beside.x - 2) + ", " +
              std::to_string(beside.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    game->frames(30);
    const auto lying = items_at(beside);
    ASSERT_EQ(lying.size(), 1u);
    // Both rings must start out unknown, or the checks after equipping would hold without anything
    // having been learnt.
    ASSERT_FALSE(data::item_is_identified(lying.front()->item));
    EXPECT_EQ(footer_text(*lying.front()).find(u"Tide Ring"), std::u16string::npos) << "the footer gives the ring away";

    press("Escape", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::belongings));
    game->frames(5);
    press("Return", 30);
    ASSERT_TRUE(point_at_item(tide_ring));
    game->frames(5);
    press("Return", 60);
    ASSERT_TRUE(point_at_command(camp::belongings_command::equip)) << log.take();
    game->frames(5);
    game->key("Return");
    wait_for_turn();

    // A worn ring stays in the item list, so the count is still one; a nonzero owner is what tells
    // it is on.
    const auto& worn = data::item_list(data::item_container_t::items).records;
    ASSERT_EQ(worn.size(), 1u);
    EXPECT_NE(worn.front().owner, 0) << "the ring is on\n" << log_text();
    EXPECT_TRUE(data::item_is_identified(worn.front()));
    const auto still = items_at(beside);
    ASSERT_EQ(still.size(), 1u);
    EXPECT_TRUE(data::item_is_identified(still.front()->item)) << "the ring on the floor is of the kind now known";
    // The name is checked by itself first, so the footer must match a text that really names the
    // ring.
    const std::u16string name = battle::unit::seen_name(*still.front());
    EXPECT_NE(name.find(u"Tide Ring"), std::u16string::npos);
    EXPECT_EQ(footer_text(*still.front()), name) << log_text();
    shot("ring_known");
}

} // namespace
} // namespace test
