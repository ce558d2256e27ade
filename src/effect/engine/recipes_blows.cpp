/*
 * Turns one EffectParam into spawn calls, sounds and, for a few numbers, a handle that the caller
 * goes on holding. blow_recipes() hands out the number-sorted table at the end, and the function
 * found there is called with the record. Where several numbers share a function, it reads
 * param.number again to pick colours, sizes or sounds, so a number must be known both to the table
 * and to its function. An empty handle leaves the caller nothing to hold. Objects made with new
 * are not stored here, so nothing in these recipes deletes them.
 */
#include "effect/engine/recipes.h"

#include "effect/billboard.h"
#include "effect/classes/blow_kit.h"
#include "effect/classes/drains.h"
#include "effect/classes/enchant.h"
#include "effect/classes/fire_bursts.h"
#include "effect/classes/fire_storm.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/ice_needle_row.h"
#include "effect/classes/knife_slashes.h"
#include "effect/classes/machine_gun.h"
#include "effect/classes/particles.h"
#include "effect/classes/puffs.h"
#include "effect/classes/rotating_blow.h"
#include "effect/classes/shear_hits.h"
#include "effect/classes/smoke.h"
#include "effect/classes/sword_skills.h"
#include "effect/classes/thrust_hits.h"
#include "effect/classes/uppers.h"
#include "effect/engine/recipe_kit.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace efEffect::recipes {
namespace {

// Takes rotation.x as an angle in radians about the vertical axis: 0 gives (0, 0, 1) and a quarter
// turn gives (1, 0, 0). The result lies flat and has length one, so callers can use it as a
// direction without normalising it.
math::vec3_t heading_of(const EffectParam& param) {
    return {std::sin(param.rotation.x), 0, std::cos(param.rotation.x)};
}

// Uppers.
constexpr std::int32_t upper_group = 5;
// The second group that an upper may be put in. With a black colour it decides the look: 85 and 86
// have the same colour and differ only in this value.
constexpr std::int32_t dark_group = 2;

// The effect is started and left to run. The empty handle tells the caller that there is nothing
// to hold, as in the other upper recipes here.
held_effect_t upper_orange(const EffectParam& param) {
    SpawnUpperOrange(param.position, param.scale.x);
    return {};
}

held_effect_t upper_red(const EffectParam& param) {
    SpawnUpperRed(param.position, param.scale.x);
    return {};
}

held_effect_t upper_white(const EffectParam& param) {
    SpawnUpperWhite(param.position, param.scale.x);
    return {};
}

// Dark uppers have spawn functions of their own and so need no row in upper_rows, unlike 86 and
// 659, which reach the dark group through their row.
held_effect_t dark_upper(const EffectParam& param) {
    SpawnDarkUpper(param.position, param.scale.x);
    return {};
}

held_effect_t dark_upper_flat(const EffectParam& param) {
    SpawnDarkUpperFlat(param.position, param.scale.x);
    return {};
}

// One number's look for upper(). Everything else that CUpper takes is the same for all rows or
// comes from the record.
struct upper_row_t {
    std::int32_t number;
    // Written as 0xAARRGGBB, so 0xC8C83232 is a red and 0xC83232C8 a blue.
    std::uint32_t colour;
    std::int32_t group;
};

// Black uppers in group 5 run through the rainbow; in group 2 they stay black.
constexpr std::array upper_rows{
    upper_row_t{43, 0xC8643296, upper_group},  upper_row_t{44, 0xC83232C8, upper_group},
    upper_row_t{85, 0xC8000000, upper_group},  upper_row_t{86, 0xC8000000, dark_group},
    upper_row_t{350, 0xC8C83232, upper_group}, upper_row_t{351, 0xC8C86432, upper_group},
    upper_row_t{352, 0xC8643296, upper_group}, upper_row_t{353, 0xC864F064, upper_group},
    upper_row_t{354, 0xC83232C8, upper_group}, upper_row_t{658, 0xC832C832, upper_group},
    upper_row_t{659, 0xC8C83232, dark_group},
};

// Looks the number up in upper_rows and builds one CUpper from the row. A new number needs a row
// here as well as an entry in the table below; with the entry alone it would build nothing.
held_effect_t upper(const EffectParam& param) {
    const auto* row = std::ranges::find(upper_rows, param.number, &upper_row_t::number);
    if (row == upper_rows.end()) {
        return {};
    }
    // The coloured uppers of 350 to 354 come only without a first value.
    if (param.number >= 350 && param.number <= 354 && param.first() != 0.0f) {
        // Returns before anything is built, so 350 with a first value of 1 shows nothing, while 43
        // with the same value still gets its upper.
        return {};
    }
    // The row gives colour and group and the record gives place and scale. The 1.0f is the
    // argument that upper_enchant fills with the record's second value, as the height.
    new CUpper(param.position, row->colour, 1.0f, true, row->group, param.scale.x);
    return {};
}

// Drains from the position into the target.
held_effect_t drain_blue(const EffectParam& param) {
    // 72 takes the scale whole and 316 a third of it: at scale 3 the sizes are 3 and 1. The
    // delayed drains below split their numbers in the same way.
    const float size = param.number == 72 ? param.scale.x : param.scale.x / 3;
    SpawnDrainBlue(param.position, param.target, size);
    return {};
}

// Serves 315 alone, so the third is fixed and no number is tested. The full-size purple drain is
// 82, in the delayed recipe.
held_effect_t drain_purple(const EffectParam& param) {
    SpawnDrainPurple(param.position, param.target, param.scale.x / 3);
    return {};
}

// 81 is full size and 311 a third. The closing 0 passed to the spawn function adds no delay from
// this side.
held_effect_t drain_blue_delayed(const EffectParam& param) {
    const float size = param.number == 81 ? param.scale.x : param.scale.x / 3;
    SpawnDrainBlueDelayed(param.position, param.target, size, 0);
    return {};
}

// The purple pair of drain_blue_delayed: 82 takes the whole scale, 313 a third of it.
held_effect_t drain_purple_delayed(const EffectParam& param) {
    const float size = param.number == 82 ? param.scale.x : param.scale.x / 3;
    SpawnDrainPurpleDelayed(param.position, param.target, size, 0);
    return {};
}

held_effect_t drain_green(const EffectParam& param) {
    SpawnDrainGreenDelayed(param.position, param.target, param.scale.x, 0);
    return {};
}

// Passes the record on untouched, so which of its values count is settled by the spawn function
// and not here.
held_effect_t drain_from_param(const EffectParam& param) {
    SpawnDrainFromParam(param);
    return {};
}

// Thrusts.
held_effect_t warm_thrust(const EffectParam& param) {
    SpawnHitThrust3(param.position, heading_of(param), param.scale.x, 0);
    return {};
}

// Ten warm thrusts 0.1 s apart from points half the scale round the position.
held_effect_t warm_thrust_volley(const EffectParam& param) {
    // Worked out once before the loop: the ten thrusts differ in starting point and delay but fly
    // parallel.
    const math::vec3_t heading = heading_of(param);
    for (int i = 0; i < 10; ++i) {
        const math::vec3_t d = RandomDirection();
        // A fresh random direction each pass moves the start by half the scale, so at scale 4 the
        // points lie 2 units from the position. The delays run from 0 to 0.9 s.
        SpawnHitThrust3(param.position + d * (0.5f * param.scale.x), heading, param.scale.x, 0.1 * i);
    }
    return {};
}

// Passes the raw angle where warm_thrust passes a finished direction vector, so heading_of must
// not be applied here.
held_effect_t warm_thrust_angle(const EffectParam& param) {
    SpawnHitThrust3Angle(param.position, param.scale.x, param.rotation.x);
    return {};
}

held_effect_t thunder_thrust(const EffectParam& param) {
    SpawnThunderThrust(param.position, param.scale.x, param.rotation.x);
    return {};
}

// Rings turned onto the heading, two glitter bursts and a warm thrust.
held_effect_t glitter_thrust(const EffectParam& param) {
    const float s = param.scale.x;
    // Kept in a local because SpawnPrimitive takes the heading by pointer, and a temporary has no
    // address to give.
    const math::vec3_t heading = heading_of(param);
    for (int i = 0; i < 2; ++i) {
        // The spawn can return null, in which case the ring is left out and the rest of the effect
        // still plays.
        if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, param.position, 2 * s, 0x646464C8, &heading)) {
            // A negative age holds the start back: the first ring begins at once and the second
            // 0.08 s later, which makes them spread one behind the other.
            ring->age = -0.08 * i;
        }
    }
    (void)SpawnPrimitive(u"circle_04", 0.4, param.position, 4 * s, 0x64FFFFFF, &heading);
    SpawnGlitter(param.position, 0, s);
    SpawnGlitter(param.position, 0, s);
    // The thrust gets half the scale while the rings get twice and four times: at scale 2 that is
    // 1 against 4 and 8.
    new CHitThrust3(param.position, heading, 0, 0.5f * s);
    for (const char* sound : {"ef704", "ef933", "ef061", "sb006"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return {};
}

// A cool thrust along the record's rotation taken as a direction.
held_effect_t cool_thrust_along_rotation(const EffectParam& param) {
    // Here rotation is a whole direction vector, not an angle in its x. It is passed as it stands,
    // so its length is whatever the record holds.
    new CHitThrust3(param.position, param.rotation, 1, 0.5f * param.scale.x);
    PlaySoundEffect("ef704", 100, 0);
    PlaySoundEffect("ef044", 100, 0);
    return {};
}

// A row of ice crystals along the heading, as many as the first value (at least one).
held_effect_t ice_needle_row(const EffectParam& param) {
    new CIceNeedle2(param.position, heading_of(param), std::max(1, repeat_count(param.first())), param.scale.x);
    return {};
}

// Storms and god powers.
held_effect_t fire_storm(const EffectParam& param) {
    // A seventh of the scale, so a record with scale 7 gives a storm of size 1.
    new CFireStorm(param.position, false, param.scale.x / 7);
    return {};
}

// Aims the power straight up, whatever the record's rotation. god_power_glow ends by calling this,
// so a change here alters number 67 as well as 193.
held_effect_t god_power_up(const EffectParam& param) {
    new CGodPower(param.position, {0, 1, 0}, 6, param.scale.x);
    return {};
}

// A "ball_03" glow on the ground under the god power for as long as it charges and releases.
held_effect_t god_power_glow(const EffectParam& param) {
    // Comes to 1.4 s. The 6 is the same value that god_power_up hands to CGodPower, so a change to
    // one calls for the same change to the other, or the glow and the power no longer end
    // together.
    constexpr double glow_life = 6 * 0.15 + 0.5;
    const float s = param.scale.x;
    // The glow may be missing without harm to the rest: the fade is set only on a quad that
    // exists, and the power is built either way.
    if (CPrimitive* glow = blow::world_quad(u"ball_03", glow_life, param.position, {s, s}, 0xC8FFFFFF)) {
        glow->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    }
    return god_power_up(param);
}

// Flat along the heading rather than upwards, and with 2 where god_power_up has 6.
held_effect_t god_power_ahead(const EffectParam& param) {
    new CGodPower(param.position, heading_of(param), 2, param.scale.x);
    return {};
}

// Sword skills.
held_effect_t sword_pillar(const EffectParam& param) {
    const float s = param.scale.x;
    for (int i = 0; i < 2; ++i) {
        // Two rings and a larger pale one, timed as in glitter_thrust. These are billboards, so no
        // heading is passed.
        if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, param.position, 2 * s, 0x64C86432, 5)) {
            ring->age = -0.08 * i;
        }
    }
    (void)SpawnBillboard(u"circle_04", 0.4, param.position, 4 * s, 0x64FFFFFF, 5);
    new CSwordSkill04(param.position, s);
    return {};
}

