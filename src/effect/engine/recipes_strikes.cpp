/*
 * Maps strike effect numbers to functions that build the effect, from knife cuts and skill hits to
 * pillars, spark balls and trap emitters. strike_recipes hands out the table; a function found
 * there reads position, scale, rotation or extra values from its EffectParam and starts visuals
 * and sounds in one go. Nothing waits between steps: later parts are created at once with a
 * negative age or a delay. An empty held_effect_t means the caller has nothing to keep, while the
 * standing emitters come back owned. Colours are alpha, red, green, blue bytes, so 0xDCC85032 is
 * an orange of 200, 80, 50 at alpha 220.
 */
#include "effect/engine/recipes.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/charm_dust.h"
#include "effect/classes/crush.h"
#include "effect/classes/falling_strike.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/knife_streaks.h"
#include "effect/classes/laser_curse.h"
#include "effect/classes/lightning_pillar.h"
#include "effect/classes/magic_circle.h"
#include "effect/classes/particles.h"
#include "effect/classes/rays.h"
#include "effect/classes/rotate_attack.h"
#include "effect/classes/skill_hit_cones.h"
#include "effect/classes/smoke.h"
#include "effect/classes/spark_balls.h"
#include "effect/classes/spinning_hits.h"
#include "effect/classes/sword_pillar.h"
#include "effect/classes/sword_skills.h"
#include "effect/classes/thunder_beam.h"
#include "effect/classes/trap_emitters.h"
#include "effect/engine/recipe_kit.h"
#include "effect/sound.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>

namespace efEffect::recipes {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// One delay in seconds goes to every sound of the list, so they start together. Sounds that belong
// at different times need separate calls, as light_pillars_seven makes with 0 and 1.0.
void play(std::initializer_list<const char*> sounds, double delay = 0) {
    for (const char* sound : sounds) {
        PlaySoundEffect(sound, 100, delay);
    }
}

// The single angle that directed recipes take from the caller is the x component of the rotation;
// y and z are not read by the recipes here.
float heading(const EffectParam& param) {
    return param.rotation.x;
}

// Two rings on the ground, the second 0.08 s later, and a wide white one.
void ground_rings(const math::vec3_t& p, float size, std::uint32_t colour) {
    // An age below zero makes a ring start late: j = 0 gives 0 and j = 1 gives -0.08. The spawn
    // result can be null, so it is tested before the age is written through it.
    for (int j = 0; j < 2; ++j) {
        if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, p, 2 * size, colour, nullptr)) {
            ring->age = -0.08 * j;
        }
    }
    (void)SpawnPrimitive(u"circle_04", 0.4, p, 4 * size, 0x64FFFFFF, nullptr);
}

// The same rings facing the viewer.
void facing_rings(const math::vec3_t& p, float size, std::uint32_t colour) {
    // For the same argument the sizes are half those of ground_rings: a size of 10 gives rings of
    // 10 and a white one of 20, against 20 and 40 on the ground.
    for (int j = 0; j < 2; ++j) {
        if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, p, size, colour, 5)) {
            ring->age = -0.08 * j;
        }
    }
    (void)SpawnBillboard(u"circle_04", 0.4, p, 2 * size, 0x64FFFFFF, 5);
}

// Dust and smoke

held_effect_t tinted_dust(const EffectParam& param) {
    SpawnDustPuffTinted(param.position, param.scale.x);
    return {};
}

held_effect_t tinted_smoke(const EffectParam& param) {
    SpawnSmokeTinted(param.position, param.scale.x);
    return {};
}

// Two turning circles and three flashes, 0.3 s apart.
held_effect_t circle_flashes(const EffectParam& param) {
    const float s = param.scale.x;
    play({"ef805"});
    // The circles take opposite signs, -1 and 1, and different sizes: at scale 10 the fainter one
    // (alpha 40) is 13 and the stronger one (alpha 80) is 10.
    new CMagicSquare(param.position, 0x286464C8, -1.0f, 1.0, 1.3f * s);
    new CMagicSquare(param.position, 0x506464C8, 1.0f, 1.0, s);
    SpawnComboFlash(5, 0.0, param.position, 0xC83232C8, s);
    SpawnComboFlash(5, 0.3, param.position, 0xC86464C8, s);
    SpawnComboFlash(5, 0.6, param.position, 0xC86464C8, s);
    return {};
}

