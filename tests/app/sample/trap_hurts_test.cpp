// A loose slab in the lighthouse cellars catches Mira when she steps on it and strikes her for its flat five hit
// points; the log tells both. FOLGRIN_SHOTS keeps a picture of the HUD after the step.

#include "app/sample/cellars_fixture.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/logs.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

using namespace velmora;
using ::testing::HasSubstr;

constexpr std::int32_t loose_slab = 0x01000002;

class TrapHurts : public cellars_fixture_t {
protected:
    TrapHurts() : cellars_fixture_t("trap_hurts") {}

    /// Lays a slab south of Mira and walks her onto it.
    void step_on_slab() {
        mira()->dir = 4;
        const math::point_t below = south_of_mira();
        clear_cell(below);
        game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(loose_slab) + ", " + std::to_string(below.x - 2) + ", " +
                  std::to_string(below.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
        wait_for_turn();
        step_south();
        wait_for_turn();
        ASSERT_EQ(mira()->position(), below) << "Mira stepped onto the slab";
    }

    /// The HUD's running log as the player reads it, oldest first, in one string.
    std::string hud_text() {
        std::string text;
        if (const auto log = stage().cockpit().dynamic_log()) {
            for (const auto& line : log->lines()) {
                text += os::to_utf8(line.text->text().view()) + '\n';
            }
        }
        return text;
    }
};

TEST_F(TrapHurts, MiraLosesFiveHitPointsOnALooseSlab) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const double before = mira()->hp();
    ASSERT_GT(before, 5);
    ASSERT_NO_FATAL_FAILURE(step_on_slab());
    game->frames(30);
    shot("after_the_slab");
    EXPECT_DOUBLE_EQ(mira()->hp(), before - 5);
    // Nothing wards her: the slab catches her, and then strikes.
    const std::string log = log_text();
    const std::size_t caught = log.find("[80ffff]Mira[] stepped on [40ff40]Loose Slab[]!\n");
    const std::size_t struck = log.find("[80ffff]Mira[] takes 5 damage.\n");
    ASSERT_NE(caught, std::string::npos) << log;
    ASSERT_NE(struck, std::string::npos) << log;
    EXPECT_LT(caught, struck) << log;
    // The HUD shows them in the same order: the step's line first, then the strike.
    const std::string hud = hud_text();
    const std::size_t shown_caught = hud.find("[80ffff]Mira[] stepped on [40ff40]Loose Slab[]!\n");
    const std::size_t shown_struck = hud.find("[80ffff]Mira[] takes 5 damage.\n");
    ASSERT_NE(shown_caught, std::string::npos) << hud;
    ASSERT_NE(shown_struck, std::string::npos) << hud;
    EXPECT_LT(shown_caught, shown_struck) << hud;
}

} // namespace
} // namespace test