// One number's colours for rotated_flashes(): two for the flashes, one for the ball burst and one
// for the streaks.
struct flash_row_t {
    std::int32_t number;
    std::uint32_t flash;
    std::uint32_t core;
    std::uint32_t balls;
    // Zero stands for no streaks and not for a transparent colour; rotated_flashes() tests for it.
    std::uint32_t streaks;
};

// Number 175 has no streaks.
constexpr std::array flash_rows{
    flash_row_t{175, 0x8CDC4669, 0xC8DC4669, 0x8CC86432, 0},
    flash_row_t{176, 0x8CDC4669, 0xC8DC4669, 0x8CC86432, 0xF0C83232},
    flash_row_t{451, 0x8C32C832, 0xC832C832, 0x8C64FA14, 0xF0145014},
    flash_row_t{452, 0x8C969632, 0xC8969632, 0x8CC86432, 0xF03C3C14},
    flash_row_t{622, 0x8C6464C8, 0xC86464C8, 0x8C87CDEB, 0xF03232C8},
    flash_row_t{623, 0x8CC85032, 0xC8C85032, 0x8CC86432, 0xF0C83232},
};

// The flashes and balls come for each number with a row, and the streaks only where the row has a
// colour for them. 175 and 176 are alike in their other colours, so the streaks and their sound
// are the whole difference.
held_effect_t rotated_flashes(const EffectParam& param) {
    const auto* row = std::ranges::find(flash_rows, param.number, &flash_row_t::number);
    if (row == flash_rows.end()) {
        return {};
    }
    const float s = param.scale.x;
    SpawnRotatedFlashes(param.position, row->flash, s, param.first(), row->core);
    SpawnBallBurst(param.position, row->balls, 0.15f, 1.1f * s, 8, 0.6, 0);
    PlaySoundEffect("sb020", 100, 0);
    // The sound sits inside the test with the streaks, so a number without them does not play
    // "sb023".
    if (row->streaks != 0) {
        SpawnHitStreaks(param.position, row->streaks, 1.2f * s, 12, 0.5f, 0.8, 0);
        PlaySoundEffect("sb023", 100, 0);
    }
    return {};
}

