/*
 * Builds effects from an EffectParam by number, through a sorted table that burst_recipes() hands
 * out. A recipe picks its variation from param.number, from a small row table or from the record's
 * values, then spawns its parts and plays its sounds. Some parts are built inside build_on_stage,
 * with their sounds played outside it. What comes back is empty, a watched effect, or an owned one
 * that the caller must keep. Records do not mean the same thing to each recipe: rotation.x may be
 * an angle, a signed side or a plain number.
 */
#include "effect/engine/recipes.h"

#include "effect/billboard.h"
#include "effect/classes/aria.h"
#include "effect/classes/charm_dust.h"
#include "effect/classes/combo_burst.h"
#include "effect/classes/cut_in.h"
#include "effect/classes/enchant.h"
#include "effect/classes/fire_bursts.h"
#include "effect/classes/fire_storm.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/healing_helix.h"
#include "effect/classes/hit_recipes.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/impact_meshes.h"
#include "effect/classes/lightning_strikes.h"
#include "effect/classes/particles.h"
#include "effect/classes/poison_bubbles.h"
#include "effect/classes/spark_balls.h"
#include "effect/classes/spinning_hits.h"
#include "effect/classes/streak_strikes.h"
#include "effect/classes/upper_hits.h"
#include "effect/classes/uppers.h"
#include "effect/engine/recipe_kit.h"
#include "effect/engine/variant_colours.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace efEffect::recipes {
namespace {

// Reads rotation.x as an angle in radians and gives a flat vector of length one, (0, 0, 1) for 0.
// blow_direction reads the same field as a signed length along x, so the two cannot be swapped.
math::vec3_t ground_heading(const EffectParam& param) {
    return {std::sin(param.rotation.x), 0, std::cos(param.rotation.x)};
}

// The blow's direction value, along x, as the thrusts and upper hits take it.
math::vec3_t blow_direction(const EffectParam& param) {
    return {param.rotation.x, 0, 0};
}

// Starts the sounds in list order with the same two settings, 100 and 0. Recipes that add sounds
// by size call it again for the extra ones.
void play(std::initializer_list<const char*> sounds) {
    for (const char* sound : sounds) {
        PlaySoundEffect(sound, 100, 0);
    }
}

// Combo bursts.

held_effect_t stage_combo(const EffectParam& param) {
    const bool blue = param.number == 179;
    // The lambda captures by reference, so it must run before this function returns. The same
    // holds for the other build_on_stage calls here.
    build_on_stage([&] {
        new CCombo(param.position, blue ? 0x646464C8 : 0x64C86432, blue ? 0x783232C8 : 0x78C83232, true, 5,
                   param.scale.x);
    });
    play({"ef109"});
    return {};
}

// The colours come from the first value, not the variant.
held_effect_t coloured_combo(const EffectParam& param) {
    // 331 is the number whose colours are looked up, and the first value picks the pair. The pair
    // stays in a local that outlives the build below.
    const colour_pair_t colours = variant_colours(331, math::to_int(param.first()));
    build_on_stage([&] { new CCombo(param.position, colours.a, colours.b, false, 5, param.scale.x); });
    play({"ef109"});
    return {};
}

// Charges.

held_effect_t aria_from_record(const EffectParam& param) {
    // The entire record goes to the spawn function. The aria recipe below instead picks out
    // position, variant, scale and first value itself.
    return held_effect_t::watched(SpawnAriaFromParam(param));
}

held_effect_t aria(const EffectParam& param) {
    return held_effect_t::watched(SpawnAria(param.position, param.variant, param.scale.x, param.first()));
}

// Cut-ins.

held_effect_t cut_in(const EffectParam& param) {
    // 557 shows image 10 and 558 image 20; 559 takes the image from the first value. Place and
    // size are constants, so the record's position and scale do not matter.
    const std::int32_t image = param.number == 557 ? 10 : param.number == 558 ? 20 : param.first_int();
    new CCutIn(image, -1, 0, 1.0f, {0, 0, 0}, {1, 1}, 10, false, 0);
    return {};
}

// Here the record carries numbers rather than geometry: the first two values and rotation.x are
// turned into integers. 605 differs from 406 only in the closing 1.
held_effect_t spawned_cut_in(const EffectParam& param) {
    (void)SpawnCutIn(math::to_int(param.first()), math::to_int(param.second()), param.scale.x,
                     math::to_int(param.rotation.x), param.number == 605 ? 1 : 0);
    return {};
}

held_effect_t paired_cut_in(const EffectParam& param) {
    const float s = param.scale.x;
    build_on_stage([&] {
        // The sign of rotation.x sets a flag and its size is not used. The test comes after the
        // conversion to a whole number.
        new CCutIn(math::to_int(param.first()), 0, math::to_int(param.second()), 1.0f, {0, 0, 0}, {s, s}, 10,
                   math::to_int(param.rotation.x) < 0, 0);
    });
    return {};
}

// Upper hits.

held_effect_t upper_hit(const EffectParam& param) {
    // The two flags give three looks: 131 is rising and warm, 133 is warm only, and 156 is
    // neither.
    const bool rising = param.number == 131;
    const bool warm = param.number != 156;
    return held_effect_t::watched(new CUpperHitEx(param.position, param.rotation.x, param.scale.x, rising, warm));
}

// This recipe and the five after it pass the record on unread and hand the spawned effect back
// watched. Their differences lie wholly in the spawn function named.
held_effect_t upper_burst(const EffectParam& param) {
    return held_effect_t::watched(SpawnUpperHitBurst(param));
}

held_effect_t upper_burst_wide(const EffectParam& param) {
    return held_effect_t::watched(SpawnUpperHitBurstWide(param));
}

held_effect_t upper_stones(const EffectParam& param) {
    return held_effect_t::watched(SpawnUpperHitStones(param));
}

held_effect_t side_burst(const EffectParam& param) {
    return held_effect_t::watched(SpawnSideHitBurst(param));
}

held_effect_t side_lightning(const EffectParam& param) {
    return held_effect_t::watched(SpawnSideHitLightning(param));
}

held_effect_t thunder_upper(const EffectParam& param) {
    return held_effect_t::watched(SpawnThunderUpperHit(param));
}

// Rings and hit sparks round a straight-up blow, orange (607) or blue (657).
held_effect_t upper_hit_ex2(const EffectParam& param) {
    const bool cool = param.number == 657;
    const float s = param.scale.x;
    const std::uint32_t ring = cool ? 0x646464C8 : 0x64C86432;
    (void)SpawnBillboard(u"circle_11", 0.4, param.position, 3 * s, ring, 5);
    // The second ring equals the first but starts 0.08 s later. Only this one needs its pointer,
    // and so the null test.
    if (CBillboard* second = SpawnBillboard(u"circle_11", 0.4, param.position, 3 * s, ring, 5)) {
        second->age = -0.08;
    }
    (void)SpawnBillboard(u"circle_04", 0.4, param.position, 6 * s, 0x64FFFFFF, 5);
    // The two colourings use different combo functions as well as different ring colours, so a
    // change to one branch does not carry over to the other.
    if (cool) {
        SpawnHitCombo(param.position, s, 0);
        SpawnHitRings(param.position, 0xC85A5AE6, s, 2, 1.0f, 0);
    } else {
        SpawnHitCombo2(param.position, s, 0, 0);
        SpawnHitRings(param.position, 0xDCC85032, s, 2, 1.0f, 0);
    }
    new CUpperHitEx2(param.position, s, cool);
    return {};
}

// Thrusts and impacts.

held_effect_t spark_fan_thrust(const EffectParam& param) {
    // The spark fan reads the record for itself. The handle covers only the thrust below, which
    // gets half the scale.
    SpawnSparkFan(param);
    return held_effect_t::watched(new CHitThrust2(param.position, blow_direction(param), false, param.scale.x * 0.5f));
}

held_effect_t ice_thrust(const EffectParam& param) {
    return held_effect_t::watched(SpawnIceThrust(param));
}

// Uses the full scale, where spark_fan_thrust halves it, and returns nothing to hold. The flag is
// true for 576 and false for 575.
held_effect_t thrust(const EffectParam& param) {
    new CHitThrust2(param.position, blow_direction(param), param.number == 576, param.scale.x);
    return {};
}

held_effect_t directed_impact(const EffectParam& param) {
    // The size 15 is fixed, so the record's scale has no effect; only position and heading count.
    new CDirImpact(param.position, ground_heading(param), 15);
    return {};
}

held_effect_t wave_impact(const EffectParam& param) {
    new CWaveImpact(param.position, param.scale.x);
    return {};
}

// Spinning hits.

held_effect_t rotate_hit(const EffectParam& param) {
    // 546 is the blue hit with two more sounds, and 550 the red one. Both have the fixed size 15,
    // unlike rotate_hit_square, which passes its scale to the same class.
    const bool blue = param.number == 546;
    if (blue) {
        play({"ef060", "ef061", "ef073", "ef810"});
    } else {
        play({"ef073", "ef810"});
    }
    new CRotateHit(param.position, blue ? 0xC86464C8 : 0xC8C83232, 0.3, 15);
    return {};
}

held_effect_t spin_hit(const EffectParam& param) {
    SpawnSpinHit(param.position);
    return {};
}

// Number 549's spin hit with impact cones added along the ground heading. Neither part takes the
// record's scale.
held_effect_t cones_then_spin(const EffectParam& param) {
    SpawnImpactCones(param.position, ground_heading(param), 0.05);
    SpawnSpinHit(param.position);
    return {};
}

held_effect_t spin_burst(const EffectParam& param) {
    // Only 582 gets the ball bursts; 544 and 600 go straight to the shared spin burst, whose look
    // follows the variant.
    if (param.number == 582) {
        for (std::size_t i = 0; i < 32; ++i) {
            // The remainder walks the eight offsets four times over while the delay keeps growing:
            // burst 9 uses offset 1 and starts at 0.18 s, and the last, 31, uses offset 7 at 0.62
            // s.
            SpawnBallBurst2(param.position + square_offsets[i % 8], false, 3, 6, 0, 0.3,
                            -0.02 * static_cast<double>(i));
        }
    }
    SpawnSpinHitBurst(param.position, param.variant);
    return {};
}

held_effect_t ball_bursts(const EffectParam& param) {
    for (int i = 0; i < 2; ++i) {
        SpawnBallBurst2(param.position, false, 3, 6, 0, 0.3, -0.02 * i);
    }
    return {};
}

// Hands on the raw rotation.x without making a direction of it, unlike cones_then_spin.
held_effect_t spin_cones(const EffectParam& param) {
    SpawnSpinHitCones(param.position, param.rotation.x);
    return {};
}

// Fire.

fire_burst_t fire_of(const EffectParam& param, std::uint32_t smoke, std::uint32_t embers) {
    // Scale 6 is the base size, giving smoke and rings of 3, embers of 0.45 and a spread of 9. At
    // scale 12 these double, while the ember count and the times stay the same.
    const float s = param.scale.x / 6;
    fire_burst_t burst;
    burst.position = param.position;
    burst.smokeSize = s * 3;
    burst.ringSize = s * 3;
    burst.emberSize = s * 0.45f;
    burst.emberSpread = s * 9;
    burst.emberCount = 13;
    burst.smokeColor = smoke;
    burst.emberColor = embers;
    burst.emberInterval = 0.035;
    burst.emberLife = 1.4;
    return burst;
}

// 215 is the red fire and 60 the blue one. Colours and base sounds change together, and the sounds
// for large fires are the same for both.
held_effect_t fire(const EffectParam& param) {
    const bool red = param.number == 215;
    new CFire(fire_of(param, red ? 0xA0C85032 : 0xA06464C8, red ? 0xC8F0321F : 0xC83232C8), true);
    if (red) {
        play({"ef063", "ef064"});
    } else {
        play({"ef064", "ef228"});
    }
    // The two thresholds add up: scale 5 brings in "ef704", and scale 7 plays "ef704" and "ef703"
    // both.
    if (param.scale.x >= 5) {
        play({"ef704"});
    }
    if (param.scale.x >= 7) {
        play({"ef703"});
    }
    return {};
}

// Travels from position to target. 527 is orange and 528 blue, and the first value is passed on as
// it is.
held_effect_t moving_fire(const EffectParam& param) {
    const std::uint32_t colour = param.number == 527 ? 0xA0C85032 : 0x786464C8;
    new CMoveFire(param.position, param.target, colour, param.first(), param.scale.x);
    return {};
}

held_effect_t molotov_small(const EffectParam& param) {
    // 333 follows the record's scale and 529 is always 2.
    SpawnMolotovSmall(param.position, param.number == 529 ? 2.0f : param.scale.x);
    return {};
}

held_effect_t molotov_medium(const EffectParam& param) {
    // The test is the other way round from the small and large bottles: 334 is the one that
    // follows the scale, and 46 gets the fixed 3.
    SpawnMolotovMedium(param.position, param.number == 334 ? param.scale.x : 3.0f);
    return {};
}

held_effect_t molotov_large(const EffectParam& param) {
    // 335 follows the scale and 531 is fixed at 4.
    SpawnMolotovLarge(param.position, param.number == 531 ? 4.0f : param.scale.x);
    return {};
}

// Blue bottles of three sizes with their values written out.
held_effect_t molotov(const EffectParam& param) {
    // Gives 2, 3 and 4 for the numbers 532, 533 and 534. The later tests on size work with these
    // values.
    const std::int32_t size = param.number - 530;
    struct row_t {
        float smoke;
        float ring;
        float ember;
        float spread;
        std::int32_t count;
        double interval;
        double life;
    };
    constexpr std::array<row_t, 3> rows{
        {{2, 1.8f, 0.4f, 6, 12, 0.04, 1.2}, {3, 3.0f, 0.45f, 9, 15, 0.035, 1.4}, {4, 4.0f, 0.5f, 12, 18, 0.03, 1.6}}};
    // No range check stands before this index, so the table may send only 532 to 534 here; 535
    // would read past the end of the rows.
    const row_t& row = rows[static_cast<std::size_t>(size - 2)];
    // Only the largest bottle gets the two rings, 0.08 s apart, and the pale one over them. Their
    // sizes are constants, as the record's scale is not read.
    if (size == 4) {
        for (const double age : {0.0, -0.08}) {
            if (CPrimitive* ring = SpawnPrimitive(u"circle_11", 0.4, param.position, 16.8f, 0x646464C8, nullptr)) {
                ring->age = age;
            }
        }
        (void)SpawnPrimitive(u"circle_04", 0.4, param.position, 24.0f, 0x64FFFFFF, nullptr);
    }
    // Filled field by field as in fire_of, but from the row. The middle row matches a fire of
    // scale 6 in its sizes, with 15 embers instead of 13.
    fire_burst_t burst;
    burst.position = param.position;
    burst.smokeSize = row.smoke;
    burst.ringSize = row.ring;
    burst.emberSize = row.ember;
    burst.emberSpread = row.spread;
    burst.emberCount = row.count;
    burst.smokeColor = 0x786464C8;
    burst.emberColor = 0xC83232C8;
    burst.emberInterval = row.interval;
    burst.emberLife = row.life;
    new CMolotov(burst);
    play({"ef063", "ef064"});
    // Size 3 adds one sound and size 4 adds both, the same stepping that fire() does by scale.
    if (size >= 3) {
        play({"ef704"});
    }
    if (size == 4) {
        play({"ef703"});
    }
    return {};
}

// Heals.

struct healing_shape_t {
    // Passed on without the scale, which CHealing gets as an argument of its own.
    float sizeFactor;
    std::int32_t bursts;
    // Multiplied by the record's scale before use; zero therefore stays zero at any scale and
    // means no flash.
    float flashScale;
};

// The three shapes: plain, with four sparkle bursts, with six and a flash.
constexpr std::array<healing_shape_t, 3> healing_shapes{{{0.9f, 0, 0}, {1.0f, 4, 0}, {1.0f, 6, 3.6f}}};

// Shared by both healing recipes, which differ only in how they find colour, shape and height. The
// shape must be 0, 1 or 2, as it indexes healing_shapes unchecked. For shape 2 at scale 2 the
// flash becomes 7.2.
void healing(const EffectParam& param, std::uint32_t colour, std::size_t shape, float height) {
    const healing_shape_t& h = healing_shapes[shape];
    const float s = param.scale.x;
    new CHealing(param.position, h.sizeFactor, colour, h.bursts, h.flashScale * s, s, height);
}

held_effect_t healing_by_value(const EffectParam& param) {
    std::uint32_t colour = 0xC86464C8;
    // The defaults serve 21, 22 and 91: blue, with the flash for 22 alone.
    std::size_t shape = param.number == 22 ? 2 : 1;
    switch (param.number) {
    case 620:
    case 621:
        colour = 0xC8A050F0;
        shape = param.number == 620 ? 1 : 2;
        break;
    case 696:
    case 697:
    case 698:
        colour = 0xC850C810;
        // The three numbers follow the order of healing_shapes, so 696 is the plain one, 697 has
        // bursts and 698 adds the flash. Reordering the shapes would change them.
        shape = static_cast<std::size_t>(param.number - 696);
        break;
    default: break;
    }
    // The height is the first value here, while healing_by_colour derives it from the scale.
    healing(param, colour, shape, param.first());
    return {};
}

// 515 to 526 but 523: three shapes a colour, as high as twice the scale.
held_effect_t healing_by_colour(const EffectParam& param) {
    const std::int32_t index = param.number - 515;
    constexpr std::array<std::uint32_t, 4> colours{0xC8969632, 0xC86464C8, 0xC8643296, 0xC8C83296};
    // Below the gap at 523, each run of three numbers shares a colour: 519 has index 4, so colour
    // 1 and shape 1.
    const std::int32_t group = index < 8 ? index / 3 : 3;
    // Past the gap the count starts afresh: 524 has index 9 and shape 0, and 526 has shape 2. 523
    // itself would give -1, which the cast turns into a huge index, so it must stay out of the
    // table.
    const std::int32_t shape = index < 8 ? index % 3 : index - 9;
    healing(param, colours[static_cast<std::size_t>(group)], static_cast<std::size_t>(shape), 2 * param.scale.x);
    return {};
}

// The seven numbers differ in colour, ring and flash, found by a search of the rows. A number
// without a row returns empty before anything is built, so a new one needs a row as well as a
// table entry.
held_effect_t point_cure(const EffectParam& param) {
    struct row_t {
        std::int32_t number;
        std::uint32_t colour;
        bool ring;
        float flash;
    };
    constexpr std::array<row_t, 7> rows{{{213, 0xC8C86496, false, 1.0f},
                                         {214, 0xC8C85032, true, 1.0f},
                                         {691, 0xC864FA14, false, 1.0f},
                                         {692, 0xC864FA14, true, 1.2f},
                                         {693, 0xC8FFD700, false, 1.0f},
                                         {694, 0xFFFF6446, false, 1.0f},
                                         {695, 0xFFFF6446, true, 1.2f}}};
    const auto* row = std::ranges::find(rows, param.number, &row_t::number);
    if (row == rows.end()) {
        return {};
    }
    // The cure is handed back watched, so the caller can follow it, in contrast to the heals
    // above, which return an empty handle.
    return held_effect_t::watched(new CPointCure(param.position, row->colour, row->ring, row->flash, param.scale.x));
}

// Strikes.

held_effect_t ibuki_strike(const EffectParam& param) {
    // The two numbers differ only in this value, -0.1 for 541 and 1.4 for 542. The record's scale
    // is not read.
    SpawnIbukiStrike(param.position, param.number == 541 ? -0.1f : 1.4f);
    return {};
}

// Combo hits: a combo burst, a second one with its sound, and a flash.
struct combo_hit_t {
    // Key for the search in combo_hit(); the colours after it go in pairs, ring and spark, first
    // for one burst and then for the other.
    std::int32_t number;
    std::uint32_t ring;
    std::uint32_t spark;
    std::uint32_t secondRing;
    std::uint32_t secondSpark;
    // Group of the second burst only; the first is built in group 5 for each row.
    std::int32_t secondGroup;
    std::uint32_t flash;
};

// The second burst of 7 is black and that of 8 white, both in group 2. Number 10 repeats the first
// burst of 7 but has an orange second one in group 5.
constexpr std::array combo_hits{
    combo_hit_t{7, 0x64C85050, 0x78C83232, 0x64000000, 0x78000000, 2, 0xC8C83232},
    combo_hit_t{8, 0x643232C8, 0x783232C8, 0x32FFFFFF, 0x3CFFFFFF, 2, 0xC83232C8},
    combo_hit_t{10, 0x64C85050, 0x78C83232, 0x64C86432, 0x78502814, 5, 0xC8C86432},
};

held_effect_t combo_hit(const EffectParam& param) {
    const auto* row = std::ranges::find(combo_hits, param.number, &combo_hit_t::number);
    if (row == combo_hits.end()) {
        return {};
    }
    const math::vec3_t& p = param.position;
    const float s = param.scale.x;
    // Kept as a lambda so that the same three parts can be built directly or on the stage. It
    // refers to locals, which is sound only while combo_hit() is running.
    const auto build = [&] {
        new CCombo(p, row->ring, row->spark, false, 5, s);
        new CCombo(p, row->secondRing, row->secondSpark, true, row->secondGroup, s);
        SpawnComboFlash(5, 0, p, row->flash, s);
    };
    // Number 10 belongs to the stage.
    if (param.number == 10) {
        build_on_stage(build);
    } else {
        build();
    }
    // Stands after both branches, so the sounds play the same whether or not the stage was used.
    PlaySoundEffect("ef082", 100, 0);
    PlaySoundEffect("ef109", 100, 0);
    return {};
}

// Blue spinning rings and eight hit bursts on the square five units round the point, each turned at random.
held_effect_t rotate_hit_square(const EffectParam& param) {
    const float s = param.scale.x;
    new CRotateHit(param.position, 0xC86464C8, 0.3, s);
    for (const float x : {-5.0f, 0.0f, 5.0f}) {
        for (const float z : {-5.0f, 0.0f, 5.0f}) {
            // The centre belongs to the spinning rings, so one of the nine grid points is skipped.
            // Comparing floats exactly works because both values come straight from the lists.
            if (x == 0 && z == 0) {
                continue;
            }
            // A random share of a full turn in radians, drawn anew for each burst so that the
            // eight do not look alike.
            const auto angle = static_cast<float>(2 * std::numbers::pi * RandomUnit());
            SpawnBurstA(param.position + math::vec3_t{x, 0, z}, 0.5f * s, angle);
        }
    }
    PlaySoundEffect("ef810", 100, 0);
    PlaySoundEffect("ef061", 100, 0);
    PlaySoundEffect("ef014", 100, 0);
    return {};
}

// A burning bottle under a small red fire storm.
held_effect_t molotov_storm(const EffectParam& param) {
    // Sizes are fixed for both parts, so the record gives only the place.
    SpawnMolotovMedium(param.position, 3.0f);
    new CFireStorm(param.position, false, 1.6f);
    return {};
}

// A hit burst without a turn, and a blow into the ground of half the scale: 608 orange, 609 with rings.
held_effect_t burst_down_hit(const EffectParam& param) {
    const float s = param.scale.x;
    if (param.number == 608) {
        SpawnBurstAOrange(param.position, s, 0);
    } else {
        SpawnHitCombo2Rings(param.position, s, 0);
    }
    // Built for both numbers after their own burst, and at half the scale: 2 for a record of scale
    // 4.
    new CDownHitEx(param.position, 0.5f * s);
    return {};
}

// Yellow streak bursts that burst as a ball of sparks with lightning.
held_effect_t yellow_streak_burst(const EffectParam& param) {
    SpawnStreakBurstSmall(param.position, true, param.scale.x);
    return {};
}

held_effect_t yellow_spark_fan(const EffectParam& param) {
    SpawnSparkFanBurst(param.position, true, param.scale.x);
    return {};
}

held_effect_t big_hit(const EffectParam& param) {
    SpawnBigHitBurst(param.position, param.scale.x);
    return {};
}

held_effect_t down_hit_rings(const EffectParam& param) {
    SpawnDownHitRings(param.position, param.scale.x);
    return {};
}

// Bubbles and blood.

held_effect_t poison_bubbles(const EffectParam& param) {
    // 578 is green and 579 orange; the direction is straight up for both.
    const std::uint32_t colour = param.number == 578 ? 0xC832C832 : 0xC8C86432;
    new CBubblePoison(param.position, {0, 1, 0}, colour, param.scale.x);
    return {};
}

held_effect_t blood_burst(const EffectParam& param) {
    // 26 shrinks its scale to a third and 514 takes it whole, so scale 3 gives 1 and 3.
    SpawnBloodBurst(param.position, param.number == 26 ? param.scale.x / 3 : param.scale.x);
    return {};
}

held_effect_t blood_sprite(const EffectParam& param) {
    SpawnBloodSprite(param.position, param.scale.x);
    return {};
}

held_effect_t flare_column(const EffectParam& param) {
    SpawnFlareColumn(param);
    return {};
}

// A spiral spark ball along the heading, the spark fan and a thrust of half the scale; what comes back is the
// flare, the marker whose rectangle the caller reads, made outside the table.
held_effect_t spark_ball_flare(const EffectParam& param) {
    const float s = param.scale.x;
    const float h = param.rotation.x;
    // Here rotation.x works as a side: 1 becomes a quarter turn of 1.570796 radians, -1 the same
    // turn the other way, and 0 no turn.
    SpawnSparkBallSpiral(param.position, true, s, h * 1.570796f, h, 1.4f, s * 1.5f, false, false);
    SpawnSparkFan(param);
    new CHitThrust2(param.position, blow_direction(param), false, s * 0.5f);
    // Made with make_unique so that ownership passes to the caller. The ball, fan and thrust above
    // are not part of the handle and run on without it.
    return held_effect_t::owned(std::make_unique<CFlareBurst>(param.position, 0.6, param.start_time, h, s));
}

// A stage combo and upper in the colours of the variant, and the enchant that the caller keeps round the unit.
held_effect_t combo_enchant(const EffectParam& param) {
    // Looked up under 673 with the record's variant, where coloured_combo uses its first value.
    // The first colour goes to the combo and the upper, the second to the combo and the enchant.
    const colour_pair_t colours = variant_colours(673, param.variant);
    const float s = param.scale.x;
    build_on_stage([&] {
        new CCombo(param.position, colours.a, colours.b, false, 5, s);
        new CUpper(param.position, colours.a, 1, true, 5, s);
    });
    // Built outside the stage block, since it goes to the caller instead of staying with the combo
    // and upper.
    return held_effect_t::owned(std::make_unique<CEffectEnchant>(param.position, colours.b, s));
}

// By number: the recipes that the classes of combo bursts to bubbles and blood complete.
// clang-format off
constexpr auto table = std::to_array<recipe_entry_t>({
    {7, combo_hit},
    {8, combo_hit},
    {10, combo_hit},
    {21, healing_by_value},
    {22, healing_by_value},
    {26, blood_burst},
    {46, molotov_medium},
    {47, molotov_storm},
    {60, fire},
    {84, rotate_hit_square},
    {91, healing_by_value},
    {129, aria_from_record},
    {130, upper_burst},
    {131, upper_hit},
    {132, upper_burst_wide},
    {133, upper_hit},
    {134, upper_stones},
    {135, side_burst},
    {136, side_lightning},
    {137, spark_fan_thrust},
    {138, ice_thrust},
    {141, flare_column},
    {144, spark_ball_flare},
    {151, thunder_upper},
    {156, upper_hit},
    {178, stage_combo},
    {179, stage_combo},
    {213, point_cure},
    {214, point_cure},
    {215, fire},
    {331, coloured_combo},
    {333, molotov_small},
    {334, molotov_medium},
    {335, molotov_large},
    {406, spawned_cut_in},
    {467, blood_sprite},
    {514, blood_burst},
    {515, healing_by_colour},
    {516, healing_by_colour},
    {517, healing_by_colour},
    {518, healing_by_colour},
    {519, healing_by_colour},
    {520, healing_by_colour},
    {521, healing_by_colour},
    {522, healing_by_colour},
    {524, healing_by_colour},
    {525, healing_by_colour},
    {526, healing_by_colour},
    {527, moving_fire},
    {528, moving_fire},
    {529, molotov_small},
    {531, molotov_large},
    {532, molotov},
    {533, molotov},
    {534, molotov},
    {541, ibuki_strike},
    {542, ibuki_strike},
    {543, yellow_streak_burst},
    {544, spin_burst},
    {545, ball_bursts},
    {546, rotate_hit},
    {547, yellow_spark_fan},
    {549, spin_hit},
    {550, rotate_hit},
    {551, cones_then_spin},
    {552, wave_impact},
    {553, directed_impact},
    {554, spin_cones},
    {555, big_hit},
    {557, cut_in},
    {558, cut_in},
    {559, cut_in},
    {575, thrust},
    {576, thrust},
    {578, poison_bubbles},
    {579, poison_bubbles},
    {582, spin_burst},
    {600, spin_burst},
    {605, spawned_cut_in},
    {607, upper_hit_ex2},
    {608, burst_down_hit},
    {609, burst_down_hit},
    {620, healing_by_value},
    {621, healing_by_value},
    {629, yellow_streak_burst},
    {630, yellow_spark_fan},
    {633, down_hit_rings},
    {657, upper_hit_ex2},
    {664, aria},
    {672, paired_cut_in},
    {673, combo_enchant},
    {691, point_cure},
    {692, point_cure},
    {693, point_cure},
    {694, point_cure},
    {695, point_cure},
    {696, healing_by_value},
    {697, healing_by_value},
    {698, healing_by_value},
});
// clang-format on

static_assert(std::ranges::is_sorted(table, {}, &recipe_entry_t::number));

} // namespace

// Gives a view of the constant table, which is never copied or freed. A new number goes in at its
// sorted place, or the assertion above fails, and the function it names must also handle that
// number in its own tests and rows.
std::span<const recipe_entry_t> burst_recipes() {
    return table;
}

} // namespace efEffect::recipes
