// Using a carried item from the floor's menu on the first cellar floor, played with the keys a player presses: a bun,
// the tempering oil, and buns let go onto the floor. FOLGRIN_SHOTS keeps a picture of the item's commands.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "app/sample/play_fixture.h"
#include "app/support/long_frames.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/system.h"
#include "data/locale/localize_info.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "store/items/item.h"
#include "store/items/text.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

class FloorBelongings : public cellars_fixture_t {
protected:
    FloorBelongings() : cellars_fixture_t("floor_belongings") {}

    [[nodiscard]] static std::int32_t buns() {
        const auto& records = data::item_list(data::item_container_t::items).records;
        std::int32_t count = 0;
        for (const auto& record : records) {
            count += record.id == bread ? std::max(record.stack, 1) : 0;
        }
        return count;
    }

    /// Puts the cursor of the focused item list, the belongings or a target list, on the first row of the item.

    /// Opens the floor's menu, picks the item from the belongings (the menu's first row) and opens its commands, whose
    /// first is an enabled Use.
    void open_item_commands(std::int32_t id) {
        press("Escape", 40);
        press("Return", 30);
        ASSERT_TRUE(point_at_item(id)) << log.take();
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

// The store room's unlabelled pot stays unknown in the bag until the stock list, from the same room, is read over it
// through the belongings' Use and the list of things to appraise; then its name is known, and the log says what it
// was. Played in both languages.
struct UnknownPot {
    std::uint16_t language;
    std::string_view unknown;
    std::string_view known;
};

class UnknownItems : public FloorBelongings, public testing::WithParamInterface<UnknownPot> {
protected:
    static constexpr std::int32_t unlabelled_pot = 0x02000006;
    static constexpr std::int32_t stock_list = 0x02000007;
    static constexpr std::int32_t store_room = 1002;
    // What the cellars' battle answers when a floor is left by its stairs.
    static constexpr int took_the_stairs = 4;

    /// Leaves the first floor by its stairs, turning the pages that come on the way, until the store room waits for the
    /// player.
    void go_to_the_store_room() {
        const std::weak_ptr<battle::system_t> left = battle::current_battle();
        game->lua("BTL_SetLatestResult(" + std::to_string(took_the_stairs) + ")");
        ASSERT_TRUE(turn_pages_until(
            *game, [&] { return left.expired() && battle::current_battle() && turn_ready(); }, 3000, long_frame))
            << log.take();
        ASSERT_EQ(script_var("cellar_floor"), store_room);
    }

    [[nodiscard]] static std::optional<math::point_t> lying_at(std::int32_t id) {
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object->record() != nullptr && entry.object->record()->id == id) {
                return entry.object->position();
            }
        }
        return std::nullopt;
    }

    /// Mira is carried beside what lies there and takes the last step onto it herself, which picks it up.
    void pick_up(std::int32_t id) {
        const std::optional<math::point_t> cell = lying_at(id);
        ASSERT_TRUE(cell) << "it lies in the store room";
        const std::optional<math::point_t> beside = free_cell_beside(*cell);
        ASSERT_TRUE(beside);
        const math::point_t step{cell->x - beside->x, cell->y - beside->y};
        const std::string_view key = step.y > 0 ? "Down" : step.y < 0 ? "Up" : step.x > 0 ? "Right" : "Left";
        ASSERT_TRUE(step.x == 0 || step.y == 0) << "a straight step";
        carry_mira_to(*game, *beside, facing_toward(*cell) >= 0 ? facing_toward(*cell) : 4);
        wait_for_turn();
        game->hold(std::string(key));
        for (int frame = 0; frame < 60 && mira()->position() != *cell; ++frame) {
            game->frames();
        }
        game->release(std::string(key));
        wait_for_turn();
        ASSERT_EQ(mira()->position(), *cell);
        ASSERT_TRUE(carried(id)) << log.take();
    }

    [[nodiscard]] static const data::item_record_t* carried(std::int32_t id) {
        const auto& records = data::item_list(data::item_container_t::items).records;
        const auto found = std::ranges::find(records, id, &data::item_record_t::id);
        return found != records.end() ? &*found : nullptr;
    }

    [[nodiscard]] static std::string name_of(const data::item_record_t& item) {
        return os::to_utf8(data::item_view_text(item, data::item_text::short_name));
    }
};

