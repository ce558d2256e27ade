// What a player meets in the questions and lists of a cellar floor, played with the keys a player presses: the stairs'
// question under an arrow that is still held from the walk, and the stock list read over the unlabelled pot from the
// belongings. FOLGRIN_SHOTS keeps pictures of both.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/menu_node.h"
#include "camp/menu/node.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/layout.h"
#include "camp/scene/system.h"
#include "data/locale/localize_info.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "settings/screen.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/root/widgets.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t stairs_id = 0x01000001;

class FloorMenus : public cellars_fixture_t {
protected:
    FloorMenus() : cellars_fixture_t("floor_menus") {}

    /// The line under the cursor of the question in front, a box of two lines and "Yes" and "No"; -1 without one.
    [[nodiscard]] static std::int32_t question_cursor() {
        auto* box = dynamic_cast<menu2::CMenu2*>(menu2::CWidgets::Instance().Front());
        return box && box->GetColumnCount() == 4 ? box->GetCursor().column : -1;
    }
};

// Mira walks onto the stairs with the arrow key still down from her walk, as a player does who holds it, and later
// steps on them from the underfoot menu with an arrow held there: each time the question that opens keeps its cursor
// on "Yes" for as long as the key stays down; a fresh press moves it, and Return on "Yes" takes her down.
TEST_F(FloorMenus, AnArrowHeldBeforeTheStairsAskLeavesTheirQuestionOnYes) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    std::optional<math::point_t> stairs;
    for (const auto& entry : scene().floor_objects()) {
        if (entry.object->record() != nullptr && entry.object->record()->id == stairs_id) {
            stairs = entry.object->position();
        }
    }
    ASSERT_TRUE(stairs) << "the floor has its stairs";
    clear_enemies();
    // The longest straight run of bare cells up to the stairs, three at most, that she walks with the key held.
    math::point_t step{};
    int run = 0;
    for (const math::point_t way :
         {math::point_t{0, 1}, math::point_t{0, -1}, math::point_t{1, 0}, math::point_t{-1, 0}}) {
        int cells = 0;
        while (cells < 3 && bare_cell({stairs->x - way.x * (cells + 1), stairs->y - way.y * (cells + 1)})) {
            ++cells;
        }
        if (cells > run) {
            run = cells;
            step = way;
        }
    }
    ASSERT_GT(run, 0) << "a cell beside the stairs";
    const std::string key = step.y > 0 ? "Down" : step.y < 0 ? "Up" : step.x > 0 ? "Right" : "Left";
    const math::point_t from{stairs->x - step.x * run, stairs->y - step.y * run};
    carry_mira_to(*game, from, 4);
    wait_for_turn();

    // Held well past the keys' repeat delay, and the question opens meanwhile. X repeats a held key as more key-downs,
    // after 660 ms and then every 40 ms, which the window passes on as the key pressed again.
    constexpr int repeat_delay = 40;
    constexpr int repeat_interval = 3;
    int held_for = 0;
    const auto held_frames = [&](int frames, const std::function<bool()>& done = {}) {
        for (int frame = 0; frame < frames && !(done && done()); ++frame, ++held_for) {
            if (held_for == 0 || (held_for >= repeat_delay && (held_for - repeat_delay) % repeat_interval == 0)) {
                game->hold(key);
            }
            game->frames();
        }
    };
    held_frames(150, [] { return question_cursor() != -1; });
    ASSERT_NE(question_cursor(), -1) << "the stairs ask their question\n" << log.take();
    held_frames(60);
    ASSERT_EQ(mira()->position(), *stairs);
    shot("stairs_question_held_" + key);
    // The question's two lines, then "Yes" and "No".
    EXPECT_EQ(question_cursor(), 2) << "the arrow held from the walk moved the cursor";
    game->release(key);
    game->frames(5);
    EXPECT_EQ(question_cursor(), 2);
    // A fresh press moves it, as ever: No, for now.
    press("Down", 10);
    EXPECT_EQ(question_cursor(), 3);
    press("Return", 30);
    ASSERT_EQ(question_cursor(), -1);
    wait_for_turn();

    // Underfoot, Step on asks again. The arrow that the player holds while choosing it stays silent too.
    press("Escape", 40);
    choose(camp::command::underfoot);
    ASSERT_TRUE(point_at_command(camp::command::step_on)) << log.take();
    game->frames(5);
    game->hold("Down");
    game->frames(5);
    press("Return", 90);
    ASSERT_NE(question_cursor(), -1) << "stepping on the stairs asks\n" << log.take();
    EXPECT_EQ(question_cursor(), 2) << "the arrow held in the menu moved the cursor";
    game->release("Down");
    game->frames(5);

    const std::weak_ptr<battle::system_t> left = battle::current_battle();
    press("Return", 10);
    for (int frame = 0; frame < 900 && !left.expired(); ++frame) {
        game->frames();
    }
    EXPECT_TRUE(left.expired()) << "yes takes Mira down the stairs\n" << log.take();
}