// Knife slashes

held_effect_t knife_strike_fixed(const EffectParam& param) {
    // Size 7 and angle 0 are constants, so the caller's scale and rotation change nothing for this
    // number.
    SpawnKnifeStrike(param.position, 0xC86464C8, 7, 0);
    play({"sb022"});
    return {};
}

held_effect_t knife_slash_violet(const EffectParam& param) {
    SpawnKnifeSlash(param.position, 0xC8643296, param.scale.x);
    return {};
}

held_effect_t knife_double_slash(const EffectParam& param) {
    SpawnKnifeDoubleSlash(param.position, param.scale.x);
    return {};
}

// The double slash under a dark burst of rays.
held_effect_t knife_double_slash_dark(const EffectParam& param) {
    const float s = param.scale.x;
    SpawnKnifeDoubleSlash(param.position, s);
    (void)SpawnBillboard(u"circle_04", 0.4, param.position, 4 * s, 0x64FFFFFF, 5);
    // The colour is black at alpha 160, which is what makes the rays dark. Their size argument is
    // 40 times the scale, so scale 5 gives 200.
    new CConcentrate(param.position, 0xA0000000, 2, 0.15, 0.005, 40 * s, 0.2f);
    return {};
}

held_effect_t knife_slash_red(const EffectParam& param) {
    SpawnKnifeSlashRed(param.position, param.scale.x);
    return {};
}

held_effect_t knife_strike_angled(const EffectParam& param) {
    // The first extra value and the heading are two separate angles, passed on unchanged. The gold
    // form takes the same four values, so both must be fed alike by the caller.
    SpawnKnifeStrikeAngled(param.position, param.scale.x, param.first(), heading(param));
    return {};
}

held_effect_t knife_strike_gold(const EffectParam& param) {
    SpawnKnifeStrikeAngledGold(param.position, param.scale.x, param.first(), heading(param));
    return {};
}

// Four volleys of rings and two upright cuts.
held_effect_t knife_upright_cuts(const EffectParam& param) {
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    // Each volley starts 0.05 s after the one before, the last at 0.15 s. Both rings of a volley
    // share size and age, so they grow as one.
    for (int i = 0; i < 4; ++i) {
        if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, p, 2.2f * s, 0x50644BC8, 5)) {
            ring->age = -0.05 * i;
        }
        if (CBillboard* ring = SpawnBillboard(u"circle_02", 0.4, p, 2.2f * s, 0x80808080, 6)) {
            ring->age = -0.05 * i;
        }
    }
    // The white rings follow their own step of 0.08 s and are wider, 2.6 against 2.2 times the
    // scale, so they lie outside the coloured ones.
    for (int i = 0; i < 2; ++i) {
        if (CBillboard* ring = SpawnBillboard(u"circle_04", 0.4, p, 2.6f * s, 0x50FFFFFF, 5)) {
            ring->age = -0.08 * i;
        }
    }
    // Both calls pass the same values. The angle -pi / 2 is the quarter turn that stands the cuts
    // upright, as pi / 2 does in knife_spin_hit.
    for (int i = 0; i < 2; ++i) {
        SpawnKnifeBurst(p, 0xC8643296, s, 7.5f * s, -pi / 2);
    }
    play({"ef908", "ef909", "ef933", "ef044"});
    return {};
}

// Three strikes' rings, sounds and bursts, 0.2 s apart.
held_effect_t knife_triple_burst(const EffectParam& param) {
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    // All three strikes are created during this one call; only the delay of 0, 0.2 or 0.4 s sets
    // them apart.
    for (int pass = 0; pass < 3; ++pass) {
        const double delay = 0.2 * pass;
        for (int i = 0; i < 3; ++i) {
            if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, p, 2.2f * s, 0x50644BC8, 5)) {
                // The strike's delay is added to the ring's own stagger. The third ring of the
                // third strike gets -0.05 * 2 - 0.4 = -0.5 and so appears half a second after the
                // call.
                ring->age = -0.05 * i - delay;
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (CBillboard* ring = SpawnBillboard(u"circle_04", 0.4, p, 2.6f * s, 0x50FFFFFF, 5)) {
                ring->age = -0.08 * i - delay;
            }
        }
        // Sounds and bursts take the delay as a positive number, whereas the rings above carry it
        // negated in their age. A change to the 0.2 s step reaches all of them through the one
        // variable.
        play({"ef909", "ef933", "ef044", "ef703"}, delay);
        SpawnKnifeBurstDelayed(p, s, delay);
    }
    return {};
}

