#include "effect/engine/recipes.h"

#include "effect/billboard.h"
#include "effect/classes/aria.h"
#include "effect/classes/bombs.h"
#include "effect/classes/byako.h"
#include "effect/classes/charges.h"
#include "effect/classes/charms.h"
#include "effect/classes/drains.h"
#include "effect/classes/fire_charges.h"
#include "effect/classes/fire_storm_bursts.h"
#include "effect/classes/fireball.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/ground_blows.h"
#include "effect/classes/healing_helix.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/large_attacks.h"
#include "effect/classes/particles.h"
#include "effect/classes/petals.h"
#include "effect/classes/rays.h"
#include "effect/classes/revival.h"
#include "effect/classes/rotating_blow.h"
#include "effect/classes/smoke.h"
#include "effect/classes/spinning_hits.h"
#include "effect/classes/status_clouds.h"
#include "effect/classes/status_signs.h"
#include "effect/classes/sword_pillar.h"
#include "effect/classes/traps.h"
#include "effect/classes/uppers.h"
#include "effect/engine/recipe_kit.h"
#include "effect/engine/variant_colours.h"
#include "effect/lightning.h"
#include "effect/model.h"
#include "effect/random.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace efEffect::recipes {
namespace {

// Revivals: 25 and 317 raise as many shafts as the first value on a circle as wide as the scale; the stronger ones
// raise fixed counts on fixed circles.
held_effect_t revival(const EffectParam& param) {
    struct row_t {
        std::int32_t number;
        std::int32_t rays;
        float spread;
    };
    constexpr std::array rows{row_t{416, 3, 0}, row_t{417, 4, 2}, row_t{418, 8, 3}};
    const float s = param.scale.x;
    std::int32_t rays = repeat_count(param.first(), CRevival::max_rays);
    float spread = s;
    if (const auto* row = std::ranges::find(rows, param.number, &row_t::number); row != rows.end()) {
        rays = row->rays;
        spread = row->spread;
    }
    new CRevival(param.position, s, rays, spread, 1);
    return {};
}

// 92 is three times as large, with a drain from the position to the target.
held_effect_t poison_cloud(const EffectParam& param) {
    if (param.number == 92) {
        SpawnPoisonCloud(param.position, param.scale.x * 3);
        SpawnDrainBlueDelayed(param.position, param.target, param.scale.x, 0);
        return {};
    }
    SpawnPoisonCloud(param.position, param.scale.x);
    return {};
}

held_effect_t heavy_poison(const EffectParam& param) {
    SpawnHeavyPoison(param.position, param.scale.x);
    return {};
}

// A pink cloud (34), or a thin dark one under a purple one (583).
held_effect_t bad_status_cloud(const EffectParam& param) {
    const float size = param.scale.x / 3;
    if (param.number == 583) {
        new CBatPoison(param.position, size, 0.6, 0xA0000000, 0x78000000, 2);
        new CBatPoison(param.position, size, 0.6, 0xA0643296, 0x78643296, 5);
        for (const char* sound : {"ef807z", "ef063", "ef064", "ef098", "ef103"}) {
            PlaySoundEffect(sound, 100, 0);
        }
        return {};
    }
    new CBatPoison(param.position, size, 0.6, 0xA0C86496, 0x78C86496, 5);
    PlaySoundEffect("ef072", 100, 0);
    PlaySoundEffect("ef098", 100, 0);
    return {};
}

// Grey (37) or orange (364).
held_effect_t failed_item(const EffectParam& param) {
    const bool orange = param.number == 364;
    new CBatFailItem(param.position, param.scale.x / 3, 0.8, orange ? 0xA0C86432 : 0xA0B4B4B4,
                     orange ? 0x78C86432 : 0x78B4B4B4);
    return {};
}

// Yellow (38), violet, green and blue (357 to 359).
held_effect_t downer(const EffectParam& param) {
    constexpr std::array<std::uint32_t, 3> colours{0xC8643296, 0xC832C832, 0xC83232C8};
    const std::uint32_t colour =
        param.number >= 357 && param.number <= 359 ? colours[static_cast<std::size_t>(param.number - 357)] : 0xC8969632;
    new CDowner(param.position, 3, param.scale.x + 1, colour);
    return {};
}

held_effect_t attack_downer(const EffectParam& param) {
    SpawnAttackDowner(param.position, param.scale.x);
    return {};
}

held_effect_t defence_downer(const EffectParam& param) {
    SpawnDefenceDowner(param.position, param.scale.x);
    return {};
}

held_effect_t double_cure(const EffectParam& param) {
    SpawnDoubleCure(param.position, param.scale.x);
    return {};
}

// One cure in the colour of its number.
held_effect_t cure(const EffectParam& param) {
    struct row_t {
        std::int32_t number;
        std::uint32_t colour;
    };
    constexpr std::array rows{row_t{366, 0xA032C832}, row_t{367, 0xA0C86496}, row_t{368, 0xA0C86432},
                              row_t{369, 0xA0969632}, row_t{370, 0xA064FA14}, row_t{371, 0x78FFFFFF},
                              row_t{636, 0xA05050FF}, row_t{637, 0xA0C83232}};
    const auto* row = std::ranges::find(rows, param.number, &row_t::number);
    new CCureBadStatus(param.position, param.scale.x, row != rows.end() ? row->colour : 0x78FFFFFF, 1);
    return {};
}

// A red star burst with smoke after it and sparkles flying out; 286 adds a ring of sparks.
held_effect_t star_blast(const EffectParam& param) {
    const float s = param.scale.x;
    SpawnStarSparks(param.position, 0xDCC83232, s, 0);
    SpawnBallBurst(param.position, 0x8CC85032, 0.15f, s * 1.1f, 8, 0.6, 0);
    if (param.number == 286) {
        SpawnSparkRing(param.position, 0xF0C85032, s * 1.2f, 12, 1.0f, 0.8, 0);
    }
    SpawnDoubleRing(param.position, 0xC8C85032, s * 0.8f, 0);
    SpawnBlastSmoke(param.position, s * 0.3f, 0.3, 0.5);
    SpawnBlastSparkles(param.position, s * 0.6f);
    PlaySoundEffect("sb002", 100, 0);
    PlaySoundEffect("sb005", 100, 0);
    PlaySoundEffect("ef064", 100, 0);
    if (param.number == 286) {
        PlaySoundEffect("ef060", 100, 0);
    }
    return {};
}

// The marks of the twelve kinds of trap, held by the trap that lies there.
struct trap_row_t {
    std::int32_t number;
    std::uint32_t colour;
    bool glowing;
    bool turning;
};

constexpr std::array trap_rows{
    trap_row_t{469, 0xB4F01414, false, false}, trap_row_t{470, 0x6400FF00, false, false},
    trap_row_t{471, 0x64FFFF00, false, false}, trap_row_t{472, 0x78000000, false, false},
    trap_row_t{473, 0xF02828FF, true, false},  trap_row_t{474, 0xF01E30FF, true, false},
    trap_row_t{475, 0xF02A1EFF, true, false},  trap_row_t{476, 0xF03C14F0, true, false},
    trap_row_t{477, 0xF01450F0, true, false},  trap_row_t{478, 0x64FFFFFF, false, false},
    trap_row_t{479, 0x64FFFFFF, false, true},  trap_row_t{480, 0xAA3CC8F0, true, false},
};

held_effect_t trap(const EffectParam& param) {
    const auto* row = std::ranges::find(trap_rows, param.number, &trap_row_t::number);
    if (row == trap_rows.end()) {
        return {};
    }
    return held_effect_t::owned(SpawnTrap(param.position, param.scale.x, row->colour, row->glowing, row->turning));
}

// The signs that take only a position and a scale.
template <void (*Spawn)(const math::vec3_t&, float)>
held_effect_t sign(const EffectParam& param) {
    Spawn(param.position, param.scale.x);
    return {};
}

held_effect_t blindness(const EffectParam& param) {
    new CBatBlind(param.position, param.scale.x, 0xA0C86432, 0);
    for (const char* sound : {"ef072", "ef103", "ef098", "ef077b"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return {};
}

// The curse rain's sounds come in time with it: forty pairs of splashes fall at random through its last two seconds
// and a quarter.
held_effect_t curse_rain(const EffectParam& param) {
    new CCurseRain(param.position, param.scale.x, 0);
    PlaySoundEffect("ef940", 100, 0);
    PlaySoundEffect("ef077", 100, 0);
    PlaySoundEffect("ef077", 100, 1.0);
    PlaySoundEffect("ef077", 100, 2.0);
    for (const double at : {0.75, 1.25, 1.75, 2.25, 2.75}) {
        PlaySoundEffect("ef807z", 100, at);
    }
    for (int i = 0; i < 40; ++i) {
        const double first = 0.75 + 2 * RandomUnit();
        PlaySoundEffect("ef703", 100, first);
        const double second = 0.75 + 2 * RandomUnit();
        PlaySoundEffect("ef704", 100, second);
    }
    return {};
}

held_effect_t resonance(const EffectParam& param) {
    const float s = param.scale.x;
    new CResonance(param.position, s, 0);
    SpawnPrimitive(u"circle_11", 0.4, param.position, s * 4, 0x64FFFFFF, nullptr);
    if (CPrimitive* second = SpawnPrimitive(u"circle_11", 0.4, param.position, s * 4, 0x64FFFFFF, nullptr)) {
        second->age = -0.08;
    }
    for (const char* sound : {"ef109", "ef805", "se910", "se911", "ef060", "ef073"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return {};
}

// Held by whoever started them, outside the table.
held_effect_t energy_ball(const EffectParam& param) {
    return held_effect_t::owned(SpawnEnergyBall(param.position, param.scale.x, param.variant));
}

held_effect_t magma(const EffectParam& param) {
    return held_effect_t::owned(SpawnMagma(param.position, param.scale.x));
}

// The element kind and level of each tiered blast.
struct tier_row_t {
    std::int32_t number;
    std::int32_t kind;
    std::int32_t level;
};

constexpr std::array tier_rows{
    tier_row_t{612, 2, 1}, tier_row_t{613, 2, 2}, tier_row_t{614, 2, 3}, tier_row_t{638, 1, 1}, tier_row_t{639, 1, 2},
    tier_row_t{640, 1, 3}, tier_row_t{641, 7, 1}, tier_row_t{642, 7, 2}, tier_row_t{643, 7, 3}, tier_row_t{644, 4, 1},
    tier_row_t{645, 4, 2}, tier_row_t{646, 4, 3}, tier_row_t{647, 6, 1}, tier_row_t{648, 6, 2}, tier_row_t{649, 6, 3},
    tier_row_t{650, 3, 1}, tier_row_t{651, 3, 2}, tier_row_t{652, 3, 3},
};

held_effect_t tiered_blast(const EffectParam& param) {
    const auto* row = std::ranges::find(tier_rows, param.number, &tier_row_t::number);
    if (row != tier_rows.end()) {
        SpawnTieredBurst(param.position, param.scale.x, row->kind, row->level);
    }
    return {};
}

// The stones fall over an area twice the scale across.
held_effect_t catastrophe(const EffectParam& param) {
    new CCatastrophe(param.position, param.scale.x * 0.4f, param.scale.x * 2);
    return {};
}

// Thunder strikes: 412 and 413 with two and four bolts; 51 and 53 with three blue-white bolts, 53 larger and
// louder; 52 and 54 as large as the scale, with as many bolts as the first value, blue-white when the second is set.
held_effect_t thunder_strike(const EffectParam& param) {
    const std::int32_t n = param.number;
    float size = 1.6f;
    std::int32_t bolts = 3;
    bool blue = true;
    if (n == 412 || n == 413) {
        bolts = n == 412 ? 2 : 4;
        blue = false;
    } else if (n == 53) {
        size = 2.0f;
    } else if (n == 52 || n == 54) {
        size = param.scale.x;
        bolts = repeat_count(param.first(), 32);
        blue = param.param2 != 0;
    }
    SpawnThunderStrike(param.position, size, bolts, blue);
    PlaySoundEffect("ef153", 100, 0);
    PlaySoundEffect("ef931", 100, 0);
    if (n == 413) {
        PlaySoundEffect("ef930b", 95, 0);
        PlaySoundEffect("ef803", 100, 0);
    } else if (n == 51 || n == 52) {
        PlaySoundEffect("ef930b", 100, 0);
    } else if (n == 53 || n == 54) {
        PlaySoundEffect("ef930", 100, 0);
        PlaySoundEffect("ef803", 100, 0);
    }
    return {};
}

void ice_blast_sounds(double delay) {
    for (const char* sound : {"ef376", "ef051", "ef095"}) {
        PlaySoundEffect(sound, 100, delay);
    }
}

// One freezing blast (48); nine, the eight round the first 0.8 s later (414); a large one and a second 0.2 s later
// with a crash (50).
held_effect_t ice_blast(const EffectParam& param) {
    const float s = param.scale.x;
    if (param.number == 50) {
        PlaySoundEffect("ef806", 100, 0);
        PlaySoundEffect("ef803", 100, 0);
        SpawnIceBlast(param.position, 1.5f * s, 0);
        SpawnIceBlast(param.position, 2.0f * s, 0.2);
        ice_blast_sounds(0);
        return {};
    }
    SpawnIceBlast(param.position, s, 0);
    ice_blast_sounds(0);
    if (param.number != 414) {
        return {};
    }
    PlaySoundEffect("ef806", 100, 0);
    PlaySoundEffect("ef803", 100, 0);
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * (2 * std::numbers::pi_v<float> / 8);
        const math::vec3_t at = param.position + math::vec3_t{2 * s * std::cos(angle), 0, 2 * s * std::sin(angle)};
        SpawnIceBlast(at, s, 0.8);
    }
    for (const char* sound : {"ef095", "ef376", "ef806", "ef803"}) {
        PlaySoundEffect(sound, 100, 0.8);
    }
    return {};
}

// Gusts: a pale one reaching 1.1 times the scale and 3.3 more (35), a yellow one of three swirls reaching 3.2 times
// the scale (441), and a ring of eight swirls (443).
held_effect_t gust(const EffectParam& param) {
    const float s = param.scale.x;
    if (param.number == 35) {
        SpawnGust(param.position, s, s * 1.1f + 3.3f, 0xA0DCFFDC, 6, 0);
        for (const char* sound : {"ef073", "ef810", "ef098"}) {
            PlaySoundEffect(sound, 100, 0);
        }
        return {};
    }
    if (param.number == 441) {
        SpawnGust(param.position, s, 3.2f * s, 0xC8C85032, 3, 0);
    } else {
        SpawnGust(param.position, s, 2 * s, 0xA0DCFFDC, 8, 0);
    }
    for (const char* sound : {"sb021", "ef908", "ef909", "ef044"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return {};
}

constexpr std::uint32_t charge_colour = 0xC8FFC864;

held_effect_t charge(const EffectParam& param) {
    SpawnCharge(param.position, param.scale.x, charge_colour, 0, param.number == 387);
    PlayChargeSounds(0);
    return {};
}

held_effect_t cold_charge(const EffectParam& param) {
    SpawnColdCharge(param.position, param.scale.x);
    return {};
}

// A charge that bursts once it is full: two wide rings, a burst of rays and rings of sparks (634); 602 adds four
// rings and eight waves of sparks. Both are seven units across without a scale.
held_effect_t charged_burst(const EffectParam& param) {
    const float s = param.scale.x == 0 ? 7.0f : param.scale.x;
    constexpr double full = 0.6;
    SpawnCharge(param.position, s, charge_colour, 0, false);
    PlayChargeSounds(0);
    for (int i = 0; i < 2; ++i) {
        if (CBillboard* ring = SpawnBillboard(u"circle_04", 0.4, param.position, 2 * s, 0x64FFFFFF, 5)) {
            ring->age = -full - 0.08 * i;
        }
    }
    const bool rich = param.number == 602;
    if (rich) {
        for (int i = 0; i < 4; ++i) {
            if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, param.position, 1.5f * s, 0xC8FFC864, 5)) {
                ring->age = -full - 0.05 * i;
            }
        }
    }
    auto* rays = new CConcentrate(param.position, 0x78FFC864, 5, 0.3, 0.005, 5 * s, 0.2f);
    rays->elapsed = -full;
    const int waves = rich ? 8 : 1;
    for (int i = 0; i < waves; ++i) {
        SpawnSparkRing(param.position, 0xF0C85032, s * 1.2f, 12, 1.0f, 0.8, full + 0.05 * i);
        SpawnSparkRing(param.position, 0xF0FFFFFF, s * 0.8f, 8, 1.0f, 0.8, full + 0.05 * i);
    }
    return {};
}

// A poison that winds in from four times the scale through a turn in 0.9 s (94), or from six times through two turns
// in 1.3 s under a wide ring and six pairs of rings (397); its cloud sounds when it wells up.
held_effect_t poison_swirl(const EffectParam& param) {
    const float s = param.scale.x;
    const bool wide = param.number == 397;
    const double delay = wide ? 1.3 : 0.9;
    const float two_pi = 2 * std::numbers::pi_v<float>;
    SpawnPoisonSwirl(param.position, s, s * (wide ? 6.0f : 4.0f), wide ? 2 * two_pi : two_pi, delay);
    if (wide) {
        SpawnBillboard(u"circle_04", 0.5, param.position, 6 * s, 0x64643296, 5);
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 2; ++j) {
                if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, param.position, (3 + j) * s, 0x96643296, 5)) {
                    ring->age = -delay - 0.1 * i - 0.05 * j;
                }
            }
        }
    }
    PlaySoundEffect("ef077c", 100, 0);
    for (const char* sound : {"ef807z", "ef063", "ef064", "ef098", "ef103"}) {
        PlaySoundEffect(sound, 100, delay);
    }
    return {};
}