// The stock list read from the belongings over the unlabelled pot, in both languages at 1280 x 720: the list of what
// it can be read over opens beside the stock list's commands and leaves the status window's labels whole, and the log
// tells what the pot held before it tells that nothing else in the bag is on the list.
class StockList : public FloorMenus, public testing::WithParamInterface<std::uint16_t> {
protected:
    static constexpr std::int32_t unlabelled_pot = 0x02000006;
    static constexpr std::int32_t stock_list = 0x02000007;

    /// What the log tells, in part: what the pot held, and that the list fits nothing else.
    struct told_t {
        std::string_view held;
        std::string_view nothing_else;
    };
    static constexpr told_t english{"Heather Honey", "No other line of the list"};
    static constexpr told_t japanese{"ヒースのはちみつ", "在庫表のほかの行には"};
};

TEST_P(StockList, OpensBesideItsCommandsAndTellsWhatThePotHeldFirst) {
    INTERNATIONAL::store_language(GetParam());
    const std::string language = GetParam() == 0x411 ? "ja" : "en";
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("_DAT_MakeItem(0x02000006, 1, 0, 0); DAT_AddItem(); _DAT_MakeItem(0x02000007, 1, 0, 16); DAT_AddItem()");
    game->frames(5);
    press("Escape", 40);
    press("Return", 30);
    ASSERT_TRUE(point_at_item(stock_list)) << log.take();
    game->frames(5);
    press("Return", 30);
    auto commands = std::dynamic_pointer_cast<camp::belongings_menu_t>(camp::focused_node());
    ASSERT_TRUE(commands && commands->widget()) << log.take();
    press("Return", 30);
    auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    ASSERT_TRUE(list && list->widget() && dynamic_cast<camp::target_plugin_t*>(&list->plugin())) << log.take();
    ASSERT_TRUE(point_at_item(unlabelled_pot));
    game->frames(5);
    shot("stock_list_" + language);
    const auto scale = static_cast<float>(settings::screen().scale);
    const auto frame = [scale](const widget::menu::menu_t& menu) {
        const math::rectf_t rect = menu.grid().chrome().frame_rect().value_or(math::rectf_t{});
        return math::rectf_t{rect.left / scale, rect.top / scale, rect.right / scale, rect.bottom / scale};
    };
    const math::rectf_t beside = frame(*commands->widget());
    const math::rectf_t placed = frame(*list->widget());
    // The status window has the menus' frame around it.
    const float status_frame = camp::camp_layout().status_left - camp::frame_reach(*list->widget()).left;
    EXPECT_LE(placed.right, status_frame) << "the list covers the status window's labels";
    EXPECT_LT(placed.left, beside.right) << "the list stands beside the commands it was opened from";
    EXPECT_GE(list->widget()->setup().x.value_or(0), commands->widget()->setup().x.value_or(0));
    // A menu that the test kept would keep the screen up.
    list.reset();
    commands.reset();

    press("Return", 10);
    wait_for_turn();
    shot("stock_list_read_" + language);
    ASSERT_FALSE(camp::current_camp()) << log.take();
    std::vector<std::string> lines;
    for (const auto& record : stage().cockpit().sorted_history()) {
        lines.push_back(os::to_utf8(record.text.view()));
    }
    const told_t& texts = GetParam() == 0x411 ? japanese : english;
    const auto told = [&](std::string_view text) {
        return std::ranges::find_if(lines, [&](const std::string& line) { return line.find(text) != line.npos; });
    };
    ASSERT_NE(told(texts.held), lines.end()) << testing::PrintToString(lines);
    ASSERT_NE(told(texts.nothing_else), lines.end()) << testing::PrintToString(lines);
    EXPECT_LT(told(texts.held), told(texts.nothing_else)) << "the result comes first\n"
                                                          << testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(Languages, StockList, testing::Values(std::uint16_t{0x409}, std::uint16_t{0x411}),
                         [](const testing::TestParamInfo<std::uint16_t>& info) {
                             return info.param == 0x411 ? "ja" : "en";
                         });

} // namespace
} // namespace test
