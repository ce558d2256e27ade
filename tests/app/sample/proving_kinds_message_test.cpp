// The proving ground's message lines of an item's use: the line names the item that the menu handed over.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "camp/menu/shortcut_list.h"
#include "camp/scene/system.h"
#include "store/items/item.h"
#include "store/items/item_list.h"
#include "store/keys/key_config.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A slip whose use is one message line that names it.
constexpr std::int32_t riddle_slip = 0x02000030;

class ProvingKindsMessage : public cellars_fixture_t {
protected:
    ProvingKindsMessage() : cellars_fixture_t("proving_kinds_message", ground_t::proving) {}

    static std::int32_t carried(std::int32_t id) {
        std::int32_t count = 0;
        for (const data::item_record_t& record : data::item_list(data::item_container_t::items).records) {
            count += record.id == id ? data::item_units(record) : 0;
        }
        return count;
    }
};

// Mira reads the slip from her first shortcut slot: its line names her and the slip, in the item's colour, and a
// second reading names it again, from what the menu handed over the second time.
TEST_F(ProvingKindsMessage, AnItemsMessageLineNamesTheItemThatTheMenuHandedOver) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    ASSERT_TRUE(data::KEYCFG::instance().set_key(data::key_action::first_shortcut, '1'));
    game->lua("_DAT_MakeItem(" + std::to_string(riddle_slip) + ", 2, 0, 16); assert(DAT_AddItem())");
    ASSERT_EQ(carried(riddle_slip), 2);
    data::edit_shortcut_table()[0][0] = {riddle_slip, 0};
    // The item's long label, which starts with its icon.
    const std::string line = "[80ffff]Mira[] reads [ffff40]{00}Riddle Slip[] aloud: the answer is its own name.";
    for (int reading = 1; reading <= 2; ++reading) {
        SCOPED_TRACE(reading);
        game->key("1");
        game->frames(30);
        ASSERT_TRUE(point_at_row<camp::shortcuts_menu_t::have_data_t>([](const auto& row) {
            return row.item().id == riddle_slip;
        })) << log.take();
        game->key("Return");
        game->frames(10);
        wait_for_turn();
        EXPECT_FALSE(camp::current_camp());
        EXPECT_EQ(carried(riddle_slip), 2 - reading) << log_text();
        std::size_t count = 0;
        const std::string text = log_text();
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, static_cast<std::size_t>(reading)) << text;
    }
    EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("<item>")));
    shot("slip_read");
}

} // namespace
} // namespace test