// Purple bubbles: thirty of them (31, 362), or sixty in the pink of number 363.
held_effect_t bubbles(const EffectParam& param) {
    if (param.number == 363) {
        SpawnBubbleCloud(param.position, param.scale.x, 0xA0C86496, 60);
        for (const char* sound : {"ef072", "ef098", "ef077b"}) {
            PlaySoundEffect(sound, 100, 0);
        }
        return {};
    }
    SpawnBubbleCloud(param.position, param.scale.x, 0xA0643296, 30);
    PlaySoundEffect("ef098", 100, 0);
    PlaySoundEffect("ef077b", 100, 0);
    return {};
}

// Dark magic over the unit: a plain sphere (345), with sixteen motes circling it (346, 459), or twenty and a burst
// (347).
held_effect_t dark_magic(const EffectParam& param) {
    const float s = param.scale.x;
    const bool orbiting = param.number != 345;
    const std::int32_t motes = param.number == 347 ? 20 : orbiting ? 16 : 0;
    new CDarkMagic(param.position + math::vec3_t{0, s, 0}, s * 2.5f, orbiting, motes, param.number == 347, 1);
    return {};
}

held_effect_t reppa(const EffectParam& param) {
    SpawnReppa(param.position);
    return {};
}

// Three gusts run from the position to the target, 0.1 s apart, and the shock bursts there the first value later
// (64); 635 is the shock alone. Without a scale they are five units.
held_effect_t reppa_shock(const EffectParam& param) {
    const float s = param.scale.x == 0 ? 5.0f : param.scale.x;
    if (param.number == 635) {
        new CReppa(param.position, 5.0f, 0);
        return {};
    }
    new CReppa(param.target, s, param.first());
    for (int i = 0; i < 3; ++i) {
        SpawnWindRun(param.position, param.target, s * 0.8f, 0xC86464C8, param.first(), 0.1 * i);
        PlaySoundEffect("ef907", 100, 0.1 * i);
    }
    return {};
}

