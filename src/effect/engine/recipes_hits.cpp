#include "effect/engine/recipes.h"

#include "effect/classes/fire_hits.h"
#include "effect/classes/flame_wave.h"
#include "effect/classes/floor_emitters.h"
#include "effect/classes/ground_fire.h"
#include "effect/classes/healing_helix.h"
#include "effect/classes/hit_recipes.h"
#include "effect/classes/petals.h"
#include "effect/classes/projectile.h"
#include "effect/classes/ring_pillars.h"
#include "effect/classes/skill_bursts.h"
#include "effect/classes/uppers.h"
#include "effect/classes/web_trap.h"
#include "effect/engine/recipe_kit.h"
#include "effect/sound.h"

#include <array>
#include <memory>
#include <string_view>

namespace efEffect::recipes {
namespace {

float scale_of(const EffectParam& param) {
    return param.scale.x;
}

// The hit recipes take the first value as their rotation.
held_effect_t burst_a(const EffectParam& param) {
    SpawnBurstA(param.position, scale_of(param), param.first());
    return {};
}

held_effect_t hit_combo_rings(const EffectParam& param) {
    SpawnHitComboRings(param.position, scale_of(param), param.first());
    return {};
}

held_effect_t burst_a_orange(const EffectParam& param) {
    SpawnBurstAOrange(param.position, scale_of(param), param.first());
    return {};
}

held_effect_t hit_combo2_rings(const EffectParam& param) {
    SpawnHitCombo2Rings(param.position, scale_of(param), param.first());
    return {};
}

held_effect_t burst_b(const EffectParam& param) {
    SpawnBurstB(param.position, scale_of(param));
    return {};
}

// The middle of a thrown object's path: halfway to the target, raised by the second value.
math::vec3_t raised_middle(const EffectParam& param) {
    return (param.position + param.target) / 2 + math::vec3_t{0, param.second(), 0};
}

// An arrow thrown from the position to the target in the first value's seconds.
held_effect_t thrown_arrow(const EffectParam& param) {
    new CProjectile(0, param.position, raised_middle(param), param.target, 1.5f * scale_of(param), param.first());
    return {};
}

// An arrow that blasts where it lands.
held_effect_t blasting_arrow(const EffectParam& param) {
    new CProjectile(2, param.position, raised_middle(param), param.target, 1.5f * scale_of(param), param.first());
    return {};
}

held_effect_t glow_arrow(const EffectParam& param) {
    SpawnGlowArrow(param.position, param.target, scale_of(param), param.first());
    return {};
}

// The first value is the height of the field.
held_effect_t area_healing(const EffectParam& param) {
    SpawnAreaHealing(param.position, scale_of(param), param.first());
    return {};
}

held_effect_t leaf_healing(const EffectParam& param) {
    SpawnLeafHealing(param.position, scale_of(param), param.first());
    return {};
}

// One ring column of height 9 with ten streaks rising in it.
held_effect_t ring_column(const EffectParam& param) {
    const float s = scale_of(param);
    SpawnRingColumn(param.position, u"s_ring0", s, 9);
    for (int i = 0; i < 10; ++i) {
        SpawnRisingStreak(param.position, s, 9, s / 6, 0.05 * i);
    }
    for (const char* sound : {"ef805", "ef071", "ef108"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return {};
}

held_effect_t ring_pillar(const EffectParam& param) {
    SpawnRingPillar(param.position, scale_of(param));
    return {};
}

held_effect_t ring_pillar_circle(const EffectParam& param) {
    SpawnRingPillarCircle(param.position, scale_of(param));
    return {};
}

held_effect_t explosion_blast(const EffectParam& param) {
    SpawnExplosionBlast(param.position, scale_of(param));
    return {};
}

held_effect_t web_trap(const EffectParam& param) {
    return held_effect_t::watched(new CSetTrap(param.position, scale_of(param)));
}

held_effect_t web_burst(const EffectParam& param) {
    SpawnWebBurst(param.position, scale_of(param));
    return {};
}

// The first value is how long the wind rings keep coming.
held_effect_t spark_fountain(const EffectParam& param) {
    SpawnSparkFountain(param.position, scale_of(param), param.first());
    return {};
}

// 282 burns, 283 smokes; both come back warmed up and outside the table.
held_effect_t ground_fire(const EffectParam& param) {
    const float s = scale_of(param);
    const bool flames = param.number == 282;
    auto fire = flames ? std::make_unique<CGroundFire>(param.position, s, 4 * s, 0xA0C85032, true)
                       : std::make_unique<CGroundFire>(param.position, s, 12 * s + 15, 0xA0A0A0A0, false);
    WarmUpGroundFire(*fire);
    return held_effect_t::owned(std::move(fire));
}

held_effect_t rising_bubble(const EffectParam& param) {
    (void)SpawnRisingBubble(param.position, scale_of(param));
    return {};
}

held_effect_t bubble_hit(const EffectParam& param) {
    SpawnBubbleHit(param.position, scale_of(param));
    return {};
}

held_effect_t fire_hit_a(const EffectParam& param) {
    SpawnFireHitA(param.position, scale_of(param));
    return {};
}

held_effect_t fire_hit_b(const EffectParam& param) {
    SpawnFireHitB(param.position, scale_of(param));
    return {};
}

held_effect_t flower_light(const EffectParam& param) {
    return held_effect_t::watched(new CFlowerLight(param.position, scale_of(param)));
}

// Without its rising smoke.
held_effect_t flame_wave(const EffectParam& param) {
    SpawnAzusaSkill7(param.position, param.rotation.x, scale_of(param), false);
    return {};
}

// 598 green, 599 blue.
held_effect_t square_trap(const EffectParam& param) {
    const std::uint32_t colour = param.number == 598 ? 0xC832C832 : 0xC83232C8;
    return held_effect_t::watched(new CSquareTrap(param.position, colour, scale_of(param)));
}

// Falling petals and leaves that settle on the ground, as long-lived as the first value (2 s when it is 0), the second
// value late.
struct leaf_kind_t {
    std::int32_t number;
    std::u16string_view texture;
    float size;
    std::uint32_t colour;
};

constexpr std::array leaf_kinds{
    leaf_kind_t{716, u"sakura", 0.5f, 0xD2FFFFFF}, leaf_kind_t{717, u"maple", 0.8f, 0xE1FFFFFF},
    leaf_kind_t{718, u"ginkgo", 0.7f, 0xE1FFFFFF}, leaf_kind_t{719, u"plume", 0.8f, 0xD2FFFFFF}};

held_effect_t falling_leaves(const EffectParam& param) {
    const leaf_kind_t* kind = &leaf_kinds[0];
    for (const leaf_kind_t& k : leaf_kinds) {
        if (k.number == param.number) {
            kind = &k;
        }
    }
    const float s = scale_of(param);
    const double lifetime = param.first() == 0.0f ? 2.0 : param.first();
    new CSakura(kind->texture, param.position, kind->size * s, kind->colour, 10 * s, 120, param.position.y, 2, true,
                lifetime, param.second());
    return {};
}

held_effect_t yin_yang(const EffectParam& param) {
    return held_effect_t::watched(new CYinyang(param.position, scale_of(param)));
}

// A combo burst in the colours of the variant's element, on the stage.
held_effect_t element_combo(const EffectParam& param) {
    (void)SpawnElementCombo(param.position, param.variant, scale_of(param));
    return {};
}

// Spiral heals as wide as the scale and as high as the first value: 20 blue, 24 violet, 390 the violet
// rain.
held_effect_t heal_blue(const EffectParam& param) {
    SpawnHealingPresetA(param.position, scale_of(param), param.first());
    return {};
}

held_effect_t heal_violet(const EffectParam& param) {
    SpawnHealingPresetB(param.position, scale_of(param), param.first());
    return {};
}

held_effect_t healing_rain(const EffectParam& param) {
    SpawnHealingRain(param.position, scale_of(param), param.first());
    return {};
}

// Stone thrusts along the heading: 62 always of size 15, 192 of the scale.
held_effect_t stone_thrust(const EffectParam& param) {
    SpawnStoneThrust(param.position, param.number == 62 ? 15.0f : scale_of(param), param.rotation.x);
    return {};
}

held_effect_t crush_field(const EffectParam& param) {
    SpawnCrushField(param.position);
    return {};
}

held_effect_t rising_whirl(const EffectParam& param) {
    SpawnRisingWhirl(param.position, scale_of(param));
    return {};
}

held_effect_t lightning_nova(const EffectParam& param) {
    SpawnLightningNova(param.position, scale_of(param));
    return {};
}

// With its rising smoke.
held_effect_t flame_wave_smoking(const EffectParam& param) {
    SpawnAzusaSkill7(param.position, param.rotation.x, scale_of(param), true);
    return {};
}

// The blue spiral heal with two showers of leaves, 0.2 s apart, that settle round it.
held_effect_t heal_blue_leaves(const EffectParam& param) {
    const float s = scale_of(param);
    SpawnHealingPresetA(param.position, s, param.first());
    const float spread = s * 1.3f * 1.4f;
    const std::int32_t leaves = repeat_count(s * 1.3 * 10);
    for (int i = 0; i < 2; ++i) {
        new CSakura(u"leaf00", param.position, 0.5f, 0xD2FFFFFF, spread, leaves, 0, 2, true, 3.0, 0.2 * i);
    }
    return {};
}

held_effect_t heal_burst(const EffectParam& param) {
    SpawnHealingBurst(param.position, scale_of(param));
    return {};
}

// The violet heal burst under a violet and a yellow upper.
held_effect_t heal_burst_uppers(const EffectParam& param) {
    const float s = scale_of(param);
    SpawnHealingBurst(param.position, s);
    new CUpper(param.position, 0x64643296, 1, true, 5, s);
    new CUpper(param.position, 0x64969632, 1, false, 5, s);
    return {};
}

// By number: the recipes that the classes of web traps to the hit recipes complete.
constexpr auto table = std::to_array<recipe_entry_t>({
    {5, element_combo},     {13, burst_a},         {14, hit_combo_rings},    {15, burst_a_orange},
    {16, hit_combo2_rings}, {17, burst_b},         {19, thrown_arrow},       {20, heal_blue},
    {23, area_healing},     {24, heal_violet},     {62, stone_thrust},       {68, glow_arrow},
    {73, blasting_arrow},   {88, crush_field},     {188, rising_whirl},      {192, stone_thrust},
    {202, lightning_nova},  {234, ring_column},    {235, ring_pillar},       {236, ring_pillar_circle},
    {264, explosion_blast}, {278, web_trap},       {279, web_burst},         {280, spark_fountain},
    {282, ground_fire},     {283, ground_fire},    {284, rising_bubble},     {287, bubble_hit},
    {288, fire_hit_a},      {289, fire_hit_b},     {390, healing_rain},      {392, heal_blue_leaves},
    {393, leaf_healing},    {402, flower_light},   {523, heal_burst},        {556, flame_wave},
    {598, square_trap},     {599, square_trap},    {603, heal_burst_uppers}, {628, flame_wave_smoking},
    {716, falling_leaves},  {717, falling_leaves}, {718, falling_leaves},    {719, falling_leaves},
    {721, yin_yang},
});

} // namespace

std::span<const recipe_entry_t> hit_recipes() {
    return table;
}

} // namespace efEffect::recipes