held_effect_t knife_skill04(const EffectParam& param) {
    SpawnKnifeSkill04(param.position, param.scale.x, param.rotation.x);
    return {};
}

held_effect_t shear_burst(const EffectParam& param) {
    SpawnShearBurst(param.position, false, param.scale.x, 1.0f);
    return {};
}

held_effect_t shear_hit(const EffectParam& param) {
    SpawnShearHit(param.position, param.scale.x);
    return {};
}

held_effect_t shear_hit_green(const EffectParam& param) {
    SpawnShearHitPurple(param.position, param.scale.x);
    return {};
}

// A sword-skill hit inside a spray of hit sparks.
held_effect_t skill_hit(const EffectParam& param) {
    const float s = param.scale.x;
    SpawnHitSparks(param.position, 0xC8C86432, 0.15f, 1.4f * s, 0.6, 0);
    // The hit itself is small beside its sparks: at scale 4 it gets 0.6 and the sparks 5.6.
    new CSkillHit1(param.position, 0.15f * s);
    PlaySoundEffect("ef044", 100, 0);
    PlaySoundEffect("ef073", 100, 0);
    return {};
}

held_effect_t machine_gun(const EffectParam& param) {
    // The shot goes back as owned, so it belongs to the caller's handle; dropping the handle gives
    // it up.
    return held_effect_t::owned(SpawnMachineGunShot(param));
}

