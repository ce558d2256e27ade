// What the player sees of the first cellar beside the units: the floor map of what has been seen, its modes, and the
// overlays while turning in place, the reach of a strike, and the battle log. FOLGRIN_SHOTS keeps a picture of each.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/system/wiring_presentation.h"
#include "battle/unit/kinds.h"
#include "device/d3d/app.h"
#include "device/model/view_culling.h"
#include "field/directives/field_extend.h"
#include "field/map/field_map.h"
#include "field/map/field_view.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/radar.h"
#include "interface/stage_facade.h"
#include "platform/support/graphics_fixture.h"
#include "stratum/cell.h"
#include "stratum/overlays.h"
#include "stratum/rogue_map.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

class CellarViews : public cellars_fixture_t {
protected:
    CellarViews() : cellars_fixture_t("cellar_views") {}

    /// Into the first cellar, until the floor's title has gone and Mira may act.
    void go_down() {
        cellars_fixture_t::go_down();
        game->frames(60);
    }

    [[nodiscard]] static Interface::cockpit_t& hud() { return stage().cockpit(); }

    /// Whether the floor run shows the overlay: the floor's cache hands out the one it holds, so a second holder
    /// beside the test's own is the floor run.
    template <class Overlay>
    [[nodiscard]] static bool shown(const std::shared_ptr<Overlay>& overlay) {
        return overlay && overlay.use_count() > 1;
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
    shot("map");

    const Interface::radar_t* radar = hud().radar();
    ASSERT_TRUE(radar);
    EXPECT_EQ(radar->mode(), Interface::radar_t::corner);
    std::vector<std::int32_t> modes;
    for (int press = 0; press < 3; ++press) {
        game->key("End");
        game->frames(10);
        modes.push_back(radar->mode());
        if (press == 0) {
            shot("full_map");
        }
    }
    EXPECT_EQ(modes, (std::vector<std::int32_t>{3, 1, 2}));

    stratum::overlays_t& overlays = floor->overlays();
    EXPECT_FALSE(shown(overlays.facing(player->rect, player->dir)));
    game->hold("Tab");
    game->frames(10);
    EXPECT_TRUE(shown(overlays.facing(player->rect, player->dir)));
    EXPECT_TRUE(shown(overlays.grid_lines()));
    shot("turning");
    game->release("Tab");
    game->frames(10);
    EXPECT_FALSE(shown(overlays.grid_lines()));
}

// A rat that comes up shows its status in its footer. The cells that Mira's strike reaches are outlined once it
// stands in them: the floor run looks again when she faces another way. A youkon's line goes to the log; the log
// window opens over the floor, holds the floor run, and closes again.
TEST_F(CellarViews, AFoeShowsItsStatusIsOutlinedInReachAndTheLogOpens) {
    go_down();
    const auto player = scene().player();
    const auto outline = [&] { return battle::range_overlay(scene(), *player); };
    ASSERT_TRUE(outline());
    const math::vec3_t front = grid_cell_world(player->position() + battle::unit::direction_offset(player->dir));
    const bool on_front = std::ranges::any_of(outline()->points(), [&](const math::vec3_t& point) {
        return std::abs(point.x - front.x) <= 2.5F && std::abs(point.z - front.z) <= 2.5F;
    });
    EXPECT_TRUE(on_front) << "the strike reaches the cell in front";
    EXPECT_FALSE(shown(outline()));

    // A rat comes up on the cell in front of Mira (script cells are two less than the floor's).
    const math::point_t cell = player->position() + battle::unit::direction_offset(player->dir);
    game->lua("assert(_BTL_AddAnyUnit(101, " + std::to_string(cell.x - 2) + ", " + std::to_string(cell.y - 2) +
              ", 0, 0, 0, 0, 0))");
    game->frames(30);
    // The rat's status is its footer's gauge, full.
    std::shared_ptr<Interface::actor_t> rat;
    for (const auto& [id, object] : scene().units()) {
        if (object->area().contains(cell)) {
            rat = stage().stage().find_actor(id);
        }
    }
    ASSERT_TRUE(rat);
    ASSERT_TRUE(rat->footer());
    ASSERT_TRUE(rat->footer()->hp_drawer());
    const std::int32_t facing = player->dir;
    game->hold("Tab");
    game->frames(2);
    for (const char* key : {"Left", "Down"}) {
        game->key(key);
        game->frames(10);
    }
    game->release("Tab");
    game->frames(20);
    ASSERT_EQ(player->dir, facing);
    EXPECT_TRUE(shown(outline()));
    shot("range");

    EXPECT_TRUE(hud().sorted_history().empty());
    game->lua("_BTL_PopupYoukon(1, true)");
    game->frames(60);
    ASSERT_EQ(hud().sorted_history().size(), 1U);
    const auto run = scene().run();
    ASSERT_TRUE(run);
    EXPECT_FALSE(run->is_busy());
    game->key("PageUp");
    game->frames(10);
    shot("log");
    EXPECT_TRUE(run->is_busy()) << "the open log holds the floor run";
    game->key("Escape");
    game->frames(20);
    EXPECT_FALSE(run->is_busy());
}

// The first floor round Mira, drawn under the battle's own camera, lens, lights and fog with and without what lies
// wholly outside the view: the same pixels from fewer draws.
TEST_F(CellarViews, TheFloorLooksTheSameWithoutWhatLiesOutsideTheView) {
    draw_frames();
    go_straight_down();
    game->frames(60);
    battle::system_t& battle = scene();
    const SFieldExtend settings = battle.scene().active;
    struct drawn_t {
        std::uint64_t draws = 0;
        gfx::image_t picture;
    };
    const auto draw = [&](bool culling) {
        CModel_SetCulling(culling);
        const _FLDPERS& lens = settings.perspective;
        D3D_SetPerspective(lens.fov_y, lens.aspect, lens.near_z, lens.far_z);
        SetFieldView(settings);
        D3D_UpdateViewData();
        ApplyLights(settings);
        ApplyAmbient(settings);
        ApplyFog(settings);
        gfx::device_t& device = D3D_Device();
        device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000);
        const std::uint64_t before = device.submitted_draws();
        CFieldMap::Draw(nullptr, settings, {}, battle.field().get());
        return drawn_t{device.submitted_draws() - before, device.back_buffer().read()};
    };
    const drawn_t whole = draw(false);
    const drawn_t culled = draw(true);
    EXPECT_EQ(culled.picture, whole.picture);
    EXPECT_LT(culled.draws, whole.draws);
    save_shot(culled.picture, "cellar_views_floor_alone");
}

} // namespace
} // namespace test
