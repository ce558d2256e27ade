// Levels bought for the wisp in her nook: the rising effects play over the camp screen for as long as the camp's
// effect layer has time, and once its time is up and the last effect is over the layer leaves the screen.
// FOLGRIN_SHOTS keeps a picture of the effects and of the screen after them.

#include "app/sample/camp_record_rows.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "camp/menu/buildup_menu.h"
#include "camp/menu/item_list.h"
#include "camp/menu/node.h"
#include "camp/scene/system.h"
#include "camp/show/effect_layer.h"
#include "effect/effect.h"
#include "platform/graphics/image.h"
#include "platform/support/graphics_fixture.h"
#include "store/valets/build_up.h"
#include "store/valets/valets.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40;

class CampBuildUpPlay : public game_fixture_t {
protected:
    CampBuildUpPlay() { install_sample_game(); }

    [[nodiscard]] static std::size_t live_effects() { return CEffect::TableSize() - CEffect::FreeSlotCount(); }

    /// How many pixels of the lower right corner, where the effects rise, differ between the pictures.
    [[nodiscard]] static int changed_pixels(const gfx::image_t& before, const gfx::image_t& after) {
        int changed = 0;
        for (int y = 530; y < 720; ++y) {
            for (int x = 1100; x < 1280; ++x) {
                changed += before.at(x, y) != after.at(x, y) ? 1 : 0;
            }
        }
        return changed;
    }

    /// The nook with the wisp in the party and money to spend, and its build-up list with the cursor on her row.
    void open_buildup_list() {
        start();
        game->frames(90);
        game->lua("BTL_AddValet(40); DAT_SetSigned(3, 50000); _DAT_Camp(7, 'nook')");
        game->frames(40);
        ASSERT_TRUE(camp::current_camp()) << log.take();
        // The nook's first command is the build-up.
        game->key("Return");
        game->frames(30);
        ASSERT_TRUE(std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node())) << log.take();
    }

    /// The figure that the companion sheet in the help balloon writes after the label (or the rising arrow of a
    /// preview), "(none)" without the label.
    [[nodiscard]] static std::string sheet_figure(std::string_view label) {
        const std::vector<std::string> lines = camp_balloon_lines();
        const auto found = std::ranges::find_if(lines, [&](const std::string& line) {
            return line == "[3f7f3f]" + std::string(label) || line == "[3f7fff]" + std::string(label) + "[]";
        });
        return found == lines.end() || found + 1 == lines.end() ? "(none)" : *(found + 1);
    }

    /// The frames until the state holds, `limit` at most; whether it holds.
    bool wait_until(const std::function<bool()>& state, int limit) {
        for (int frame = 0; frame < limit && !state(); ++frame) {
            game->frames();
        }
        return state();
    }
};