held_effect_t paper_charm(const EffectParam& param) {
    SpawnShikigami(param.position, param.scale.x);
    return {};
}

held_effect_t knife_impact(const EffectParam& param) {
    SpawnKnifeImpact(param.position, param.scale.x);
    return {};
}

// Skill hits, rotate attacks, swords and pillars

held_effect_t skill_hit_sparks(const EffectParam& param) {
    (void)SpawnSkillHitSparks(param.position, param.scale.x, 0);
    return {};
}

// The upward burst at size 15 with two pale smoke puffs.
held_effect_t skill_hit_smoke(const EffectParam& param) {
    // The scale is not read, so numbers 61 and 183, which share this function, look the same at
    // any scale.
    SpawnSwordImpactSmoke(param.position, 15);
    return {};
}

// The upward burst and six more thrown out round the point, one every 60 degrees.
held_effect_t skill_hit_star(const EffectParam& param) {
    const float s = param.scale.x;
    (void)SpawnSkillHitSparks(param.position, s, 0);
    for (int i = 0; i < 6; ++i) {
        // The angles run 0, 60, 120 up to 300 degrees. Cosine in x and sine in z with a zero y
        // give a level direction of length 1, so the six hits leave along the ground plane. Each
        // is a tenth of the scale, 1.5 for a scale of 15.
        const float angle = static_cast<float>(i) * pi / 3;
        new CSkillHit10(param.position, {std::cos(angle), 0, std::sin(angle)}, false, 0.1f * s);
    }
    play({"ef078c", "ef079"});
    return {};
}

held_effect_t skill_hit_sparks_ringed(const EffectParam& param) {
    (void)SpawnSkillHitSparks(param.position, param.scale.x, 0);
    ground_rings(param.position, param.scale.x, 0x64C86432);
    return {};
}

held_effect_t skill_hit_ring(const EffectParam& param) {
    SpawnSkillHitRing(param.position, param.scale.x);
    return {};
}

held_effect_t skill_hit_line(const EffectParam& param) {
    SpawnSkillHitLine(param.position, param.scale.x);
    return {};
}

held_effect_t rotate_attack(const EffectParam& param) {
    SpawnRotateAttack(param.position, param.scale.x);
    return {};
}

held_effect_t rotate_attack_double(const EffectParam& param) {
    SpawnRotateAttackDouble(param.position, param.scale.x);
    return {};
}

// The double sweep under a blue spiral of thunder beams.
held_effect_t rotate_attack_thunder(const EffectParam& param) {
    const float s = param.scale.x;
    SpawnRotateAttackDouble(param.position, s);
    // The size is worked out from left to right in floating point, so a scale of 7 gives 140 / 14
    // = 10 and no fraction is cut off.
    new CThunderBeam(param.position, 0, true, true, 1.0, 0.35f, s * 20 / 14);
    play({"ef146b", "ef153", "ef931", "ef803"});
    return {};
}

held_effect_t sword_sweep(const EffectParam& param) {
    // The table sends 194 and 195 here, and 195 is the strong one. At scale 10 the last argument
    // is 25 for the strong sweep and 15 for the other.
    const bool strong = param.number == 195;
    const float s = param.scale.x;
    new CSwordSkill(param.position, heading(param), strong, s, (strong ? 2.5f : 1.5f) * s);
    return {};
}

held_effect_t light_pillar(const EffectParam& param) {
    // The 0 starts the pillar at once; pillar_ring passes its growing delay in the same place.
    // Numbers 196 and 344 both come here and give the same pillar.
    new CYayoiSkill7(param.position, true, 0, param.scale.x);
    return {};
}

// A ring of pillars round the point, one after the other, then one on the point.
void pillar_ring(const math::vec3_t& p, float s, std::int32_t count) {
    // The pillars stand on a circle of radius 2 * s, evenly spaced: a count of 5 puts them 72
    // degrees apart and starts them at 0, 0.15, 0.3, 0.45 and 0.6 s. A count of zero skips the
    // loop, and with it the division by the count.
    for (std::int32_t i = 0; i < count; ++i) {
        const float angle = 2 * pi * static_cast<float>(i) / static_cast<float>(count);
        new CYayoiSkill7(p + math::vec3_t{std::cos(angle), 0, std::sin(angle)} * (2 * s), true, 0.15 * i, s);
    }
    // The middle pillar takes the next place in the sequence: after seven others it starts at 0.15
    // * 7 = 1.05 s, after five at 0.75 s.
    new CYayoiSkill7(p, true, 0.15 * count, s);
}

