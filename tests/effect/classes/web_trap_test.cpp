/*
 * Tests a web laid on the ground, from its opening through its pulse to its fade, and the separate
 * burst of webs. The trap owns three quads, shadow, web and rim in that order, which the cases
 * read through quads(), while the pulse and the burst are found in the group 5 batcher. Nothing
 * but Show(0) starts the end of a trap. The fade runs on counted time, so it depends on the update
 * mask that all effects share.
 */
#include "effect/billboard.h"
#include "effect/classes/web_trap.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using efEffect::CSetTrap;
using testing::ElementsAre;

class WebTrap : public effect_recorder_t {};

TEST_F(WebTrap, OpensInAThirdOfASecondAndLiesUntilItsHolderEndsIt) {
    auto* trap = new CSetTrap({0, 0, 0}, 2.0f);
    EXPECT_THAT(take_sounds(), ElementsAre("ef109b", "ef075"));
    frame(0);
    frame(0.15);
    // Half the opening: sqrt(0.075 / 2 / 0.15) = sqrt(0.5) of each size.
    ASSERT_EQ(trap->quads().size(), 3u);
    EXPECT_NEAR(trap->quads()[1]->current.size.x, 1.6f * 0.70710678f, 1e-4f);
    // Six more seconds, well past the quads' own two, to show that neither they nor the trap run
    // out.
    for (int i = 0; i < 60; ++i) {
        frame(0.1);
    }
    EXPECT_EQ(effects_of<CSetTrap>().size(), 1u) << "it never ends by itself";
    // Past their two seconds the owned quads keep their full size: shadow s, web 0.8 s, rim 1.2 s.
    EXPECT_FLOAT_EQ(trap->quads()[0]->current.size.x, 2.0f);
    EXPECT_FLOAT_EQ(trap->quads()[1]->current.size.x, 1.6f);
    EXPECT_FLOAT_EQ(trap->quads()[2]->current.size.x, 2.4f);
    EXPECT_EQ(trap->quads()[0]->group, 6);
}

TEST_F(WebTrap, ThePulseShowsFromTheSecondSecond) {
    new CSetTrap({0, 0, 0}, 1.0f);
    frame(0);
    const CVertexMgr* pulse = CVertexMgr::Find(5);
    ASSERT_NE(pulse, nullptr);
    ASSERT_EQ(pulse->BillboardCount(), 2u);
    // Both pulse quads exist from the start, but a negative age keeps them waiting.
    for (const CBillboard* quad : pulse->Billboards()) {
        EXPECT_DOUBLE_EQ(quad->lifetime, 1.0);
        EXPECT_LT(quad->age, 0.0);
    }
    // The two steps end at 0.9 s and 1.1 s, so the second one passes the 1 s mark where the pulse
    // sounds.
    frame(0.9);
    EXPECT_THAT(frame(0.2).sounds, ElementsAre("ef107"));
}

TEST_F(WebTrap, FadesOverHalfASecondOfCountedTime) {
    auto* trap = new CSetTrap({0, 0, 0}, 1.0f);
    frame(0);
    frame(0.5);
    trap->Show(0);
    frame(0.25);
    // Half the fade: alpha 200 becomes 100 on the web and rim, 100 becomes 50 on the shadow.
    EXPECT_EQ(trap->quads()[1]->current.color, 0x646464C8u);
    EXPECT_EQ(trap->quads()[2]->initial.color, 0x646464C8u);
    EXPECT_EQ(trap->quads()[0]->current.color, 0x32FFFFFFu);
    // The stored alpha must follow the faded colour too, here 100 of 255.
    EXPECT_FLOAT_EQ(trap->quads()[1]->initialAlpha, 100 / 255.0f);
    // A paused update mask stops the fade, and showing it again does not stop it.
    CEffect::UpdateMask = 0;
    for (int i = 0; i < 20; ++i) {
        frame(0.1);
    }
    EXPECT_DOUBLE_EQ(trap->fade_clock(), 0.25);
    // The mask is shared by all effects, so it has to be opened again before the fade can go on.
    CEffect::UpdateMask = 0xffffffff;
    trap->Show(1);
    trap->Show(0);
    // The fade goes on from 0.25 s: 0.45 s is short of the half second, and 0.51 s is past it. Had
    // Show(1) or the second Show(0) started it afresh, the trap would still be there after both
    // steps.
    frame(0.2);
    EXPECT_EQ(effects_of<CSetTrap>().size(), 1u);
    frame(0.06);
    EXPECT_TRUE(effects_of<CSetTrap>().empty());
}

TEST_F(WebTrap, ABurstFlashesTwoQuadsAndSpinsOpenSixWebsOneAfterAnother) {
    efEffect::SpawnWebBurst({0, 0, 0}, 1.0f);
    EXPECT_THAT(take_sounds(), ElementsAre("ef107", "ef075b", "ef098", "ef103"));
    const CVertexMgr* quads = CVertexMgr::Find(5);
    ASSERT_NE(quads, nullptr);
    ASSERT_EQ(quads->BillboardCount(), 8u);
    const auto& made = quads->Billboards();
    EXPECT_FLOAT_EQ(made[0]->initial.size.x, 0.8f);
    EXPECT_FLOAT_EQ(made[1]->initial.size.x, 1.2f);
    // The first two quads are the flashes, so web i is at index 2 + i. Its age of -0.1 i makes the
    // last web wait 0.5 s.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(made[2 + i]->age, -0.1 * static_cast<double>(i));
        EXPECT_FLOAT_EQ(made[2 + i]->animSize.a.x, 1.5f);
        EXPECT_EQ(made[2 + i]->initial.color, 0x646464C8u);
    }
    EXPECT_TRUE(run_to_end(3));
}

} // namespace
} // namespace test
