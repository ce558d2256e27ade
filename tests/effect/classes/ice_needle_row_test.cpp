#include "effect/billboard.h"
#include "effect/classes/ice_needle_row.h"
#include "effect/model.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CIceNeedle2;
using testing::ElementsAre;

class IceNeedleRow : public effect_recorder_t {};

TEST_F(IceNeedleRow, OneCrystalStandsHalfASecondShattersAndEndsTheRow) {
    new CIceNeedle2({1, 0, 0}, {1, 0, 0}, 1, 1.6f);
    frame(0);
    EXPECT_THAT(frame(0.05).sounds, ElementsAre("ef051"));
    const auto crystals = effects_of<CEffectModel>();
    ASSERT_EQ(crystals.size(), 2u);
    EXPECT_EQ(crystals[0]->initial.pos, (math::vec3_t{1, 0.3f, 0}));
    EXPECT_EQ(crystals[0]->endArgument, 3) << "twice the scale, rounded down";
    EXPECT_THAT(crystals[0]->model.segments, testing::AnyOf(3u, 4u));
    // The vertex alpha runs from 255 at the foot to nothing at the tip.
    const auto vertices = crystals[0]->model.Vertices();
    EXPECT_EQ(vertices.front().diffuse >> 24, 255u);
    EXPECT_EQ(vertices.back().diffuse >> 24, 0u);
    std::vector<std::string> sounds;
    while (!effects_of<CIceNeedle2>().empty() && frames.size() < 100) {
        const effect_frame_t& f = frame(0.05);
        sounds.insert(sounds.end(), f.sounds.begin(), f.sounds.end());
    }
    EXPECT_THAT(sounds, ElementsAre("ef095", "ef376")) << "once, in the update that ends it";
    // A crystal's clock starts on the frame after the one that made it.
    frame(0.05);
    EXPECT_TRUE(effects_of<CEffectModel>().empty());
    // Each crystal broke into shards and threw two sparkles and four flakes.
    std::size_t flakes = 0;
    for (const CBillboard* quad : quads_of(5)) {
        flakes += quad->initial.color == 0xC86464C8u ? 1 : 0;
    }
    EXPECT_EQ(flakes, 8u);
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(IceNeedleRow, AShatterWithoutCountOnlyBreaksTheCrystal) {
    ModelParam param;
    param.colorA = 0x006464C8;
    param.colorB = 0x006464C8;
    auto* crystal = new CEffectModel(param, 5, 0.5);
    ASSERT_TRUE(crystal->model.BuildSphereBand(3, 2, 0, 3.14159f));
    EXPECT_FALSE(efEffect::IceNeedleShatter(*crystal, 0));
    for (const CBillboard* quad : quads_of(5)) {
        EXPECT_NE(dynamic_cast<const CTriangle*>(quad), nullptr) << "shards only";
    }
    EXPECT_FALSE(quads_of(5).empty());
    delete crystal;
}

TEST_F(IceNeedleRow, ALateFrameRaisesEveryCrystalThatFellDueEachAsFarIntoItsLife) {
    auto* row = new CIceNeedle2({0, 0, 0}, {0, 0, 2}, 5, 1);
    frame(0);
    frame(0.2001);
    EXPECT_EQ(row->NeedlesMade(), 4);
    const auto crystals = effects_of<CEffectModel>();
    ASSERT_EQ(crystals.size(), 8u);
    for (std::size_t g = 0; g < 4; ++g) {
        EXPECT_NEAR(crystals[2 * g]->elapsed, 0.2001 - 0.05 * static_cast<double>(g), 1e-9);
        EXPECT_NEAR(crystals[2 * g]->initial.pos.z, 3.0f * static_cast<float>(g), 1e-5f);
    }
    // The last crystal falls due at 0.25 s and lives to 0.7 s, where the row ends.
    frame(0.45);
    EXPECT_EQ(row->NeedlesMade(), 5);
    frame(0.05);
    EXPECT_TRUE(effects_of<CIceNeedle2>().empty());
}

} // namespace
} // namespace test
