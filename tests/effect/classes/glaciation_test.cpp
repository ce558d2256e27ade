/*
 * Checks ice effects from the fan of directions up to whole glaciations and lines of crystals.
 * Crystals are CEffectModel meshes found through effects_of, while their shatter leaves
 * billboards: triangles for the shards and CBBAfter sparkles, told apart by dynamic_cast. Timed
 * tests open with frame(0) and then add steps up to just before and just after a deadline.
 * Positions and axes are compared by index, so they depend on the order in which crystals are
 * made.
 */
#include "effect/billboard.h"
#include "effect/classes/glaciation.h"
#include "effect/classes/ice_crystals.h"
#include "effect/engine/factory.h"
#include "effect/model.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using efEffect::CGlaciation;
using efEffect::CIce;
using testing::ElementsAre;

class Glaciation : public effect_recorder_t {
protected:
    // Counts the live billboards of a group that pick accepts. Null slots are filtered out first,
    // so pick may take a reference; a group without a batcher counts as 0.
    static std::size_t live_of_group(std::int32_t group, auto&& pick) {
        std::size_t n = 0;
        if (CVertexMgr* batcher = CVertexMgr::Find(group)) {
            for (CBillboard* made : batcher->Billboards()) {
                n += made != nullptr && pick(*made) ? 1 : 0;
            }
        }
        return n;
    }
    static void expect_near(math::vec3_t actual, math::vec3_t expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }
};

