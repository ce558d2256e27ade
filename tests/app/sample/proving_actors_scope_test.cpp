// The veil of Mira's sight in a passage of the proving ground rides with her place on the screen while a turn's
// presentation moves the camera away from her, and is back round the screen's middle once the camera rests on her.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/world/has_3d.h"
#include "interface/actor/actor.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/overlays.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

namespace test {
namespace {

using namespace velmora;

/// Mira's blindfold: for three of her turns her sight is her own cell.
constexpr gameid::SKILL_ID blindfold = 0x10000880;
constexpr gameid::CONDITION_ID blindfolded = 0x24000800;

/// The height of the hole's middle on the 1280 x 720 screen, as a share of the screen's, by the veil's kind.
constexpr std::array<float, 5> hole_middle{0.43f, 0.4475f, 0.465f, 0.4825f, 0.5f};

class ProvingActorsScope : public cellars_fixture_t {
protected:
    ProvingActorsScope() : cellars_fixture_t("proving_actors_scope", ground_t::proving) {}

    /// How far Mira's place on the screen stands from the camera's point, in pixels; none when either is off it.
    [[nodiscard]] static std::optional<math::vec2_t> mira_off_the_camera() {
        const auto body = stage().stage().find_actor(mira()->id());
        math::vec2_t at, camera;
        if (!body || !stage().project(*body->draw_position(), at) ||
            !stage().project(stage().stage().layer().world.scene().active.camera.position, camera)) {
            return std::nullopt;
        }
        return math::vec2_t{at.x - camera.x, at.y - camera.y};
    }

    /// The middle of the clear hole that the vertices frame: inner corners lie on whole pixels less a half.
    [[nodiscard]] static math::vec2_t hole_of(const std::array<gfx::textured_screen_vertex_t, 16>& corners) {
        return {(corners[5].x + corners[10].x) / 2 + 0.5f, (corners[5].y + corners[10].y) / 2 + 0.5f};
    }
};

// Mira stands in a passage under the veil of her sight and swings at the air. Her blow's presentation draws the camera
// away from her, and the veil's hole goes with her place on the screen rather than staying on its middle; once the
// turn is over and the camera rests on her, the hole is round the screen's middle again.
TEST_F(ProvingActorsScope, TheVeilRidesWithMiraWhileHerBlowMovesTheCamera) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const std::int32_t range = mira()->turn_allowance().count;
    const std::optional<math::point_t> start = passage_run(range + 4);
    ASSERT_TRUE(start) << "the floor has a passage";
    carry_mira_to(*game, *start, 4);
    step_south();
    const std::shared_ptr<Interface::scope_t> veil = stage().cockpit().live_scope();
    ASSERT_TRUE(veil) << "the passage veils the screen";
    const math::vec2_t middle{640, 720 * hole_middle[static_cast<std::size_t>(std::clamp(veil->kind(), 0, 4))]};
    ASSERT_FALSE(veil->shifted());

    mira()->set_hp(mira()->max_hp(), true);
    game->key("Return");
    float farthest = 0;
    int rode = 0;
    for (int frame = 0; frame < 600 && !(frame > 20 && turn_ready()); ++frame) {
        game->frames();
        const std::optional<math::vec2_t> off = mira_off_the_camera();
        ASSERT_TRUE(off) << "Mira stays on the screen";
        const float distance = std::hypot(off->x, off->y);
        if (distance < 1.0f || stage().cockpit().live_scope() != veil) {
            continue;
        }
        ASSERT_TRUE(veil->shifted()) << "the veil stays on the screen's middle while the camera has left Mira, by "
                                     << distance << " pixels";
        const math::vec2_t hole = hole_of(*veil->shifted());
        EXPECT_NEAR(hole.x, middle.x + off->x, 1.0f) << "the hole is where Mira stands";
        EXPECT_NEAR(hole.y, middle.y + off->y, 1.0f);
        ++rode;
        if (distance > farthest) {
            farthest = distance;
            if (farthest > 10) {
                shot("riding_with_mira");
            }
        }
    }
    EXPECT_GT(farthest, 10.0f) << "the blow drew the camera away from Mira";
    EXPECT_GT(rode, 5);

    wait_for_turn();
    ASSERT_EQ(stage().cockpit().live_scope(), veil) << "the veil lasts while Mira is in the passage";
    ASSERT_TRUE(mira_off_the_camera());
    EXPECT_LT(std::hypot(mira_off_the_camera()->x, mira_off_the_camera()->y), 1.0f) << "the camera rests on Mira";
    EXPECT_FALSE(veil->shifted()) << "the veil is back on the screen's middle";
    const math::vec2_t hole = hole_of(veil->vertices());
    EXPECT_NEAR(hole.x, middle.x, 1.0f);
    EXPECT_NEAR(hole.y, middle.y, 1.0f);
    shot("resting_on_mira");
}

// Blindfolded in a passage, Mira sees only her own cell from her next step: a veil of the narrowest kind takes the
// passage's place, and the passage's veil, whose holders are let go, fades away.
TEST_F(ProvingActorsScope, ABlindfoldInAPassageTradesThePassagesVeilForTheNarrowest) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const std::int32_t range = mira()->turn_allowance().count;
    const std::optional<math::point_t> start = passage_run(range + 4);
    ASSERT_TRUE(start) << "the floor has a passage";
    carry_mira_to(*game, *start, 4);
    step_south();
    std::shared_ptr<Interface::scope_t> passage_veil = stage().cockpit().live_scope();
    ASSERT_TRUE(passage_veil) << "the passage veils the screen";
    ASSERT_GT(passage_veil->kind(), 0) << "a passage sees farther than one cell";
    const std::weak_ptr<Interface::scope_t> left_behind = passage_veil;

    ASSERT_NO_FATAL_FAILURE(hand_over_use(blindfold));
    ASSERT_TRUE(mira()->has_condition(blindfolded));
    step_south();
    wait_for_turn();
    const std::shared_ptr<Interface::scope_t> narrow = stage().cockpit().live_scope();
    ASSERT_TRUE(narrow);
    EXPECT_NE(narrow, passage_veil);
    EXPECT_EQ(narrow->kind(), 0);
    shot("blindfolded_in_passage");

    passage_veil.reset();
    game->frames(120);
    const std::shared_ptr<Interface::scope_t> gone = left_behind.lock();
    EXPECT_TRUE(!gone || gone->opacity() == 0) << "the passage's veil fades once nothing holds it";
}

} // namespace
} // namespace test
