// Levels bought for the wisp in her nook, a floor of the cellars saved by a turn there, and the game taken up again
// from the title's load screen: once the cellars are done and Mira looks through her things in the workshop, the
// nook's build-up sheet still holds the levels bought. FOLGRIN_SHOTS keeps pictures of the load screen and the sheet.

#include "app/sample/camp_record_rows.h"
#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "app/support/long_frames.h"
#include "battle/system/battle_launch.h"
#include "camp/facility/facilities.h"
#include "camp/menu/buildup_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/choice/selection.h"
#include "store/valets/valets.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40;
// "Look through my things", the fifth of the workshop's errands.
constexpr int things_row = 4;

class BuildUpAfterLoad : public cellars_fixture_t {
protected:
    BuildUpAfterLoad() : cellars_fixture_t("buildup_after_load") {}

    /// The figure that the sheet in the help balloon writes after the label, "(none)" without the label.
    [[nodiscard]] static std::string sheet_figure(std::string_view label) {
        const std::vector<std::string> lines = camp_balloon_lines();
        const auto found = std::ranges::find(lines, "[3f7f3f]" + std::string(label));
        return found == lines.end() || found + 1 == lines.end() ? "(none)" : *(found + 1);
    }

    void read_until(const std::function<bool()>& goal, int limit = 3000) {
        ASSERT_TRUE(turn_pages_until(*game, goal, limit, long_frame)) << "stuck in " << top_scene() << "\n"
                                                                      << log.take();
        game->frames(10);
    }

    /// The nook's build-up list, opened from the nook's first row, with the sheet of the wisp beside it.
    void open_buildup_list() {
        ASSERT_TRUE(camp::current_camp()) << top_scene() << "\n" << log.take();
        press("Return", 30);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    }
};

TEST_F(BuildUpAfterLoad, TheNooksSheetHoldsTheBoughtLevelsAfterAFloorIsTakenUpAgain) {
    // The wisp's nook first, where the levels are bought; then the story's way down into the cellars.
    write_script("start", "local labels = script('start')\nfunction labels.top()\n BTL_AddValet(40)\n"
                          " DAT_SetSigned(3, 50000)\n if _DAT_Camp(7, 'nook') then yield() end\n"
                          " exec('story', 'cellars')\nend\n");
    start();
    for (int frame = 0; frame < 300 && !camp::current_camp(); ++frame) {
        game->frames();
    }
    game->frames(40);
    ASSERT_NO_FATAL_FAILURE(open_buildup_list());
    press("Return", 30);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::buildup_menu_t>(camp::focused_node())) << log.take();
    press("Return", 30);
    const std::int32_t held = data::valet_level(wisp);
    const std::int32_t best = data::valet_best_level_by_id(wisp);
    ASSERT_GT(best, held + 1) << log.take();
    for (int step = 0; step < 10 && camp::current_camp(); ++step) {
        press("Escape", 20);
    }
    ASSERT_TRUE(go_down_to_first_floor(*game)) << log.take();
    wait_for_turn(900);
    step_south();
    wait_for_turn();
    ASSERT_TRUE(std::filesystem::exists(interrupt_file())) << "the player's turn saved the floor";

    // A new run: the title's load screen opens on the newest save, the floor's.
    std::filesystem::remove(game_folder() / "script" / "start.scb");
    start();
    for (int frame = 0; frame < 600 && top_scene() != "Title"; ++frame) {
        game->frames();
    }
    ASSERT_EQ(top_scene(), "Title");
    game->frames(60);
    press("Down", 5);
    press("Return", 30);
    shot("load_screen");
    press("Return", 30);
    for (int frame = 0; frame < 900 && !battle::current_battle(); ++frame) {
        game->frames();
    }
    ASSERT_TRUE(battle::current_battle()) << top_scene() << "\n" << log.take();
    wait_for_turn(900);
    EXPECT_EQ(data::valet_level(wisp), held);
    EXPECT_EQ(data::valet_best_level_by_id(wisp), best);

    // The floor won ends the cellars, and the story climbs to the workshop, where the nook follows Mira's things.
    game->lua("BTL_SetLatestResult(5)");
    read_until(scenario::selection_open);
    for (int row = 0; row < things_row; ++row) {
        press("Down", 5);
    }
    press("Return", 10);
    read_until([] { return top_scene() == "Camp"; });
    press("Up", 10);
    press("Return", 30);
    read_until([] {
        const auto scene = camp::current_camp();
        return scene && dynamic_cast<const camp::barn_t*>(&scene->facility()) != nullptr;
    });
    game->frames(30);
    ASSERT_NO_FATAL_FAILURE(open_buildup_list());
    shot("sheet_after_load");
    EXPECT_EQ(sheet_figure("Lv"), std::to_string(held)) << testing::PrintToString(camp_balloon_lines());
    EXPECT_EQ(sheet_figure("Best Lv"), std::to_string(best));
}

} // namespace
} // namespace test
