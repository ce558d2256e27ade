/*
 * Checks the standing emitters, which keep making billboards until they are removed, for their
 * timing, their level set with Show() and their pause mask. The fixture owns one emitter at a time
 * and enters it in the effect table, so the table has to be emptied before the emitter is
 * destroyed or replaced. Billboards are counted by group, and their ages show when within a frame
 * they were made.
 */
#include "effect/billboard.h"
#include "effect/classes/trap_emitters.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace test {
namespace {

using namespace efEffect;

class TrapEmitters : public effect_recorder_t {
protected:
    // Holds an emitter in the table as its caller would.
    CStandingEmitter* hold(std::unique_ptr<CStandingEmitter> emitter) {
        // Destroys the emitter held before, so call ClearAll() first if there is one; otherwise
        // the table would still refer to it.
        held_ = std::move(emitter);
        // Marks the emitter as owned outside the table, since held_ is what deletes it.
        held_->flags |= CEffect::owned_elsewhere;
        held_->Register(CEffect::newest_free_slot);
        return held_.get();
    }
    // Empties the table while the emitter still exists, then destroys it.
    ~TrapEmitters() override {
        CEffect::ClearAll();
        held_.reset();
    }

    static std::size_t all_billboards() {
        std::size_t n = 0;
        for (std::int32_t g = 0; g < 16; ++g) {
            n += billboards(g);
        }
        return n;
    }

    std::unique_ptr<CStandingEmitter> held_;
};

TEST_F(TrapEmitters, ATrapCircleStartsWithASecondOfRingsUnderWay) {
    CStandingEmitter* trap = hold(std::make_unique<CCircleTrap>(math::vec3_t{0, 0, 0}, 2.0f));
    // The emitter begins one second into its own time, so that its first update fills in what a
    // trap already running would show.
    EXPECT_DOUBLE_EQ(trap->elapsed, 1.0);
    frame(0);
    // Of the 5 discs, 10 rings, 1 circle and 5 balls aged from 1 s down, those past their lifetime are gone.
    EXPECT_EQ(billboards(2), 2u);
    EXPECT_EQ(billboards(5), 4u + 1u + 5u);
    // A frame of 0.45 s crosses two disc marks: ages 0.45 and 0.25.
    frame(0.45);
    std::vector<double> disc_ages;
    for (const CBillboard* b : live_billboards(2)) {
        // A disc that had any age before this frame is now older than 0.45 s, so the upper bound
        // keeps only those made in it. Discs are 0.2 s apart, which puts the second at 0.45 - 0.2
        // = 0.25.
        if (b->age < 0.45 + 1e-9 && b->age > 0.2) {
            disc_ages.push_back(b->age);
        }
    }
    EXPECT_THAT(disc_ages,
                testing::UnorderedElementsAre(testing::DoubleNear(0.45, 1e-9), testing::DoubleNear(0.25, 1e-9)));
}

TEST_F(TrapEmitters, TheLevelStopsAllButTheDustColumnAndScalesAlpha) {
    struct case_t {
        const char* name;
        // A function rather than a finished emitter, so that each one is made in its own turn,
        // after the table has been cleared of the last.
        std::function<std::unique_ptr<CStandingEmitter>()> make;
        bool emits_hidden;
    };
    const case_t cases[] = {
        {"trap", [] { return std::make_unique<CCircleTrap>(math::vec3_t{}, 1.0f); }, false},
        {"twinkle", [] { return SpawnTwinkle({}, 1.0f); }, false},
        {"barrier", [] { return std::make_unique<CMagicBarrier>(math::vec3_t{}, 1.0f); }, false},
        {"encount", [] { return std::make_unique<CEncount>(math::vec3_t{}, 1.0f); }, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        CStandingEmitter* emitter = hold(c.make());
        frame(0);
        emitter->Show(0);
        frame(0.1);
        const std::size_t before = all_billboards();
        // Long enough for an emitter that still works at level 0 to add more billboards than it
        // loses; the others may only stay level or shrink.
        frame(0.6);
        EXPECT_EQ(all_billboards() > before, c.emits_hidden);
        // Paused, an emitter makes nothing, whatever its level.
        emitter->Show(255);
        // The emitter's bit 2 and the global mask 1 have no bit in common, which pauses it. The
        // level is back at 255 first, so the pause alone is what stops it.
        emitter->updateMask = 2;
        CEffect::UpdateMask = 1;
        const std::size_t paused = all_billboards();
        frame(0.6);
        // Billboards made earlier may still run out, so the count may fall but must not rise.
        EXPECT_LE(all_billboards(), paused);
        // The mask is shared by all effects; left at 1, it would carry over into the next case and
        // later tests.
        CEffect::UpdateMask = 0xffffffff;
        CEffect::ClearAll();
        held_.reset();
    }
}

TEST_F(TrapEmitters, LevelOneHidesTheScaledParticlesOnly) {
    CStandingEmitter* trap = hold(std::make_unique<CCircleTrap>(math::vec3_t{}, 1.0f));
    // Set before the first update, so that the billboards made there to fill in the first second
    // also get this level.
    trap->Show(1);
    frame(0);
    frame(0.21);
    // floor(1 x 0x64 / 255) is 0: the rings are clear, while the shadow discs keep their 0x78.
    for (const CBillboard* b : live_billboards(5)) {
        if (b->age < 0.3) {
            EXPECT_EQ(b->initial.color >> 24, 0u);
        }
    }
    for (const CBillboard* b : live_billboards(2)) {
        EXPECT_EQ(b->initial.color, 0x78000000u);
    }
}

TEST_F(TrapEmitters, ABarrierShowsSixPuffsAndTwinklesFlashUpToTheirColour) {
    hold(std::make_unique<CMagicBarrier>(math::vec3_t{0, 0, 0}, 2.0f));
    frame(0);
    // Six puffs from 0 to 1.5 s lie 0.3 s apart; a seventh would be 1.8 s old, past the lifetime
    // of 1.6 s.
    EXPECT_EQ(billboards(5), 6u) << "ages 0 to 1.5 s of 1.6";
    for (const CBillboard* puff : live_billboards(5)) {
        EXPECT_EQ(puff->initial.pos, (math::vec3_t{0, 2, 0}));
    }
    // Needed before the next hold(), which destroys the barrier.
    CEffect::ClearAll();

    hold(SpawnTwinkle({0, 0, 0}, 1.0f));
    frame(0);
    frame(0.2);
    const std::vector<const CBillboard*> stars = live_billboards(5);
    ASSERT_EQ(stars.size(), 1u);
    // Alpha 0 at the start; the target is (180 + u mod 75) / 255 of full.
    EXPECT_EQ(stars[0]->initial.color, 0x00505050u);
    EXPECT_GE(stars[0]->animAlpha.a, 180.0f / 255);
    // The remainder is at most 74, so the target is at most 254 / 255 and never quite full.
    EXPECT_LT(stars[0]->animAlpha.a, 1.0f);
}

} // namespace
} // namespace test