// Red (330), or yellow under a thunder ball (394).
held_effect_t fatal_hit(const EffectParam& param) {
    const float s = param.scale.x;
    if (param.number == 394) {
        SpawnFatalHit(param.position, s, 0xC8969632, 0xC8969632);
        SpawnThunderBall(param.position, s * 1.1f + 7.0f, 0.7f, true, 0.5);
        PlaySoundEffect("ef153", 100, 0);
        PlaySoundEffect("ef098", 100, 0);
        return {};
    }
    SpawnFatalHit(param.position, s, 0xC8C83232, 0xC8C83232);
    return {};
}

// A pale blue light (419), or a dark one (420).
held_effect_t world_end(const EffectParam& param) {
    const bool dark = param.number == 420;
    new CWorldEnd(param.position, 1.5, dark ? 0x00141450 : 0x00A0D2F0, dark ? 0x00000000 : 0x00FFFFFF);
    return {};
}

// The charms meet over the unit; the first value set makes them flash there, with their sounds at that time.
held_effect_t fuda(const EffectParam& param) {
    const bool flash = param.first() != 0;
    const int throws = param.number - 659;
    double meet = 0;
    for (int i = 0; i < throws; ++i) {
        meet = SpawnFudaBurst(param.position, param.scale.x, param.variant, flash, 0.08 * i);
    }
    PlaySoundEffect("ef037", 100, 0);
    if (flash) {
        PlaySoundEffect("ef906", 90, meet);
        PlaySoundEffect("ef014", 100, meet);
    } else {
        PlaySoundEffect("se023", 100, meet);
    }
    return {};
}

