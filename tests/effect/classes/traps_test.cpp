/*
 * Tests ground marks through the billboards they leave in groups 2 and 5 more than through the
 * marks' own state. A case makes a mark, enters it in the effect table, steps time with frame()
 * and counts what live_billboards() finds. Each first timed step follows a frame(0), because an
 * effect's first update is given no time and a timed step there would be lost. The mark itself has
 * no end of its own, so a case ends it by letting go of the handle or keeps it as a local.
 */
#include "effect/billboard.h"
#include "effect/classes/traps.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

class Traps : public effect_recorder_t {};

TEST_F(Traps, AMarkPulsesAtOnceAndEveryPeriodUntilItsHolderLetsGo) {
    held_effect_t held = held_effect_t::owned(efEffect::SpawnTrap({2, 0, 3}, 1.5f, 0xB4F01414, false, false));
    EXPECT_FALSE(held->IsRegistered()) << "made outside the table";
    held.enter_table();
    frame(0);
    // A ring and the disc under it, on the ground just above the floor, in the plain ground group.
    std::vector<const CBillboard*> made = live_billboards(2);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->initial.pos, (math::vec3_t{2, 0.05f, 3}));
    EXPECT_EQ(made[0]->initial.color, 0xB4F01414u);
    // The ring starts at half the mark's size, 1.5 / 2 = 0.75, and animSize.a holds the full 1.5.
    EXPECT_FLOAT_EQ(made[0]->initial.size.x, 0.75f);
    EXPECT_FLOAT_EQ(made[0]->animSize.a.x, 1.5f);
    // 0xB4 is 180, and half of that is 90, or 0x5A; the colour bytes stay as they were.
    EXPECT_EQ(made[1]->initial.color, 0x5AF01414u) << "the disc at half the alpha";
    EXPECT_TRUE(live_billboards(5).empty()) << "a plain mark sends up no motes";
    frame(0.4);
    EXPECT_EQ(live_billboards(2).size(), 2u);
    frame(0.4);
    EXPECT_EQ(live_billboards(2).size(), 4u) << "the second pulse at 0.8 s, while the first still fades";
    EXPECT_FALSE(run_to_end(30)) << "a mark lasts while it is held";
    held = {};
    EXPECT_TRUE(run_to_end(3)) << "without it, what the mark made fades";
}

TEST_F(Traps, TheLevelScalesWhatTheMarkMakesAndZeroMakesNothing) {
    efEffect::CTrap trap({0, 0, 0}, 1, 0xB4F01414, false, false);
    // The trap is a local, so the table must never delete it. With this flag set before Register,
    // the table only lets go of it.
    trap.flags |= CEffect::owned_elsewhere;
    trap.Show(128);
    // 0xB4 x 128 / 255 = 90.35: 0x5A.
    EXPECT_EQ(trap.shown_colour(), 0x5AF01414u);
    trap.Show(0);
    trap.Register(CEffect::newest_free_slot);
    frame(0);
    // This step is longer than the 0.8 s period, so a pulse would be due if level 0 did not hold
    // it back.
    frame(1.0);
    EXPECT_TRUE(live_billboards(2).empty());
    // Levels above 255 are cut to 255.
    trap.Show(300);
    EXPECT_EQ(trap.level(), 255);
    frame(0.1);
    EXPECT_EQ(live_billboards(2).size(), 2u) << "shown again, it pulses at once";
    const math::vec3_t moved{5, 0, 5};
    trap.SetPosition(&moved);
    trap.SetParam(3);
    // 0.1 + 0.8 = 0.9 s since the mark was shown again, so the second pulse has come, with the new
    // place and size. back() is its disc, since the ring is made first.
    frame(0.8);
    EXPECT_EQ(live_billboards(2).back()->initial.pos, (math::vec3_t{5, 0.05f, 5}));
    EXPECT_FLOAT_EQ(live_billboards(2).back()->initial.size.x, 0.8f * 3) << "the disc at the new size";
}

TEST_F(Traps, EachTrapNumberHasItsColourAndManner) {
    struct case_t {
        std::int32_t number;
        std::uint32_t colour;
        std::int32_t group;
        bool turning;
    };
    for (const auto& [number, colour, group, turning] :
         {case_t{469, 0xB4F01414, 2, false}, case_t{472, 0x78000000, 2, false}, case_t{473, 0xF02828FF, 5, false},
          case_t{479, 0x64FFFFFF, 2, true}, case_t{480, 0xAA3CC8F0, 5, false}}) {
        SCOPED_TRACE(number);
        EffectParam param;
        param.number = number;
        param.scale = {2, 2, 2};
        held_effect_t held = CreateEffect(param);
        ASSERT_TRUE(held.is_owned());
        held.enter_table();
        frame(0);
        frame(0.2);
        const std::vector<const CBillboard*> made = live_billboards(group);
        ASSERT_GE(made.size(), 2u);
        EXPECT_EQ(made[0]->initial.color, colour);
        EXPECT_EQ(made[0]->animRotation.is_default(), !turning);
        if (group == 5) {
            EXPECT_GT(made.size(), 2u) << "a glowing mark sends up motes";
        }
        held = {};
        // Removes the billboards still fading, which the next case would otherwise count as its
        // own.
        CEffect::ClearAll();
    }
}

} // namespace
} // namespace test
