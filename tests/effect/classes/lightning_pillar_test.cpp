#include "effect/classes/lightning_pillar.h"
#include "effect/lightning.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using efEffect::CHoumeizan;

class LightningPillar : public effect_recorder_t {};

TEST_F(LightningPillar, EndsWithItsTwentiethBurstEvenInALongFrame) {
    auto* pillar = new CHoumeizan({0, 0, 0}, 6);
    EXPECT_THAT(take_sounds(), testing::ElementsAre("ef077", "ef078b", "ef153", "ef933", "ef931", "ef930", "ef803"));
    frame(0);
    frame(0.11);
    EXPECT_EQ(pillar->Bursts(), 5);
    // Twenty bursts fall due, fifteen are left.
    frame(0.5);
    EXPECT_TRUE(effects_of<CHoumeizan>().empty());
    // Four corner bolts and two a burst.
    EXPECT_EQ(effects_of<::CLightningVolt>().size(), 4u + 2 * 20);
}

TEST_F(LightningPillar, TheBurstsFaceTheViewer) {
    struct case_t {
        math::vec3_t look;
        math::vec3_t ground;
        math::vec3_t turned;
    };
    const float half = std::sqrt(0.5f);
    for (const auto& [look, ground, turned] :
         {case_t{{0, -1, 0}, {1, 0, 0}, {1, 0, 0}}, case_t{{0, 1, 0}, {0, 0, 1}, {0, 0, 1}},
          case_t{{0, 0, 1}, {1, 0, 0}, {1, 0, 0}}, case_t{{0, -half, half}, {1, 0, 0}, {1, 0, 0}}}) {
        const math::vec3_t out = transform_normal(ground, efEffect::FacingTurn(look));
        EXPECT_NEAR(out.x, turned.x, 1e-5);
        EXPECT_NEAR(out.y, turned.y, 1e-5);
        EXPECT_NEAR(out.z, turned.z, 1e-5);
    }
    // Looking along the ground, the plane stands up: the ground's depth axis becomes the vertical.
    const math::vec3_t depth = transform_normal({0, 0, 1}, efEffect::FacingTurn({0, 0, 1}));
    EXPECT_NEAR(std::fabs(depth.y), 1, 1e-5);
}

} // namespace
} // namespace test
