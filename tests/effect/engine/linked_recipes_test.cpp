// The effect numbers whose pieces come from several kinds of effect classes: what each builds and sounds.

#include "effect/classes/combo_burst.h"
#include "effect/classes/crush.h"
#include "effect/classes/fire_storm.h"
#include "effect/classes/flame_wave.h"
#include "effect/classes/healing_helix.h"
#include "effect/classes/knife_streaks.h"
#include "effect/classes/machine_gun.h"
#include "effect/classes/rotate_attack.h"
#include "effect/classes/rotating_blow.h"
#include "effect/classes/shear_hits.h"
#include "effect/classes/spinning_hits.h"
#include "effect/classes/streak_strikes.h"
#include "effect/classes/sword_skills.h"
#include "effect/classes/thrust_hits.h"
#include "effect/engine/factory.h"
#include "effect/lightning.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using testing::IsSupersetOf;

class LinkedRecipes : public effect_recorder_t {};

template <class T>
std::size_t count_of() {
    std::size_t n = 0;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        n += dynamic_cast<T*>(CEffect::TableEntry(slot)) != nullptr ? 1 : 0;
    }
    return n;
}

struct row_t {
    std::int32_t number;
    std::size_t (*count)();
    std::size_t made;
    std::vector<std::string> sounds;
};

TEST_F(LinkedRecipes, EachNumberBuildsItsClassesAndStartsItsSounds) {
    const std::vector<row_t> rows = {
        {5, count_of<efEffect::CCombo>, 1, {}},
        {20, count_of<efEffect::CHealing>, 1, {}},
        {24, count_of<efEffect::CHealing>, 1, {}},
        {390, count_of<efEffect::CHealing>, 1, {}},
        {62, count_of<efEffect::CHitThrust3>, 1, {"ef703", "ef095", "ef704", "ef933"}},
        {192, count_of<efEffect::CHitThrust3>, 1, {"ef703", "ef095", "ef704", "ef933"}},
        // Thirteen silent rocks round a fire storm.
        {88, count_of<efEffect::CCrush>, 13, {"ef077", "ef121"}},
        {188, count_of<efEffect::CRotateBlow>, 1, {}},
        {205, count_of<efEffect::CRotateBlow>, 1, {"ef909", "ef933", "ef044", "ef703", "ef061", "ef810"}},
        {202, count_of<efEffect::CRotateAttack>, 1, {"ef060", "ef073", "ef704", "ef810"}},
        {202, count_of<efEffect::CRotateHit>, 1, {}},
        {628, count_of<efEffect::CAzusaSkill7>, 1, {}},
        {543, count_of<CLightningRun>, 30, {"ef909", "ef933", "ef082"}},
        {629, count_of<CLightningRun>, 30, {"ef909", "ef933", "ef082"}},
        {547, count_of<CLightningRun>, 30, {"ef909", "ef933", "ef082"}},
        {630, count_of<CLightningRun>, 30, {"ef909", "ef933", "ef082"}},
        {66, count_of<efEffect::CKnifeSkill>, 8, {"ef908"}},
        {389, count_of<efEffect::CKnifeSkill>, 8, {"ef908"}},
        // Without a first value the slow series makes six slashes and the fast one sixteen.
        {229, count_of<efEffect::CKnifeSkill>, 6, {"ef908"}},
        {230, count_of<efEffect::CKnifeSkill>, 16, {"ef908"}},
        {185, count_of<efEffect::CSkillHit1>, 1, {"ef044", "ef073"}},
        {186, count_of<efEffect::CShearHit>, 1, {"ef073", "ef060", "ef061", "ef704", "ef803"}},
        {465, count_of<efEffect::CShearHit>, 1, {"ef073", "ef060", "ef061", "ef704", "ef803"}},
        {198, count_of<efEffect::CRotateAttack>, 1, {"ef060", "ef073", "ef704", "ef810", "ef077"}},
        {253, count_of<efEffect::CSwordSkill05>, 1, {"ef060", "ef073", "ef704", "ef810"}},
        {254, count_of<efEffect::CSwordSkill05>, 1, {"ef060", "ef073", "ef704", "ef810"}},
        {624, count_of<efEffect::CSwordSkill05>, 0, {"sb020", "sb023", "ef063", "ef064"}},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.number);
        ASSERT_TRUE(effect_recipe_ready(row.number));
        EffectParam param;
        param.number = row.number;
        param.scale = {2, 2, 2};
        param.variant = 1;
        EXPECT_FALSE(CreateEffect(param)) << "none of these is held";
        EXPECT_EQ(row.count(), row.made);
        EXPECT_THAT(take_sounds(), IsSupersetOf(row.sounds));
        EXPECT_TRUE(run_to_end(10));
        CEffect::ClearAll();
    }
}

TEST_F(LinkedRecipes, TheElementComboBelongsToTheStageInTheVariantsColours) {
    EffectParam param;
    param.number = 5;
    param.variant = 3;
    (void)CreateEffect(param);
    const auto combos = effects_of<efEffect::CCombo>();
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_EQ(combos[0]->updateMask, 2u);
    EXPECT_FALSE(CEffect::StageFlag);
}

TEST_F(LinkedRecipes, TheMachineGunShotIsHandedBackAndRunsOnceEntered) {
    EffectParam param;
    param.number = 209;
    param.target = {10, 0, 0};
    held_effect_t shot = CreateEffect(param);
    ASSERT_TRUE(shot);
    EXPECT_NE(dynamic_cast<efEffect::CMachineGun*>(shot.get()), nullptr);
    shot.enter_table();
    EXPECT_TRUE(run_to_end(5));
    EXPECT_TRUE(shot.ended());
}

} // namespace
} // namespace test
