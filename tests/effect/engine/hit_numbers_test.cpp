// The effect numbers that web traps, ground fire, petals, thrown objects, blasts, skill bursts, ring pillars, flame
// waves, floor marks and the hit recipes complete, and what each makes.

#include "effect/billboard.h"
#include "effect/classes/explosion.h"
#include "effect/classes/fire_hits.h"
#include "effect/classes/flame_wave.h"
#include "effect/classes/floor_emitters.h"
#include "effect/classes/ground_fire.h"
#include "effect/classes/petals.h"
#include "effect/classes/projectile.h"
#include "effect/classes/web_trap.h"
#include "effect/engine/factory.h"
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"
#include "effect/vertex_mgr.h"

#include <gmock/gmock.h>

#include <functional>

namespace test {
namespace {

// Creates effects by number through CreateEffect and checks what comes out, either as live effects
// of a class or as billboards in group 5. Numbers that make lasting marks return a filled handle,
// and those tests follow it from creation through frames to its end, both for effects the handle
// owns and for effects already in the table. Effects and batchers are reached through static
// calls, so the loops call CEffect::ClearAll after each number to keep one count out of the next.
class HitNumbers : public effect_recorder_t {
protected:
    // A group without a batcher counts as zero, so a number that made nothing there fails on its
    // count instead of on a null pointer.
    static std::size_t quads(std::int32_t group) {
        const CVertexMgr* batcher = CVertexMgr::Find(group);
        return batcher != nullptr ? batcher->BillboardCount() : 0;
    }
};

// The target lies ten units along x from the position, and the scale is 2 on each axis, so a
// result built from one of these inputs can be told from the others.
EffectParam param_of(std::int32_t number) {
    EffectParam param;
    param.number = number;
    param.position = {1, 0, 2};
    param.target = {11, 0, 2};
    param.scale = {2, 2, 2};
    param.set_first(1.0f);
    return param;
}

TEST_F(HitNumbers, EachNumberMakesWhatItsRowSays) {
    struct row_t {
        std::vector<std::int32_t> numbers;
        // A std::function lets a row count either the live effects of a class or, through a
        // lambda, the billboards of a group.
        std::function<std::size_t()> measure;
        std::size_t expected;
    };
    const row_t rows[] = {
        {{19, 68, 73}, count_of<efEffect::CProjectile>, 1},
        {{23}, count_of<efEffect::CAreaHealing>, 1},
        {{393}, count_of<efEffect::CSakura>, 3},
        {{716, 717, 718, 719}, count_of<efEffect::CSakura>, 1},
        // Ten rings and ten streaks; a pillar's twenty streaks; a circle's sixty rings and thirty streaks.
        {{234}, [] { return quads(5); }, 20},
        {{235, 247, 262}, [] { return quads(5); }, 30},
        {{236, 263, 377}, [] { return quads(5); }, 90},
        {{264, 383}, count_of<efEffect::CExplosion>, 1},
        // Two flashes and six spinning webs.
        {{279}, [] { return quads(5); }, 8},
        // Ten wind rings for the first value's second, and twenty sparks.
        {{280}, [] { return quads(5); }, 30},
        {{284}, [] { return quads(5); }, 1},
        {{287}, [] { return quads(5); }, 33},
        {{288, 289}, count_of<efEffect::CExplode>, 1},
        {{556}, count_of<efEffect::CAzusaSkill7>, 1},
    };
    for (const row_t& row : rows) {
        for (const std::int32_t number : row.numbers) {
            SCOPED_TRACE(number);
            EXPECT_TRUE(effect_recipe_ready(number));
            // An empty handle is expected: the caller gets nothing to hold for these numbers. The
            // count is read straight afterwards, with no frame in between, so it covers what
            // creation itself made.
            EXPECT_FALSE(CreateEffect(param_of(number)));
            EXPECT_EQ(row.measure(), row.expected);
            CEffect::ClearAll();
        }
    }
}

TEST_F(HitNumbers, TheHitRecipesTakeTheFirstValueAsTheirRotation) {
    for (const std::int32_t number : {13, 14, 15, 16}) {
        EffectParam param = param_of(number);
        param.set_first(0.75f);
        (void)CreateEffect(param);
        // One billboard with the rotation is enough to pass; the other pieces of the hit may be
        // turned differently. 0.75 is exact in binary, so comparing with == is sound.
        bool turned = false;
        for (const CBillboard* b : CVertexMgr::Find(5)->Billboards()) {
            turned = turned || (b != nullptr && b->initial.rotation == 0.75f);
        }
        EXPECT_TRUE(turned) << number;
        CEffect::ClearAll();
    }
}

TEST_F(HitNumbers, LastingMarksComeBackToTheirHolder) {
    struct row_t {
        std::int32_t number;
        // True when the handle itself owns the new effect, false when the effect is already
        // registered in the table.
        bool owned;
        std::function<bool(CEffect*)> is;
    };
    const row_t rows[] = {
        {278, false, [](CEffect* e) { return dynamic_cast<efEffect::CSetTrap*>(e) != nullptr; }},
        {282, true, [](CEffect* e) { return dynamic_cast<efEffect::CGroundFire*>(e) != nullptr; }},
        {283, true, [](CEffect* e) { return dynamic_cast<efEffect::CGroundFire*>(e) != nullptr; }},
        {402, false, [](CEffect* e) { return dynamic_cast<efEffect::CFlowerLight*>(e) != nullptr; }},
        {598, false, [](CEffect* e) { return dynamic_cast<efEffect::CSquareTrap*>(e) != nullptr; }},
        {599, false, [](CEffect* e) { return dynamic_cast<efEffect::CSquareTrap*>(e) != nullptr; }},
        {721, false, [](CEffect* e) { return dynamic_cast<efEffect::CYinyang*>(e) != nullptr; }},
    };
    for (const auto& [number, owned, is] : rows) {
        SCOPED_TRACE(number);
        held_effect_t held = CreateEffect(param_of(number));
        ASSERT_TRUE(held);
        EXPECT_TRUE(is(held.get()));
        EXPECT_EQ(held.is_owned(), owned);
        EXPECT_EQ(held->IsRegistered(), !owned);
        if (owned) {
            // An owned effect is not registered yet, so it is entered in the table before the
            // frames below are run.
            held.enter_table();
        }
        // Thirty frames of 0.1 s make three seconds.
        for (int i = 0; i < 30; ++i) {
            frame(0.1);
        }
        EXPECT_TRUE(held) << "it lies there until its holder ends it";
        // Ending it through the handle deletes it, in the table or not, and nothing is left that points at it.
        held.end();
        EXPECT_FALSE(held);
        EXPECT_TRUE(run_to_end(5));
        CEffect::ClearAll();
    }
}

TEST_F(HitNumbers, AWebTrapEndsByFadingWhenItsHolderShowsItOff) {
    held_effect_t trap = CreateEffect(param_of(278));
    ASSERT_TRUE(trap);
    frame(0);
    trap->Show(0);
    // The two steps bracket the fade: the trap must still exist 0.3 s after Show(0) and be gone by
    // 0.6 s.
    frame(0.3);
    EXPECT_TRUE(trap);
    frame(0.3);
    EXPECT_FALSE(trap) << "the table deleted it and the handle knows";
    EXPECT_TRUE(trap.ended());
}

TEST_F(HitNumbers, GroundFireComesBackWarmedUp) {
    held_effect_t fire = CreateEffect(param_of(283));
    ASSERT_TRUE(fire);
    EXPECT_GE(quads(5), 9u);
    // The 0.6 s are already on its clock before the test runs any frame, which is the warming up.
    EXPECT_NEAR(fire->elapsed, 0.6, 1e-9);
    fire.enter_table();
    // The top byte, the alpha, is zero while the other three stay full, so it is transparency that
    // ends the fire, not blackness.
    fire->SetColor(0x00FFFFFF);
    frame(0);
    frame(0.1);
    EXPECT_TRUE(fire.ended()) << "a clear colour ends it; the handle still holds it until it is dropped";
}

} // namespace
} // namespace test
