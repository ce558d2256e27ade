// The proving ground's actors where the rules put their units: a rat that its own use takes off the floor leaves no
// body behind and comes back where the rules bring it, and a unit whose look is flagged as an ally's shows on the
// floor map as an ally.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/radar.h"
#include "interface/stage_facade.h"
#include "interface/stage_radar.h"
#include "puppet/implement.h"
#include "store/records/dung2_record.h"
#include "store/state/tables.h"
#include "stratum/cell.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A reservation that takes its user off the floor for a turn, and its release.
constexpr std::int32_t keep_away = 0x10000984, release_away = 0x10000985;
/// The ember ball, whose look has the flag of an ally's.
constexpr std::int32_t ember_ball = 200;

constexpr std::uint32_t ally_green = 0xFF00FF00;
constexpr std::uint32_t foe_red = 0xFFFF0000;

class ProvingActors : public cellars_fixture_t {
protected:
    ProvingActors() : cellars_fixture_t("proving_actors", ground_t::proving) {}

    /// Whether the body shows anywhere on the screen.
    [[nodiscard]] static bool on_screen(const Interface::actor_t& actor) {
        math::vec2_t at;
        if (!stage().project(actor.body_implementation().position, at)) {
            return false;
        }
        return at.x >= 0 && at.x < 1280 && at.y >= 0 && at.y < 720;
    }

    /// Whether the floor map marks the actor, and where it stands.
    [[nodiscard]] static bool on_radar(const std::shared_ptr<Interface::actor_t>& actor) {
        const bool blind = false;
        const Interface::actor_radar_subject_t subject(actor, &blind);
        return subject.on_radar() && subject.current_position();
    }
};

// A rat whose use takes it off the floor leaves its cell empty on the screen too: its body goes with it, out of the
// floor's sight and off the floor map, and comes back to the cell the rules bring it back to, whether another rat's
// release brings it or its reservation runs out.
TEST_F(ProvingActors, AUnitTakenOffTheFloorTakesItsBodyWithIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    data::dung2_record().reservations.clear();
    const auto away = rat_ahead(1);
    ASSERT_TRUE(away);
    away->dir = 0;
    const math::point_t home = away->position();
    game->frames(30);
    {
        const auto actor = actor_of(*away);
        ASSERT_TRUE(actor);
        ASSERT_TRUE(stands_on(*actor, home));
        ASSERT_TRUE(on_screen(*actor));
    }

    ASSERT_TRUE(resolve_use(*away, keep_away));
    game->frames(60);
    ASSERT_LT(away->rect.left, 0) << "the rat is off the floor";
    {
        const auto actor = actor_of(*away);
        ASSERT_TRUE(actor) << "the rat is still in the battle";
        EXPECT_FALSE(stands_on(*actor, home)) << "no body stays on the cell it left";
        EXPECT_TRUE(stands_on(*actor, away->position())) << "the body is where the rat is";
        EXPECT_FALSE(on_screen(*actor));
        EXPECT_FALSE(on_radar(actor));
    }
    shot("rat_away");

    // Another rat beside Mira speaks the release, which brings the first one back to the cell it left.
    ASSERT_TRUE(use_from_beside_mira(rat, release_away, home));
    game->frames(60);
    ASSERT_EQ(away->position(), home);
    {
        const auto actor = actor_of(*away);
        ASSERT_TRUE(actor);
        EXPECT_TRUE(stands_on(*actor, home)) << "the body is back on its cell";
        EXPECT_TRUE(on_screen(*actor));
    }
    shot("rat_back");

    // Away again, until the reservation of a turn runs out as Mira's turns go by.
    ASSERT_TRUE(resolve_use(*away, keep_away));
    game->frames(60);
    ASSERT_LT(away->rect.left, 0);
    EXPECT_FALSE(stands_on(*actor_of(*away), home));
    for (int turn = 0; turn < 3 && away->rect.left < 0; ++turn) {
        command("Return");
    }
    ASSERT_GE(away->rect.left, 0) << "the reservation has run out";
    game->frames(30);
    EXPECT_TRUE(stands_on(*actor_of(*away), away->position()));
    EXPECT_TRUE(on_screen(*actor_of(*away)));
}

