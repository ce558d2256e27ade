/*
 * Spins up the rotating attack, made of two cones turning against each other, a ring effect
 * beneath them and sprays of sparks, and checks its timing and proportions. The carrier creates
 * the cones and the ring effect on construction and fires sparks from its updates. The helpers
 * pick out the parts from shared lists by scale and colour, so changing either in the effect
 * changes what they find.
 */
#include "effect/classes/rotate_attack.h"
#include "effect/classes/spinning_hits.h"
#include "effect/model.h"
#include "effect/support/effect_lists.h"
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
    /// The two spinning cones (the ring bands under them start flat).
    static std::vector<CEffectModel*> cones() {
        std::vector<CEffectModel*> found;
        for (CEffectModel* model : effects_of<CEffectModel>()) {
            if (model->initial.scale.x > 0) {
                found.push_back(model);
            }
        }
        return found;
    }
    /// The hit sparks: red, unlike the white wind swirls of the ring bands.
    static std::size_t sparks() {
        std::size_t count = 0;
        for (const CBillboard* quad : quads_of(5)) {
            // The mask drops the alpha byte, so a spark counts however far it has faded.
            count += (quad->initial.color & 0xFFFFFFu) == 0xC83232u ? 1 : 0;
        }
        return count;
    }
};

TEST_F(RotateAttack, SparksFireEveryTenthUntilThreeTenthsBeforeTheEnd) {
    new CRotateAttack({0, 0, 0}, 0xC8C83232, 0xC8C84132, 0xC8C83232, 1.3, 3, 9);
    const std::vector<efEffect::CRotateHit*> rings = effects_of<efEffect::CRotateHit>();
    ASSERT_EQ(rings.size(), 1u);
    // 1.3 - 0.3: the rings stop together with the sparks, while the cones keep the full 1.3 s.
    EXPECT_DOUBLE_EQ(rings[0]->Duration(), 1.0);
    EXPECT_EQ(rings[0]->Colour(), 0xC8C83232u);
    // Two cones, each turning 2.6 times over their 1.3 s.
    const std::vector<CEffectModel*> spun = cones();
    ASSERT_EQ(spun.size(), 2u);
    // 1.3 x 4π is 5.2π radians, or 2.6 turns; the second cone has the opposite sign and turns the
    // other way.
    EXPECT_FLOAT_EQ(spun[0]->animAngle.a, 1.3f * 4 * std::numbers::pi_v<float>);
    EXPECT_FLOAT_EQ(spun[1]->animAngle.a, -1.3f * 4 * std::numbers::pi_v<float>);
    frame(0);
    // A long frame over three periods fires three sprays of twelve sparks.
    frame(0.35);
    EXPECT_EQ(sparks(), 36u);
    // Twelve frames of 0.05 s add 0.6 s to the 0.35 s already run, which stops one frame before
    // the end.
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
    for (const CEffectModel* cone : cones()) {
        scales.push_back(cone->initial.scale);
    }
    // 9 / 3 = 3, and the other measure is 1.5 times that. The first cone is tall and narrow, the
    // second low and wide, in the order they were made.
    EXPECT_THAT(scales, testing::ElementsAre(math::vec3_t{3, 4.5f, 3}, math::vec3_t{4.5f, 3, 4.5f}));
    const std::vector<efEffect::CRotateHit*> rings = effects_of<efEffect::CRotateHit>();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->Size(), 9.0f);
    EXPECT_THAT(take_sounds(), testing::ElementsAre("ef060", "ef073", "ef704", "ef810"));
}

} // namespace
} // namespace test
