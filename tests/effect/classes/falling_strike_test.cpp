/*
 * Steps a falling model, musical notes, pillar rings and splash bursts through chosen frame times
 * and checks their height, scale, sheet cell and start delay. Delays appear as negative elapsed
 * times or ages, so the timing of a whole burst can be read straight after spawning, before a
 * frame has run. Tests that spawn more than once clear the live effects in between, because their
 * counts cover whatever is alive. The strike also needs a model on disk, which the fixture
 * provides before each test.
 */
#include "device/model/model.h"
#include "device/support/x_models.h"
#include "effect/billboard.h"
#include "effect/classes/falling_strike.h"
#include "effect/classes/smoke.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CCorvoStrike;
using testing::ElementsAre;

class FallingStrike : public effect_recorder_t {
protected:
    // The strike looks for its mesh while it is constructed, so the file has to exist before a
    // test body starts.
    FallingStrike() { (void)write_model("effect/obj033.x", x_square()); }
};

TEST_F(FallingStrike, DropsSquashesOnImpactAndFades) {
    // The model drops from 25 to 12.5 in 0.25 s. At that pace it lands at 0.5 s, inside the long
    // frame from 0.25 to 0.675 s, so that one frame carries both the landing and part of the
    // squash.
    auto* strike = new CCorvoStrike({0, 0, 0}, 7, 0);
    EXPECT_THAT(take_sounds(), ElementsAre("ef70z"));
    ASSERT_TRUE(strike->Mesh().model);
    frame(0);
    EXPECT_FLOAT_EQ(strike->ModelHeight(), 25);
    EXPECT_TRUE(frame(0.25).sounds.empty());
    EXPECT_FLOAT_EQ(strike->ModelHeight(), 12.5f);
    // A long frame over the landing: one impact.
    EXPECT_THAT(frame(0.425).sounds, ElementsAre("ef060", "ef061", "ef803"));
    EXPECT_EQ(effects_of<efEffect::CSmoke>().size(), 2u);
    // 0.675 s: at its flattest, twice as wide and half as high.
    EXPECT_NEAR(strike->ModelScale().x, 2, 1e-5);
    EXPECT_NEAR(strike->ModelScale().y, 0.5, 1e-5);
    // The silence shows that the landing is not repeated in a later frame.
    EXPECT_TRUE(frame(0.2).sounds.empty());
    EXPECT_EQ(strike->ModelScale(), (math::vec3_t{1, 1, 1})) << "0.875 s";
    frame(0.375);
    EXPECT_FLOAT_EQ(strike->Mesh().alphaA, 0.5f) << "1.25 s";
    frame(0.25);
    EXPECT_TRUE(effects_of<CCorvoStrike>().empty()) << "1.5 s";
}

TEST_F(FallingStrike, EndsAtOnceWithoutItsModel) {
    // Overwrites the fixture's model with an empty file, so the strike finds no mesh and is gone
    // after its first update.
    write_file(game_folder() / "mesh" / "effect" / "obj033.x", "");
    new CCorvoStrike({0, 0, 0}, 7, 0);
    frame(0);
    EXPECT_TRUE(effects_of<CCorvoStrike>().empty());
}

TEST_F(FallingStrike, NotesTakeTheirCellOfTheSheet) {
    struct case_t {
        std::int32_t index;
        math::vec4_t uv;
    };
    // The sheet has 4 x 4 cells of 0.25, counted along the rows: 6 is column 2, row 1, so its
    // corner is at (0.5, 0.25). Indices outside 0 to 15 wrap round: -1 becomes 15 and 17 becomes
    // 1.
    for (const auto& [index, uv] :
         {case_t{0, {0, 0, 0.25f, 0.25f}}, case_t{6, {0.5f, 0.25f, 0.75f, 0.5f}}, case_t{15, {0.75f, 0.75f, 1, 1}},
          case_t{-1, {0.75f, 0.75f, 1, 1}}, case_t{17, {0.25f, 0, 0.5f, 0.25f}}}) {
        efEffect::SpawnMusicalNote({0, 0, 0}, index, 1);
        const CVertexMgr* batcher = CVertexMgr::Find(2);
        ASSERT_NE(batcher, nullptr);
        ASSERT_EQ(batcher->BillboardCount(), 1u);
        for (const CBillboard* note : batcher->Billboards()) {
            if (note != nullptr) {
                EXPECT_EQ(note->initial.uv, uv) << index;
            }
        }
        // The next pass expects exactly one billboard in the group, so this note must go first.
        CEffect::ClearAll();
    }
}