held_effect_t light_pillars_seven(const EffectParam& param) {
    play({"ef077"});
    pillar_ring(param.position, param.scale.x, 7);
    // The closing sounds come at 1.0 s, just before the middle pillar at 1.05 s. This delay is
    // written by hand, so a new count or a new step in pillar_ring needs it adjusted too.
    play({"ef146b", "ef930b"}, 1.0);
    return {};
}

held_effect_t light_pillars_five(const EffectParam& param) {
    // A scale of exactly zero is replaced by 6, without which the rings and pillars would all get
    // size zero. The coloured rings are then 12, the white one 24, and the pillars stand 12 from
    // the point.
    const float s = param.scale.x != 0 ? param.scale.x : 6.0f;
    facing_rings(param.position, 2 * s, 0x646464C8);
    pillar_ring(param.position, s, 5);
    return {};
}

held_effect_t lightning_pillar_ringed(const EffectParam& param) {
    // These rings match what facing_rings makes for a size of 18: the same 0.08 s step and a white
    // ring of 2 * 18 = 36. The sizes are constants, and the caller's scale is not read here or in
    // lightning_pillar.
    for (int j = 0; j < 2; ++j) {
        if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, param.position, 18, 0x646464C8, 5)) {
            ring->age = -0.08 * j;
        }
    }
    (void)SpawnBillboard(u"circle_04", 0.4, param.position, 36, 0x64FFFFFF, 5);
    new CHoumeizan(param.position, 6);
    return {};
}

held_effect_t lightning_pillar(const EffectParam& param) {
    new CHoumeizan(param.position, 6);
    return {};
}

// Falling strikes, lasers and curses

held_effect_t falling_strike(const EffectParam& param) {
    new CCorvoStrike(param.position, param.scale.x, heading(param));
    return {};
}

held_effect_t splash(const EffectParam& param) {
    SpawnSplashImpact(param.position, param.scale.x);
    return {};
}

held_effect_t splash_ringed(const EffectParam& param) {
    SpawnSplashImpact(param.position, param.scale.x);
    ground_rings(param.position, param.scale.x, 0x64C86432);
    return {};
}

held_effect_t laser(const EffectParam& param) {
    const float s = param.scale.x;
    play({"ef925b", "ef077c", "ef048", "ef082", "ef810"});
    SpawnGlow(param.position, 0x00C86432, 3 * s, 0x00C83232, 2.0, 0.0);
    new CLaser(param.position, s, 2.0, heading(param), 200);
    return {};
}

held_effect_t last_curse(const EffectParam& param) {
    new CLastCurse(param.position, param.scale.x);
    return {};
}

held_effect_t critical_hit(const EffectParam& param) {
    // Number 508 takes the blue colours and a single sound; the other branch serves 509 with red
    // and two sounds. Neither reads the scale.
    if (param.number == 508) {
        play({"ef933"});
        new CCriticalHit(param.position, 0x7864B4DC, 0xA06464C8, 1);
    } else {
        play({"sb023", "sb024"});
        new CCriticalHit(param.position, 0x78C83232, 0xA0C83232, 1);
    }
    return {};
}

// One note somewhere within twice the scale round the point: the first value's cell, or any for a negative one.
held_effect_t musical_note(const EffectParam& param) {
    const float s = param.scale.x;
    // Angle and distance are drawn separately. At scale 10 the note lands between 0 and 20 from
    // the point, at the point's own height because the offset has a zero y.
    const float angle = 2 * pi * velmora::random_range(0, 1);
    const float distance = 2 * s * velmora::random_range(0, 1);
    // The value becomes an integer before its sign is tested: -1 draws a cell from 0 to 15, while
    // 3 gives cell 3. Only negative values are replaced, so a value above 15 is passed on as it
    // is.
    const std::int32_t chosen = math::to_int(param.first());
    const std::int32_t cell = chosen < 0 ? velmora::random_between(0, 15) : chosen;
    SpawnMusicalNote(param.position + math::vec3_t{std::cos(angle), 0, std::sin(angle)} * distance, cell, s);
    return {};
}

