// What the player sees of the first cellar beside the units: the floor map of what has been seen, its modes, and the
// overlays while turning in place. FOLGRIN_SHOTS keeps a picture of each.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/radar.h"
#include "interface/stage_facade.h"
#include "platform/support/graphics_fixture.h"
#include "stratum/cell.h"
#include "stratum/overlays.h"
#include "stratum/rogue_map.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

class CellarViews : public game_fixture_t {
protected:
    CellarViews() { install_sample_game(); }

    /// Into the first cellar, until the floor's title has gone and Mira may act.
    void go_down() {
        write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'cellars') end\n");
        start();
        for (int page = 0; page < 2; ++page) {
            game->frames(150);
            game->key("Return");
        }
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        game->frames(300);
    }

    [[nodiscard]] static battle::system_t& scene() { return *battle::current_battle(); }
    [[nodiscard]] static Interface::cockpit_t& hud() {
        return dynamic_cast<Interface::stage_facade_t&>(scene().facade()).cockpit();
    }

    /// Whether the floor run shows the overlay: the floor's cache hands out the one it holds, so a second holder
    /// beside the test's own is the floor run.
    template <class Overlay>
    [[nodiscard]] static bool shown(const std::shared_ptr<Overlay>& overlay) {
        return overlay && overlay.use_count() > 1;
    }

    void shot(const gfx::image_t& image, std::string_view name) const {
        save_shot(image, "cellar_views_" + std::string(name));
    }
};

// The map in the corner shows the room where Mira came in, before she has taken a step: its cells are known and its
// walls are lit in the map's mask. The next-mode key takes the map round its modes: over the floor, hidden, back in
// the corner. Holding the turning key shows the floor's grid and the rays in front of Mira; letting go takes them away.
TEST_F(CellarViews, TheMapShowsWhatMiraHasSeenAndTurningShowsTheGrid) {
    go_down();
    const auto& floor = scene().floor();
    ASSERT_TRUE(floor);
    const auto player = scene().player();
    const math::point_t at = player->position();
    const std::int32_t room = floor->floor_cell_index(at);
    ASSERT_NE(room, -1) << "the cellar's first floor starts Mira in a room";
    const math::rect_t bounds = floor->room_bounds(room);
    for (std::int32_t y = bounds.top; y < bounds.bottom; ++y) {
        for (std::int32_t x = bounds.left; x < bounds.right; ++x) {
            EXPECT_NE(floor->cell({x, y}).flags & stratum::knowledge::seen, 0) << x << ", " << y;
        }
    }
    EXPECT_NE(floor->cell(at).flags & stratum::knowledge::visited, 0);
    // A wall cell beside the room is lit in the mask; the floor's corner cell, far from it, is not.
    const ROGUE::CRogueMap& map = floor->map();
    const auto mask_at = [&](math::point_t cell) {
        return map.open_picture().at(cell.x * map.cellPixels + map.cellPixels / 2,
                                     cell.y * map.cellPixels + map.cellPixels / 2);
    };
    EXPECT_EQ(mask_at({bounds.left - 1, bounds.top}), 0xffffffffU);
    EXPECT_EQ(mask_at({0, 0}), 0U);
    shot(game->screen(), "map");

    const Interface::radar_t* radar = hud().radar();
    ASSERT_TRUE(radar);
    EXPECT_EQ(radar->mode(), Interface::radar_t::corner);
    std::vector<std::int32_t> modes;
    for (int press = 0; press < 3; ++press) {
        game->key("End");
        game->frames(10);
        modes.push_back(radar->mode());
        if (press == 0) {
            shot(game->screen(), "full_map");
        }
    }
    EXPECT_EQ(modes, (std::vector<std::int32_t>{3, 1, 2}));

    stratum::overlays_t& overlays = floor->overlays();
    EXPECT_FALSE(shown(overlays.facing(player->rect, player->dir)));
    game->hold("Tab");
    game->frames(10);
    EXPECT_TRUE(shown(overlays.facing(player->rect, player->dir)));
    EXPECT_TRUE(shown(overlays.grid_lines()));
    shot(game->screen(), "turning");
    game->release("Tab");
    game->frames(10);
    EXPECT_FALSE(shown(overlays.grid_lines()));
}

} // namespace
} // namespace test
