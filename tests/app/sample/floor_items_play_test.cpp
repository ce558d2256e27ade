// What lies on a cellar floor, played with the keys a player presses on the first floor: a snuffer put on from where
// it lies, and a full bag that leaves a bun lying. FOLGRIN_SHOTS keeps pictures of the menu of what lies underfoot
// and of the floor after.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/menu_node.h"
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
using testing::Not;

constexpr std::int32_t snuffer = 0x03000001;
constexpr std::int32_t mira_race = 10;

class FloorItemsPlay : public cellars_fixture_t {
protected:
    FloorItemsPlay() : cellars_fixture_t("floor_items") {}

    static data::item_record_t* carried(std::int32_t id) {
        auto& records = data::edit_item_list(data::item_container_t::items).records;
        const auto found = std::ranges::find(records, id, &data::item_record_t::id);
        return found != records.end() ? &*found : nullptr;
    }

    static std::vector<std::string> history() {
        std::vector<std::string> lines;
        for (const auto& record : stage().cockpit().sorted_history()) {
            lines.push_back(os::to_utf8(record.text.view()));
        }
        return lines;
    }

    static std::string joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& line : lines) {
            out += line + '\n';
        }
        return out;
    }

    /// The item made by the script lies on the floor cell (script cells are two less than the floor's).
    void lay(std::int32_t id, math::point_t cell) {
        game->lua("_DAT_MakeItem(" + std::to_string(id) + ", 1, 0, 0); _BTL_AddSelectItem(" +
                  std::to_string(cell.x - 2) + ", " + std::to_string(cell.y - 2) + ")");
        game->frames(5);
    }

    /// The floor's menu, and in it the menu of what lies underfoot.
    void open_underfoot() {
        press("Escape", 40);
        ASSERT_TRUE(point_at_command(camp::command::underfoot)) << "something lies underfoot\n" << log.take();
        game->frames(5);
        press("Return", 30);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::lower_menu_t>(camp::focused_node())) << log.take();
    }
};

// A snuffer laid at Mira's feet is put on from the menu of what lies underfoot: it goes into the bag, Mira wears it
// and strikes harder, and the floor no longer holds it.
TEST_F(FloorItemsPlay, ASnufferUnderfootIsPutOnFromTheFloorsMenu) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    ASSERT_FALSE(carried(snuffer));
    const math::point_t here = mira()->position();
    lay(snuffer, here);
    ASSERT_EQ(items_at(here).size(), 1U) << log.take();

    ASSERT_NO_FATAL_FAILURE(open_underfoot());
    ASSERT_TRUE(point_at_command(camp::command::equip)) << log.take();
    shot("underfoot_menu");
    game->frames(5);
    press("Return", 10);
    wait_for_turn();
    shot("snuffer_worn");
    EXPECT_FALSE(camp::current_camp()) << log.take();
    ASSERT_TRUE(carried(snuffer)) << "the snuffer is in the bag\n" << joined(history());
    EXPECT_EQ(carried(snuffer)->owner, mira_race) << "Mira wears it";
    EXPECT_THAT(items_at(here), testing::IsEmpty());
}

// With every place of the bag taken, the bun south of Mira stays where it lies when she steps onto it; the log
// neither says that she picked it up nor gains an empty line, and the menu of what lies underfoot offers no pick-up.
TEST_F(FloorItemsPlay, AFullBagLeavesTheBunLying) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    game->lua("for i = 1, 200 do _DAT_MakeItem(" + std::to_string(snuffer) +
              ", 1, 0, 16); if not DAT_AddItem() then break end end");
    const auto& pack = data::item_list(data::item_container_t::items);
    ASSERT_FALSE(pack.has_free_record()) << "the bag is full";
    const std::size_t bag = pack.records.size();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    lay(bread, below);
    ASSERT_EQ(items_at(below).size(), 1U) << log.take();
    const std::size_t lines_before = history().size();

    step_south();
    wait_for_turn();
    shot("bag_full");
    EXPECT_EQ(mira()->position(), below);
    ASSERT_EQ(items_at(below).size(), 1U) << "the bun stays on the floor";
    EXPECT_EQ(items_at(below).front()->item.id, bread);
    EXPECT_EQ(data::item_list(data::item_container_t::items).records.size(), bag);
    const std::vector<std::string> lines = history();
    const std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(lines_before), lines.end());
    EXPECT_THAT(joined(fresh), Not(HasSubstr("picked up")));
    EXPECT_THAT(fresh, testing::Each(Not(testing::IsEmpty()))) << "no empty line in the log";

    ASSERT_NO_FATAL_FAILURE(open_underfoot());
    EXPECT_FALSE(point_at_command(camp::command::pick_up)) << "no enabled pick-up with a full bag";
    EXPECT_TRUE(point_at_command(camp::command::pick_up, false));
    shot("bag_full_menu");
}

} // namespace
} // namespace test
