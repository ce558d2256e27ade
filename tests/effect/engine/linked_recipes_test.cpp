// The effect numbers whose pieces come from several kinds of effect classes: what each builds and sounds.

#include "effect/classes/combo_burst.h"
#include "effect/classes/crush.h"
#include "effect/classes/fire_storm.h"
#include "effect/classes/flame_wave.h"
#include "effect/classes/healing_helix.h"
#include "effect/classes/impact_meshes.h"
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
#include "effect/support/effect_lists.h"
#include "effect/support/effect_recorder.h"

#include <gmock/gmock.h>

#include <set>
#include <utility>

namespace test {
namespace {

using testing::IsSupersetOf;

// Creates effects whose pieces come from several classes and checks the number of effects of a
// chosen class, the sounds started and, for some numbers, placement, colour or update mask. The
// table test reads its counts and sounds directly after CreateEffect, then runs the effects until
// they end. The other tests look closer at the combos, the ring of hit bursts and the machine gun
// shot, which is the one effect here that comes back in a handle.
class LinkedRecipes : public effect_recorder_t {};

// One expectation about one number. A plain function pointer is enough for the count, since
// count_of instances capture nothing. A number may have several rows, each looking at another
// class: 202 is made twice, once to count its CRotateAttack and once its CRotateHit.
struct row_t {
    std::int32_t number;
    std::size_t (*count)();
    std::size_t made;
    std::vector<std::string> sounds;
};

TEST_F(LinkedRecipes, EachNumberBuildsItsClassesAndStartsItsSounds) {
    // An empty sound list makes no claim of silence, because the sounds are matched as a subset.
    // The row for 624 expects a count of zero: it must make no CSwordSkill05 while still starting
    // its four sounds.
    const std::vector<row_t> rows = {
        {5, count_of<efEffect::CCombo>, 1, {}},
        {7, count_of<efEffect::CCombo>, 2, {"ef082", "ef109"}},
        {8, count_of<efEffect::CCombo>, 2, {"ef082", "ef109"}},
        {10, count_of<efEffect::CCombo>, 2, {"ef082", "ef109"}},
        {84, count_of<efEffect::CRotateHit>, 1, {"ef810", "ef061", "ef014"}},
        {47, count_of<efEffect::CFireStorm>, 1, {}},
        {608, count_of<efEffect::CDownHitEx>, 1, {"ef073", "ef060", "ef061"}},
        {609, count_of<efEffect::CDownHitEx>, 1, {"ef073", "ef060", "ef061"}},
        {20, count_of<efEffect::CHealing>, 1, {}},
        {24, count_of<efEffect::CHealing>, 1, {}},
        {390, count_of<efEffect::CHealing>, 1, {}},
        {62, count_of<efEffect::CHitThrust2>, 1, {"ef703", "ef095", "ef704", "ef933"}},
        {192, count_of<efEffect::CHitThrust2>, 1, {"ef703", "ef095", "ef704", "ef933"}},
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
        // The first value is left unset on purpose; the counts for 229 and 230 depend on that.
        EffectParam param;
        param.number = row.number;
        param.scale = {2, 2, 2};
        param.variant = 1;
        EXPECT_FALSE(CreateEffect(param)) << "none of these is held";
        EXPECT_EQ(row.count(), row.made);
        // Extra sounds are allowed and order is ignored, but a name listed twice would have to be
        // played twice.
        EXPECT_THAT(take_sounds(), IsSupersetOf(row.sounds));
        // Running to the end comes after the count, since effects that have finished would no
        // longer be counted.
        EXPECT_TRUE(run_to_end(10));
        CEffect::ClearAll();
    }
}

TEST_F(LinkedRecipes, TheElementComboAndComboTenBelongToTheStageAndClearTheFlag) {
    // The second member tells whether the number's combos belong to the stage: 5 and 10 do, 7 does
    // not and acts as the contrast.
    for (const auto& [number, stage] : {std::pair{5, true}, std::pair{10, true}, std::pair{7, false}}) {
        SCOPED_TRACE(number);
        EffectParam param;
        param.number = number;
        param.variant = 3;
        (void)CreateEffect(param);
        const auto combos = effects_of<efEffect::CCombo>();
        // Without this check an empty list would skip the loop below and the mask would go
        // untested.
        ASSERT_FALSE(combos.empty());
        for (const efEffect::CCombo* combo : combos) {
            EXPECT_EQ(combo->updateMask, stage ? 2u : 1u);
        }
        // The flag is static, so if creation left it set, effects made afterwards could be
        // affected by it too.
        EXPECT_FALSE(CEffect::StageFlag);
        CEffect::ClearAll();
    }
}

TEST_F(LinkedRecipes, EightHitBurstsStandOnTheSquareRoundTheSpinningRings) {
    EffectParam param;
    param.number = 84;
    param.position = {1, 0, 2};
    param.scale = {2, 2, 2};
    (void)CreateEffect(param);
    const auto rings = effects_of<efEffect::CRotateHit>();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->Colour(), 0xC86464C8u);
    EXPECT_DOUBLE_EQ(rings[0]->Duration(), 0.3);
    EXPECT_FLOAT_EQ(rings[0]->Size(), 2.0f);
    // Every burst lays its billboards at one of the eight points, none at the centre.
    std::set<std::pair<float, float>> points;
    for (const CBillboard* quad : quads_of(5)) {
        // Subtracting the effect's position, x 1 and z 2, turns each billboard's place into an
        // offset from the centre. A billboard at (-4, 7) gives (-5, 5), one corner of the square.
        // The set folds together the billboards that share a point.
        points.insert({quad->initial.pos.x - 1, quad->initial.pos.z - 2});
    }
    EXPECT_EQ(points.count({0.0f, 0.0f}), 0u);
    // Three values by three give nine points, and skipping the centre leaves eight. The offsets
    // are small whole numbers, which floats hold exactly, so looking them up by equality works.
    for (const float x : {-5.0f, 0.0f, 5.0f}) {
        for (const float z : {-5.0f, 0.0f, 5.0f}) {
            if (x != 0 || z != 0) {
                EXPECT_EQ(points.count({x, z}), 1u) << x << " " << z;
            }
        }
    }
}

TEST_F(LinkedRecipes, TheMachineGunShotIsHandedBackAndRunsOnceEntered) {
    EffectParam param;
    param.number = 209;
    param.target = {10, 0, 0};
    held_effect_t shot = CreateEffect(param);
    ASSERT_TRUE(shot);
    EXPECT_NE(dynamic_cast<efEffect::CMachineGun*>(shot.get()), nullptr);
    // Until this call the shot is only in the handle. Once entered it runs with the table's
    // effects, and the handle must afterwards report that it has ended.
    shot.enter_table();
    EXPECT_TRUE(run_to_end(5));
    EXPECT_TRUE(shot.ended());
}

} // namespace
} // namespace test