TEST_F(FallingStrike, APillarRingRisesAndSinksWhileItWidens) {
    CEffectModel* ring = efEffect::SpawnPillarRing({0, 0, 0}, 0xFF5AC8FF, 4, 8, 1, 5, 0.5, 0.1);
    ASSERT_NE(ring, nullptr);
    EXPECT_DOUBLE_EQ(ring->elapsed, -0.1);
    EXPECT_TRUE(ring->cullBack);
    frame(0);
    // Uses up the delay of 0.1 s, so the next frame is counted from the start of the ring's life.
    frame(0.1);
    frame(0.25);
    // 0.25 s of 0.5: half the radius, the whole height.
    EXPECT_NEAR(ring->scale.x, 2, 1e-5);
    EXPECT_NEAR(ring->scale.y, 8, 1e-5);
    EXPECT_FALSE(efEffect::SpawnPillarRing({0, 0, 0}, 0xFF5AC8FF, 4, 8, 1, 2, 0.5, 0)->cullBack);
}

TEST_F(FallingStrike, ASplashRisesInSixRoundsAndAPillarBurstWaitsForItsDelay) {
    efEffect::SpawnSplashImpact({0, 0, 0}, 2);
    // Six cylinder bursts, 0.05 s apart in two rounds 0.2 s apart, then the two flat rings 0.07 s apart.
    std::vector<double> starts;
    for (const CEffectModel* model : effects_of<CEffectModel>()) {
        starts.push_back(model->elapsed);
    }
    using testing::DoubleNear;
    EXPECT_THAT(starts, ElementsAre(0.0, DoubleNear(-0.05, 1e-12), DoubleNear(-0.1, 1e-12), DoubleNear(-0.2, 1e-12),
                                    DoubleNear(-0.25, 1e-12), DoubleNear(-0.3, 1e-12), 0.0, DoubleNear(-0.07, 1e-12)));
    EXPECT_EQ(effects_of<efEffect::CSmoke>().size(), 2u);
    EXPECT_THAT(take_sounds(), ElementsAre("se910", "ef060", "ef073"));
    CEffect::ClearAll();

    efEffect::SpawnPillarBurst({0, 0, 0}, 2, 0.5);
    const std::vector<CEffectModel*> rings = effects_of<CEffectModel>();
    ASSERT_EQ(rings.size(), 4u);
    for (const CEffectModel* ring : rings) {
        EXPECT_DOUBLE_EQ(ring->elapsed, -0.5);
    }
    // The six wind rings start 0.25 s after the delay, 0.08 s apart.
    std::vector<double> winds;
    // The age filter picks out the wind rings, as the other billboards here wait 0.7 s or less.
    // The first ring waits 0.5 + 0.25 = 0.75 s and the sixth 0.75 + 5 x 0.08 = 1.15 s.
    for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
        if (b != nullptr && b->age < -0.7) {
            winds.push_back(b->age);
        }
    }
    EXPECT_THAT(winds, ElementsAre(-0.75, DoubleNear(-0.83, 1e-12), DoubleNear(-0.91, 1e-12), DoubleNear(-0.99, 1e-12),
                                   DoubleNear(-1.07, 1e-12), DoubleNear(-1.15, 1e-12)));
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
