// Using a carried item from the floor's menu on the first cellar floor, played with the keys a player presses: a bun,
// and the tempering oil. FOLGRIN_SHOTS keeps a picture of the item's commands.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

class FloorBelongings : public cellars_fixture_t {
protected:
    FloorBelongings() : cellars_fixture_t("floor_belongings") {}

    void press(std::string_view key, int frames = 20) {
        game->key(key);
        game->frames(frames);
    }

    [[nodiscard]] static std::int32_t buns() {
        const auto& records = data::item_list(data::item_container_t::items).records;
        std::int32_t count = 0;
        for (const auto& record : records) {
            count += record.id == bread ? std::max(record.stack, 1) : 0;
        }
        return count;
    }

    /// Puts the cursor of the focused item list on the first row of the item.
    static bool point_at(std::int32_t id) {
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        if (!list || !list->widget()) {
            return false;
        }
        for (std::int32_t line = 0; line < list->widget()->line_count(); ++line) {
            const auto* payload = camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line));
            const auto* row = payload ? dynamic_cast<const camp::belongings_row_t*>(payload->first.get()) : nullptr;
            if (row && row->item().id == id) {
                list->widget()->set_pending_line(line);
                return true;
            }
        }
        return false;
    }

    /// Opens the floor's menu, picks the item from the belongings (the menu's first row) and opens its commands, whose
    /// first is an enabled Use.
    void open_item_commands(std::int32_t id) {
        press("Escape", 40);
        press("Return", 30);
        ASSERT_TRUE(point_at(id)) << log.take();
        game->frames(5);
        press("Return", 30);
        // Held only here: a menu that the test keeps would keep the screen up.
        const auto commands = std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node());
        ASSERT_TRUE(commands) << log.take();
        ASSERT_FALSE(commands->entries().empty());
        EXPECT_EQ(commands->entries().front().id, camp::belongings_command::use);
        EXPECT_TRUE(commands->entries().front().enabled) << "the item can be used here";
    }
};

// The bun is eaten on the floor's turn: one fewer in the bag, Mira's hit points up, and the heal's green number over
// her shortly after.
TEST_F(FloorBelongings, ABunFromTheBelongingsIsEatenAndTheMenuCloses) {
    go_down();
    wait_for_turn();
    game->lua("_DAT_MakeItem(0x02000001, 2, 0, 16); DAT_AddItem()");
    mira()->set_hp(mira()->max_hp() - 6, false);
    const double hurt = mira()->hp();
    const std::int32_t before = buns();
    ASSERT_GE(before, 1);

    ASSERT_NO_FATAL_FAILURE(open_item_commands(bread));
    shot("bun_commands");

    press("Return", 10);
    for (const char* moment : {"heal_1", "heal_2", "heal_3"}) {
        shot(moment);
        game->frames(15);
    }
    wait_for_turn();
    shot("after_use");
    EXPECT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
    EXPECT_EQ(buns(), before - 1);
    EXPECT_GT(mira()->hp(), hurt);
}

// The oil is used at once, with no list to choose from: it tempers the snuffer that Mira holds by one, the log says
// so, and the oil is gone.
TEST_F(FloorBelongings, TheTemperingOilTempersTheWeaponThatMiraHolds) {
    constexpr std::int32_t snuffer = 0x03000001;
    constexpr std::int32_t tempering_oil = 0x02000005;
    constexpr std::int32_t mira_race = 10;
    go_down();
    wait_for_turn();
    game->lua("_DAT_MakeItem(0x03000001, 1, 0, 16); DAT_AddItem(); _DAT_MakeItem(0x02000005, 1, 0, 16); DAT_AddItem()");
    const auto find = [](std::int32_t id) -> data::item_record_t* {
        auto& records = data::edit_item_list(data::item_container_t::items).records;
        const auto found = std::ranges::find(records, id, &data::item_record_t::id);
        return found != records.end() ? &*found : nullptr;
    };
    // Mira holds the snuffer, as after she put it on in the workshop.
    ASSERT_TRUE(find(snuffer));
    find(snuffer)->owner = mira_race;
    const std::int32_t level = find(snuffer)->level;
    ASSERT_TRUE(find(tempering_oil));

    ASSERT_NO_FATAL_FAILURE(open_item_commands(tempering_oil));
    shot("oil_commands");
    press("Return", 10);
    wait_for_turn();
    shot("oil_used");
    EXPECT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
    ASSERT_TRUE(find(snuffer));
    EXPECT_EQ(find(snuffer)->level, level + 1);
    EXPECT_FALSE(find(tempering_oil)) << "the oil is used up";
    std::string lines;
    for (const auto& record : stage().cockpit().sorted_history()) {
        lines += os::to_utf8(record.text.view()) + '\n';
    }
    EXPECT_THAT(lines, HasSubstr("Brass Snuffer"));
    EXPECT_THAT(lines, HasSubstr(" is tempered by 1."));
}

} // namespace
} // namespace test
