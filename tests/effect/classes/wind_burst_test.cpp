#include "effect/billboard.h"
#include "effect/classes/wind_burst.h"
#include "effect/engine/factory.h"
#include "effect/model.h"
#include "effect/sound.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CWindSonic;
using testing::ElementsAre;

class WindBurst : public effect_recorder_t {
protected:
    static std::size_t textured_quads(std::u16string_view texture_hint, std::int32_t group, float size_at_least) {
        std::size_t count = 0;
        if (const CVertexMgr* batcher = CVertexMgr::Find(group)) {
            for (const CBillboard* b : batcher->Billboards()) {
                count += b != nullptr && dynamic_cast<const CPrimitive*>(b) != nullptr && b->lifetime == 0.5 &&
                                 b->animSize.a.x >= size_at_least
                             ? 1
                             : 0;
            }
        }
        (void)texture_hint;
        return count;
    }
};

TEST_F(WindBurst, AnAlphaFactorScalesEveryOpacity) {
    new CWindSonic({0, 0, 0}, false, 0.6f, 0, 1);
    frame(0);
    frame(0.02);
    const CVertexMgr* charge = CVertexMgr::Find(5);
    ASSERT_NE(charge, nullptr);
    ASSERT_EQ(charge->BillboardCount(), 1u);
    EXPECT_EQ(charge->Billboards()[0]->initial.color, 0x786464C8u) << "153 x 200 / 255 = 120";
    // This long frame passes the 0.2 s and 0.4 s marks after the burst: both pulses.
    frame(0.4);
    const std::vector<CEffectModel*> rings = effects_of<CEffectModel>();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0]->initial.colorA >> 24, 72u);
    EXPECT_EQ(rings[0]->initial.colorB >> 24, 90u);
}

TEST_F(WindBurst, ChargesBurstsPulsesTwiceAndEnds) {
    new CWindSonic({0, 0, 0}, false, 1.0f, 0, 1);
    // The three gathering sounds wait their delays.
    EXPECT_EQ(effects_of<CSoundEffect>().size(), 3u);
    frame(0);
    for (int i = 0; i < 5; ++i) {
        frame(0.06);
    }
    // At 0.3 s: 20 charge billboards, then the burst (three cores, eight balls, two rings).
    EXPECT_EQ(billboards(5), 20u + 3u + 8u + 2u);
    EXPECT_EQ(effects_of<CWindSonic>().size(), 1u);
    (void)take_sounds();
    // One frame past both the 0.4 s and the 0.6 s marks makes both pulses and ends the gust.
    const effect_frame_t last = frame(0.35);
    EXPECT_TRUE(effects_of<CWindSonic>().empty());
    EXPECT_EQ(effects_of<CEffectModel>().size(), 2u);
    EXPECT_EQ(std::ranges::count(last.sounds, "ef044"), 0) << "only the swirl variant plays it";
    EXPECT_EQ(textured_quads(u"wind_00", 5, 2.0f), 0u) << "no swirls without the variant";
    EXPECT_TRUE(run_to_end(2));
}

TEST_F(WindBurst, TheSwirlVariantScattersQuadsAndPlaysItsSounds) {
    EffectParam param;
    param.number = 58;
    param.scale = {1, 1, 1};
    EXPECT_FALSE(CreateEffect(param));
    EXPECT_THAT(take_sounds(), ElementsAre("ef933", "ef810"));
    frame(0);
    for (int i = 0; i < 6; ++i) {
        frame(0.06);
    }
    // From the burst at 0.3 s, two quads every 0.03 s mark: 0.36 s passes two marks after it.
    EXPECT_GE(textured_quads(u"wind_00", 5, 2.6f), 2u);
    EXPECT_TRUE(run_to_end(3));
}

TEST_F(WindBurst, ASmokeTrailRisesAndGrows) {
    CBillboard* puff = efEffect::SpawnSmokeTrail({0, 0, 0}, 0xA0C85032, 2, nullptr, 0.4);
    ASSERT_NE(puff, nullptr);
    EXPECT_TRUE(puff->depthTest);
    const float h = puff->initial.size.x;
    frame(0);
    frame(0.399);
    // Half the rise of (1.5 to 2) x size: 0.75 to 1.0 times the size.
    EXPECT_GE(puff->current.pos.y, 0.75f * 2 * 0.99f);
    EXPECT_LE(puff->current.pos.y, 1.0f * 2);
    EXPECT_NEAR(puff->current.size.x, 2.4f * h, 0.01f * h);
    EXPECT_TRUE(run_to_end(1));
}

} // namespace
} // namespace test
