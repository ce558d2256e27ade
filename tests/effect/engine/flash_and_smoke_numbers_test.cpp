// The flash hits, crossed slashes, streaked hits, smoke rings and sparkle sprays that complete the table of effect
// numbers, and what each makes.

#include "effect/billboard.h"
#include "effect/classes/skill_hit_cones.h"
#include "effect/classes/smoke.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

class FlashAndSmokeNumbers : public effect_recorder_t {
protected:
    static std::size_t quads(std::int32_t group) {
        const CVertexMgr* batcher = CVertexMgr::Find(group);
        return batcher != nullptr ? batcher->BillboardCount() : 0;
    }

    static EffectParam param_of(std::int32_t number) {
        EffectParam param;
        param.number = number;
        param.position = {1, 0, 2};
        param.target = {11, 0, 2};
        param.scale = {2, 2, 2};
        param.set_first(1.0f);
        param.set_second(1.0f);
        return param;
    }
};

TEST_F(FlashAndSmokeNumbers, EachMakesItsPiecesAndEnds) {
    struct row_t {
        std::int32_t number;
        std::size_t quads;
        std::vector<std::string> sounds;
    };
    // Quads in group 5 as each number is made, counted from its pieces: twelve hit sparks a spray, a spark ring of
    // twelve, 160 puffs a smoke spiral, 120 motes a mote shower.
    const row_t rows[] = {
        // Twelve pink sparks and the spiral's 160 puffs.
        {675, 12 + 160, {}},
        // Two sprays of a floor glow and twelve sparkles, and six puffs.
        {689, 2 * (1 + 12) + 6, {}},
        // Twelve red streaks and two flashes; the sound comes before the flashes.
        {373, 12 + 2, {"sc015"}},
        // Two showers of motes under seven rounds of four wind discs.
        {464, 2 * 120 + 7 * 4, {"ef077b", "ef212", "ef213"}},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.number);
        EXPECT_FALSE(CreateEffect(param_of(row.number)));
        EXPECT_EQ(quads(5), row.quads);
        EXPECT_THAT(take_sounds(), IsSupersetOf(row.sounds));
        EXPECT_TRUE(run_to_end(10));
        CEffect::ClearAll();
    }
}

TEST_F(FlashAndSmokeNumbers, TheRingedCrossSlashHasTwelveSparksMore) {
    (void)CreateEffect(param_of(615));
    const std::size_t plain = quads(5);
    CEffect::ClearAll();
    (void)CreateEffect(param_of(616));
    EXPECT_EQ(quads(5), plain + 12);
    EXPECT_TRUE(run_to_end(10));
}

TEST_F(FlashAndSmokeNumbers, SkillHitsAndRingsComeWithTheirSmoke) {
    for (const std::int32_t number : {61, 183}) {
        SCOPED_TRACE(number);
        (void)CreateEffect(param_of(number));
        EXPECT_EQ(effects_of<efEffect::CSkillHit10>().size(), 1u);
        // The hit is of size 15 whatever the scale: its two flashes are twice that.
        const std::vector<const CBillboard*> made = live_billboards(5);
        EXPECT_EQ(std::ranges::count_if(made, [](const CBillboard* q) { return q->animSize.a.x == 30; }), 2);
        EXPECT_EQ(effects_of<efEffect::CSmoke>().size(), 2u);
        EXPECT_TRUE(run_to_end(10));
        CEffect::ClearAll();
    }
    (void)CreateEffect(param_of(580));
    EXPECT_EQ(effects_of<efEffect::CSmoke>().size(), 1u);
    EXPECT_THAT(take_sounds(), ElementsAre("sb006"));
    // The smoke runs its whole course: it starts in the frame after it was made and puffs from then on.
    (void)frame(0.1);
    (void)frame(0.1);
    EXPECT_GT(quads(2), 0u);
    EXPECT_EQ(effects_of<efEffect::CSmoke>().size(), 1u);
    EXPECT_TRUE(run_to_end(10));
}

TEST_F(FlashAndSmokeNumbers, TheRingedElementHitSoundsBeforeItsRings) {
    (void)CreateEffect(param_of(295));
    const std::size_t plain = quads(5);
    const std::vector<std::string> plain_sounds = take_sounds();
    CEffect::ClearAll();
    (void)CreateEffect(param_of(296));
    // Two rings more, and "sb006" after the plain hit's sounds.
    EXPECT_EQ(quads(5), plain + 2);
    std::vector<std::string> expected = plain_sounds;
    expected.push_back("sb006");
    EXPECT_EQ(take_sounds(), expected);
    EXPECT_TRUE(run_to_end(10));
}

} // namespace
} // namespace test
