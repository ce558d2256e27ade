// On the proving ground a whetstone works on an item that the player chooses from the belongings, played with the
// keys a player presses on the first floor: the log tells what the chosen item was and what it has become.
// FOLGRIN_SHOTS keeps a picture of the line in the log.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/system.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "store/items/item.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

constexpr std::int32_t snuffer = 0x03000001;
/// The proving ground's whetstone: its use works on one chosen weapon.
constexpr std::int32_t whetstone = 0x02000008;
constexpr std::int32_t mira_race = 10;

class ExchangeOnProvingGround : public cellars_fixture_t {
protected:
    ExchangeOnProvingGround() : cellars_fixture_t("proving_exchange", ground_t::proving) {}

    static data::item_record_t* find(std::int32_t id) {
        auto& records = data::edit_item_list(data::item_container_t::items).records;
        const auto found = std::ranges::find(records, id, &data::item_record_t::id);
        return found != records.end() ? &*found : nullptr;
    }

    static std::string history() {
        std::string lines;
        for (const auto& record : stage().cockpit().sorted_history()) {
            lines += os::to_utf8(record.text.view()) + '\n';
        }
        return lines;
    }
};

TEST_F(ExchangeOnProvingGround, TheLogTellsWhatTheChosenItemBecame) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("_DAT_MakeItem(" + std::to_string(snuffer) + ", 1, 0, 16); DAT_AddItem(); _DAT_MakeItem(" +
              std::to_string(whetstone) + ", 1, 0, 16); DAT_AddItem()");
    ASSERT_TRUE(find(snuffer));
    find(snuffer)->owner = mira_race;
    ASSERT_TRUE(find(whetstone));

    // The floor's menu, the belongings, the whetstone's commands, and its Use, which asks for the item to work on.
    press("Escape", 40);
    press("Return", 30);
    ASSERT_TRUE(point_at_item(whetstone)) << log.take();
    game->frames(5);
    press("Return", 30);
    press("Return", 30);
    ASSERT_TRUE(point_at_item(snuffer)) << log.take();
    game->frames(5);
    press("Return", 10);
    wait_for_turn();
    EXPECT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
    EXPECT_FALSE(find(whetstone)) << "the whetstone is used up";
    EXPECT_THAT(history(), testing::ContainsRegex("Brass Snuffer.* becomes .*Brass Snuffer"));
    // One whetstone tempers the chosen weapon once: its own line does not temper the worn weapon over again.
    ASSERT_TRUE(find(snuffer));
    EXPECT_EQ(find(snuffer)->level, 1) << history();
    EXPECT_THAT(history(), testing::Not(HasSubstr("is tempered"))) << history();
    shot("log");
}

} // namespace
} // namespace test
