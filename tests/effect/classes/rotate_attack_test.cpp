#include "effect/classes/rotate_attack.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace test {
namespace {

using efEffect::CRotateAttack;

class RotateAttack : public effect_recorder_t {
protected:
    RotateAttack() {
        efEffect::RotateAttackHooks().rotateHit = [this](const math::vec3_t&, std::uint32_t, double duration,
                                                         float size) {
            rings.push_back({duration, size});
        };
    }
    ~RotateAttack() override { efEffect::RotateAttackHooks() = {}; }

    struct rings_t {
        double duration;
        float size;
    };
    std::vector<rings_t> rings;
};

TEST_F(RotateAttack, SparksFireEveryTenthUntilThreeTenthsBeforeTheEnd) {
    new CRotateAttack({0, 0, 0}, 0xC8C83232, 0xC8C84132, 0xC8C83232, 1.3, 3, 9);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_DOUBLE_EQ(rings[0].duration, 1.0);
    // Two cones, each turning 2.6 times over their 1.3 s.
    const std::vector<CEffectModel*> cones = effects_of<CEffectModel>();
    ASSERT_EQ(cones.size(), 2u);
    EXPECT_FLOAT_EQ(cones[0]->animAngle.a, 1.3f * 4 * std::numbers::pi_v<float>);
    EXPECT_FLOAT_EQ(cones[1]->animAngle.a, -1.3f * 4 * std::numbers::pi_v<float>);
    frame(0);
    // A long frame over three periods fires three sprays of twelve sparks.
    frame(0.35);
    EXPECT_EQ(billboards(5), 36u);
    for (int i = 0; i < 12; ++i) {
        frame(0.05);
    }
    EXPECT_EQ(effects_of<CRotateAttack>().size(), 1u) << "0.95 s";
    frame(0.05);
    EXPECT_TRUE(effects_of<CRotateAttack>().empty()) << "the frame that reaches 1.0 s";
}

TEST_F(RotateAttack, TheSweepOfSizeNineHasConesOfAThirdOfIt) {
    efEffect::SpawnRotateAttack({0, 0, 0}, 9);
    std::vector<math::vec3_t> scales;
    for (const CEffectModel* cone : effects_of<CEffectModel>()) {
        scales.push_back(cone->initial.scale);
    }
    EXPECT_THAT(scales, testing::ElementsAre(math::vec3_t{3, 4.5f, 3}, math::vec3_t{4.5f, 3, 4.5f}));
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].size, 9.0f);
    EXPECT_THAT(take_sounds(), testing::ElementsAre("ef060", "ef073", "ef704", "ef810"));
}

} // namespace
} // namespace test