// Pillar rings and thrown balls with the ground burst of a falling strike.
held_effect_t ball_rain(const EffectParam& param) {
    play({"ef105"});
    SpawnPillarBurst(param.position, param.scale.x, 0);
    SpawnStrikeImpact(param.position, param.scale.x);
    return {};
}

// Spark balls

// The light, medium and heavy forms of a burst take their impact sound, streaks, extra and rings in turn.
struct weight_t {
    bool impact;
    float streaks;
    // The users multiply this by the scale, so at scale 10 the medium form gets 1.5 * 10 = 15, the
    // heavy form 20 and the light form 0.
    float extraPerScale;
    bool rings;
};

// The order is part of the contract: spark_ball_ice and spark_ball find their row by subtracting
// the first of their three numbers, so light, medium and heavy must stay at 0, 1 and 2.
constexpr std::array<weight_t, 3> weights{weight_t{false, 1.0f, 0, false}, weight_t{true, 1.4f, 1.5f, false},
                                          weight_t{true, 3.0f, 2.0f, true}};

held_effect_t spark_ball_spiral(const EffectParam& param) {
    const float s = param.scale.x;
    // The choice rests on the number that shared_recipe returns, not on param.number, so numbers
    // it maps to one recipe take the same branch.
    const std::int32_t model = shared_recipe(param.number);
    // 248 fixes the angle at 180 and leaves the caller's first value unread. It has no case of its
    // own below, so it gets the heavy form together with 201.
    const float angle = model == 248 ? 180.0f : param.first();
    switch (model) {
    case 199: SpawnSparkBallSpiralLight(param.position, s, angle, heading(param)); break;
    case 200: SpawnSparkBallSpiralMedium(param.position, s, angle, heading(param)); break;
    default: SpawnSparkBallSpiralHeavy(param.position, s, angle, heading(param)); break;
    }
    return {};
}

held_effect_t spark_ball_spiral_fixed(const EffectParam& param) {
    const float s = param.scale.x;
    // Both forms fix the angle and take only scale and heading from the caller. 252 uses 162 with
    // the weaker 1.0 and both closing switches off; 434 uses 180 with 3.0 and both on.
    if (param.number == 252) {
        SpawnSparkBallSpiral(param.position, true, s, 162.0f, heading(param), 1.0f, 0, false, false);
    } else {
        SpawnSparkBallSpiral(param.position, true, s, 180.0f, heading(param), 3.0f, 0, true, true);
    }
    return {};
}

held_effect_t spark_ball_ice(const EffectParam& param) {
    // The numbers 308, 309 and 310 become the rows 0, 1 and 2. The index is not checked, so a
    // further number sent to this function must also give a row that exists in weights.
    const weight_t& w = weights[static_cast<std::size_t>(param.number - 308)];
    const float s = param.scale.x;
    SpawnSparkBallIce(param.position, w.impact, s, param.first(), heading(param), w.streaks, w.extraPerScale * s,
                      w.rings);
    return {};
}

held_effect_t spark_ball(const EffectParam& param) {
    // The same scheme from 321: number 323 at scale 10 reads row 2 and passes the impact sound,
    // streaks of 3.0, an extra of 20 and the rings. The numbers must stay within 321 to 323.
    const weight_t& w = weights[static_cast<std::size_t>(param.number - 321)];
    const float s = param.scale.x;
    SpawnSparkBall(param.position, w.impact, s, param.first(), heading(param), w.streaks, w.extraPerScale * s, w.rings,
                   4, 0);
    return {};
}

held_effect_t spark_ball_thunder(const EffectParam& param) {
    const float s = param.scale.x;
    // These are the heavy values of weights written out: impact, 3.0, twice the scale, rings. With
    // no_streaks in place of angle and heading, the caller's first value and rotation go unused.
    SpawnSparkBall(param.position, true, s, no_streaks, no_streaks, 3.0f, 2 * s, true, 4, 0);
    return {};
}

held_effect_t spark_ball_ringed(const EffectParam& param) {
    // The heavy form again, but with an extra of 0 at any scale. Numbers 610 and 611 differ only
    // in the 4 or 3 near the end.
    SpawnSparkBall(param.position, true, param.scale.x, no_streaks, no_streaks, 3.0f, 0, true,
                   param.number == 610 ? 4 : 3, 0);
    return {};
}