// Serves 198 and 253 with the same visuals; 253 gets no sound from here. Number 255 calls the same
// spawn function from smoke_spiral_glitter and plays "ef077" itself.
held_effect_t sword_skill05(const EffectParam& param) {
    SpawnSwordSkill05(param.position, param.scale.x);
    if (param.number == 198) {
        PlaySoundEffect("ef077", 100, 0);
    }
    return {};
}

held_effect_t sword_spiral(const EffectParam& param) {
    SpawnSwordSpiral(param.position, param.scale.x, param.first());
    return {};
}

held_effect_t rotate_blow(const EffectParam& param) {
    SpawnRotateBlow(param.position, param.scale.x);
    return {};
}

// Knife slashes.
held_effect_t knife_skill_blue(const EffectParam& param) {
    // 66 is the plain series; 389 larger, with rings.
    if (param.number == 389) {
        // Sizes and counts are written out for both numbers, and the record's scale has no effect
        // on either.
        SpawnKnifeSkill(param.position, 8, 24, true, 0xA06464C8, 0.03);
    } else {
        SpawnKnifeSkill(param.position, 8, 16, false, 0xA06464C8, 0.03);
    }
    return {};
}

held_effect_t knife_flurry(const EffectParam& param) {
    SpawnKnifeFlurry(param.position, param.scale.x);
    return {};
}

