// The shop's special offer on the proving ground: a shop opened with a negative id sells shelf boards for the
// workshop's storage, at the price of the next board on the expansion table, each bought once, until as many have been
// bought as the id allows.

#include "app/sample/item_list_cursor.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/item_list.h"
#include "camp/menu/trade_menu.h"
#include "camp/scene/system.h"
#include "platform/support/graphics_fixture.h"
#include "store/state/script_values.h"
#include "store/state/storage_settings.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t shelf_board = 0x080200FF;
constexpr std::int32_t bun = 0x02000001;
constexpr std::int32_t first_board_bit = 1 << 12;
constexpr std::int32_t second_board_bit = 1 << 13;

class ProvingCampShop : public game_fixture_t {
protected:
    ProvingCampShop() { install_proving_game(); }

    /// The price that the goods list asks for the item; nothing when it does not offer it.
    [[nodiscard]] static std::optional<std::int32_t> price_of(std::int32_t id) {
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        for (std::int32_t line = 0; list && list->widget() && line < list->widget()->line_count(); ++line) {
            const auto* payload = camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line));
            const auto* row = payload ? dynamic_cast<const camp::goods_row_t*>(payload->first.get()) : nullptr;
            if (row && row->item().id == id) {
                return -row->price();
            }
        }
        return std::nullopt;
    }

    /// Buys one board from the goods list: its row, its one quantity, and the notice that the storage has grown.
    void buy_board() {
        ASSERT_TRUE(point_at_item(shelf_board)) << log.take();
        game->frames(5);
        press("Return");
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::trade_menu_t>(camp::focused_node())) << log.take();
        press("Return", 60);
        save_shot(*game, "shop_board_bought");
        press("Return", 60);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    }
};

// The id -2 lets the workshop's storage grow twice. The first board costs the table's first price, the second the
// next, and with two bought the goods offer no more boards; the buns stay on sale.
TEST_F(ProvingCampShop, TheSpecialOfferSellsAsManyShelfBoardsAsItsIdAllowsEachAtTheNextPrice) {
    start();
    game->frames(90);
    // The proving ground's scripts tell the storage's size as a game's scripts do: 30 to begin with, 5 more a board,
    // 90 at most. A reset of the game asks them anew.
    game->lua("function DAT_GetStorageSettings() return 30, 90, 5 end");
    data::invalidate_storage_settings();
    game->lua("DAT_SetSigned(3, 500); SetVar('Result', -1); _DAT_Camp(2, {1, -2})");
    game->frames(60);
    ASSERT_TRUE(camp::current_camp()) << log.take();
    press("Return");
    save_shot(*game, "shop_special_offer");
    EXPECT_EQ(price_of(shelf_board), 40) << log.take();
    EXPECT_EQ(price_of(bun), 30);

    ASSERT_NO_FATAL_FAILURE(buy_board());
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 460);
    EXPECT_EQ(data::ivalue_at(data::ivalue::storage_expansions), first_board_bit);
    EXPECT_EQ(price_of(shelf_board), 90);
    EXPECT_EQ(data::item_list(data::item_container_t::strage).header, 35) << "the notice tells the shelves' 35";

    ASSERT_NO_FATAL_FAILURE(buy_board());
    EXPECT_EQ(data::ivalue_at(data::ivalue::money), 370);
    EXPECT_EQ(data::ivalue_at(data::ivalue::storage_expansions), first_board_bit | second_board_bit);
    EXPECT_EQ(price_of(shelf_board), std::nullopt) << "two boards are all that the id allows";
    EXPECT_EQ(data::item_list(data::item_container_t::strage).header, 40);
    EXPECT_EQ(price_of(bun), 30);
    save_shot(*game, "shop_special_offer_sold_out");
}

} // namespace
} // namespace test
