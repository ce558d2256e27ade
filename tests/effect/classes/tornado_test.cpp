#include "effect/billboard.h"
#include "effect/classes/tornado.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace test {
namespace {

using efEffect::CTornado;
using testing::ElementsAre;

class Tornado : public effect_recorder_t {};

TEST_F(Tornado, StacksItsColumnFiveSwirlsAMarkThenWaits) {
    auto* tornado = new CTornado({0, 0, 0}, 10.8f, 36);
    EXPECT_THAT(take_sounds(), ElementsAre("ef077", "ef121"));
    EXPECT_EQ(tornado->swirl_count(), 216);
    EXPECT_EQ(frame(0).billboards[2], 0u) << "the first update gets no time";
    // A mark every 1/75 s: 0.1 s passes seven, 35 swirls, and no core billboard yet (one every 2/15 s).
    frame(0.1);
    EXPECT_EQ(tornado->swirls_made(), 35);
    EXPECT_EQ(billboards(2), 35u);
    // One long frame cannot make more than the column holds; it passes the core marks once each. With the
    // column complete and 1 / 1.5 s gone, that update also ends the whirlwind.
    frame(1.0);
    EXPECT_EQ(billboards(2), 216u + 8u);
    EXPECT_TRUE(effects_of<CTornado>().empty());
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(Tornado, AShortColumnHasNoSwirlsAndEndsAfterTwoThirdsOfASecond) {
    auto* tornado = new CTornado({0, 0, 0}, 10.8f, 0.1f);
    EXPECT_EQ(tornado->swirl_count(), 0);
    frame(0);
    frame(0.6);
    EXPECT_EQ(effects_of<CTornado>().size(), 1u);
    EXPECT_EQ(billboards(2), 4u) << "core billboards only, one every 2/15 s";
    frame(0.1);
    EXPECT_TRUE(effects_of<CTornado>().empty());
}

TEST_F(Tornado, ASwirlCirclesItsPointHalfATurnASecond) {
    ASSERT_TRUE(efEffect::SpawnWindSwirl(2, 0, 2, 1.5, {0, 0, 0}, 0xA0FFFFFF, 1, 1));
    CBillboard* swirl = CVertexMgr::Find(2)->Billboards()[0];
    EXPECT_EQ(swirl->current.color, 0x00FFFFFFu);
    const float rot0 = swirl->initial.rotation;
    // 1.5 turns about its centre and three quarters of a circle round the point over its 1.5 s.
    EXPECT_NEAR(swirl->animRotation.a, rot0 + 3 * std::numbers::pi_v<float>, 1e-4f);
    frame(0);
    frame(1.0);
    EXPECT_NEAR(swirl->current.pos.x, 2 * std::cos(std::numbers::pi_v<float>), 1e-4f);
    EXPECT_NEAR(swirl->current.pos.z, 0.0f, 1e-4f);
    CBillboard* steady = efEffect::SpawnSpinningWind({0, 0, 0}, 2, 2, 0x64FFFFFF, 2, 1.0);
    ASSERT_NE(steady, nullptr);
    EXPECT_FALSE(steady->depthTest);
    frame(0.5);
    EXPECT_NEAR(steady->current.size.x, 2.0f, 1e-6f);
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