// The first value is passed as a whole number and the second unchanged. The fast flurry reads the
// record in the same way, so one record fits both.
held_effect_t knife_flurry_slow(const EffectParam& param) {
    SpawnKnifeFlurrySlow(param.position, math::to_int(param.first()), param.scale.x, param.second());
    return {};
}

held_effect_t knife_flurry_fast(const EffectParam& param) {
    SpawnKnifeFlurryFast(param.position, math::to_int(param.first()), param.scale.x, param.second());
    return {};
}

// Without a first value, a rainbow upper as high as the second; always the enchant that the caller keeps round the
// unit, as large as the second value times the scale.
held_effect_t upper_enchant(const EffectParam& param) {
    const float s = param.scale.x;
    // An exact test for zero: any other first value, however small, leaves the upper out. The
    // enchant below is built in both cases.
    if (param.first() == 0.0f) {
        new CUpper(param.position, 0xC8000000, param.second(), true, upper_group, s);
    }
    // With a second value of 2 and a scale of 3 the enchant gets size 6. It is owned by the
    // returned handle, unlike the upper, which is left to itself.
    return held_effect_t::owned(std::make_unique<CEffectEnchant>(param.position, 0x64000000, param.second() * s));
}

// A white and a rainbow upper rising out of two pale smoke clouds.
held_effect_t upper_smoke(const EffectParam& param) {
    const float s = param.scale.x;
    new CUpper(param.position, 0xC8FFFFFF, 1, true, upper_group, s);
    // Black in group 5 is what gives the rainbow. The flag before the group is false here and true
    // for the white one.
    new CUpper(param.position, 0xC8000000, 1, false, upper_group, s);
    for (int i = 0; i < 2; ++i) {
        (void)SpawnSmokeCloud(param.position, 0xA0F0F0F0, s, nullptr, 0.4);
    }
    return {};
}

// A red smoke stream of a hundred puffs, 0.005 s apart, under glitter and the smoke spiral of the sword.
held_effect_t smoke_spiral_glitter(const EffectParam& param) {
    const float s = param.scale.x;
    constexpr std::int32_t puffs = 100;
    // The puffs are created together and held back by their negative ages, the last by 0.495 s, so
    // the stream needs no timer of its own.
    for (std::int32_t i = 0; i < puffs; ++i) {
        (void)SpawnRisingSmoke(param.position, 0x64C83232, 0.4, s * 2, true, -0.005 * i, 10, upper_group);
    }
    SpawnGlitter(param.position, 0, s);
    SpawnSwordSkill05(param.position, s);
    PlaySoundEffect("ef077", 100, 0);
    return {};
}

// Cool thrusts with their rings and glitter: along the heading (191), or along the record's rotation (666).
held_effect_t ringed_thrust(const EffectParam& param) {
    // 666 reads rotation as a direction vector, while 191 reads only its x as an angle; a record
    // made for one would aim wrongly with the other.
    if (param.number == 666) {
        SpawnHitThrust3Rings(param.position, param.rotation, param.scale.x);
        return {};
    }
    SpawnHitThrust3RingsAngle(param.position, param.scale.x, param.rotation.x);
    return {};
}

// As many crossed slashes as the first value, the second value apart.
held_effect_t knife_crosses(const EffectParam& param) {
    SpawnKnifeSkillCross(param.position, repeat_count(param.first()), param.scale.x, param.second());
    return {};
}

// The orange storm at a seventh of the scale; 210 hands it back, watched.
held_effect_t fire_storm_watched(const EffectParam& param) {
    return held_effect_t::watched(SpawnFireStorm(param));
}

// Motes rising round a unit in the colour of the number: violet (83), blue and twice as wide (312), yellow (403) or
// red (453, with "ef098"); 314 is the purple motes twice as wide.
held_effect_t rising_motes(const EffectParam& param) {
    const float s = param.scale.x;
    switch (param.number) {
    case 312: SpawnRisingMotes(param.position, 0xC83232C8, 2 * s, upper_group); break;
    case 314: SpawnRisingMotesPurple(param.position, 2 * s); break;
    case 403: SpawnRisingMotes(param.position, 0xC8969632, s, upper_group); break;
    case 453:
        SpawnRisingMotes(param.position, 0xC8C83232, s, upper_group);
        PlaySoundEffect("ef098", 100, 0);
        break;
    // Number 83 lands here, and so would a number added to the table without a case of its own.
    default: SpawnRisingMotes(param.position, 0xC8643296, s, upper_group); break;
    }
    return {};
}