held_effect_t rune_circle(const EffectParam& param) {
    const float s = param.scale.x;
    switch (param.number) {
    case 388:
        SpawnRuneCircle(param.position, s, 0xC8A050DC, false);
        for (const char* sound : {"ef075", "ef075b", "ef098", "ef103"}) {
            PlaySoundEffect(sound, 100, 0);
        }
        break;
    case 653:
        SpawnRuneCircle(param.position, s, 0xC864F064, true);
        PlaySoundEffect("ef098", 100, 0);
        PlaySoundEffect("ef103", 100, 0);
        break;
    default:
        SpawnRuneCircle(param.position, s, 0xC8FFC864, true);
        PlaySoundEffect("ef098", 100, 0);
        PlaySoundEffect("se027", 100, 0);
        break;
    }
    return {};
}

// Two electric hits, 0.15 s apart.
held_effect_t electric_hits(const EffectParam& param) {
    SpawnElectricHit(param.position, param.scale.x, 0);
    SpawnElectricHit(param.position, param.scale.x, 0.15);
    return {};
}

// Spires from the position to the target.
held_effect_t iceberg(const EffectParam& param) {
    new CIceberg(param.position, param.target, param.scale.x * 0.35f);
    return {};
}

held_effect_t tempest(const EffectParam& param) {
    new CTempest(param.position, param.scale.x * 0.6f);
    return {};
}

held_effect_t fortune(const EffectParam& param) {
    new CFortune(param.position, param.scale.x);
    return {};
}

// Spears thrown from the position to the target: a long one butt first over a point three units above the middle
// of the way (436), a flaming one as long as five times the scale (439), a spear and a sword together (440), one
// spear or one sword (448, 449); and a rain of them round the position (438).
held_effect_t fire_spear(const EffectParam& param) {
    const float s = param.scale.x;
    switch (param.number) {
    case 436: {
        const math::vec3_t control = (param.position + param.target) * 0.5f + math::vec3_t{0, 3, 0};
        new CFireSpear(u"spear_p", param.position, control, param.target, 5, 0, 3, 0.5, 0.5, 0.25, -1.0f);
        PlaySoundEffect("ef075b", 100, 0);
        PlaySoundEffect("ef109b", 100, 0);
        return {};
    }
    case 438:
        SpawnSpearRain(param.position, s);
        for (const char* sound : {"ef075", "ef109b", "ef060", "ef061", "ef803"}) {
            PlaySoundEffect(sound, 100, 0);
        }
        return {};
    case 439:
        SpawnFireSpear(u"spear_f", param.position, param.target, 5 * s);
        PlaySoundEffect("ef075", 100, 0);
        PlaySoundEffect("ef109b", 100, 0);
        return {};
    case 440: {
        SpawnFireSpear(u"spear_n", param.position, param.target, 5 * s);
        const math::vec3_t control = (param.position + param.target) * 0.5f + math::vec3_t{0, 4, 0};
        new CFireSpear(u"sword_n", param.position, control, param.target, 5 * s, 0.1, 3, 0.5, 0.5, 0.25, 1);
        for (const char* sound : {"ef075", "ef109b", "ef060", "ef061", "ef803", "sb022"}) {
            PlaySoundEffect(sound, 100, 0);
        }
        return {};
    }
    default: SpawnFireSpear(param.number == 449 ? u"sword_n" : u"spear_n", param.position, param.target, 5); return {};
    }
}