// A skill hit of fixed size 15 in a ring of pale smoke.
// A flat ring three times the scale widening under a ring of grey smoke in puffs 0.7 of the usual size. (A smoke
// started 0.7 s into its 0.6 s course would make nothing.)
held_effect_t ring_and_smoke(const EffectParam& param) {
    const float s = param.scale.x;
    (void)SpawnMeshRing2(param.position, 0xA06464C8, 3 * s, 0xC8C85032, 1.0f, 0.6);
    // The smoke is centred a quarter of the scale above the point while the ring lies at the point
    // itself: at scale 8 the smoke sits 2 higher and the ring is 24.
    new CSmoke(param.position + math::vec3_t{0, s / 4, 0}, s, 0xA0C8C8C8, nullptr, 0.015, 0.7f, 0);
    PlaySoundEffect("sb006", 100, 0);
    return {};
}

// Pink sparks, and the pink spiral of smoke of the blue-less spark ball, half as wide again as the scale.
held_effect_t sparks_and_spiral_smoke(const EffectParam& param) {
    constexpr std::uint32_t pink = 0xC8DC4669;
    const float s = param.scale.x;
    SpawnHitSparks(param.position, pink, 0.1f, 0.7f * s, 1.0, 0);
    SpawnSpiralSmoke(param.position, pink, s, 0, 1.5f * s, 0.1);
    return {};
}

held_effect_t ice_shards(const EffectParam& param) {
    const float s = param.scale.x;
    SpawnHitSparks(param.position, 0xC85A5AE6, 0.1f, 0.7f * s, 1.0, 0);
    // The sparks come once, but the shards come in two sets, given 0 and 0.1 as their last
    // argument.
    for (int i = 0; i < 2; ++i) {
        SpawnIceShards(param.position, s, 0.1 * i);
    }
    return {};
}

held_effect_t thunder_runs(const EffectParam& param) {
    const float s = param.scale.x;
    SpawnHitSparks(param.position, 0xC8FFD700, 0.1f, 0.7f * s, 1.0, 0);
    SpawnThunderRuns(param.position, s, 0.1, 0.1);
    return {};
}

held_effect_t thunder_burst(const EffectParam& param) {
    SpawnThunderBurst(param.position, param.scale.x);
    return {};
}

// The standing emitters, handed back outside the table

held_effect_t twinkle(const EffectParam& param) {
    // Ownership of the emitter moves to the caller inside the held_effect_t. This and the next
    // three recipes differ from the others here, which return an empty one and keep no pointer to
    // what they started.
    return held_effect_t::owned(SpawnTwinkle(param.position, param.scale.x));
}

held_effect_t circle_trap(const EffectParam& param) {
    return held_effect_t::owned(std::make_unique<CCircleTrap>(param.position, param.scale.x));
}

held_effect_t magic_barrier(const EffectParam& param) {
    return held_effect_t::owned(std::make_unique<CMagicBarrier>(param.position, param.scale.x));
}

held_effect_t encount(const EffectParam& param) {
    return held_effect_t::owned(std::make_unique<CEncount>(param.position, param.scale.x));
}

// A burst of light at the foot of a rock that rises, stands and breaks.
held_effect_t ball_burst_crush(const EffectParam& param) {
    const float s = param.scale.x;
    // The two sizes are 0.4 and 0.8 of the scale, so a scale of 20 gives 8 and 16. The rock below
    // takes the full scale on all three axes.
    SpawnBallBurst2(param.position, false, s / 10 * 4, s / 10 * 8, 0, 0.3, 0);
    (void)SpawnCrush(param.position, {s, s, s});
    return {};
}

// An upright orange cut, a burst of balls and a red turning hit; the blows sound 0.2 s later.
held_effect_t knife_spin_hit(const EffectParam& param) {
    const float s = param.scale.x;
    // The parts are sized against each other: at scale 10 the cut is 6, the ball burst gets 10 and
    // 30, and the turning hit is 12. Position and scale are all that is read from the caller.
    SpawnKnifeStrike(param.position, 0xDCC85032, s * 0.6f, pi / 2);
    SpawnBallBurst2(param.position, false, s, 3 * s, 0, 0.2, 0);
    new CRotateHit(param.position, 0xF0C83232, 0.3, s * 1.2f);
    play({"ef060", "ef061", "ef073", "ef810"}, 0.2);
    return {};
}

