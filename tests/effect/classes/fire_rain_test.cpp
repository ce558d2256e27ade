/*
 * Follows falling stones, slanted fireballs and the rain that sends them down with impacts and a
 * rumble, together with the sprites and debris of an impact. The rain is driven by ticks: it first
 * spawns fireballs, then impacts inside a time window, then a sound, and ends at 3.2 s. Frame
 * lengths are chosen to stop just before or after these moments, so changing one shifts the checks
 * after it. Unlike held fireballs, the ones here enter the effect table when they are constructed.
 */
#include "device/model/model.h"
#include "device/support/x_models.h"
#include "effect/billboard.h"
#include "effect/classes/explosion.h"
#include "effect/classes/fire_rain.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"
#include "field/map/field_map.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace test {
namespace {

using efEffect::CCatasStone;
using efEffect::CSpecialFire;
using efEffect::CSpFire;
using testing::ElementsAre;

class FireRain : public effect_recorder_t {
protected:
    // Finds the billboards of one type in a group. The cast gives null for an empty slot as well
    // as for another type, so both drop out, and a group without a manager gives an empty list.
    // CBillboard matches all that are there, CBBSprite the sprites alone.
    template <class T>
    static std::vector<T*> billboards_of(std::int32_t group) {
        std::vector<T*> found;
        if (CVertexMgr* batcher = CVertexMgr::Find(group)) {
            for (CBillboard* made : batcher->Billboards()) {
                if (auto* typed = dynamic_cast<T*>(made)) {
                    found.push_back(typed);
                }
            }
        }
        return found;
    }
};

TEST_F(FireRain, AStoneFallsOnASquareAndTurnsOnceOverItsLife) {
    // The model must be written before the stone is made, because the stone has its mesh straight
    // after construction.
    write_model("stone.x", x_square());
    auto* stone = new CCatasStone(u"stone", {1, 1, 1}, {0, 10, 0}, -30, 2 * std::numbers::pi_v<float>, 2.0);
    ASSERT_NE(stone->Mesh().model, nullptr);
    frame(0);
    frame(1.0);
    // Half of the 2 s life has passed, and the fall goes with its square: 30 x 0.5 x 0.5 = 7.5
    // below the start at 10. The turn is even, so half the life gives half a circle.
    EXPECT_NEAR(stone->Position().y, 10 - 7.5f, 1e-4f);
    EXPECT_NEAR(stone->Spin() - stone->SpinStart(), std::numbers::pi_v<float>, 1e-4f);
    const math::matrix_t& placed = stone->Mesh().model->model()->placement();
    // Row 3 of the matrix holds the translation, so this shows that the drawn mesh follows the
    // stone's position.
    EXPECT_NEAR(placed.m[3][1], 2.5f, 1e-4f);
    frame(1.0);
    EXPECT_TRUE(effects_of<CCatasStone>().empty()) << "ends when its time is up";
    new CCatasStone(u"missing", {1, 1, 1}, {0, 0, 0}, -30, 0, 2.0);
    frame(0);
    EXPECT_TRUE(effects_of<CCatasStone>().empty()) << "a stone without its model ends at once";
}

TEST_F(FireRain, FireballsFallFromThirtyUnitsAlongTheirSlant) {
    struct row_t {
        float angle;
        math::vec3_t start;
    };
    // sin and cos of 27 degrees times 30: 13.62 and 26.73.
    for (const auto& [angle, start] : {row_t{0, {0, 30, -1}}, row_t{-0.4712389f, {-13.619714f, 26.730195f, -1}}}) {
        auto* ball = new CSpFire({0, 0, 0}, 4, angle, 30, 0.8);
        EXPECT_NEAR(ball->start().x, start.x, 1e-4f);
        EXPECT_NEAR(ball->start().y, start.y, 1e-4f);
        EXPECT_NEAR(ball->start().z, start.z, 1e-4f);
        EXPECT_EQ(ball->target(), (math::vec3_t{0, 0, -1}));
        std::vector<math::rectf_t> rects;
        ball->AppendRects(rects);
        // A ball that has just been made adds no rectangles.
        EXPECT_TRUE(rects.empty());
    }
    // The second ball's sounds fall within the 0.05 s in which a name is heard once.
    EXPECT_THAT(take_sounds(), ElementsAre("ef064", "ef063"));
    EXPECT_EQ(effects_of<CSpFire>().size(), 2u) << "they enter the table themselves";
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(FireRain, RainThenImpactsThenARumbleAndTheEnd) {
    auto* rain = new CSpecialFire({0, 0, 0}, -0.4712389f);
    EXPECT_THAT(take_sounds(), ElementsAre("ef147", "ef148"));
    frame(0);
    frame(0.1);
    // Six ticks of 0.015 s.
    EXPECT_EQ(effects_of<CSpFire>().size(), 6u);
    // Brings the rain to 0.75 s, the edge of the impact window, where no impact has been made yet.
    frame(0.65);
    EXPECT_EQ(rain->Impacts(), 0);
    frame(0.1);
    // From 0.75 to 0.85 s: the frame runs its two ticks of 0.05 s once inside the impact window.
    EXPECT_EQ(rain->Impacts(), 2);
    frame(1.1);
    // Runs from 1.95 to 2.05 s, so the rumble has to start within this frame.
    const effect_frame_t rumble = frame(0.1);
    EXPECT_THAT(rumble.sounds, testing::Contains("ef077b"));
    // Ends at 3.25 s, just past the rain's own end.
    frame(1.2);
    EXPECT_TRUE(effects_of<CSpecialFire>().empty()) << "ends at 3.2 s";
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(FireRain, ExplosionSpritesPlayTheSheetOnceAndHoldItsLastFrame) {
    ASSERT_TRUE(efEffect::SpawnExplosionSprite({0, 0, 0}, false, 0.6, 2, 0));
    const std::vector<CBBSprite*> sprites = billboards_of<CBBSprite>(5);
    ASSERT_EQ(sprites.size(), 1u);
    // One call makes two sprites, one in each group.
    EXPECT_EQ(billboards_of<CBBSprite>(2).size(), 1u);
    const SpriteAnim& anim = sprites[0]->anim;
    EXPECT_EQ(anim.mode, 2);
    EXPECT_EQ(anim.frameCount, 16);
    math::vec4_t cell;
    // Sixteen cells in 0.6 s last 0.0375 s each, so 0.59 s falls in cell 15: column 3, row 3, with
    // its corner at 0.75 on both axes.
    ASSERT_TRUE(anim.CellRect(0.59, cell));
    EXPECT_FLOAT_EQ(cell.x, 0.75f) << "the last cell of the 4 x 4 sheet";
    EXPECT_FLOAT_EQ(cell.y, 0.75f);
}

TEST_F(FireRain, BallisticBurstsThrowTheirCountAndImpactsPickStonesOrSparks) {
    // A count of 0 still reports success; it is not treated as an error.
    EXPECT_TRUE(efEffect::SpawnBallisticBurst(u"stone_01", {0, 0, 0}, 1, 10, 1, 0xFFC86432, 2, 0, false, 0));
    EXPECT_EQ(frame(0).billboards[2], 0u) << "a count of 0 makes nothing";
    efEffect::SpawnBallisticBurst(u"stone_01", {0, 0, 0}, 1, 10, 1, 0xFFC86432, 2, 8, false, 0.5);
    const std::vector<CBillboard*> thrown = billboards_of<CBillboard>(2);
    ASSERT_EQ(thrown.size(), 8u);
    for (const CBillboard* made : thrown) {
        // The delay of 0.5 s becomes a negative age: the stones exist at once and wait.
        EXPECT_EQ(made->age, -0.5);
        EXPECT_FLOAT_EQ(made->animPos.b.y, -20.0f) << "pulled down at twice the speed";
        // Up at one to two times the speed, give or take the height of its start in the ball.
        EXPECT_GE(made->animPos.a.y, 9.0f);
        EXPECT_LE(made->animPos.a.y, 21.0f);
    }
    CEffect::ClearAll();
    efEffect::SpawnFireImpact({0, 0, 0}, true, 0.5, 6, 12, false);
    EXPECT_EQ(billboards_of<CBillboard>(2).size(), 16u) << "two bursts of eight stones";
    EXPECT_EQ(effects_of<efEffect::CExplode>().size(), 1u);
    // Removes the stones and the explosion of the first impact, so that what is counted next comes
    // from the spark impact alone.
    CEffect::ClearAll();
    efEffect::SpawnFireImpact({0, 0, 0}, false, 0.5, 6, 12, false);
    EXPECT_TRUE(effects_of<efEffect::CExplode>().empty());
    // The column, the glow, eight sparks and the flash.
    EXPECT_EQ(billboards_of<CBillboard>(5).size(), 11u);
}

TEST_F(FireRain, FireRainNumbersRunToTheirEnds) {
    EffectParam param;
    param.number = 98;
    held_effect_t held = CreateEffect(param);
    ASSERT_TRUE(held);
    // This handle does not own its effect, which is already in the table and needs no call to
    // enter it; it can still tell when the effect has ended. The other three numbers hand back an
    // empty handle.
    EXPECT_FALSE(held.is_owned());
    for (const std::int32_t number : {382, 668, 686}) {
        param.number = number;
        EXPECT_FALSE(CreateEffect(param)) << number;
    }
    // All four numbers run side by side here, so the limit has to cover the longest of them.
    EXPECT_TRUE(run_to_end(6));
    EXPECT_TRUE(held.ended());
}

} // namespace
} // namespace test