TEST_F(Glaciation, TheFanGoesUpThenRingsOfThreeSixNineAndSixOnTheGround) {
    // The 25 directions are 1 + 3 + 6 + 9 + 6, so the rings begin at indices 1, 4, 10 and 19.
    // Their elevations fall by an eighth of pi each time, from straight up to flat.
    const auto& dirs = CGlaciation::Directions();
    expect_near(dirs[0], {0, 1, 0});
    // Elevation 3 pi / 8 at azimuth 0; the last ring lies flat, turned 20 degrees.
    expect_near(dirs[1], {0.38268343f, 0.92387953f, 0});
    // Lying flat at 20 degrees, this is (cos 20, 0, sin 20).
    expect_near(dirs[19], {0.93969262f, 0, 0.34202014f});
    for (const math::vec3_t& d : dirs) {
        EXPECT_NEAR(math::length(d), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(dirs[4].y, std::sin(std::numbers::pi_v<float> / 4), 1e-6f);
    EXPECT_NEAR(dirs[10].y, std::sin(std::numbers::pi_v<float> / 8), 1e-6f);
}

TEST_F(Glaciation, CrystalsGrowAHundredthApartAllShatterAtTheDurationAndTheEffectEndsLater) {
    auto* ice = new CGlaciation({0, 0, 0}, 0.6, 0, 1);
    EXPECT_THAT(take_sounds(), ElementsAre("ef376", "ef051"));
    frame(0);
    frame(0.1);
    EXPECT_EQ(ice->CrystalCount(), 10) << "ten marks, ten crystals at once";
    std::vector<CEffectModel*> crystals = effects_of<CEffectModel>();
    ASSERT_EQ(crystals.size(), 10u);
    for (const CEffectModel* crystal : crystals) {
        // Ten crystals made at age 0.1 s have 0.6 - 0.1 = 0.5 s left. Later ones get less, which
        // is what makes them all shatter together.
        EXPECT_NEAR(crystal->lifetime, 0.5, 1e-9) << "every one expires at the duration";
    }
    // Straight up 24 s, the first ring a little lower.
    EXPECT_FLOAT_EQ(crystals[0]->animScale.a.y, 24.0f);
    // Height is 12 x (1 + elevation / 90 degrees): straight up gives 12 x 2 = 24, and the first
    // ring at 67.5 degrees gives 12 x 1.75 = 21.
    EXPECT_NEAR(crystals[1]->animScale.a.y, 12 * (1 + 0.75f), 1e-4f);
    // The rest in frames of a hundredth; every crystal's clock starts on the frame after the one that made it.
    for (int i = 0; i < 15; ++i) {
        frame(0.01);
    }
    // The age is 0.1 + 15 x 0.01 = 0.25 s, so 25 marks have passed, one for each direction of the
    // fan.
    EXPECT_EQ(ice->CrystalCount(), 25) << "stops at 25";
    EXPECT_EQ(effects_of<CEffectModel>().size(), 25u);
    std::vector<math::rectf_t> rects;
    ice->AppendRects(rects);
    EXPECT_EQ(rects.size(), 1u);
    std::vector<std::string> sounds;
    // These 38 steps lead from 0.25 s to 0.63 s, past the shatter at 0.6 s. Sounds are gathered
    // over all of them, so the check fixes their order but not their frame.
    for (int i = 0; i < 38; ++i) {
        const effect_frame_t step = frame(0.01);
        sounds.insert(sounds.end(), step.sounds.begin(), step.sounds.end());
    }
    EXPECT_TRUE(effects_of<CEffectModel>().empty()) << "all shattered by 0.63 s";
    EXPECT_GT(live_of_group(5, [](const CBillboard& b) { return dynamic_cast<const CTriangle*>(&b) != nullptr; }), 0u);
    EXPECT_THAT(sounds, ElementsAre("ef095", "ef376", "ef806", "ef803"));
    // AppendRects adds to the vector it is given, so the old rectangle must go first or the empty
    // check would see it.
    rects.clear();
    ice->AppendRects(rects);
    EXPECT_TRUE(rects.empty()) << "no rectangle after the shatter";
    // 0.63 + 1.85 = 2.48 s is still before the end at 0.6 + 1.9 = 2.5 s; the next step reaches it.
    frame(1.85);
    EXPECT_EQ(effects_of<CGlaciation>().size(), 1u);
    frame(0.02);
    EXPECT_TRUE(effects_of<CGlaciation>().empty()) << "ends at the duration + 1.9 s";
    EXPECT_TRUE(run_to_end(4));
}

TEST_F(Glaciation, AGlaciationThatStartsPastItsEndEnds) {
    // A start of -3 puts the age at 3 s, beyond the end at 2.5 s, so the first frame already
    // removes it.
    new CGlaciation({0, 0, 0}, 0.6, -3.0, 1);
    frame(0);
    EXPECT_TRUE(effects_of<CGlaciation>().empty());
}

TEST_F(Glaciation, AShatterSparklesOnlyWithACount) {
    for (const std::int32_t count : {0, 5}) {
        CEffectModel* crystal = efEffect::MakeIceCrystal({0, 0, 0}, {0, 1, 0}, 3, 12, 0.3, count);
        ASSERT_NE(crystal, nullptr);
        // The count travels with the crystal as its end argument and takes effect when the 0.3 s
        // lifetime runs out.
        EXPECT_EQ(crystal->endArgument, count);
        frame(0);
        frame(0.31);
        EXPECT_TRUE(effects_of<CEffectModel>().empty());
        const std::size_t sparkles =
            live_of_group(5, [](const CBillboard& b) { return dynamic_cast<const CBBAfter*>(&b) != nullptr; });
        // Five gives two sparkles and zero gives none, while the triangles below must appear in
        // both cases.
        EXPECT_EQ(sparkles, count == 0 ? 0u : 2u) << count;
        EXPECT_GT(live_of_group(5, [](const CBillboard& b) { return dynamic_cast<const CTriangle*>(&b) != nullptr; }),
                  0u);
        CEffect::ClearAll();
    }
}

TEST_F(Glaciation, AShardWithoutADirectionGrowsUpAndItsStarHasAThirdAlphaHalo) {
    CEffectModel* shard = efEffect::SpawnIceShard({0, 0, 0}, {0, 0, 0}, 1);
    ASSERT_NE(shard, nullptr);
    // A zero vector cannot be normalised, so the shard falls back to straight up.
    expect_near(shard->axis, {0, 1, 0});
    EXPECT_EQ(shard->endArgument, 17);
    EXPECT_THAT(take_sounds(), ElementsAre("ef376", "ef051"));
    CEffect::ClearAll();
    efEffect::SpawnCrossFlash({0, 0, 0}, 0xFF6464C8, 1.0, 4, 0.5f, 0.25);
    // The delay of 0.25 is exact in binary, so comparing the age with == is sound here.
    EXPECT_EQ(live_of_group(5, [](const CBillboard& b) { return b.initial.color == 0xFF6464C8u && b.age == -0.25; }),
              1u);
    // A third of alpha 0xFF is 85 = 0x55, with the colour bytes unchanged.
    EXPECT_EQ(live_of_group(5, [](const CBillboard& b) { return b.initial.color == 0x556464C8u; }), 1u);
}

TEST_F(Glaciation, FreezeNumbersBuildTheirGlaciationsAndEnd) {
    EffectParam param;
    param.number = 101;
    param.position = {0, 0, 5};
    held_effect_t held = CreateEffect(param);
    ASSERT_TRUE(held);
    EXPECT_FALSE(held.is_owned()) << "the table owns it; the caller watches";
    param.number = 146;
    held_effect_t longer = CreateEffect(param);
    ASSERT_TRUE(longer);
    // These numbers also build effects but return an empty handle, so the caller has nothing to
    // watch. The run to the end below covers them together with the two held ones.
    for (const std::int32_t number : {49, 338, 565, 671, 336, 337, 488, 669, 670, 688, 535}) {
        param.number = number;
        EXPECT_TRUE(effect_recipe_ready(number)) << number;
        EXPECT_FALSE(CreateEffect(param)) << number;
    }
    EXPECT_TRUE(run_to_end(6));
    // The handle outlives its effect and reports the end, so it can still be asked after the
    // effect has gone.
    EXPECT_TRUE(held.ended());
    EXPECT_TRUE(longer.ended());
}

// Takes over the helpers of Glaciation for the tests of ice lines, clusters and pillars.
class IceCrystals : public Glaciation {};

TEST_F(IceCrystals, ALongFirstFrameRunsAllSixStepsOfThreeLanes) {
    auto* ice = efEffect::SpawnIce({0, 0, 0}, 0, 1, 4);
    frame(0);
    frame(0.1);
    EXPECT_EQ(ice->Steps(), 6);
    const std::vector<CEffectModel*> crystals = effects_of<CEffectModel>();
    // 6 steps x 3 lanes x 4 crystals = 72. In each group of four the first stands upright and the
    // other three lean, so lane 0 is 0 to 3 and lane 1 starts at 4.
    ASSERT_EQ(crystals.size(), 72u);
    // Lane 0 of the first step stands 4 along +z; its side crystals tilt to +z, -z, +x, then the next lane goes on
    // with -x.
    expect_near(crystals[0]->pos, {0, 0, 4});
    expect_near(crystals[0]->axis, {0, 1, 0});
    // Side axes are (2, 5) normalised, and the length of that is the root of 4 + 25 = 29.
    const float k = 1 / std::sqrt(29.0f);
    expect_near(crystals[1]->axis, {0, 5 * k, 2 * k});
    expect_near(crystals[2]->axis, {0, 5 * k, -2 * k});
    expect_near(crystals[3]->axis, {2 * k, 5 * k, 0});
    // Crystal 5 is lane 1's first side crystal. Its lean to -x shows that the four tilts run on
    // from lane to lane and do not restart at +z.
    expect_near(crystals[5]->axis, {-2 * k, 5 * k, 0});
    // The second lane is to the side: (0, 0, 1) turned a quarter about the vertical is (1, 0, 0).
    expect_near(crystals[4]->pos, {4, 0, 4});
    // Eighteen glow points of three glows and a two-part star flash.
    EXPECT_EQ(frames.back().billboards[5], 90u);
    // 18 glow points x 5 give the 90 in group 5; group 2 gets 8 for each point, 18 x 8 = 144.
    EXPECT_EQ(frames.back().billboards[2], 144u);
}

TEST_F(IceCrystals, TheLineEndsAtEightTenthsWithShatterSoundsByStrength) {
    struct row_t {
        std::int32_t number;
        std::vector<std::string> sounds;
    };
    // Each number adds one sound to the list of the number before it.
    const std::vector<row_t> rows{
        {535, {"ef095", "ef376"}},
        {536, {"ef095", "ef376", "ef806"}},
        {537, {"ef095", "ef376", "ef806", "ef803"}},
    };
    for (const row_t& row : rows) {
        EffectParam param;
        param.number = row.number;
        (void)CreateEffect(param);
        EXPECT_THAT(take_sounds(), ElementsAre("ef376", "ef051"));
        frame(0);
        frame(0.79);
        EXPECT_EQ(effects_of<CIce>().size(), 1u);
        // 0.79 + 0.01 reaches the end at 0.8 s. Comparing this one frame's sounds requires the
        // shatter to sound in the same frame that removes the effect.
        EXPECT_EQ(frame(0.01).sounds, row.sounds) << row.number;
        EXPECT_TRUE(effects_of<CIce>().empty());
        CEffect::ClearAll();
    }
}

TEST_F(IceCrystals, ClustersAndPillarsStandWhereTheTablesSay) {
    efEffect::SpawnIceCluster({0, 0, 0}, 1, 6, 0);
    std::vector<CEffectModel*> made = effects_of<CEffectModel>();
    ASSERT_EQ(made.size(), 1u) << "only the centre";
    EXPECT_FLOAT_EQ(made[0]->animScale.a.y, 24 * 1.3f);
    CEffect::ClearAll();
    efEffect::SpawnIceCluster({0, 0, 0}, 5, 6, 0);
    made = effects_of<CEffectModel>();
    ASSERT_EQ(made.size(), 5u);
    // Index 0 is still the centre; the next crystal is offset by 0.65 x 6 = 3.9 along both ground
    // axes.
    expect_near(made[1]->pos, {3.9f, 0, -3.9f});
    CEffect::ClearAll();
    efEffect::SpawnIcePillars({1, 0, 2}, 6, 1);
    made = effects_of<CEffectModel>();
    ASSERT_EQ(made.size(), 5u);
    // The pillar starts 20 above the given point, and animPos.a below holds the point itself, on
    // the ground.
    expect_near(made[0]->pos, {1, 20, 2});
    EXPECT_FLOAT_EQ(made[0]->animScale.a.y, 12 * 1.4f) << "the centre one is the tallest";
    expect_near(made[0]->animPos.a, {1, 0, 2});
    EXPECT_TRUE(run_to_end(4));
}

} // namespace
} // namespace test
