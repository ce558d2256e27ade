// The HUD's veil over the proving ground's first floor: in a passage the screen darkens round a clear hole the size of
// Mira's sight, and back in a room the veil fades away. FOLGRIN_SHOTS keeps a picture of the veil.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/overlays.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace test {
namespace {

using namespace velmora;

class ProvingHudOverlays : public cellars_fixture_t {
protected:
    ProvingHudOverlays() : cellars_fixture_t("hud_overlays", ground_t::proving) {}
};

/// The clear hole of a veil by its kind, on the 1280 x 720 screen: its half width and height and its centre's height
/// as a share of the screen's.
struct hole_t {
    float half_width;
    float half_height;
    float centre;
};
constexpr std::array<hole_t, 5> holes{{
    {80, 80, 0.43f},
    {140, 140, 0.4475f},
    {200 * 1.1f, 200 * 0.966f, 0.465f},
    {260 * 1.2f, 260 * 0.933f, 0.4825f},
    {320 * 1.3f, 320 * 0.9f, 0.5f},
}};

// A step into a passage raises the veil of her sight's kind; it comes up over a third of a second, and its inner
// corners frame the hole round the middle of the screen (corners on whole pixels less a half). A step in a room lets it
// go: it fades over a third of a second and leaves the HUD.
TEST_F(ProvingHudOverlays, APassageVeilsTheScreenRoundMirasSightAndARoomLiftsIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t room_cell = mira()->position();
    ASSERT_FALSE(stage().cockpit().live_scope()) << "no veil in a room";
    const std::int32_t range = mira()->turn_allowance().count;
    const std::optional<math::point_t> start = passage_run(range + 2);
    ASSERT_TRUE(start) << "the floor has a passage";
    carry_mira_to(*game, *start, 4);
    step_south();
    std::shared_ptr<Interface::scope_t> veil = stage().cockpit().live_scope();
    ASSERT_TRUE(veil) << "the passage veils the screen\n" << log_text();
    EXPECT_EQ(veil->kind(), range);
    EXPECT_EQ(veil->opacity(), 1.0);
    shot("passage_veil");

    const hole_t& hole = holes[static_cast<std::size_t>(std::clamp(range, 0, 4))];
    const float cx = 640, cy = 720 * hole.centre;
    const auto corner = [](float at) { return std::nearbyint(at) - 0.5f; };
    const auto& inner_top_left = veil->vertices()[5];
    const auto& inner_bottom_right = veil->vertices()[10];
    EXPECT_FLOAT_EQ(inner_top_left.x, corner(cx - hole.half_width));
    EXPECT_FLOAT_EQ(inner_top_left.y, corner(cy - hole.half_height));
    EXPECT_FLOAT_EQ(inner_bottom_right.x, corner(cx + hole.half_width));
    EXPECT_FLOAT_EQ(inner_bottom_right.y, corner(cy + hole.half_height));
    EXPECT_FLOAT_EQ(veil->vertices()[0].x, -0.5f) << "the veil reaches the screen's edges";
    EXPECT_FLOAT_EQ(veil->vertices()[15].x, 1279.5f);
    EXPECT_FLOAT_EQ(veil->vertices()[15].y, 719.5f);

    const std::weak_ptr<Interface::scope_t> lifted = veil;
    veil.reset();
    carry_mira_to(*game, room_cell, 4);
    clear_cell(south_of_mira());
    step_south();
    EXPECT_TRUE(lifted.expired()) << "the room lifts the veil";
    EXPECT_FALSE(stage().cockpit().live_scope());
    shot("room_again");
}

} // namespace
} // namespace test
