// Mira's double on the proving ground: while Mira lunges with a blow, Pip's body holds its place instead of lunging
// with her, and once the blow is over she eases back to her place beside and behind Mira.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// Carried, it makes Mira's double come along on a floor she comes back to.
constexpr std::int32_t fox_bell = 0x05000001;
/// How far a double stands from the actor that carries it, in world units.
constexpr float double_distance = 3.75f;

class ProvingActorsBogey : public cellars_fixture_t {
protected:
    ProvingActorsBogey() : cellars_fixture_t("proving_actors_bogey", ground_t::proving) {}

    static float ground_distance(math::vec3_t p, math::vec3_t q) { return std::hypot(p.x - q.x, p.z - q.z); }
};

// Pip's bell brings her to the floor taken up again, beside and behind Mira. Mira swings at the air: while her body
// lunges, Pip's stands where it stood, and once Mira is back on her cell Pip has eased back to her place beside her.
TEST_F(ProvingActorsBogey, MirasDoubleHoldsItsPlaceWhileSheLungesAndComesBackBesideHer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    game->lua("_DAT_MakeItem(" + std::to_string(fox_bell) + ", 1, 0, 16); DAT_AddItem()");
    clear_cell(south_of_mira());
    step_south();
    wait_for_turn();
    ASSERT_TRUE(std::filesystem::exists(interrupt_file()));
    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    clear_enemies();
    const auto pip = scene().bogey();
    ASSERT_TRUE(pip) << "the loaded floor brings Mira's double";
    const auto pip_body = actor_of(*pip);
    const auto mira_body = actor_of(*mira());
    ASSERT_TRUE(pip_body && mira_body);
    ASSERT_NEAR(ground_distance(*pip_body->draw_position(), *mira_body->draw_position()), double_distance, 0.05f);

    const math::point_t home = mira()->position();
    const math::vec3_t pip_before = *pip_body->draw_position();
    mira()->set_hp(mira()->max_hp(), true);
    game->key("Return");
    int lunging = 0;
    float pip_drift = 0;
    for (int frame = 0; frame < 600 && !(frame > 20 && turn_ready()); ++frame) {
        game->frames();
        if (!stands_on(*mira_body, home)) {
            ++lunging;
            pip_drift = std::max(pip_drift, ground_distance(*pip_body->draw_position(), pip_before));
        }
    }
    wait_for_turn();
    EXPECT_GT(lunging, 3) << "Mira's blow lunged";
    EXPECT_LT(pip_drift, 0.01f) << "Pip holds her place while Mira lunges";
    EXPECT_TRUE(stands_on(*mira_body, home));
    EXPECT_NEAR(ground_distance(*pip_body->draw_position(), *mira_body->draw_position()), double_distance, 0.05f)
        << "Pip is back beside Mira";
    shot("after_the_blow");
}

} // namespace
} // namespace test
