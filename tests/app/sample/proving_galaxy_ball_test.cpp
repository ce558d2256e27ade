// Mira's galaxy blow on the proving ground's first floor: over the rat she strikes, a ball of stars winds its two arms
// for three seconds and then bursts there, sending its eight bolts out in every direction. The ball hangs higher than
// a cell is long, so from the camera it shows in front of Mira. FOLGRIN_SHOTS keeps a picture of the burst.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "effect/classes/large_attacks.h"
#include "effect/effect.h"
#include "effect/lightning.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace test {
namespace {

using namespace velmora;

/// Mira's galaxy blow: its motion plays the proving ground's row of the galaxy ball.
constexpr gameid::SKILL_ID galaxy_blow = 0x10000C42;

template <class Effect>
const Effect* first_in_table() {
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        if (const auto* effect = dynamic_cast<const Effect*>(CEffect::TableEntry(slot))) {
            return effect;
        }
    }
    return nullptr;
}

float horizontal_distance(const math::vec3_t& a, const math::vec3_t& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

template <class Effect>
std::size_t in_table() {
    std::size_t count = 0;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        count += dynamic_cast<const Effect*>(CEffect::TableEntry(slot)) != nullptr ? 1 : 0;
    }
    return count;
}

class ProvingGalaxyBall : public cellars_fixture_t {
protected:
    ProvingGalaxyBall() : cellars_fixture_t("galaxy_ball", ground_t::proving) {}
};

TEST_F(ProvingGalaxyBall, TheBallOfStarsBurstsIntoBoltsAfterThreeSeconds) {
    constexpr double winding = 3.0;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto rat = rat_ahead(1);
    ASSERT_TRUE(rat);
    game->frames(30);
    const auto rat_actor = stage().stage().find_actor(rat->id());
    ASSERT_TRUE(rat_actor);
    const math::vec3_t rat_at = *rat_actor->position();
    std::optional<math::vec3_t> ball_at;

    const info::skillinf_t* record = info::skillinf_lookup(galaxy_blow);
    ASSERT_TRUE(record != nullptr && record->id == galaxy_blow);
    scene().push_handover({.skill = record, .key = 0});
    int began = -1;
    int ended = -1;
    std::size_t bolts_before = 0;
    std::size_t bolts_after = 0;
    for (int frame = 0; frame < 6 * 60 && ended < 0; ++frame) {
        const std::size_t bolts = in_table<CLightningVolt>();
        game->frames();
        const bool winding_now = in_table<efEffect::CGalaxyBall>() != 0;
        if (winding_now && began < 0) {
            began = frame;
            ball_at = first_in_table<efEffect::CGalaxyBall>()->centre();
        }
        if (!winding_now && began >= 0) {
            ended = frame;
            bolts_before = bolts;
            bolts_after = in_table<CLightningVolt>();
        }
    }
    ASSERT_GE(began, 0) << "the ball of stars came\n" << log_text();
    ASSERT_GE(ended, 0) << "and burst";
    ASSERT_TRUE(ball_at);
    // The effect stands where it strikes, drawn a little toward the eye.
    EXPECT_LT(horizontal_distance(*ball_at, rat_at), 0.5f) << "it winds over the rat, not over Mira";
    EXPECT_GT(ball_at->y, rat_at.y) << "above the floor";
    EXPECT_NEAR((ended - began) / 60.0, winding, 0.05) << "it winds for three seconds";
    EXPECT_GE(bolts_after, bolts_before + efEffect::CGalaxyBall::bolts) << "its bolts fly out as it bursts";
    game->frames(6);
    shot("burst");
    wait_for_turn();
}

} // namespace
} // namespace test
