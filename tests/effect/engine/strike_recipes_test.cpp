// The numbers whose recipes the strike classes complete, and what each makes.

#include "device/support/x_models.h"
#include "effect/classes/crush.h"
#include "effect/classes/falling_strike.h"
#include "effect/classes/knife_streaks.h"
#include "effect/classes/laser_curse.h"
#include "effect/classes/lightning_pillar.h"
#include "effect/classes/magic_circle.h"
#include "effect/classes/rotate_attack.h"
#include "effect/classes/skill_hit_cones.h"
#include "effect/classes/smoke.h"
#include "effect/classes/sword_pillar.h"
#include "effect/classes/thunder_beam.h"
#include "effect/classes/trap_emitters.h"
#include "effect/engine/factory.h"
#include "effect/lightning.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <functional>

namespace test {
namespace {

using namespace efEffect;

// Gives the strike tests a common set of parameters and puts a model file in place for them.
class StrikeRecipes : public effect_recorder_t {
protected:
    // GoogleTest builds the fixture anew for each test, so the model is written before any recipe
    // in the body can ask for it.
    StrikeRecipes() { (void)write_model("effect/obj033.x", x_square()); }

    // A scale of 3 and a first value of 30 go to each number. A test that needs others changes the
    // returned copy before it creates the effect, as the knife strike does.
    static EffectParam param_of(std::int32_t number) {
        EffectParam param;
        param.number = number;
        param.position = {1, 0, 2};
        param.scale = {3, 3, 3};
        param.set_first(30.0f);
        return param;
    }
};

// Counts by walking the table, so an object held outside it is not seen. The cast gives null for
// an empty slot as well as for another class, and accepts derived classes, which makes
// count<CEffect>() the number of filled slots.
template <class T>
std::size_t count() {
    std::size_t n = 0;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        n += dynamic_cast<T*>(CEffect::TableEntry(slot)) != nullptr ? 1 : 0;
    }
    return n;
}

TEST_F(StrikeRecipes, EachNumberMakesItsEffects) {
    // The check is a function so that it runs after the effect has been made; the text is printed
    // when it fails.
    struct case_t {
        std::int32_t number;
        const char* makes;
        std::function<bool()> made;
    };
    // Names with leading colons are classes of the global namespace, the others come from
    // efEffect. For 61 the length is 12 x 1.5 = 18; had it followed the scale of 3 it would be 12
    // x 0.3 = 3.6. For 656 the second condition shows that something was made, as a count of no
    // cuts would also hold for an empty table.
    const case_t cases[] = {
        {3, "a pale smoke ring", [] { return count<CSmoke>() == 1; }},
        {9, "two turning circles", [] { return count<CMagicSquare>() == 2; }},
        {61, "a burst at size 15, whatever the scale, with two smoke rings",
         [] {
             const std::vector<CSkillHit10*> bursts = effects_of<CSkillHit10>();
             // 12 times a tenth of 15.
             return bursts.size() == 1 && bursts.front()->Length() == 18 && count<CSmoke>() == 2;
         }},
        {65, "a strike's cut", [] { return count<CKnifeSkill>() == 1; }},
        {159, "two upright cuts", [] { return count<CKnifeSkill>() == 2; }},
        {184, "a burst and six thrown round it", [] { return count<CSkillHit10>() == 7; }},
        {194, "a sword sweep", [] { return count<CSwordSkill>() == 1 && count<::CLightningVolt>() == 0; }},
        {196, "a pillar of light", [] { return count<CYayoiSkill7>() == 1; }},
        {208, "a falling strike", [] { return count<CCorvoStrike>() == 1; }},
        {220, "a laser", [] { return count<CLaser>() == 1; }},
        {221, "a last curse", [] { return count<CLastCurse>() == 1; }},
        {224, "seven skill bursts", [] { return count<CSkillHit10>() == 7; }},
        {241, "two rotate attacks", [] { return count<CRotateAttack>() == 2; }},
        {242, "two rotate attacks and a thunder spiral",
         [] { return count<CRotateAttack>() == 2 && count<CThunderBeam>() == 1; }},
        {433, "a line of seven bursts", [] { return count<CSkillHit10>() == 7; }},
        {435, "two upright cuts", [] { return count<CKnifeSkill>() == 2; }},
        {463, "eight pillars", [] { return count<CYayoiSkill7>() == 8; }},
        {508, "a critical hit", [] { return count<CCriticalHit>() == 1; }},
        {548, "a lightning pillar", [] { return count<CHoumeizan>() == 1; }},
        {632, "six pillars", [] { return count<CYayoiSkill7>() == 6; }},
        {656, "three bursts without cuts", [] { return count<CKnifeSkill>() == 0 && count<CEffect>() > 0; }},
        {677, "thirty lightning runs", [] { return count<::CLightningRun>() == 30; }},
        {715, "pillar rings and the smoke of a strike", [] { return count<CSmoke>() == 2; }},
        {731, "a spark ball with lightning runs", [] { return count<::CLightningRun>() == 30; }},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_TRUE(effect_recipe_ready(c.number));
        EXPECT_FALSE(CreateEffect(param_of(c.number))) << "not a held number";
        // Must come before the run, which is expected to leave none of these effects.
        EXPECT_TRUE(c.made()) << c.makes;
        EXPECT_TRUE(run_to_end(10));
        CEffect::ClearAll();
    }
}

// Numbers whose effects go on for as long as the caller holds them, so the handle is followed
// through three states: returned, entered in the table, and let go.
TEST_F(StrikeRecipes, TheLastingEmittersComeBackOutsideTheTable) {
    struct case_t {
        std::int32_t number;
        std::function<bool(CEffect*)> is;
    };
    const case_t cases[] = {
        {711, [](CEffect* e) { return dynamic_cast<CTwinkle*>(e) != nullptr; }},
        {712, [](CEffect* e) { return dynamic_cast<CCircleTrap*>(e) != nullptr; }},
        {713, [](CEffect* e) { return dynamic_cast<CMagicBarrier*>(e) != nullptr; }},
        {714, [](CEffect* e) { return dynamic_cast<CEncount*>(e) != nullptr; }},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.number);
        held_effect_t held = CreateEffect(param_of(c.number));
        // The type check that follows is only worth making on an object the caller owns, so the
        // test stops here otherwise.
        ASSERT_TRUE(held.is_owned());
        EXPECT_TRUE(c.is(held.get()));
        // Without this the frames below would pass the emitter by, and outlasting them would prove
        // nothing.
        held.enter_table();
        // Thirty frames of a fifteenth of a second are two seconds.
        for (int i = 0; i < 30; ++i) {
            frame(1.0 / 15);
        }
        EXPECT_FALSE(held.ended()) << "it lasts while it is held";
        // Assigning an empty handle lets the emitter go without a call to end(). It must then
        // finish within the limit.
        held = {};
        EXPECT_TRUE(run_to_end(10));
    }
}

TEST_F(StrikeRecipes, TheKnifeStrikeTakesItsAngleFromTheFirstValue) {
    EffectParam param = param_of(204);
    // Replaces the 30 that param_of gave. The negative angle and the negative x of the rotation
    // are both needed to pass through the wrap and the mirroring.
    param.set_first(-90.0f);
    param.rotation.x = -1;
    (void)CreateEffect(param);
    // -90 degrees is 270, mirrored to 90.
    const std::vector<CKnifeSkill*> cuts = effects_of<CKnifeSkill>();
    ASSERT_EQ(cuts.size(), 1u);
    // The factor turns degrees into radians: 90 degrees are about 1.5708. The tolerance allows for
    // float rounding.
    EXPECT_NEAR(cuts[0]->Angle(), 90 * 0.017453292f, 1e-5);
}

} // namespace
} // namespace test