// Levels bought for the wisp start the rising effects on the camp's effect layer, which gives them ten seconds. At
// nine and a half it still runs; when the time is up and nothing is left of the effects, it ends and takes its
// drawing off the camp screen, which goes on with its menus.
TEST_F(CampBuildUpPlay, TheRisingEffectsLayerEndsOnceItsTimeIsUpAndTheEffectsAreOver) {
    draw_frames();
    ASSERT_NO_FATAL_FAILURE(open_buildup_list());
    const auto scene = camp::current_camp();
    ASSERT_FALSE(scene->effects_used());

    // The companion's row opens the picker, whose first row buys the most levels.
    game->key("Return");
    game->frames(30);
    ASSERT_TRUE(std::dynamic_pointer_cast<camp::buildup_menu_t>(camp::focused_node())) << log.take();
    const std::int32_t before = data::valet_best_level_by_id(wisp);
    const gfx::image_t quiet = game->screen();
    game->key("Return");
    game->frames(1);
    ASSERT_GT(data::valet_best_level_by_id(wisp), before) << log.take();
    ASSERT_TRUE(scene->effects_used()) << "the purchase started the camp's effects";
    // Asked for no more time, the shared layer is the one that the purchase made.
    const std::weak_ptr<camp::effects_t> layer = camp::ensure_effect_layer(*scene, 0);
    ASSERT_FALSE(layer.expired());
    EXPECT_GT(layer.lock()->remaining(), 9.9);
    EXPECT_GT(live_effects(), 0U);

    game->frames(20);
    save_shot(*game, "camp_rising_effects");
    EXPECT_GT(changed_pixels(quiet, game->screen()), 2000) << "the effects rise in the lower right corner";
    game->frames(9 * 60 + 30 - 21);
    ASSERT_FALSE(layer.expired());
    EXPECT_TRUE(layer.lock()->adopted()) << "the layer gives the effects ten seconds";
    EXPECT_LT(changed_pixels(quiet, game->screen()), 50) << "the effects are over";

    EXPECT_TRUE(wait_until([&] { return layer.expired() || !layer.lock()->adopted(); }, 20 * 60))
        << "the layer never ended";
    EXPECT_EQ(live_effects(), 0U) << "it ended while an effect was still alive";
    game->frames(5);
    save_shot(*game, "camp_after_the_rising_effects");
    EXPECT_LT(changed_pixels(quiet, game->screen()), 50);
    EXPECT_EQ(camp::current_camp(), scene) << "the camp screen goes on";
    EXPECT_TRUE(camp::focused_node()) << log.take();
}

// The levels bought go to the wisp's best experience, and her level stays. The sheet beside the build-up list says
// so: the level she holds, then the best level that the list's row shows, with the hit points and the rest of her
// figures at that best level, just as they read for a wisp who stands at that level.
TEST_F(CampBuildUpPlay, TheSheetBesideTheListShowsTheBoughtLevelsAsTheBestLevel) {
    ASSERT_NO_FATAL_FAILURE(open_buildup_list());
    const std::int32_t held = data::valet_level(wisp);
    ASSERT_EQ(sheet_figure("Best Lv"), std::to_string(held)) << testing::PrintToString(camp_balloon_lines());
    const std::string first_hit_points = sheet_figure("HP");

    game->key("Return");
    game->frames(30);
    game->key("Return");
    game->frames(30);
    const std::int32_t best = data::valet_best_level_by_id(wisp);
    ASSERT_GT(best, held + 1) << log.take();
    ASSERT_EQ(data::valet_level(wisp), held) << "the purchase leaves the level she holds";
    // Back on the list, and the sheet built afresh by a move of the cursor onto her row.
    game->key("Down");
    game->frames(10);
    game->key("Up");
    game->frames(30);
    save_shot(*game, "camp_buildup_sheet_after_purchase");
    EXPECT_EQ(sheet_figure("Lv"), std::to_string(held));
    EXPECT_EQ(sheet_figure("Best Lv"), std::to_string(best));
    const std::string bought_hit_points = sheet_figure("HP");
    EXPECT_NE(bought_hit_points, first_hit_points);

    // More levels on offer count from the best level, as their prices do.
    game->lua("DAT_SetSigned(3, 50000)");
    game->key("Return");
    game->frames(30);
    const auto offered = static_cast<std::int32_t>(data::valet_buildup_costs(wisp, true).size()) - 1;
    ASSERT_GE(offered, 1);
    EXPECT_EQ(sheet_figure("→"), "[3f7fff]" + std::to_string(best + offered) + "[]")
        << testing::PrintToString(camp_balloon_lines());
    game->key("Escape");
    game->frames(30);

    // A wisp who stands at that level has the same figures, and nothing more to her best.
    game->key("Escape");
    game->frames(30);
    game->lua("BTL_SetValetLevel(40, " + std::to_string(best) + ")");
    game->key("Return");
    game->frames(30);
    EXPECT_EQ(sheet_figure("Lv"), std::to_string(best)) << testing::PrintToString(camp_balloon_lines());
    EXPECT_EQ(sheet_figure("Best Lv"), std::to_string(best));
    EXPECT_EQ(sheet_figure("HP"), bought_hit_points);
}

} // namespace
} // namespace test