// The ember ball's look carries the flag of an ally's, so the floor map marks it as it marks an ally: a small green
// blip where it stands, where a foe's would be red.
TEST_F(ProvingActors, AnAllyFlaggedLookIsMarkedAsAnAllyOnTheFloorMap) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    // Beside Mira, not ahead of her, so that her blow into the air passes it by and the turn's sight marks it.
    std::optional<math::point_t> cell;
    for (const math::point_t step : {math::point_t{-1, 0}, math::point_t{1, 0}}) {
        const math::point_t tried = mira()->position() + step;
        if (!cell && scene().floor()->cell(tried).ground && scene().floor()->cell(tried).is_room()) {
            clear_cell(tried);
            cell = tried;
        }
    }
    ASSERT_TRUE(cell);
    const auto ball = add_unit_at(ember_ball, *cell);
    ASSERT_TRUE(ball);
    command("Return");
    stage().cockpit().show_radar(Interface::radar_t::full_map);
    game->frames(60);
    const auto actor = actor_of(*ball);
    ASSERT_TRUE(actor);
    ASSERT_NE(actor->marker().base_kind, 3) << "the ball is not an ally by its kind";
    ASSERT_EQ(actor->marker().kind, 3);
    ASSERT_TRUE(on_radar(actor));

    const Interface::radar_t* radar = stage().cockpit().radar();
    ASSERT_TRUE(radar);
    const float cell_size = std::trunc(radar->cell_size());
    // The blips are the first quads, four corners each; their texture's bottom left quarter is an ally's shape.
    const auto& corners = radar->vertices();
    std::optional<math::vec2_t> mira_blip;
    std::vector<math::vec2_t> ally_blips;
    std::size_t foe_blips = 0;
    for (std::size_t quad = 0; quad + 3 < corners.size(); quad += 4) {
        const auto& first = corners[quad];
        const math::vec2_t middle{(first.x + corners[quad + 3].x) / 2, (first.y + corners[quad + 3].y) / 2};
        const bool ring = first.u == 0.0f && first.v == 0.0f;
        if (ring) {
            continue;
        }
        if (first.color == foe_red) {
            ++foe_blips;
        }
        if (first.color == ally_green && first.u == 0.0f && first.v == 0.5f) {
            ally_blips.push_back(middle);
        }
        if ((first.color & 0x00FFFFFFu) == 0x00FFFFFFu && first.u == 0.5f && first.v == 0.0f) {
            mira_blip = middle;
        }
    }
    ASSERT_TRUE(mira_blip);
    EXPECT_EQ(foe_blips, 0u) << "no foe's blip";
    // Mira's blinking white blip and the ball's stand as far apart as their bodies on the floor.
    const auto cell_of = [](const Interface::actor_t& shown) {
        const math::vec3_t at = *shown.draw_position();
        return math::vec2_t{world_to_grid_axis(at.x, floor_grid_size().width, false),
                            world_to_grid_axis(at.z, floor_grid_size().height, true)};
    };
    const math::vec2_t ball_cell = cell_of(*actor);
    const math::vec2_t mira_cell = cell_of(*actor_of(*mira()));
    const math::vec2_t expected{mira_blip->x + (ball_cell.x - mira_cell.x) * cell_size,
                                mira_blip->y + (ball_cell.y - mira_cell.y) * cell_size};
    bool at_the_ball = false;
    for (const math::vec2_t blip : ally_blips) {
        at_the_ball = at_the_ball || (std::abs(blip.x - expected.x) <= 0.5f * cell_size &&
                                      std::abs(blip.y - expected.y) <= 0.5f * cell_size);
    }
    EXPECT_TRUE(at_the_ball) << "an ally's blip where the ball stands";
    shot("ally_flagged_on_the_map");
}

} // namespace
} // namespace test
