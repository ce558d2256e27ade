// The transfer list on the proving ground: the carry token's list of what it may hand over, in which a thing that
// never leaves the cellars is listed dimmed, every colour of its name halved, and cannot be chosen, while a token that
// may be handed over can.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/system.h"
#include "platform/os/code_page.h"
#include "ui/menu2/grid/menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A consumable whose use hands a thing in the pack over to someone else.
constexpr std::int32_t carry_token = 0x05000961;
/// A charm that cannot be handed over, with two colours in its name.
constexpr std::int32_t cellar_charm = 0x05000962;
/// A charm that nothing binds to the cellars or to its wearer.
constexpr std::int32_t lucky_token = 0x05000931;

class ProvingCampTransfer : public cellars_fixture_t {
protected:
    ProvingCampTransfer() : cellars_fixture_t("camp_transfer", ground_t::proving) {}

    /// The left cell of the focused list's row of the item; "(none)" without one.
    [[nodiscard]] static std::string row_text_of(std::int32_t id) {
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        for (std::int32_t line = 0; list && list->widget() && line < list->widget()->line_count(); ++line) {
            const auto* payload = camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line));
            const auto* row = payload ? dynamic_cast<const camp::item_data_t*>(payload->first.get()) : nullptr;
            if (row && row->item().id == id) {
                const menu2::CMenu2Item* cell = list->widget()->grid().GetItem({0, line});
                return cell ? os::to_utf8(cell->text()) : "(no cell)";
            }
        }
        return "(none)";
    }

    /// Whether the focused list's row of the item can be chosen; none without such a row.
    [[nodiscard]] static std::optional<bool> row_enabled(std::int32_t id) {
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        for (std::int32_t line = 0; list && list->widget() && line < list->widget()->line_count(); ++line) {
            const auto* payload = camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line));
            const auto* row = payload ? dynamic_cast<const camp::item_data_t*>(payload->first.get()) : nullptr;
            if (row && row->item().id == id) {
                return row->enabled();
            }
        }
        return std::nullopt;
    }
};

// Both colours of the charm's name are dimmed, also the one after the first colour's end.
TEST_F(ProvingCampTransfer, AThingThatCannotBeHandedOverIsListedWithEveryColourDimmed) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("_DAT_MakeItem(" + std::to_string(carry_token) + ", 1, 0, 16); assert(DAT_AddItem()); _DAT_MakeItem(" +
              std::to_string(cellar_charm) + ", 1, 0, 16); assert(DAT_AddItem()); _DAT_MakeItem(" +
              std::to_string(lucky_token) + ", 1, 0, 16); assert(DAT_AddItem())");
    press("Escape", 40);
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::belongings));
    ASSERT_TRUE(point_at_item(carry_token)) << log.take();
    game->frames(5);
    press("Return", 60);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node())) << log.take();
    ASSERT_NO_FATAL_FAILURE(choose(camp::belongings_command::use));
    {
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        ASSERT_TRUE(list && dynamic_cast<camp::target_plugin_t*>(&list->plugin())) << log.take();
    }
    game->frames(30);
    shot("cellar_charm_dimmed");
    EXPECT_THAT(row_text_of(cellar_charm), testing::HasSubstr("[884020]Ember[] [206088]Frost[] Charm"));
    EXPECT_EQ(row_enabled(cellar_charm), false);
    EXPECT_EQ(row_enabled(lucky_token), true) << "a charm that is free to go may be handed over";
}

} // namespace
} // namespace test