// By number: the recipes that the classes of crushing rocks to knife slashes complete.
// clang-format off
constexpr auto table = std::to_array<recipe_entry_t>({
    recipe_entry_t{2, tinted_dust},
    recipe_entry_t{3, tinted_smoke},
    recipe_entry_t{9, circle_flashes},
    recipe_entry_t{61, skill_hit_smoke},
    recipe_entry_t{65, knife_strike_fixed},
    recipe_entry_t{157, knife_slash_violet},
    recipe_entry_t{159, knife_double_slash},
    recipe_entry_t{180, splash},
    recipe_entry_t{181, skill_hit_sparks},
    recipe_entry_t{182, rotate_attack},
    recipe_entry_t{183, skill_hit_smoke},
    recipe_entry_t{184, skill_hit_star},
    recipe_entry_t{194, sword_sweep},
    recipe_entry_t{195, sword_sweep},
    recipe_entry_t{196, light_pillar},
    recipe_entry_t{199, spark_ball_spiral},
    recipe_entry_t{200, spark_ball_spiral},
    recipe_entry_t{201, spark_ball_spiral},
    recipe_entry_t{203, knife_slash_red},
    recipe_entry_t{204, knife_strike_angled},
    recipe_entry_t{208, falling_strike},
    recipe_entry_t{220, laser},
    recipe_entry_t{221, last_curse},
    recipe_entry_t{222, splash_ringed},
    recipe_entry_t{223, skill_hit_sparks_ringed},
    recipe_entry_t{224, skill_hit_ring},
    recipe_entry_t{241, rotate_attack_double},
    recipe_entry_t{242, rotate_attack_thunder},
    recipe_entry_t{248, spark_ball_spiral},
    recipe_entry_t{252, spark_ball_spiral_fixed},
    recipe_entry_t{308, spark_ball_ice},
    recipe_entry_t{309, spark_ball_ice},
    recipe_entry_t{310, spark_ball_ice},
    recipe_entry_t{321, spark_ball},
    recipe_entry_t{322, spark_ball},
    recipe_entry_t{323, spark_ball},
    recipe_entry_t{344, light_pillar},
    recipe_entry_t{398, knife_double_slash_dark},
    recipe_entry_t{409, ball_burst_crush},
    recipe_entry_t{433, skill_hit_line},
    recipe_entry_t{434, spark_ball_spiral_fixed},
    recipe_entry_t{435, knife_upright_cuts},
    recipe_entry_t{463, light_pillars_seven},
    recipe_entry_t{468, spark_ball_thunder},
    recipe_entry_t{508, critical_hit},
    recipe_entry_t{509, critical_hit},
    recipe_entry_t{548, lightning_pillar_ringed},
    recipe_entry_t{580, ring_and_smoke},
    recipe_entry_t{610, spark_ball_ringed},
    recipe_entry_t{611, spark_ball_ringed},
    recipe_entry_t{618, musical_note},
    recipe_entry_t{631, lightning_pillar},
    recipe_entry_t{632, light_pillars_five},
    recipe_entry_t{656, knife_triple_burst},
    recipe_entry_t{675, sparks_and_spiral_smoke},
    recipe_entry_t{676, ice_shards},
    recipe_entry_t{677, thunder_runs},
    recipe_entry_t{711, twinkle},
    recipe_entry_t{712, circle_trap},
    recipe_entry_t{713, magic_barrier},
    recipe_entry_t{714, encount},
    recipe_entry_t{715, ball_rain},
    recipe_entry_t{720, paper_charm},
    recipe_entry_t{722, knife_strike_gold},
    recipe_entry_t{723, knife_spin_hit},
    recipe_entry_t{725, knife_impact},
    recipe_entry_t{731, thunder_burst},
});
// clang-format on

static_assert(std::ranges::is_sorted(table, {}, &recipe_entry_t::number));

} // namespace

// The span points at a constant table that lasts as long as the program, so callers may keep it.
// Entries are in ascending order of number, which a static_assert checks at compile time; a new
// entry must go in its place. The check accepts equal neighbours, so it does not catch a number
// entered twice.
std::span<const recipe_entry_t> strike_recipes() {
    return table;
}

} // namespace efEffect::recipes
