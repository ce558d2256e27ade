// A thing made known by its use on the proving ground: once Mira has eaten from an unlabelled pot, the pot of the
// same honey that lies on the floor beside her is known too, and its footer is given its short name.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/system.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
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

/// A pot of heather honey, whose kind is not known from the start: unknown, it shows as an unlabelled pot.
constexpr std::int32_t pot = 0x02000006;

class ProvingItemsMadeKnown : public cellars_fixture_t {
protected:
    ProvingItemsMadeKnown() : cellars_fixture_t("items_made_known", ground_t::proving) {}

    /// The text that the footer of the thing's body shows, or nothing.
    [[nodiscard]] static std::u16string footer_text(const battle::unit::litem_t& item) {
        const auto actor = stage().stage().find_actor(item.id());
        if (!actor || !actor->footer() || !actor->footer()->text_drawer()) {
            return {};
        }
        return actor->footer()->text_drawer()->text.str();
    }
};

// The pot on the floor is not known while its kind is unknown, and its footer names it as an unlabelled pot. Mira eats
// from the pot in her bag through the floor's menu; the honey is known from then on, the pot beside her with it, and
// its footer names it.
TEST_F(ProvingItemsMadeKnown, APotEatenFromMakesTheOneOnTheFloorKnown) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    auto& bag = data::edit_item_list(data::item_container_t::items).records;
    bag.clear();
    bag.push_back({.id = pot, .info = info::find_unitinf(pot), .stack = 1});
    const math::point_t beside = south_of_mira();
    clear_cell(beside);
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(pot) + ", " + std::to_string(beside.x - 2) + ", " +
              std::to_string(beside.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    game->frames(30);
    const auto lying = items_at(beside);
    ASSERT_EQ(lying.size(), 1u);
    ASSERT_FALSE(data::item_is_identified(lying.front()->item));
    EXPECT_EQ(footer_text(*lying.front()), u"Unlabelled Pot") << "the footer gives the honey away";
    shot("pot_unknown");

    press("Escape", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::command_menu_t>(camp::focused_node())) << log.take();
    ASSERT_TRUE(point_at_command(camp::command::belongings));
    game->frames(5);
    press("Return", 30);
    ASSERT_TRUE(point_at_item(pot));
    game->frames(5);
    press("Return", 60);
    ASSERT_TRUE(point_at_command(camp::belongings_command::use)) << log.take();
    game->frames(5);
    game->key("Return");
    wait_for_turn();

    EXPECT_TRUE(data::item_list(data::item_container_t::items).records.empty()) << "the pot was eaten from\n"
                                                                                << log_text();
    const auto still = items_at(beside);
    ASSERT_EQ(still.size(), 1u);
    EXPECT_TRUE(data::item_is_identified(still.front()->item));
    EXPECT_EQ(footer_text(*still.front()), u"Heather Honey") << log_text();
    shot("pot_known");
}

} // namespace
} // namespace test
