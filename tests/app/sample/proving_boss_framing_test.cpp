// A key enemy's framed blow on the proving ground's boss floor: the drain warden strikes Mira with a blow whose line
// asks the camera to frame the action and all its targets, and the camera turns from Mira to the point between the
// two while the blow plays. His plain blow leaves the camera on Mira.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/world/has_3d.h"
#include "foundation/util/grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t boss_floor = 9020;
constexpr std::int32_t warden = 175;
constexpr gameid::SKILL_ID plain_attack = 0x10000001;
/// The warden's framed blow: its line frames the action, with all its targets.
constexpr gameid::SKILL_ID framed_blow = 0x10001448;

class ProvingBossFraming : public cellars_fixture_t {
protected:
    ProvingBossFraming() : cellars_fixture_t("proving_boss_framing", ground_t::proving) {}
};

// The camera's nearest approaches to the midpoint of the two and to the warden, over the blow and a second after it,
// are kept.
TEST_F(ProvingBossFraming, AKeyEnemysFramedBlowTurnsTheCameraToTheMiddleOfTheAction) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(boss_floor, {}, R"(
-- A key enemy's strength goes by the stage's rank; this stage is of the first.
function BTL_GetStageRank(stage)
    return 1
end)"));
    const std::optional<math::point_t> beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto foe = add_unit_at(warden, *beside, key_enemy);
    ASSERT_TRUE(foe);
    foe->dir = (facing_toward(*beside) + 4) % 8;
    game->frames(120);
    const math::vec3_t a = grid_cell_world(mira()->position());
    const math::vec3_t b = grid_cell_world(*beside);
    const math::vec3_t middle{(a.x + b.x) / 2, 0, (a.z + b.z) / 2};
    const auto from_middle = [&] {
        const math::vec3_t at = scene().scene().active.camera.position;
        return std::hypot(at.x - middle.x, at.z - middle.z);
    };
    const auto from_warden = [&] {
        const math::vec3_t at = scene().scene().active.camera.position;
        return std::hypot(at.x - b.x, at.z - b.z);
    };
    const float before = from_middle();
    ASSERT_GT(before, 0.2f) << "the camera starts on Mira";

    const struct {
        gameid::SKILL_ID skill;
        bool framed;
        const char* what;
    } cases[] = {{plain_attack, false, "the plain blow"}, {framed_blow, true, "the framed blow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mira()->set_hp(mira()->max_hp(), true);
        foe->dir = (facing_toward(*beside) + 4) % 8;
        ASSERT_TRUE(resolve_use(*foe, c.skill));
        float nearest = from_middle();
        float nearest_warden = from_warden();
        for (int frame = 0; frame < 120; ++frame) {
            game->frames();
            nearest = std::min(nearest, from_middle());
            nearest_warden = std::min(nearest_warden, from_warden());
        }
        if (c.framed) {
            EXPECT_LT(nearest, before * 0.1f) << "the camera turns to the middle of the action";
            EXPECT_GT(nearest_warden, before * 0.9f) << "and not to the warden alone";
            shot("framed");
        } else {
            EXPECT_GT(nearest, before * 0.9f) << "the camera stays on Mira";
        }
        game->frames(120);
    }
}

} // namespace
} // namespace test