// Two violet mote showers, the second wider, under seven rounds of four stacked wind discs 0.1 s apart.
held_effect_t motes_and_winds(const EffectParam& param) {
    const float s = param.scale.x;
    SpawnRisingMotes(param.position, 0xC8643296, s, upper_group);
    SpawnRisingMotes(param.position, 0xC8643296, 1.5f * s, upper_group);
    // Makes 28 discs at once: each round repeats the same stack, and the last starts 0.6 s after
    // the first.
    for (int round = 0; round < 7; ++round) {
        for (int level = 0; level < 4; ++level) {
            // The discs stand a quarter of the scale apart, at 0, 0.25, 0.5 and 0.75 of it.
            const math::vec3_t at = param.position + math::vec3_t{0, 0.25f * static_cast<float>(level) * s, 0};
            // The last size narrows by 0.15 of the scale a level, from 1.0 at the bottom to 0.55
            // at the top, which gives the stack its taper.
            if (CPrimitive* wind = SpawnWind(at, 0x50643296, 0.8, 0.2f * s, (1.0f - 0.15f * level) * s, 5)) {
                wind->age = -0.1 * round;
            }
        }
    }
    PlaySoundEffect("ef212", 100, 0);
    PlaySoundEffect("ef213", 100, 0);
    return {};
}

// By number: the recipes that the classes of rotating blows to knife slash effects complete.
// clang-format off
constexpr auto table = std::to_array<recipe_entry_t>({
    {41, upper_orange},
    {42, upper_red},
    {43, upper},
    {44, upper},
    {45, upper_white},
    {66, knife_skill_blue},
    {67, god_power_glow},
    {72, drain_blue},
    {81, drain_blue_delayed},
    {82, drain_purple_delayed},
    {83, rising_motes},
    {85, upper},
    {86, upper},
    {90, warm_thrust},
    {155, drain_from_param},
    {175, rotated_flashes},
    {176, rotated_flashes},
    {185, skill_hit},
    {186, shear_hit},
    {187, shear_burst},
    {189, warm_thrust_angle},
    {190, ice_needle_row},
    {191, ringed_thrust},
    {193, god_power_up},
    {197, sword_pillar},
    {198, sword_skill05},
    {205, rotate_blow},
    {206, knife_skill04},
    {207, knife_flurry},
    {209, machine_gun},
    {210, fire_storm_watched},
    {228, knife_crosses},
    {229, knife_flurry_slow},
    {230, knife_flurry_fast},
    {233, thunder_thrust},
    {244, fire_storm_watched},
    {249, warm_thrust_volley},
    {253, sword_skill05},
    {255, smoke_spiral_glitter},
    {311, drain_blue_delayed},
    {312, rising_motes},
    {313, drain_purple_delayed},
    {314, rising_motes},
    {315, drain_purple},
    {316, drain_blue},
    {350, upper},
    {351, upper},
    {352, upper},
    {353, upper},
    {354, upper},
    {372, upper_enchant},
    {385, glitter_thrust},
    {386, shear_burst},
    {389, knife_skill_blue},
    {403, rising_motes},
    {451, rotated_flashes},
    {452, rotated_flashes},
    {453, rising_motes},
    {458, upper_smoke},
    {460, dark_upper},
    {464, motes_and_winds},
    {465, shear_hit_green},
    {567, drain_green},
    {569, fire_storm},
    {577, god_power_ahead},
    {622, rotated_flashes},
    {623, rotated_flashes},
    {624, sword_spiral},
    {658, upper},
    {659, upper},
    {665, cool_thrust_along_rotation},
    {666, ringed_thrust},
    {727, dark_upper_flat},
});
// clang-format on

static_assert(std::ranges::is_sorted(table, {}, &recipe_entry_t::number));

} // namespace

// The span points at a constant with static storage, so it stays valid for the whole run. The
// assertion above stops the build if the numbers are out of order, but it accepts two equal
// neighbours.
std::span<const recipe_entry_t> blow_recipes() {
    return table;
}

} // namespace efEffect::recipes
