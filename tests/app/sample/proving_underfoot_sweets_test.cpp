// A bun that bakes itself into a honey cake, used while a like bun waits in Mira's bag: the bun used, whether it lies
// at her feet or is taken from the bag, is the one that becomes the cake, and the other stays a bun. The baked bun is
// not eaten as well. A bun that first shakes off the charm she wears, so that the bag's records move up before it
// bakes, still bakes itself and not an unknown like bun ahead of it. FOLGRIN_SHOTS keeps a picture of the floor after
// each.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/node.h"
#include "camp/menu/target_menus.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "store/items/item.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// Its own use turns it into something that may come out of sweets: a bun used where it lies, and one eaten from the
/// bag.
constexpr std::int32_t baking_bun = 0x05001100;
constexpr std::int32_t eaten_bun = 0x05001101;
/// Its first line knocks off the charm that Mira wears, its second bakes it.
constexpr std::int32_t tumbling_bun = 0x05001102;
/// A charm with nothing to do on a plain floor.
constexpr std::int32_t sensing_charm = 0x05000EA0;
/// The one item of the proving ground that comes out of sweets.
constexpr std::int32_t honey_cake = 0x02000004;

class ProvingUnderfootSweets : public cellars_fixture_t {
protected:
    ProvingUnderfootSweets() : cellars_fixture_t("underfoot_sweets", ground_t::proving) {}

    static std::size_t in_bag(std::int32_t id) {
        const auto& records = data::item_list(data::item_container_t::items).records;
        return static_cast<std::size_t>(std::ranges::count(records, id, &data::item_record_t::id));
    }

    /// A bun into the bag; buns do not stack, so each is a record of its own.
    void bag_a_bun(std::int32_t id = baking_bun) {
        game->lua("_DAT_MakeItem(" + std::to_string(id) + ", 1, 0, 0); assert(DAT_AddItem())");
    }

    /// Where the first record of the id lies in the bag, or the bag's size.
    static std::size_t place_in_bag(std::int32_t id) {
        const auto& records = data::item_list(data::item_container_t::items).records;
        return static_cast<std::size_t>(std::ranges::find(records, id, &data::item_record_t::id) - records.begin());
    }

    static std::string history() {
        std::string out;
        for (const auto& record : stage().cockpit().sorted_history()) {
            out += os::to_utf8(record.text.view()) + '\n';
        }
        return out;
    }
};

TEST_F(ProvingUnderfootSweets, TheBunUsedWhereItLiesIsTheOneThatBakes) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    bag_a_bun();
    ASSERT_EQ(in_bag(baking_bun), 1U);
    const math::point_t here = mira()->position();
    game->lua("_DAT_MakeItem(" + std::to_string(baking_bun) + ", 1, 0, 0); _BTL_AddSelectItem(" +
              std::to_string(here.x - 2) + ", " + std::to_string(here.y - 2) + ")");
    game->frames(5);
    ASSERT_EQ(items_at(here).size(), 1U) << log.take();

    press("Escape", 40);
    ASSERT_TRUE(point_at_command(camp::command::underfoot)) << "something lies underfoot\n" << log.take();
    game->frames(5);
    press("Return", 30);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::lower_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::use)) << log.take();
    game->frames(5);
    press("Return", 10);
    wait_for_turn();
    shot("baked_underfoot");

    EXPECT_EQ(in_bag(baking_bun), 1U) << "the bun in the bag stays as it was\n" << history();
    EXPECT_EQ(in_bag(honey_cake), 0U) << history();
    const auto lying = items_at(here);
    ASSERT_EQ(lying.size(), 1U) << history();
    EXPECT_EQ(lying.front()->item.id, honey_cake) << history();
    EXPECT_THAT(history(), testing::HasSubstr("comes out as"));
}

TEST_F(ProvingUnderfootSweets, TheBunTakenFromTheBagBakesAndTheOtherStays) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    bag_a_bun(eaten_bun);
    bag_a_bun(eaten_bun);
    ASSERT_EQ(in_bag(eaten_bun), 2U) << "two records";

    press("Escape", 60);
    ASSERT_TRUE(point_at_command(camp::command::belongings)) << log.take();
    game->frames(5);
    press("Return", 30);
    ASSERT_TRUE(point_at_item(eaten_bun)) << log.take();
    game->frames(5);
    press("Return", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::belongings_command::use)) << log.take();
    game->frames(5);
    press("Return", 10);
    wait_for_turn();
    shot("baked_in_the_bag");

    EXPECT_EQ(in_bag(honey_cake), 1U) << history();
    EXPECT_EQ(in_bag(eaten_bun), 1U) << "the other bun is not eaten\n" << history();
    EXPECT_THAT(history(), testing::HasSubstr("comes out as"));
}

// The bag holds the worn charm, then an unknown tumbling bun, then the known one that is eaten. The charm falls first,
// so the eaten bun's place in the bag no longer names it when it bakes: the known bun is still the one found.
TEST_F(ProvingUnderfootSweets, TheEatenBunBakesAfterTheCharmBeforeItFalls) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    ASSERT_NO_FATAL_FAILURE(put_on(sensing_charm));
    game->lua("_DAT_MakeItem(" + std::to_string(tumbling_bun) + ", 1, 0, 8); assert(DAT_AddItem())");
    game->lua("_DAT_MakeItem(" + std::to_string(tumbling_bun) + ", 1, 0, 16); assert(DAT_AddItem())");
    const auto& records = data::item_list(data::item_container_t::items).records;
    const std::size_t unknown = place_in_bag(tumbling_bun);
    ASSERT_EQ(unknown + 2, records.size()) << "the two buns come last";
    ASSERT_LT(place_in_bag(sensing_charm), unknown);
    ASSERT_TRUE(records[unknown].has(data::item_flag::unidentified));
    ASSERT_TRUE(records[unknown + 1].has(data::item_flag::identified));

    press("Escape", 60);
    ASSERT_TRUE(point_at_command(camp::command::belongings)) << log.take();
    game->frames(5);
    press("Return", 30);
    ASSERT_TRUE(point_at_row<camp::item_data_t>([](const camp::item_data_t& row) {
        return row.item().id == tumbling_bun && row.item().has(data::item_flag::identified);
    })) << log.take();
    game->frames(5);
    press("Return", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::belongings_command::use)) << log.take();
    game->frames(5);
    press("Return", 10);
    wait_for_turn();
    shot("baked_after_the_charm");

    EXPECT_EQ(in_bag(sensing_charm), 0U) << "the charm fell\n" << history();
    EXPECT_EQ(in_bag(tumbling_bun), 1U) << history();
    ASSERT_EQ(in_bag(honey_cake), 1U) << history();
    EXPECT_LT(place_in_bag(tumbling_bun), place_in_bag(honey_cake)) << "the bun ahead stays a bun\n" << history();
    EXPECT_THAT(history(), testing::HasSubstr("comes out as"));
}

} // namespace
} // namespace test
