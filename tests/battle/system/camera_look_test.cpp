/*
 * Checks that a look at the bosses and the later look back at the player are planned as an ordered
 * list of camera steps. The two planners share camera_reset_pending on the system: a slow boss
 * look raises it, and the player's look reads and clears it, so the order of calls within a test
 * matters. look_boss and look_player also take and drop the light token kept there. The last test
 * covers switching the player unit in place.
 */
#include "battle/support/setup_fixture.h"
#include "battle/system/active_player.h"
#include "battle/system/floor_makers.h"
#include "battle/system/player_setup.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/world/has_3d.h"
#include "data/tables/unit.h"
#include "device/d3d/presets.h"
#include "foundation/util/grid.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

#include <cmath>

namespace velmora::battle {
namespace {

using kind_t = camera_step_t::kind_t;
using testing::ElementsAre;

constexpr double design_ratio = 16.0 / 9.0;

// Keeps the order of the steps, so ElementsAre on the result checks the sequence as well as the
// kinds.
std::vector<kind_t> kinds_of(const camera_look_t& look) {
    std::vector<kind_t> kinds;
    for (const camera_step_t& step : look.steps) {
        kinds.push_back(step.kind);
    }
    return kinds;
}

// The returned reference points into the given look and is valid only while that look lives. The
// first step of the kind wins; a missing one throws, which fails the test.
const camera_step_t& step_of(const camera_look_t& look, kind_t kind) {
    for (const camera_step_t& step : look.steps) {
        if (step.kind == kind) {
            return step;
        }
    }
    throw std::runtime_error("no such step");
}

class CameraLook : public test::setup_fixture_t {
protected:
    CameraLook() {
        start_battle();
        // A field whose own orbit is not the device's default camera.
        system->scene().loaded.camera = field_camera_t{{}, 0.25f, 0.5f, 90.0f};
    }

    // ASSERT_TRUE returns from this helper only, so the calling test goes on even when no boss was
    // made.
    void add_boss(math::point_t cell) {
        enemy_request_t request;
        request.record = info::find_unitinf(ogre);
        request.position = cell;
        request.elite = true;
        ASSERT_TRUE(make_enemy(*system, request).object);
    }

