#include "effect/billboard.h"
#include "effect/classes/status_signs.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using testing::ElementsAre;

class StatusSigns : public effect_recorder_t {
protected:
    static std::vector<CBillboard*> live(std::int32_t group) {
        std::vector<CBillboard*> found;
        if (const CVertexMgr* batcher = CVertexMgr::Find(group)) {
            for (CBillboard* b : batcher->Billboards()) {
                if (b != nullptr) {
                    found.push_back(b);
                }
            }
        }
        return found;
    }
};

TEST_F(StatusSigns, AComboFlashSpraysTwelveFlashesAtThreeFifthsOfTheAlpha) {
    efEffect::SpawnComboFlash(4, 0.3, {0, 2, 0}, 0xC8C83232, 5);
    const std::vector<CBillboard*> made = live(4);
    ASSERT_EQ(made.size(), 12u);
    for (const CBillboard* flash : made) {
        // 0xC8 x 0.6 = 120.
        EXPECT_EQ(flash->initial.color, 0x78C83232u);
        EXPECT_DOUBLE_EQ(flash->age, -0.3);
        EXPECT_LE(std::hypot(flash->initial.pos.x, flash->initial.pos.y - 2, flash->initial.pos.z), 4.0f + 1e-4f);
        EXPECT_GE(flash->animSize.a.x, 1.5f - 1e-5f);
        EXPECT_LE(flash->animSize.a.x, 3.0f + 1e-5f);
    }
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(StatusSigns, ASealTurnsTwoCirclesOppositeWays) {
    efEffect::SpawnMagicBurst({0, 0, 0}, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef096b", "ef098"));
    const std::vector<CBillboard*> made = live(5);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FLOAT_EQ(made[0]->animSize.a.x, 4.0f);
    EXPECT_FLOAT_EQ(made[1]->animSize.a.x, 3.2f);
    EXPECT_LT(made[0]->animRotation.a * made[1]->animRotation.a, 0.0f) << "opposite ways";
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(StatusSigns, AWebOpensOverTheUnitAndOnTheFloor) {
    efEffect::SpawnWebBurst({1, 0, 1}, 2);
    EXPECT_THAT(take_sounds(), ElementsAre("ef044", "ef048"));
    const std::vector<CBillboard*> made = live(5);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->initial.pos, (math::vec3_t{1, 2, 1}));
    EXPECT_FLOAT_EQ(made[0]->animSize.a.x, 4.0f);
    EXPECT_EQ(made[1]->initial.pos, (math::vec3_t{1, 0.05f, 1}));
    EXPECT_FLOAT_EQ(made[1]->animSize.a.x, 5.0f);
    EXPECT_TRUE(run_to_end(2));
}

} // namespace
} // namespace test
