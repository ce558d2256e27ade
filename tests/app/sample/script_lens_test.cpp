// A script's framing that names a field of view: on the cellars' first floor the camera's lens narrows to the forty
// degrees asked for, on a screen as wide as the game was made for, over the half second asked for.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "core/world/has_3d.h"
#include "settings/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace test {
namespace {

using namespace velmora;

constexpr float asked_degrees = 40;
constexpr double design_ratio = 16.0 / 9.0;

class ScriptLens : public cellars_fixture_t {
protected:
    ScriptLens() : cellars_fixture_t("script_lens") {}
};

TEST_F(ScriptLens, AFramingThatNamesAFieldOfViewNarrowsTheLens) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_GE(settings::screen().aspect, design_ratio) << "a narrower screen widens what is asked";
    const float own = scene().scene().loaded.perspective.fov_y;
    const float asked = asked_degrees * std::numbers::pi_v<float> / 180;
    ASSERT_GT(std::abs(own - asked), 0.1F);

    game->lua("nan = 0/0; assert(_BTL_LookBoss(0, nan, nan, nan, nan, nan, nan, " + std::to_string(asked_degrees) +
              ", nan, 0.5))");
    game->frames(120);
    EXPECT_NEAR(scene().scene().perspective_preset->fov_y, asked, 1e-5F);
    EXPECT_NEAR(scene().scene().active.perspective.fov_y, asked, 0.02F);
    shot("narrowed");
    wait_for_turn();
}

} // namespace
} // namespace test
