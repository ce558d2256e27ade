// Mira's galaxy blow on the proving ground's first floor: above her a ball of stars winds its two arms for three
// seconds and then bursts, sending its eight bolts out in every direction. FOLGRIN_SHOTS keeps a picture of the
// burst.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "data/tables/skill.h"
#include "effect/classes/large_attacks.h"
#include "effect/effect.h"
#include "effect/lightning.h"

#include <gmock/gmock.h>

#include <cstdint>

namespace test {
namespace {

using namespace velmora;

/// Mira's galaxy blow: its motion plays the proving ground's row of the galaxy ball.
constexpr gameid::SKILL_ID galaxy_blow = 0x10000C42;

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
    ASSERT_TRUE(rat_ahead(1));
    game->frames(30);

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
        }
        if (!winding_now && began >= 0) {
            ended = frame;
            bolts_before = bolts;
            bolts_after = in_table<CLightningVolt>();
        }
    }
    ASSERT_GE(began, 0) << "the ball of stars came\n" << log_text();
    ASSERT_GE(ended, 0) << "and burst";
    EXPECT_NEAR((ended - began) / 60.0, winding, 0.05) << "it winds for three seconds";
    EXPECT_GE(bolts_after, bolts_before + efEffect::CGalaxyBall::bolts) << "its bolts fly out as it bursts";
    game->frames(6);
    shot("burst");
    wait_for_turn();
}

} // namespace
} // namespace test