held_effect_t great_cure(const EffectParam& param) {
    SpawnGreatCure(param.position, param.scale.x);
    for (const char* sound : {"ef048", "ef071", "ef075", "ef108", "ef112", "ef121"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return {};
}

held_effect_t star_hit(const EffectParam& param) {
    SpawnStarHit(param.position, param.scale.x, 0xC8FFC864);
    for (const char* sound : {"ef044", "sb001", "sb022", "ef703"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return {};
}

// A pale blue starry hit half the scale (431).
held_effect_t pale_star_hit(const EffectParam& param) {
    SpawnStarHit(param.position, param.scale.x * 0.5f, 0xC8A0C8FF);
    PlaySoundEffect("ef014", 100, 0);
    return {};
}

// One spark strike, green when the first value is set (627); 63 runs a bolt from the position to the target first,
// as wide as the scale (five units without one), and strikes there with a mesh ring as the bolt arrives.
held_effect_t spark_strike(const EffectParam& param) {
    // 587's first value is the delay of its petals.
    const bool green = param.number != 587 && param.first() != 0;
    if (param.number == 627) {
        SpawnSparkStrike(param.position, 1, param.scale.x, green, 0);
        return {};
    }
    // 399 is five units wide whatever the scale, and its drain flies back from the target.
    const float s = param.scale.x == 0 || param.number == 399 || param.number == 587 ? 5.0f : param.scale.x;
    if (param.number == 399) {
        SpawnDrainPurpleDelayed(param.target, param.position, param.scale.x, 0);
    }
    const math::vec3_t middle = (param.position + param.target) * 0.5f + math::vec3_t{0, 0.5f * s, 0};
    constexpr double run = 0.3;
    SpawnLightningRun("spark_ball", param.position, middle, param.target, 0.1f * s, 0.2f * s, 16, run, 0.4f);
    if (CEffectModel* ring = SpawnMeshRing(param.target, 0xC8FFE678, s, 0x00FFC864, 1, 0.4)) {
        ring->elapsed = -run;
    }
    SpawnSparkStrike(param.target, 1, s, green, run);
    if (param.number == 587) {
        // Cherry petals fall round the target, the first value later, to five below it.
        new CSakura(u"sakura", param.target, 0.4f, 0xF0643296, 12, 100, param.target.y - 5, 5, false, 1.5,
                    param.first());
    }
    return {};
}

// A charge as large as the first value (the scale when it is not above 0), over a ground circle and two flat mesh
// rings turning under it, each its own way.
held_effect_t ringed_charge(const EffectParam& param) {
    const float s = param.first() > 0 ? param.first() : param.scale.x;
    SpawnCharge(param.position, s, 0xC8FFE678, 0, true);
    if (CEffectModel* ring = SpawnMeshRing2(param.position, 0xC8FFE678, 2 * s, 0x00FFC864, 2, 0.8)) {
        ring->animAngle.set(TrackSpin, EaseLinear, 2.0f);
    }
    // Inside it a narrower ring in the banded texture of the turning hits turns the other way.
    if (CEffectModel* band = SpawnMeshRing2(param.position, 0xC8FFE678, 1.4f * s, 0x00FFC864, 1, 0.8)) {
        (void)LoadEffectTexture(band->texture, u"effect01");
        band->animAngle.set(TrackSpin, EaseLinear, -2.0f);
    }
    SpawnPrimitiveFlat(u"circle_11", 0.8, param.position, 2.5f * s, 0x96FFE678, 5);
    for (const char* sound : {"ef044", "ef061", "ef703", "ef908", "ef933"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return {};
}

// Nine ringed hits eight units wide: one on the position, then eight round it eight units out, 0.05 s apart.
held_effect_t ringed_hits(const EffectParam& param) {
    SpawnRingedHit(param.position, 8, 0);
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * (2 * std::numbers::pi_v<float> / 8);
        SpawnRingedHit(param.position + math::vec3_t{8 * std::cos(angle), 0, 8 * std::sin(angle)}, 8, 0.05 * (i + 1));
    }
    PlaySoundEffect("ef908", 100, 0);
    PlaySoundEffect("ef703", 100, 0);
    return {};
}

// A point of the circle of radius 3 round `centre` at i sixths of a turn, `height` up.
math::vec3_t sixth_round(const math::vec3_t& centre, int i, float height) {
    const float angle = static_cast<float>(i) * (std::numbers::pi_v<float> / 3);
    return centre + math::vec3_t{3 * std::cos(angle), height, 3 * std::sin(angle)};
}

constexpr float charm_angle = -0.5f * std::numbers::pi_v<float>;

// Six binding charms round the target, three units up (445); six thunder charms round it six up and one over it
// (447); one striking charm (450).
held_effect_t charms(const EffectParam& param) {
    switch (param.number) {
    case 445:
        for (int i = 0; i < 6; ++i) {
            new CHakutoHold(param.position, sixth_round(param.target, i, 3), 1, 0, 0.3, 1.5);
        }
        PlaySoundEffect("ef037", 100, 0);
        PlaySoundEffect("ef044", 100, 0);
        break;
    case 447:
        for (int i = 0; i < 6; ++i) {
            new CHakutoGourai(param.position, sixth_round(param.target, i, 6), 1, charm_angle, 0.3, 1.7);
        }
        new CHakutoGourai(param.position, param.target + math::vec3_t{0, 8, 0}, 1, charm_angle, 0.3, 1.7);
        PlaySoundEffect("ef933", 100, 0);
        break;
    default:
        new CHakutoAttack(param.position, param.target, 1, charm_angle, 0.3);
        PlaySoundEffect("ef037", 100, 0);
        break;
    }
    return {};
}

// Two nets in the colour of the variant that close on the unit turning opposite ways, each with a burst of puffs.
held_effect_t capture(const EffectParam& param) {
    const float s = param.scale.x;
    const std::uint32_t colour = variant_colours(606, param.variant).a;
    PlaySoundEffect("ef805", 100, 0);
    PlaySoundEffect("ef70z2", 100, 0);
    const math::vec3_t at = param.position + math::vec3_t{0, s, 0};
    new CHokaku(at, s * 1.3f, colour, -1, 1);
    new CHokaku(at, s * 1.3f, colour, 1, 1);
    SpawnColourPuffBurst(at, s, colour, 0);
    SpawnColourPuffBurst(at, s, colour, 0.5);
    return {};
}

// A column of morning light three seconds long over the unit.
held_effect_t morning_shot(const EffectParam& param) {
    new CMorningShot(param.position, 3);
    return {};
}

// 424 at the scale, 667 at two.
held_effect_t galaxy_ball(const EffectParam& param) {
    SpawnGalaxyBall(param.position, param.number == 667 ? 2.0f : param.scale.x);
    return {};
}

// A gust with the flash of four kyper blades.
held_effect_t kyper_gust(const EffectParam& param) {
    const float s = param.scale.x;
    SpawnGust(param.position, s, 2 * s, 0xA0DCFFDC, 6, 0);
    SpawnKyperBurst(param.position + math::vec3_t{0, s, 0}, 0.4f, s, 2 * s, 4, 0);
    for (const char* sound : {"ef073", "ef810", "ef098", "ef703"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return {};
}

// A web flung under two pale blue rings, a faint wide web and a burst of rays eight times the scale.
held_effect_t wide_web(const EffectParam& param) {
    const float s = param.scale.x;
    for (int i = 0; i < 2; ++i) {
        if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, param.position, 4 * s, 0x6487CDEB, 5)) {
            ring->age = -0.08 * i;
        }
    }
    SpawnBillboard(u"s_spiderweb", 0.6, param.position, 8 * s, 0x28FFFFFF, 5);
    new CConcentrate(param.position, 0x6487CDEB, 5, 0.15, 0.005, 8 * s, 0.2f);
    SpawnBindingWeb(param.position, s);
    return {};
}

// Two wide rings and a burst of rays round an orange gust of five swirls reaching 3.2 times the scale.
held_effect_t ringed_gust(const EffectParam& param) {
    const float s = param.scale.x;
    for (int i = 0; i < 2; ++i) {
        if (CBillboard* ring = SpawnBillboard(u"circle_04", 0.4, param.position, 6 * s, 0x64FFFFFF, 5)) {
            ring->age = -0.08 * i;
        }
    }
    new CConcentrate(param.position, 0x78C86432, 5, 0.15, 0.005, 6 * s, 0.2f);
    SpawnGust(param.position, s, 3.2f * s, 0xC8C86432, 5, 0);
    for (const char* sound : {"sb022", "ef908", "ef909", "ef933", "ef044", "ef703"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return {};
}

// A plain blue healing helix as high as the first value, and a white cure.
held_effect_t healing_cure(const EffectParam& param) {
    const float s = param.scale.x;
    new CHealing(param.position, 0.9f, 0xC86464C8, 0, 0.0f, s, param.first());
    new CCureBadStatus(param.position, s, 0x78FFFFFF, 1);
    return {};
}

// A chant in warm colours before a lime bomb (211), or in cool ones before a Sheena bomb (212).
held_effect_t chanted_bomb(const EffectParam& param) {
    const bool warm = param.number == 211;
    const math::vec3_t over = param.position + math::vec3_t{0, 4, 0};
    if (warm) {
        new CAria(over, 0xFFC86432, 0xFFC85032, 0xFFC83232, 0.8, 10.0f);
        new CLimeBomb(param.position, 17, 3.0);
    } else {
        new CAria(over, 0xFF6464C8, 0xFF3232C8, 0xFF5032C8, 0.8, 10.0f);
        new CSheenaBomb(param.position, 17, 3.0);
    }
    return {};
}

// One kyper blade as wide and long as the scale, over a green upper of 0.8 of the scale.
held_effect_t kyper_upper(const EffectParam& param) {
    const float s = param.scale.x;
    SpawnKyperBurst(param.position, 0.6f, s, s, 1, 0);
    new CUpper(param.position, 0xC864FA14, 1.0f, false, 5, s * 0.8f);
    PlaySoundEffect("ef064", 100, 0);
    PlaySoundEffect("ef109", 100, 0);
    return {};
}

// Three kyper blades, 0.1 s apart, a glow and a green upper at the scale.
held_effect_t kyper_glow_upper(const EffectParam& param) {
    const float s = param.scale.x;
    for (int i = 0; i < 3; ++i) {
        SpawnKyperBurst(param.position, 0.6f, s, s, 1, 0.1 * i);
    }
    SpawnBallGlow(param.position, 0.4, s, 0);
    new CUpper(param.position, 0xC864FA14, 1.0f, false, 5, s);
    return {};
}

// A charge seven units across (456), or a grounded one at the scale (457), a burst of balls three times the scale
// and a red turning hit; the blows sound 0.2 s later, 457's with a crash.
held_effect_t charged_spin(const EffectParam& param) {
    const float s = param.scale.x;
    const bool grounded = param.number == 457;
    SpawnCharge(param.position, grounded ? s : 7.0f, charge_colour, 0, grounded);
    PlayChargeSounds(0);
    SpawnBallBurst2(param.position, false, s, 3 * s, 0, 0.2, 0);
    new CRotateHit(param.position, 0xF0C83232, 0.3, s * 1.2f);
    for (const char* sound : {"ef060", "ef061", "ef073", "ef810"}) {
        PlaySoundEffect(sound, 100, 0.2);
    }
    if (grounded) {
        PlaySoundEffect("ef803", 100, 0.2);
        PlaySoundEffect("ef806", 100, 0.2);
    }
    return {};
}

// The first value is the height of the ring of puffs.
held_effect_t evasion_puffs(const EffectParam& param) {
    SpawnBallPuffs5(param.position, param.scale.x, param.first());
    return {};
}

// Blows of the ground: turning hits, breaking rocks, whirls and flurries.

held_effect_t rotate_hit_burst(const EffectParam& param) {
    SpawnRotateHitBurst(param.position, param.scale.x);
    return {};
}

// Five starry hits of half the scale round a red turning hit (430), or the turning hit alone (432).
held_effect_t rotate_hit(const EffectParam& param) {
    const float s = param.scale.x;
    if (param.number == 430) {
        // Round the point on a circle as wide as the scale, each at its own random angle.
        for (int i = 0; i < 5; ++i) {
            const auto angle = static_cast<float>(2 * std::numbers::pi * RandomUnit());
            SpawnStarHit(param.position + math::vec3_t{std::cos(angle), 0.5f, std::sin(angle)} * s, s * 0.5f,
                         0xC8FFC864);
        }
        PlaySoundEffect("ef014", 100, 0);
    }
    SpawnRotateHitPlain(param.position, s);
    return {};
}

// The turning hit under a whirling blow of half the scale.
held_effect_t rotate_hit_blow(const EffectParam& param) {
    SpawnRotateHitPlain(param.position, param.scale.x);
    SpawnRotateBlow(param.position, param.scale.x * 0.5f);
    return {};
}

// 56 and 411 raise a rock in ground rings, 56 with a roar; 410 over a burst of light, with the blows' sounds.
held_effect_t crush(const EffectParam& param) {
    const float s = param.scale.x;
    if (param.number == 410) {
        SpawnCrushBurst(param.position, s);
        for (const char* sound : {"ef073", "ef810", "ef803", "ef806"}) {
            PlaySoundEffect(sound, 100, 0);
        }
        return {};
    }
    SpawnRingedCrush(param.position, s, param.number == 56);
    return {};
}

held_effect_t petal_rotate_blow(const EffectParam& param) {
    SpawnPetalRotateBlow(param.position);
    return {};
}

held_effect_t red_knife_flurry(const EffectParam& param) {
    SpawnRedKnifeFlurry(param.position);
    return {};
}

held_effect_t petal_knife_flurry(const EffectParam& param) {
    SpawnPetalKnifeFlurry(param.position);
    return {};
}

// Fire: explosions, thrown fireballs, charges and storms.

held_effect_t ringed_explosion(const EffectParam& param) {
    SpawnRingedExplosion(param.position, param.scale.x, true, 0);
    return {};
}

// The first value is the flight time; 674 throws in the colour of the variant, the first value later, as large as
// the scale (3 when it is 0).
held_effect_t fireball(const EffectParam& param) {
    switch (param.number) {
    case 78: (void)SpawnFireballShot(param.position, param.target, param.first()); break;
    case 79: SpawnFireballVolley(param.position, param.target, param.first()); break;
    default: {
        const float s = param.scale.x == 0 ? 3.0f : param.scale.x;
        (void)SpawnFireballAimed(param.position, param.target, s, param.variant, param.first());
        break;
    }
    }
    return {};
}

// 428 gathers fire once, 681 twice as strongly; 682 sets fires round it too.
held_effect_t fire_charge(const EffectParam& param) {
    if (param.number == 682) {
        SpawnFireChargeBlast(param.position, param.scale.x);
        return {};
    }
    SpawnFireCharge(param.position, param.scale.x, param.number == 681 ? 2 : 1);
    return {};
}

held_effect_t magic_circle_upper(const EffectParam& param) {
    SpawnMagicCircleUpper(param.position, param.scale.x);
    return {};
}

held_effect_t bottle_fire_storm(const EffectParam& param) {
    SpawnBottleFireStorm(param.position);
    return {};
}

held_effect_t autumn_fire_storm(const EffectParam& param) {
    SpawnAutumnFireStorm(param.position);
    return {};
}

// 601 opens with two orange rings and a white one under a pillar of light; 729 is the storm alone. The scale is 6
// when it is 0.
held_effect_t ringed_fire_storm(const EffectParam& param) {
    if (param.number == 601) {
        const float s = param.scale.x == 0 ? 6.0f : param.scale.x;
        for (int i = 0; i < 2; ++i) {
            if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, param.position, 2 * s, 0x64C86432, 5)) {
                ring->age = -0.08 * i;
            }
        }
        (void)SpawnBillboard(u"circle_04", 0.4, param.position, 4 * s, 0x64FFFFFF, 5);
        new CYayoiSkill7(param.position, true, 0, s);
    }
    SpawnRingedFireStorm(param.position, 6);
    return {};
}

// Petals and leaves.

held_effect_t sakura_burst(const EffectParam& param) {
    SpawnSakuraBurst(param.position, 5);
    PlaySoundEffect("sb023", 100, 0);
    return {};
}

// Four showers of maple leaves round a ball of smoke, 0.1 s apart.
held_effect_t maple_showers(const EffectParam& param) {
    const float s = param.scale.x;
    for (int i = 0; i < 4; ++i) {
        const float a = 0.5f * std::numbers::pi_v<float> * static_cast<float>(i);
        SpawnMapleShower(param.position + math::vec3_t{std::cos(a), 0, std::sin(a)} * s, 4, 0.1 * i);
    }
    new CSmokeBall(param.position, 1.5);
    return {};
}

// The white tiger: a leap onto the target in the variant's colour, the first value its flight time (400), or the
// great tiger falling onto the point (429).
held_effect_t byako(const EffectParam& param) {
    if (param.number == 429) {
        (void)SpawnByakoDescent(param.position, param.scale.x);
        return {};
    }
    (void)SpawnByakoLeap(param.position, param.target, param.scale.x, param.variant, param.first());
    return {};
}

// By number: the recipes that the classes of status effects, revival, bombs, large attacks and traps complete.
// clang-format off
constexpr std::array table{
    recipe_entry_t{4, reppa},
    recipe_entry_t{25, revival},
    recipe_entry_t{27, double_cure},
    recipe_entry_t{28, sign<SpawnGlowingCure>},
    recipe_entry_t{29, poison_cloud},
    recipe_entry_t{30, sign<SpawnFlashingPoison>},
    recipe_entry_t{31, bubbles},
    recipe_entry_t{32, sign<SpawnSmokyPoison>},
    recipe_entry_t{34, bad_status_cloud},
    recipe_entry_t{35, gust},
    recipe_entry_t{37, failed_item},
    recipe_entry_t{38, downer},
    recipe_entry_t{39, attack_downer},
    recipe_entry_t{40, defence_downer},
    recipe_entry_t{48, ice_blast},
    recipe_entry_t{50, ice_blast},
    recipe_entry_t{51, thunder_strike},
    recipe_entry_t{52, thunder_strike},
    recipe_entry_t{53, thunder_strike},
    recipe_entry_t{54, thunder_strike},
    recipe_entry_t{55, rotate_hit_burst},
    recipe_entry_t{56, crush},
    recipe_entry_t{63, spark_strike},
    recipe_entry_t{64, reppa_shock},
    recipe_entry_t{77, ringed_explosion},
    recipe_entry_t{78, fireball},
    recipe_entry_t{79, fireball},
    recipe_entry_t{80, sign<SpawnHeartBurst>},
    recipe_entry_t{87, charge},
    recipe_entry_t{89, healing_cure},
    recipe_entry_t{92, poison_cloud},
    recipe_entry_t{93, sign<SpawnBindingWeb>},
    recipe_entry_t{94, poison_swirl},
    recipe_entry_t{95, morning_shot},
    recipe_entry_t{211, chanted_bomb},
    recipe_entry_t{212, chanted_bomb},
    recipe_entry_t{285, star_blast},
    recipe_entry_t{286, star_blast},
    recipe_entry_t{317, revival},
    recipe_entry_t{330, fatal_hit},
    recipe_entry_t{345, dark_magic},
    recipe_entry_t{346, dark_magic},
    recipe_entry_t{347, dark_magic},
    recipe_entry_t{357, downer},
    recipe_entry_t{358, downer},
    recipe_entry_t{359, downer},
    recipe_entry_t{363, bubbles},
    recipe_entry_t{364, failed_item},
    recipe_entry_t{365, blindness},
    recipe_entry_t{366, cure},
    recipe_entry_t{367, cure},
    recipe_entry_t{368, cure},
    recipe_entry_t{369, cure},
    recipe_entry_t{370, cure},
    recipe_entry_t{371, cure},
    recipe_entry_t{387, charge},
    recipe_entry_t{388, rune_circle},
    recipe_entry_t{391, sign<SpawnMarkedDowner>},
    recipe_entry_t{394, fatal_hit},
    recipe_entry_t{395, sign<SpawnPoisonedBlow>},
    recipe_entry_t{396, wide_web},
    recipe_entry_t{397, poison_swirl},
    recipe_entry_t{399, spark_strike},
    recipe_entry_t{400, byako},
    recipe_entry_t{401, star_hit},
    recipe_entry_t{404, kyper_upper},
    recipe_entry_t{405, kyper_glow_upper},
    recipe_entry_t{410, crush},
    recipe_entry_t{411, crush},
    recipe_entry_t{412, thunder_strike},
    recipe_entry_t{413, thunder_strike},
    recipe_entry_t{414, ice_blast},
    recipe_entry_t{415, sign<SpawnMagicBurst>},
    recipe_entry_t{416, revival},
    recipe_entry_t{417, revival},
    recipe_entry_t{418, revival},
    recipe_entry_t{419, world_end},
    recipe_entry_t{420, world_end},
    recipe_entry_t{421, great_cure},
    recipe_entry_t{422, curse_rain},
    recipe_entry_t{423, magic_circle_upper},
    recipe_entry_t{424, galaxy_ball},
    recipe_entry_t{425, iceberg},
    recipe_entry_t{426, catastrophe},
    recipe_entry_t{427, tempest},
    recipe_entry_t{428, fire_charge},
    recipe_entry_t{429, byako},
    recipe_entry_t{430, rotate_hit},
    recipe_entry_t{431, pale_star_hit},
    recipe_entry_t{432, rotate_hit},
    recipe_entry_t{436, fire_spear},
    recipe_entry_t{438, fire_spear},
    recipe_entry_t{439, fire_spear},
    recipe_entry_t{440, fire_spear},
    recipe_entry_t{441, gust},
    recipe_entry_t{442, ringed_gust},
    recipe_entry_t{443, gust},
    recipe_entry_t{444, ringed_charge},
    recipe_entry_t{445, charms},
    recipe_entry_t{446, sign<SpawnHakutoSexy>},
    recipe_entry_t{447, charms},
    recipe_entry_t{448, fire_spear},
    recipe_entry_t{449, fire_spear},
    recipe_entry_t{450, charms},
    recipe_entry_t{456, charged_spin},
    recipe_entry_t{457, charged_spin},
    recipe_entry_t{459, dark_magic},
    recipe_entry_t{466, kyper_gust},
    recipe_entry_t{469, trap},
    recipe_entry_t{470, trap},
    recipe_entry_t{471, trap},
    recipe_entry_t{472, trap},
    recipe_entry_t{473, trap},
    recipe_entry_t{474, trap},
    recipe_entry_t{475, trap},
    recipe_entry_t{476, trap},
    recipe_entry_t{477, trap},
    recipe_entry_t{478, trap},
    recipe_entry_t{479, trap},
    recipe_entry_t{480, trap},
    recipe_entry_t{492, cold_charge},
    recipe_entry_t{566, cold_charge},
    recipe_entry_t{568, rotate_hit_blow},
    recipe_entry_t{581, sign<SpawnRingFlash>},
    recipe_entry_t{583, bad_status_cloud},
    recipe_entry_t{585, resonance},
    recipe_entry_t{586, electric_hits},
    recipe_entry_t{587, spark_strike},
    recipe_entry_t{588, petal_rotate_blow},
    recipe_entry_t{589, petal_knife_flurry},
    recipe_entry_t{590, sign<SpawnSparkleRing>},
    recipe_entry_t{592, sakura_burst},
    recipe_entry_t{594, maple_showers},
    recipe_entry_t{595, autumn_fire_storm},
    recipe_entry_t{596, evasion_puffs},
    recipe_entry_t{597, ringed_hits},
    recipe_entry_t{601, ringed_fire_storm},
    recipe_entry_t{602, charged_burst},
    recipe_entry_t{606, capture},
    recipe_entry_t{612, tiered_blast},
    recipe_entry_t{613, tiered_blast},
    recipe_entry_t{614, tiered_blast},
    recipe_entry_t{627, spark_strike},
    recipe_entry_t{634, charged_burst},
    recipe_entry_t{635, reppa_shock},
    recipe_entry_t{636, cure},
    recipe_entry_t{637, cure},
    recipe_entry_t{638, tiered_blast},
    recipe_entry_t{639, tiered_blast},
    recipe_entry_t{640, tiered_blast},
    recipe_entry_t{641, tiered_blast},
    recipe_entry_t{642, tiered_blast},
    recipe_entry_t{643, tiered_blast},
    recipe_entry_t{644, tiered_blast},
    recipe_entry_t{645, tiered_blast},
    recipe_entry_t{646, tiered_blast},
    recipe_entry_t{647, tiered_blast},
    recipe_entry_t{648, tiered_blast},
    recipe_entry_t{649, tiered_blast},
    recipe_entry_t{650, tiered_blast},
    recipe_entry_t{651, tiered_blast},
    recipe_entry_t{652, tiered_blast},
    recipe_entry_t{653, rune_circle},
    recipe_entry_t{660, fuda},
    recipe_entry_t{661, fuda},
    recipe_entry_t{662, fuda},
    recipe_entry_t{663, rune_circle},
    recipe_entry_t{667, galaxy_ball},
    recipe_entry_t{674, fireball},
    recipe_entry_t{678, sign<SpawnWideningRings>},
    recipe_entry_t{681, fire_charge},
    recipe_entry_t{682, fire_charge},
    recipe_entry_t{685, energy_ball},
    recipe_entry_t{687, magma},
    recipe_entry_t{724, red_knife_flurry},
    recipe_entry_t{726, heavy_poison},
    recipe_entry_t{728, fortune},
    recipe_entry_t{729, ringed_fire_storm},
    recipe_entry_t{730, bottle_fire_storm},
};
// clang-format on
static_assert(std::ranges::is_sorted(table, {}, &recipe_entry_t::number));

} // namespace

std::span<const recipe_entry_t> status_recipes() {
    return table;
}

} // namespace efEffect::recipes
