// A shortcut slot's throw on the proving ground's first floor with the wisp standing in Mira's line: the roll, which
// would reach the wisp, is passed over, and with no foe in reach of any way the slot falls back on the toss.
// FOLGRIN_SHOTS keeps a picture of the slot's list.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "camp/menu/node.h"
#include "camp/menu/shortcut_list.h"
#include "camp/scene/system.h"
#include "store/items/item.h"
#include "store/items/item_list.h"
#include "store/keys/key_config.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t first_floor = 1001;
constexpr std::int32_t wisp = 40;
/// A stone with no use but throwing.
constexpr std::int32_t cobble = 0x02000020;

class ProvingRollPastFriends : public cellars_fixture_t {
protected:
    using use_t = camp::shortcuts_menu_t::use_t;

    ProvingRollPastFriends() : cellars_fixture_t("roll_past_friends", ground_t::proving) {}

    static std::int32_t carried_cobbles() {
        std::int32_t count = 0;
        for (const data::item_record_t& record : data::item_list(data::item_container_t::items).records) {
            count += record.id == cobble ? data::item_units(record) : 0;
        }
        return count;
    }
};

TEST_F(ProvingRollPastFriends, AFriendInTheRollsLineMakesTheSlotTossInstead) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)\n"));
    clear_enemies();
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion) << "the wisp walks with Mira";
    const std::optional<math::point_t> beside = free_cell_beside(companion->position());
    ASSERT_TRUE(beside) << "room beside the wisp";
    carry_mira_to(*game, *beside, 0);
    const std::int32_t toward = facing_toward(companion->position());
    ASSERT_GE(toward, 0);
    carry_mira_to(*game, *beside, toward);

    ASSERT_TRUE(data::KEYCFG::instance().set_key(data::key_action::first_shortcut, '1'));
    game->lua("_DAT_MakeItem(" + std::to_string(cobble) + ", 1, 0, 16); assert(DAT_AddItem())");
    ASSERT_EQ(carried_cobbles(), 1);
    const std::size_t before = log_text().size();
    data::edit_shortcut_table()[0][0] = {cobble, 0};
    game->key("1");
    game->frames(30);
    use_t use = use_t::unknown;
    ASSERT_TRUE(point_at_row<camp::shortcuts_menu_t::have_data_t>([&](const auto& row) {
        use = row.use();
        return row.item().id == cobble;
    })) << log.take();
    game->frames(20);
    shot("slot_list");
    EXPECT_EQ(use, use_t::throw_second) << "the roll would reach the wisp";

    game->key("Return");
    game->frames(10);
    wait_for_turn();
    EXPECT_FALSE(camp::current_camp()) << log.take();
    EXPECT_EQ(carried_cobbles(), 0) << log_text();
    EXPECT_THAT(log_text().substr(before), testing::HasSubstr("tosses")) << log_text();
}

} // namespace
} // namespace test