    // Repeats the orbit given to the field camera in the constructor. Both must change together,
    // since the tests expect these values where a look leaves its own out.
    struct {
        float yaw = 0.25f, pitch = 0.5f, distance = 90.0f;
    } preset;
};

TEST_F(CameraLook, FramesTheMiddleOfTheLivingBossesAndMovesTheOrbitBackAfterwards) {
    add_boss({10, 10});
    // Only the first angle is given, so the orbit expected below is 1.0 followed by the field's
    // own 0.5 and 90.
    boss_look_t look{.bosses = 1, .angle_a = 1.0f, .seconds = 4};
    const camera_look_t framed = plan_look_boss(*system, look, design_ratio);
    ASSERT_TRUE(framed.answer);
    EXPECT_THAT(kinds_of(framed), ElementsAre(kind_t::release_hold, kind_t::look_at_timed, kind_t::orbit_timed));
    // The corners (10, 10), (10, 11), (11, 10), (11, 11).
    const camera_step_t& at = step_of(framed, kind_t::look_at_timed);
    // The mean of those corners is (10 + 10 + 11 + 11) / 4 = 10.5 on both axes.
    const math::vec3_t centre = grid_point_to_world_at_height({10.5f, 10.5f}, 0);
    EXPECT_FLOAT_EQ(at.point.x, centre.x);
    EXPECT_FLOAT_EQ(at.point.z, centre.z);
    EXPECT_EQ(at.unit, 0);
    EXPECT_THAT(at.seconds, ElementsAre(4.0f, 2.0f, 4.0f));
    const camera_step_t& orbit = step_of(framed, kind_t::orbit_timed);
    EXPECT_THAT(orbit.values, ElementsAre(1.0f, preset.pitch, preset.distance));
    EXPECT_TRUE(system->camera_reset_pending);

    // A slow move back takes the orbit; within a second the angles.
    const camera_look_t back = plan_look_player(*system, 2);
    EXPECT_THAT(kinds_of(back), ElementsAre(kind_t::release_hold, kind_t::lens, kind_t::look_at, kind_t::orbit));
    EXPECT_THAT(step_of(back, kind_t::orbit).values, ElementsAre(preset.yaw, preset.pitch, preset.distance));
    EXPECT_FALSE(system->camera_reset_pending);
    EXPECT_FALSE(back.answer);

    (void)plan_look_boss(*system, look, design_ratio);
    EXPECT_EQ(plan_look_player(*system, 1).steps.back().kind, kind_t::angles);
}

TEST_F(CameraLook, QuickMovesTakeTheAnglesAndLeaveTheOrbitAlone) {
    add_boss({4, 4});
    const camera_look_t quick = plan_look_boss(*system, {.bosses = 1, .distance = 30, .seconds = 1}, design_ratio);
    EXPECT_EQ(quick.steps.back().kind, kind_t::angles_timed);
    EXPECT_THAT(quick.steps.back().seconds, ElementsAre(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(system->camera_reset_pending);
    // Without a time a move counts as slow.
    const camera_look_t untimed = plan_look_boss(*system, {.bosses = 1, .distance = 30}, design_ratio);
    EXPECT_EQ(untimed.steps.back().kind, kind_t::orbit_timed);
    // NaN is unequal to itself, so a missing time can't be checked with a plain comparison.
    EXPECT_TRUE(std::isnan(untimed.steps.back().seconds[1]));
    // Without a time the player's look takes one and a half of the camera's own.
    system->camera_reset_pending = false;
    EXPECT_FLOAT_EQ(plan_look_player(*system, not_given).steps.back().seconds[0], 1.5f);
}

TEST_F(CameraLook, FailsWithoutALivingBossOnceTheLightIsAsked) {
    const camera_look_t nothing = plan_look_boss(*system, {.bosses = 1, .light = 0}, design_ratio);
    EXPECT_FALSE(nothing.answer);
    EXPECT_THAT(kinds_of(nothing), ElementsAre(kind_t::release_hold, kind_t::light));
    // A light of 0 is a black light; only NaN asks for none.
    const gfx::light_t& lamp = nothing.steps.back().lamp;
    EXPECT_EQ(lamp.type, D3DLIGHT_POINT);
    EXPECT_EQ(lamp.diffuse.r, 0.0f);
    EXPECT_EQ(lamp.diffuse.a, 1.0f);
    // No distance is given, so the field's 90 counts: 90 * 90 = 8100. In the last check 1e30
    // squared is far beyond the cap of about 1.84e19, the root of the largest float, and the cap
    // is the answer.
    EXPECT_FLOAT_EQ(lamp.range, preset.distance * preset.distance);
    EXPECT_EQ(lamp.attenuation1, 1.0f);
    EXPECT_THAT(kinds_of(plan_look_boss(*system, {.bosses = 1}, design_ratio)), ElementsAre(kind_t::release_hold));
    // A range is never beyond what a float can square.
    EXPECT_FLOAT_EQ(
        plan_look_boss(*system, {.bosses = 1, .distance = 1e30f, .light = 1}, design_ratio).steps.back().lamp.range,
        1.8446743e19f);
}

TEST_F(CameraLook, TheBossesLightLastsUntilThePlayerIsLookedAtAgain) {
    add_boss({4, 4});
    EXPECT_TRUE(look_boss(*system, {.bosses = 1, .light = 1}));
    // Holding the first token keeps its address from being used again, so equality after the
    // second look proves that the same token was kept.
    const std::shared_ptr<void> first = system->light_token;
    ASSERT_TRUE(first);
    EXPECT_TRUE(look_boss(*system, {.bosses = 1, .light = 0.5f}));
    EXPECT_EQ(system->light_token, first);
    const camera_look_t back = plan_look_player(*system, 0);
    EXPECT_EQ(back.steps[1].kind, kind_t::release_light);
    look_player(*system, 0);
    EXPECT_FALSE(system->light_token);
}

TEST_F(CameraLook, WidensTheFieldOfViewOnNarrowDisplays) {
    add_boss({4, 4});
    // Takes the value out before the temporary look dies at the end of the return statement;
    // keeping the step itself would leave a dangling reference.
    const auto fov_at = [&](double ratio) {
        return step_of(plan_look_boss(*system, {.bosses = 1, .fov = 1.0f}, ratio), kind_t::fov).values[0];
    };
    EXPECT_FLOAT_EQ(fov_at(design_ratio), 1.0f);
    EXPECT_FLOAT_EQ(fov_at(2.5), 1.0f);
    EXPECT_NEAR(fov_at(4.0 / 3.0), 1.1754, 1e-4);
    // The divisor is 16/9 squared, so the ratio tested is 9/16 = 0.5625, the design display turned
    // upright, where 1.0 widens to 1.5.
    EXPECT_NEAR(fov_at(design_ratio / 3.1604938271604937), 1.5, 1e-5);
}

TEST_F(CameraLook, LooksAtThePlayerWithGivenCoordinatesInPlace) {
    data::edit_exist_table() = {hero};
    ASSERT_TRUE(set_player(*system, hero, {5, 6}, 4, true).made);
    // No bosses are asked for, so the player is the target and the answer is true without one. The
    // given y replaces only the height.
    const camera_look_t look = plan_look_boss(*system, {.y = 7}, design_ratio);
    const camera_step_t& at = step_of(look, kind_t::look_at_timed);
    const math::vec3_t player = grid_cell_world(system->player()->area());
    EXPECT_EQ(at.unit, system->player()->id());
    EXPECT_FLOAT_EQ(at.point.x, player.x);
    EXPECT_FLOAT_EQ(at.point.y, 7.0f);
    EXPECT_FLOAT_EQ(at.point.z, player.z);
    EXPECT_TRUE(look.answer);
}

TEST_F(CameraLook, SwitchesThePlayerOnItsCellAndLetsTheOldOneGo) {
    data::edit_exist_table() = {hero, owl};
    ASSERT_TRUE(switch_player(*system, hero, false, false));
    // This pointer keeps the old unit readable after the switch has taken it out of the system.
    const auto first = system->player();
    ASSERT_TRUE(first);
    // A direction set by hand shows that the new unit takes over the old one's facing.
    first->dir = 6;
    EXPECT_FALSE(switch_player(*system, 0, false, true));
    ASSERT_TRUE(switch_player(*system, owl, false, false));
    const auto second = system->player();
    EXPECT_EQ(second->record()->id, owl);
    EXPECT_EQ(second->position(), first->position());
    EXPECT_EQ(second->dir, 6);
    EXPECT_FALSE(system->find_unit(first->id()));
    EXPECT_EQ(data::ivalue_at(0), owl);
}

} // namespace
} // namespace velmora::battle