TEST_P(UnknownItems, TheStockListReadOverTheUnlabelledPotTellsWhatItIs) {
    INTERNATIONAL::store_language(GetParam().language);
    go_down();
    wait_for_turn();
    ASSERT_NO_FATAL_FAILURE(go_to_the_store_room());
    ASSERT_NO_FATAL_FAILURE(pick_up(unlabelled_pot));
    ASSERT_NO_FATAL_FAILURE(pick_up(stock_list));
    EXPECT_FALSE(data::item_is_identified(*carried(unlabelled_pot)));
    EXPECT_EQ(name_of(*carried(unlabelled_pot)), GetParam().unknown) << "the pot goes by its look";
    EXPECT_TRUE(data::item_is_identified(*carried(stock_list)));

    ASSERT_NO_FATAL_FAILURE(open_item_commands(stock_list));
    press("Return", 30);
    {
        // Held only here, as a menu that the test keeps would keep the screen up.
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        ASSERT_TRUE(list && dynamic_cast<camp::target_plugin_t*>(&list->plugin())) << "the list of things to appraise";
    }
    ASSERT_TRUE(point_at_item(unlabelled_pot));
    game->frames(5);
    shot("appraise_list_" + std::to_string(GetParam().language));

    press("Return", 10);
    wait_for_turn();
    shot("appraised_" + std::to_string(GetParam().language));
    EXPECT_FALSE(camp::current_camp()) << "the menu closes for the floor's turn\n" << log.take();
    ASSERT_TRUE(carried(unlabelled_pot));
    EXPECT_TRUE(data::item_is_identified(*carried(unlabelled_pot)));
    EXPECT_EQ(name_of(*carried(unlabelled_pot)), GetParam().known);
    EXPECT_FALSE(carried(stock_list)) << "the page is used up";
    std::string lines;
    for (const auto& record : stage().cockpit().sorted_history()) {
        lines += os::to_utf8(record.text.view()) + '\n';
    }
    EXPECT_THAT(lines, HasSubstr(GetParam().known)) << "the log says what the pot held";
}

INSTANTIATE_TEST_SUITE_P(Languages, UnknownItems,
                         testing::Values(UnknownPot{0x409, "Unlabelled Pot", "Heather Honey"},
                                         UnknownPot{0x411, "ラベルのないつぼ", "ヒースのはちみつ"}),
                         [](const testing::TestParamInfo<UnknownPot>& info) {
                             return info.param.language == 0x409 ? "en" : "ja";
                         });

// Let go from the belongings' commands, the buns that Mira carries in one stack lie together on a cell by her, the
// bag holds that many fewer, and the log says that they were set down.
TEST_F(FloorBelongings, BunsLetGoFromTheBelongingsLieByMiraAndTheLogSaysSo) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("_DAT_MakeItem(0x02000001, 2, 0, 16); DAT_AddItem()");
    const std::int32_t carried = buns();
    ASSERT_GE(carried, 2);
    const auto lying_buns = [] {
        std::vector<const battle::unit::litem_t*> found;
        for (const auto& entry : scene().floor_objects()) {
            const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
            if (item != nullptr && item->item.id == bread) {
                found.push_back(item);
            }
        }
        return found;
    };
    const std::vector<const battle::unit::litem_t*> before = lying_buns();

    ASSERT_NO_FATAL_FAILURE(open_item_commands(bread));
    ASSERT_TRUE(point_at_command(camp::belongings_command::drop)) << "the bag's commands offer to let it go";
    game->frames(5);
    press("Return", 30);
    wait_for_turn();
    shot("buns_let_go");
    for (int press_count = 0; press_count < 3 && camp::current_camp(); ++press_count) {
        press("Escape", 30);
    }
    shot("buns_on_the_floor");

    const battle::unit::litem_t* laid = nullptr;
    for (const auto* item : lying_buns()) {
        laid = std::ranges::find(before, item) == before.end() ? item : laid;
    }
    ASSERT_NE(laid, nullptr) << "nothing new lies on the floor\n" << log.take();
    const math::point_t cell = laid->position();
    const math::point_t here = mira()->position();
    EXPECT_LE(std::max(std::abs(cell.x - here.x), std::abs(cell.y - here.y)), 1) << "by Mira";
    EXPECT_EQ(buns() + std::max(laid->item.stack, 1), carried) << "the whole stack left the bag";
    EXPECT_THAT(log_text(), HasSubstr("[] is set down."));
}

} // namespace
} // namespace test
