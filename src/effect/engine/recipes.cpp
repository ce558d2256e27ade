#include "effect/engine/recipes.h"

#include "data/random/draws.h"

#include "effect/billboard.h"
#include "effect/classes/arrow.h"
#include "effect/classes/bat_status.h"
#include "effect/classes/black_hole.h"
#include "effect/classes/blizzard.h"
#include "effect/classes/enchant.h"
#include "effect/classes/explosion.h"
#include "effect/classes/fire_breath.h"
#include "effect/classes/fire_projectiles.h"
#include "effect/classes/fire_rain.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/glaciation.h"
#include "effect/classes/ground_flames.h"
#include "effect/classes/heal.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/ice_crystals.h"
#include "effect/classes/ice_needles.h"
#include "effect/classes/lightning_strikes.h"
#include "effect/classes/magic_circle.h"
#include "effect/classes/moving_tornado.h"
#include "effect/classes/particles.h"
#include "effect/classes/popup.h"
#include "effect/classes/puffs.h"
#include "effect/classes/railgun.h"
#include "effect/classes/rays.h"
#include "effect/classes/smoke.h"
#include "effect/classes/sparkles.h"
#include "effect/classes/standing_emitters.h"
#include "effect/classes/thunder_bomb.h"
#include "effect/classes/tornado.h"
#include "effect/classes/wind_burst.h"
#include "effect/classes/wind_thrust.h"
#include "effect/engine/recipe_kit.h"
#include "effect/engine/variant_colours.h"
#include "effect/lightning.h"
#include "effect/orientation.h"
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

constexpr float pi = std::numbers::pi_v<float>;
/// The alpha of the rings under a hit, against its brighter streaks.
constexpr std::uint32_t ring_alpha = 0x64;

// Two rings at the point that grow and fade in 0.4 s, the second 0.05 s after the first.
void hit_rings(std::u16string_view texture, const math::vec3_t& at, float size, std::uint32_t colour) {
    for (int i = 0; i < 2; ++i) {
        if (CBillboard* ring = SpawnBillboard(texture, 0.4, at, size, colour, 5)) {
            ring->age = -0.05 * i;
        }
    }
}

// A glow on the floor and twelve flickering sparkles that fly out up to the scale from the point, `size` across.
void sparkle_spray(const math::vec3_t& at, float scale, float size, std::uint32_t colour) {
    (void)SpawnPrimitiveFlat(u"ball_02", 0.6, at, scale, colour, 5);
    for (int i = 0; i < 12; ++i) {
        const float azimuth = 2 * pi * velmora::random_range(0, 1);
        const float elevation = 0.5f * pi * velmora::random_range(0, 1);
        const float reach = (0.6f + 0.4f * velmora::random_range(0, 1)) * scale;
        (void)SpawnSparkleBall(at, at + DirectionFromAngles(elevation, azimuth) * reach, colour, 0.6, 0.5f * size);
    }
}

// A ball of flames that grows to the scale in half a second.
held_effect_t flame_ball(const EffectParam& param) {
    const float scale = param.scale.x;
    new CExplode(param.position, scale, true, 0x8CC85032, 1, false, 0.5, std::max(1.3f, scale * 0.3f), 0);
    return {};
}

// The standard explosion in three sizes and three colours, the larger ones louder.
struct explosion_row_t {
    std::int32_t number;
    float size;
    std::uint32_t colour;
    bool rumble;
    bool boom;
};

constexpr std::array explosion_rows{
    explosion_row_t{481, 4.0f, 0xC8C85032, false, false}, explosion_row_t{482, 8.0f, 0xC8C85032, true, false},
    explosion_row_t{483, 13.0f, 0xC8C85032, true, true},  explosion_row_t{484, 4.0f, 0xC8643296, false, false},
    explosion_row_t{485, 8.0f, 0xC8643296, true, false},  explosion_row_t{486, 13.0f, 0xC8643296, true, true},
    explosion_row_t{490, 3.5f, 0xC8969632, false, false}, explosion_row_t{491, 6.0f, 0xC8969632, true, false},
};

held_effect_t explosion(const EffectParam& param) {
    const auto* row =
        std::ranges::find(explosion_rows, param.number == 487 ? 481 : param.number, &explosion_row_t::number);
    if (row == explosion_rows.end()) {
        return {};
    }
    SpawnExplosion(param.position, row->colour, row->size);
    if (row->rumble) {
        PlaySoundEffect("ef073", 100, 0);
    }
    if (row->boom) {
        PlaySoundEffect("ef803", 100, 0);
    }
    return {};
}

// Two waves, 0.1 s apart, of two rings coloured by the variant, a wide white ring and a burst of rays.
held_effect_t ring_waves(const EffectParam& param) {
    const std::uint32_t ring_colour = variant_colours(6, param.variant).a;
    for (int j = 0; j < 2; ++j) {
        const double wave = -0.1 * j;
        for (int i = 0; i < 2; ++i) {
            if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, param.position, 40.0f, ring_colour, 5)) {
                ring->age = -0.08 * i + wave;
            }
        }
        if (CBillboard* wide = SpawnBillboard(u"circle_04", 0.4, param.position, 80.0f, 0x64FFFFFF, 5)) {
            wide->age = wave;
        }
        auto* rays = new CConcentrate(param.position, 0x786464C8, 5, 0.15, 0.005, 40.0f, 0.2f);
        rays->elapsed = wave;
    }
    return {};
}

// A puff of pale dust and a smaller one beside it.
held_effect_t dust_puff(const EffectParam& param) {
    SpawnDustPuff(param.position, 0xA0F0F0F0, param.scale.x, nullptr, 0);
    return {};
}

// A pale smoke cloud as wide as the scale, already 0.4 s into its run.
held_effect_t pale_smoke_cloud(const EffectParam& param) {
    (void)SpawnSmokeCloud(param.position, 0xA0F0F0F0, param.scale.x, nullptr, 0.4);
    return {};
}

// A skill aura of at least three units, in the colour of the variant (511) or blue (512).
held_effect_t skill_aura(const EffectParam& param) {
    const bool blue = param.number == 512;
    PlaySoundEffect(blue ? "ef107" : "ef802", 100, 0);
    const std::uint32_t colour = blue ? 0x006464C8 : variant_colours(511, param.variant).a;
    const float radius = std::max(3.0f, param.scale.x);
    new CSkill(param.position, colour, 1.2, radius, radius * 4);
    return {};
}

// Two magic circles turning against each other for a second.
held_effect_t magic_circles(const EffectParam& param) {
    PlaySoundEffect("ef805", 100, 0);
    new CMagicSquare(param.position, 0x286464C8, -1.0f, 1.0, param.scale.x * 1.3f);
    new CMagicSquare(param.position, 0x506464C8, 1.0f, 1.0, param.scale.x);
    return {};
}

// Hits: sprays, sparks and rings.
held_effect_t drift_and_ring(const EffectParam& param) {
    SpawnBallDrift(param.position, 0xC8C86432, param.scale.x * 1.5f);
    SpawnHitRings(param.position, 0xF0C85032, param.scale.x, 1, 1.4f, 0);
    return {};
}

held_effect_t ring_hit(const EffectParam& param) {
    SpawnRingHit(param.position, param.scale.x);
    return {};
}

held_effect_t ring_hit_small(const EffectParam& param) {
    SpawnRingHitSmall(param.position, param.scale.x);
    return {};
}

held_effect_t sparks_and_ring(const EffectParam& param) {
    SpawnHitSparks(param.position, 0xC8C86432, 0.15f, param.scale.x * 1.4f, 0.6, 0);
    SpawnHitRings(param.position, 0xF0C85032, param.scale.x, 1, 1.0f, 0);
    return {};
}

// The sparks take the time scale of the same sparks in the spark-and-glow hit.
held_effect_t sparks_rings_and_spark_ring(const EffectParam& param) {
    SpawnHitSparks(param.position, 0xC8C86432, 0.1f, param.scale.x, 1.0, 0);
    SpawnHitRings(param.position, 0xF0C85032, param.scale.x, 2, 1.0f, 0);
    SpawnSparkRing(param.position, 0xF0C85032, param.scale.x * 1.2f, 12, 1.0f, 0.8, 0);
    return {};
}

held_effect_t ball_spray(const EffectParam& param) {
    SpawnBallSpray(param.position, 0xC8C86432, param.scale.x, 0);
    return {};
}

held_effect_t element_hit(const EffectParam& param) {
    SpawnElementHit(param);
    return {};
}

held_effect_t triple_cross_flash(const EffectParam& param) {
    SpawnTripleCrossFlash(param.position, param.scale.x);
    return {};
}

// Green element flashes at 90 degrees, one at the position and the rest of `param1` of them scattered round it
// 0.05 s apart, each with its sound. The count is bounded: a damaged row cannot fill a frame.
held_effect_t scattered_flashes(const EffectParam& param) {
    EffectParam copy = param;
    copy.set_first(90.0f);
    copy.set_second(3.0f);
    SpawnElementFlash(copy, 0);
    PlaySoundEffect("sb024", 100, 0);
    const float scale = param.scale.x;
    const std::int32_t count = repeat_count(param.first());
    for (std::int32_t i = 1; i < count; ++i) {
        const double delay = 0.05 * i;
        const auto x = static_cast<float>(RandomBetween(-scale, scale));
        const auto y = static_cast<float>(RandomBetween(-scale / 2, scale / 2));
        copy.position = {param.position.x + x, param.position.y + y, param.position.z};
        SpawnElementFlash(copy, delay);
        PlaySoundEffect("sb024", 100, delay);
    }
    return {};
}

held_effect_t hit_combo2(const EffectParam& param) {
    SpawnHitCombo2(param.position, param.scale.x, param.first(), 0);
    return {};
}

held_effect_t pink_flash_and_burst(const EffectParam& param) {
    SpawnFlashHit(param.position, 0x78DC4669, param.scale.x, param.first(), 0xC8DC4669, 2.0f, false, 0);
    SpawnBallBurst(param.position, 0x8CC86496, 0.3f, param.scale.x * 1.1f, 6, 0.6, 0);
    return {};
}

held_effect_t hit_combo(const EffectParam& param) {
    SpawnHitCombo(param.position, param.scale.x, param.first());
    return {};
}

// The flash hits that come in pairs with a spark ring and without: 166 and 170 without, 169 with.
held_effect_t flash_burst(const EffectParam& param) {
    SpawnFlashBurst(param.position, param.scale.x, param.first());
    return {};
}

held_effect_t pink_flash_hit(const EffectParam& param) {
    SpawnPinkFlashHit(param.position, param.scale.x, param.first());
    return {};
}

held_effect_t blue_flash_burst(const EffectParam& param) {
    SpawnBlueFlashBurst(param.position, param.scale.x, param.first());
    return {};
}

// Slashes crossed towards the camera; 616 throws a spark ring as well.
held_effect_t cross_slash(const EffectParam& param) {
    SpawnCrossSlashHit(param.position, param.scale.x, param.first());
    if (param.number == 616) {
        SpawnSparkRing(param.position, 0xF0C85032, param.scale.x * 1.2f, 12, 1.0f, 0.8, 0);
    }
    return {};
}

held_effect_t element_flash(const EffectParam& param) {
    SpawnElementFlashSound(param);
    return {};
}

// A standing whirlwind; it keeps its own size whatever the scale.
held_effect_t whirlwind(const EffectParam& param) {
    new CTornado(param.position, 10.8f, 36.0f);
    return {};
}

// Rings of ten puffs round the position, as wide as the scale, the puffs as large as the first value.
held_effect_t ball_puffs(const EffectParam& param) {
    SpawnBallPuffs(param.position, param.scale.x, param.first());
    return {};
}

held_effect_t dust_ring(const EffectParam& param) {
    SpawnDust(param.position, param.scale.x, param.first());
    return {};
}

held_effect_t ball_puffs2(const EffectParam& param) {
    SpawnBallPuffs2(param.position, param.scale.x, param.first());
    return {};
}

// The colour index is the second value, truncated; the ring's table takes entry 0 out of range.
held_effect_t ball_puffs3(const EffectParam& param) {
    SpawnBallPuffs3(param.position, math::to_int(param.second()), param.scale.x, param.first());
    return {};
}

held_effect_t ball_puffs4(const EffectParam& param) {
    SpawnBallPuffs4(param.position, param.variant, param.scale.x, param.first());
    return {};
}

// A whirlwind that stands for three seconds.
held_effect_t moving_whirlwind(const EffectParam& param) {
    new CMoveTornado(param.position, 5.0, param.start_time, 0, 2.25f * param.scale.x);
    return {};
}

// A gust that gathers and bursts; the second with its swirls.
held_effect_t wind_gust(const EffectParam& param) {
    SpawnWindSonic(param);
    return {};
}

held_effect_t wind_gust_swirl(const EffectParam& param) {
    SpawnWindSonicSwirl(param);
    return {};
}

// Held balls of fire, handed to the caller outside the table. The direction's x is the heading, its height the
// first value.
held_effect_t fire_ball(const EffectParam& param) {
    constexpr std::array<std::uint32_t, 4> colours{0xC8C85032, 0xC86464C8, 0xC8969632, 0xC8643296};
    const std::uint32_t colour = colours[static_cast<std::size_t>(std::clamp(param.number - 110, 0, 3))];
    return held_effect_t::owned(std::make_unique<CFireBall>(param.position, colour, param.first(), param.start_time,
                                                            param.rotation.x, param.scale.x));
}

// A glow in the shot's colour, then a fire shot from the record, held outside the table. The shot arches (flying the
// second value / 10 s) except in 158, which is 116 flying straight; 117's extra flag has no use in the shot.
held_effect_t glowing_fire_shot(const EffectParam& param) {
    struct shot_row_t {
        std::int32_t number;
        std::uint32_t glow;
        std::uint32_t glow_end;
        std::uint32_t shot;
        bool arched;
    };
    constexpr auto rows = std::to_array<shot_row_t>({
        {114, 0x006464C8, 0x003232C8, 0xC86464C8, true},
        {115, 0x00969632, 0x00C86432, 0xC8969632, true},
        {116, 0x00C86496, 0x00643296, 0xC8643296, true},
        {117, 0x00C86496, 0x00643296, 0xC8643296, true},
        {158, 0x00C86496, 0x00643296, 0xC8643296, false},
    });
    const auto* row = std::ranges::find(rows, param.number, &shot_row_t::number);
    if (row == rows.end()) {
        return {};
    }
    SpawnGlow(param.position, row->glow, param.scale.x * 2, row->glow_end, 0.5, 0);
    return held_effect_t::owned(std::unique_ptr<CEffect>(SpawnFireShoot(param, row->shot, row->arched)));
}

held_effect_t rotate_fire_ball(const EffectParam& param) {
    return held_effect_t::owned(
        std::make_unique<CRotateFireBall>(param.position, param.first(), param.start_time, param.scale.x));
}

held_effect_t fire_breath(const EffectParam& param) {
    const std::uint32_t colour = param.number == 119 ? 0xC8969632 : 0xC8643296;
    return held_effect_t::owned(std::make_unique<CFireBreath2>(param.position, colour, param.first(), param.start_time,
                                                               param.rotation.x, param.scale.x));
}

// Fire breath along the path from the position to the target: one breath every 0.2 s of the first value, which is
// the duration, each running the path at 100 units a second. The count is bounded.
held_effect_t breath_path(const EffectParam& param) {
    constexpr std::array<std::uint32_t, 4> colours{0xC8C85032, 0xC86464C8, 0xC8969632, 0xC832C832};
    const std::uint32_t colour = colours[static_cast<std::size_t>(std::clamp(param.number - 216, 0, 3))];
    const double flight_time = static_cast<double>(length(param.target - param.position)) / 100;
    const std::int32_t count = breath_count(param.first());
    for (std::int32_t i = 0; i < count; ++i) {
        auto* breath = new CFireBreath(param.position, param.target, flight_time, param.scale.x, colour, true);
        breath->elapsed = -0.2 * i;
    }
    PlaySoundEffect("ef064", 100, 0);
    PlaySoundEffect("ef063", 100, 0);
    return {};
}

// A ball of lightning in swelling rings for the first value in seconds; the table owns it and the caller watches it.
held_effect_t black_hole(const EffectParam& param) {
    for (const char* sound : {"ef146b", "ef153", "ef931", "ef940", "ef077b"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return held_effect_t::watched(new CBlackHole(param.position, param.start_time, param.scale.x, param.first()));
}

// Shells of sparks in the colour of the variant.
held_effect_t spark_sphere(const EffectParam& param) {
    SpawnSparkSphere(param.position, param.variant, param.scale.x);
    return {};
}

held_effect_t spark_halo(const EffectParam& param) {
    SpawnSparkHalo(param.position, param.variant, param.scale.x);
    return {};
}

// Star flashes: white, or one of five colours.
held_effect_t star_flash(const EffectParam& param) {
    constexpr std::array<std::uint32_t, 5> colours{0xC8FF4646, 0xC8DCDC28, 0xC8648CFF, 0xC8A028FF, 0xC8C8C8C8};
    const std::uint32_t colour =
        param.number == 177 ? 0xC8FFFFFF : colours[static_cast<std::size_t>(std::clamp(param.number - 560, 0, 4))];
    SpawnEnchantFlash(param.position, colour, param.scale.x);
    return {};
}

held_effect_t enchant_burst(const EffectParam& param) {
    SpawnEnchantBurst(param.position, param.variant);
    return {};
}

// A snowstorm for the first value in seconds, handed to the caller outside the table with its clock: the row asks
// for the form that is not registered.
held_effect_t blizzard(const EffectParam& param) {
    PlaySoundEffect("ef077b", 100, 0);
    PlaySoundEffect("ef117c", 100, 0);
    PlaySoundEffect("ef121", 100, 0);
    return held_effect_t::owned(std::make_unique<CBlizzard>(param.position, false, false, param.first(),
                                                            param.start_time, param.scale.x, param.scale.x));
}

held_effect_t blizzard_pair(const EffectParam& param) {
    SpawnBlizzard(param.position, param.scale.x);
    return {};
}

held_effect_t blizzard_large(const EffectParam& param) {
    SpawnBlizzardLarge(param.position, param.scale.x);
    return {};
}

held_effect_t blizzard_no_ring(const EffectParam& param) {
    SpawnBlizzardNoRing(param.position, param.scale.x);
    return {};
}

held_effect_t snow_vortex(const EffectParam& param) {
    SpawnSnowVortex(param.position, param.scale.x);
    return {};
}

// A crackling ball of blue lightning.
held_effect_t thunder_ball(const EffectParam& param) {
    SpawnThunderBall(param.position, param.scale.x * 1.1f + 7.0f, 0.7f, true, 0.5);
    PlaySoundEffect("ef153", 100, 0);
    PlaySoundEffect("ef098", 100, 0);
    return {};
}

// Eight shock-wave rings on top of each other.
held_effect_t shock_rings(const EffectParam& param) {
    for (int i = 0; i < 8; ++i) {
        SpawnMeshRing(param.position, 0x3C6464C8, param.scale.x * 3, 0x4664FA14, 1, 0.7);
    }
    PlaySoundEffect("ef70z2", 100, 0);
    PlaySoundEffect("ef933", 100, 0);
    return {};
}

// One charged strike: yellow, or blue-white for 127. The first value is the charge time.
held_effect_t thunder_volt(const EffectParam& param) {
    return held_effect_t::watched(
        new CThunderVolt(param.position, param.number == 127, param.first(), param.start_time, param.scale.x));
}

held_effect_t thunder_volt_plain(const EffectParam& param) {
    new CThunderVolt(param.position, false, param.first(), param.start_time, param.scale.x);
    return {};
}

// The lightning run along the heading, registered so that a caller that ignores it loses nothing.
held_effect_t lightning_burst(const EffectParam& param) {
    return held_effect_t::watched(SpawnLightningBurst(param, true));
}

held_effect_t railgun(const EffectParam& param) {
    return held_effect_t::watched(SpawnRailgun(param));
}

held_effect_t railgun_plain(const EffectParam& param) {
    SpawnRailgun(param);
    return {};
}

// Thunder raining on a grid, in three strengths, louder ones with more sounds.
held_effect_t thunder_rain(const EffectParam& param) {
    struct strength_t {
        float bolt_width;
        float ring_size;
        std::int32_t sounds;
    };
    constexpr std::array strengths{strength_t{0.65f, 0.65f, 2}, strength_t{0.9f, 0.95f, 3},
                                   strength_t{1.25f, 1.35f, 4}};
    const strength_t& row = strengths[static_cast<std::size_t>(std::clamp(param.number - 538, 0, 2))];
    constexpr std::array<const char*, 4> sounds{"ef153", "ef931", "ef930", "ef803"};
    for (std::int32_t i = 0; i < row.sounds; ++i) {
        PlaySoundEffect(sounds[static_cast<std::size_t>(i)], 100, 0);
    }
    new CThunder(param.position, row.bolt_width, row.ring_size, 40.0f);
    return {};
}

// Straight arrow shots of three levels from the position to the target in the first value's seconds; 274 to 276
// blue-white.
held_effect_t arrow_shot(const EffectParam& param) {
    constexpr std::array shots{SpawnArrowShot1, SpawnArrowShot2, SpawnArrowShot3};
    const std::int32_t n = param.number;
    const std::int32_t level = n >= 274 ? n - 274 : n >= 237 ? n - 237 : n - 69;
    const bool blue = n >= 274;
    shots[static_cast<std::size_t>(std::clamp(level, 0, 2))](param.position, param.target, param.scale.x, blue,
                                                             param.first());
    return {};
}

// Arrows lobbed the second value high, bursting with hit level 1 to 3; 617 bursts as a ball of sparks.
held_effect_t arrow_lob(const EffectParam& param) {
    const std::int32_t n = param.number;
    const float h = param.second();
    const float s = param.scale.x;
    const double t = param.first();
    if (n == 74 || n == 265) {
        SpawnArrowLob1(param.position, param.target, h, s, t);
    } else if (n == 75 || n == 245) {
        SpawnArrowLob2(param.position, param.target, h, s, t);
    } else {
        SpawnArrowLob3(param.position, param.target, h, s, t, n == 617);
    }
    return {};
}

// Blue-white lobbed arrows of hit level 1 to 3 (593 as 272, yellow-orange), through the middle raised by the second
// value.
held_effect_t arrow_flight(const EffectParam& param) {
    const float s = param.scale.x;
    const std::int32_t level = param.number == 593 ? 2 : std::clamp(param.number - 270, 1, 3);
    constexpr std::array<float, 3> beams{0.2f, 0.3f, 0.4f};
    const math::vec3_t via = (param.position + param.target) / 2 + math::vec3_t{0, param.second(), 0};
    new CArrow(param.position, via, param.target, s, beams[static_cast<std::size_t>(level - 1)] * s,
               level == 3 ? 3 * s : 0, 0, level, param.number != 593, param.first());
    return {};
}

// A piercing wind thrust along the heading.
held_effect_t wind_thrust(const EffectParam& param) {
    SpawnShingaryusen(param.position, param.rotation.x);
    return {};
}

// Sixteen charged strikes scattered in a disc of five times the scale, laid out the same at every call: the random
// engine runs from a fixed state meanwhile and is put back afterwards. The first value is the charge time.
held_effect_t thunder_storm(const EffectParam& param) {
    constexpr velmora::Xorshift::seed_words_t layout{0xFAD6A65A, 0x63F57762, 0x9E769A2E, 0x74C68950};
    auto& engine = velmora::global_xorshift128();
    const auto saved = engine;
    engine = velmora::Xorshift::xorshift_t<128>(layout);
    const float s = param.scale.x;
    const double charge = param.first();
    for (int i = 0; i < 16; ++i) {
        const double a = 2 * std::numbers::pi * RandomUnit();
        const double r = RandomUnit();
        const auto reach = static_cast<float>(std::sqrt(r)) * s * 5;
        const math::vec3_t point = param.position + math::vec3_t{static_cast<float>(std::sin(a)) * reach, 0,
                                                                 static_cast<float>(std::cos(a)) * reach};
        auto* volt = new CThunderVolt(point, false, charge, 0, s * 2 / 3);
        const double lag = 1.2 * RandomUnit();
        volt->elapsed = -lag;
        PlaySoundEffect("ef933", 100, charge + lag);
        PlaySoundEffect("ef931", 100, charge + lag);
    }
    PlaySoundEffect("ef930", 100, charge);
    engine = saved;
    return {};
}

// Four thunder-beam spirals over the view, then thunder bombs and explosions; the caller gets it outside the table.
held_effect_t planet_thunder(const EffectParam& param) {
    return held_effect_t::owned(std::make_unique<CPlanetThunderSpark>(param.position, param.start_time));
}

// A yellow star burst with its rings, then a charged strike whose thunder sounds when it falls (the first value).
held_effect_t charged_star_burst(const EffectParam& param) {
    std::uint32_t streaks = 0;
    std::uint32_t rings = 0;
    std::uint32_t stars = 0;
    ElementColorSetC(4, &streaks, &rings, &stars, nullptr);
    const float s = param.scale.x;
    SpawnStarSparks(param.position, stars, s, 0);
    SpawnBallBurst(param.position, streaks, 0.15f, s * 1.1f, 8, 0.6, 0);
    SpawnDoubleRing(param.position, rings, s * 0.8f, 0);
    PlaySoundEffect("ef933", 100, param.first());
    PlaySoundEffect("ef931", 100, param.first());
    new CThunderVolt(param.position, false, param.first(), param.start_time, s);
    return {};
}

// A point freezes for 0.6 s, one unit nearer than the position; 565 is a small one that grows its rectangle.
math::vec3_t freeze_point(const EffectParam& param) {
    return param.position - math::vec3_t{0, 0, 1};
}

held_effect_t glaciation(const EffectParam& param) {
    const float size = param.number == 565 ? 0.5f : param.scale.x;
    auto* made = new CGlaciation(freeze_point(param), 0.6, 0, size);
    return param.number == 101 ? held_effect_t::watched(made) : held_effect_t{};
}

held_effect_t glaciation_long(const EffectParam& param) {
    return held_effect_t::watched(SpawnGlaciation(param));
}

// Five crystals bent out round the point, spread evenly about the vertical.
held_effect_t ice_shards(const EffectParam& param) {
    constexpr float turn = 2 * std::numbers::pi_v<float> / 5;
    for (int i = 0; i < 5; ++i) {
        const float a = turn * static_cast<float>(i);
        SpawnIceShard(param.position, {std::cos(a), 0, std::sin(a)}, 0.55f);
    }
    return {};
}

// A line of crystal clusters along the heading, in three strengths.
held_effect_t ice_line(const EffectParam& param) {
    constexpr std::array<std::pair<float, float>, 3> strengths{{{0.45f, 4.5f}, {0.6f, 5.5f}, {0.75f, 6.5f}}};
    const auto& [scale, spacing] = strengths[static_cast<std::size_t>(std::clamp(param.number - 535, 0, 2))];
    SpawnIce(param.position, param.rotation.x, scale, spacing);
    return {};
}

held_effect_t ice_cluster(const EffectParam& param) {
    const bool large = param.number == 337;
    SpawnIceCluster(param.position, large ? 9 : 5, param.scale.x, large ? 1.0f : 0.0f);
    return {};
}

held_effect_t ice_pillars(const EffectParam& param) {
    SpawnIcePillars(param.position, param.scale.x, param.number == 670 ? 1.0f : 0.0f);
    return {};
}

// Twenty-four falls of pillars round a glaciation.
held_effect_t ice_pillar_storm(const EffectParam& param) {
    for (int i = 0; i < 24; ++i) {
        SpawnIcePillars(param.position, param.scale.x * 2, 0);
    }
    new CGlaciation(freeze_point(param), 0.6, 0, param.scale.x * 1.3f);
    return {};
}

held_effect_t ice_lump(const EffectParam& param) {
    SpawnIceLump(param.position, param.scale.x);
    return {};
}

// A spiral of light motes round the target in four colours; 348 and 349 are watched by their caller. The first
// value sizes the spiral, 1 when it is 0.
held_effect_t heal_spiral(const EffectParam& param) {
    std::uint32_t colour = 0xC828C828;
    switch (param.number) {
    case 319: colour = 0xC85014F0; break;
    case 348: colour = 0xC85050F0; break;
    case 349: colour = 0xC89664F0; break;
    default: break;
    }
    const float height = param.first() != 0 ? param.first() : 1.0f;
    auto* heal = new CHeal(param.position, colour, height, 0, false, param.scale.x);
    return is_held_effect(param.number) ? held_effect_t::watched(heal) : held_effect_t{};
}

// The short heal, handed to the caller outside the table.
held_effect_t simple_heal(const EffectParam& param) {
    return held_effect_t::owned(std::make_unique<CSimpleHeal>(param.position, param.scale.x));
}

// The fire rain over the view; 98 is watched by its caller, 382 builds the same for nobody.
held_effect_t fire_rain(const EffectParam& param) {
    CSpecialFire* rain = SpawnSpecialFire(param);
    return param.number == 98 ? held_effect_t::watched(rain) : held_effect_t{};
}

// The fire rain on the record's position, slanting by the first value.
held_effect_t fire_rain_at(const EffectParam& param) {
    new CSpecialFire(param.position, param.first());
    return {};
}

// A flame ball as number 1 makes, three times over, and twenty explosion sprites strung out along one random
// direction, each further one later and larger.
held_effect_t explosion_string(const EffectParam& param) {
    const float s = param.scale.x;
    const math::vec3_t direction = RandomDirection();
    for (int i = 0; i < 20; ++i) {
        const auto k = static_cast<float>(i);
        SpawnExplosionSprite(param.position + direction * (0.3f * s * k), false, 0.7, s * (0.3f + 0.02f * k),
                             -0.03 * i);
    }
    for (int i = 0; i < 3; ++i) {
        (void)flame_ball(param);
    }
    for (const char* sound : {"ef073", "ef060", "ef061"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    return {};
}

// A marker over a point; 703 the louder one.
held_effect_t pop_marker(const EffectParam& param) {
    new CPopup(param.position, param.number == 703 ? CPopup::loud_marker : CPopup::marker);
    return {};
}

// A number popping up over a point in the colour of its number, larger when the second value is not zero. 704 reads
// the first value as an integer, the others as a float.
held_effect_t pop_number(const EffectParam& param) {
    constexpr std::array<std::int32_t, 7> kinds{0, 3, CPopup::heal, CPopup::damage, 2, 3, 4};
    const std::int32_t kind = kinds[static_cast<std::size_t>(std::clamp(param.number - 704, 0, 6))];
    const std::int32_t value = param.number == 704 ? param.first_int() : math::to_int(param.first());
    new CPopup(param.position, value, kind, param.param2 != 0);
    return {};
}

// One rising enchant spark; the first value is its colour.
held_effect_t enchant_spark(const EffectParam& param) {
    SpawnEnchantSpark(param.position, param.param1, param.scale.x);
    return {};
}

// Bursts in the colours of an element (the first value): streaks, then rings, with star sparks (298 on, 300 at half
// size) and a spark ring (299, 302). 297 to 299 take the yellow-edged colour set, 300 to 302 the softer one.
held_effect_t palette_burst(const EffectParam& param) {
    const std::int32_t n = param.number;
    std::uint32_t streaks = 0;
    std::uint32_t rings = 0;
    std::uint32_t stars = 0;
    std::uint32_t spark_ring = 0;
    (n >= 300 ? ElementColorSetB : ElementColorSetC)(math::to_int(param.first()), &streaks, &rings, &stars,
                                                     &spark_ring);
    const float s = param.scale.x;
    if (n != 297) {
        SpawnStarSparks(param.position, stars, n == 300 ? s * 0.5f : s, 0);
    }
    SpawnBallBurst(param.position, streaks, 0.15f, s * 1.1f, 8, 0.6, 0);
    if (n == 299 || n == 302) {
        SpawnSparkRing(param.position, spark_ring, s * 1.2f, 12, 1.0f, 0.8, 0);
    }
    SpawnDoubleRing(param.position, rings, s * 0.8f, 0);
    const bool ringed = n == 299 || n == 302;
    PlaySoundEffect(ringed ? "sb021" : "sb024", 100, 0);
    if (n != 297 && n != 300) {
        PlaySoundEffect("sb023", 100, 0);
    }
    return {};
}

// Sparks and glows, with rings (18) or alone (163); 162 adds a spark ring; 437 both.
held_effect_t spark_glow_hits(const EffectParam& param) {
    const float s = param.scale.x;
    switch (param.number) {
    case 162: SpawnSparkGlowRingHit(param.position, s); break;
    case 437:
        SpawnSparkGlowRingHit(param.position, s);
        SpawnHitRings(param.position, 0xF0C85032, s, 2, 1.0f, 0);
        break;
    default:
        SpawnSparkGlowHit(param.position, s);
        if (param.number == 18) {
            SpawnHitRings(param.position, 0xF0C85032, s, 1, 1.0f, 0);
        }
        break;
    }
    return {};
}

// The spark-and-ring hits with two glows, in blue (625, 626) or green (654, 655); the second of each pair has two
// rings and a spark ring, as its orange twin does.
held_effect_t coloured_glow_hit(const EffectParam& param) {
    struct row_t {
        std::int32_t number;
        std::uint32_t sparks;
        std::uint32_t glowFrom;
        std::uint32_t glowTo;
        std::uint32_t rings;
        std::uint32_t sparkRing;
    };
    constexpr std::array rows{
        row_t{625, 0xC86464C8, 0x006464C8, 0x003232C8, 0xF06464C8, 0},
        row_t{626, 0xC86464C8, 0x006464C8, 0x003232C8, 0xF06464C8, 0xF03232C8},
        row_t{654, 0xC832C832, 0x0064FA14, 0x0032C832, 0xF064FA14, 0},
        row_t{655, 0xC864FA14, 0x0064FA14, 0x0032C832, 0xF064FA14, 0xF032C832},
    };
    const row_t& row = *std::ranges::find(rows, param.number, &row_t::number);
    const float s = param.scale.x;
    const bool with_spark_ring = row.sparkRing != 0;
    if (with_spark_ring) {
        SpawnHitSparks(param.position, row.sparks, 0.1f, s, 1.0, 0);
    } else {
        SpawnHitSparks(param.position, row.sparks, 0.15f, s * 1.4f, 0.6, 0);
    }
    SpawnGlow(param.position, row.glowFrom, 1.5f * s, row.glowTo, 0.2, 0);
    SpawnGlow(param.position, row.glowFrom, 2 * s, row.glowTo, 0.2, 0);
    if (with_spark_ring) {
        SpawnSparkRing(param.position, row.sparkRing, s * 1.2f, 12, 1.0f, 0.8, 0);
    }
    SpawnHitRings(param.position, row.rings, s, with_spark_ring ? 2 : 1, 1.0f, 0);
    return {};
}

// Blue balls thrown out (505); orange or blue ones under three spark rings 0.05 s apart (506, 507).
held_effect_t ball_spray_rings(const EffectParam& param) {
    const std::uint32_t colour = param.number == 506 ? 0xC8C86432 : 0xC86464C8;
    SpawnBallSpray(param.position, colour, param.scale.x, 0);
    if (param.number == 505) {
        return {};
    }
    PlaySoundEffect("sb005", 100, 0);
    for (int i = 0; i < 3; ++i) {
        SpawnSparkRing(param.position, colour, param.scale.x * 1.2f, 6, 1.0f, 0.8, 0.05 * i);
    }
    return {};
}

// Drifting balls, rings and a spark ring in the colours of the variant.
held_effect_t drift_rings_by_variant(const EffectParam& param) {
    const colour_pair_t colours = variant_colours(461, param.variant);
    const float s = param.scale.x;
    SpawnBallDrift(param.position, colours.a, s * 1.5f);
    SpawnHitRings(param.position, colours.b, s, 1, 1.4f, 0);
    SpawnSparkRing(param.position, colours.b, s * 1.2f, 12, 1.0f, 0.8, 0);
    return {};
}

// A flash and a ball burst in the colours of palette set A for the second value (292), with a spark ring (293); or
// green, with a spark ring and rings (454).
held_effect_t palette_flash_hit(const EffectParam& param) {
    const std::int32_t index = param.number == 454 ? 3 : math::to_int(param.second());
    std::uint32_t flash_a = 0;
    std::uint32_t flash_b = 0;
    std::uint32_t burst = 0;
    std::uint32_t ring = 0;
    ElementColorSetA(index, &flash_a, &flash_b, &burst, &ring);
    const float s = param.scale.x;
    SpawnFlashHit(param.position, flash_a, s, param.first(), flash_b, 2.0f, false, 0);
    SpawnBallBurst(param.position, burst, 0.3f, s * 1.1f, 6, 0.6, 0);
    if (param.number != 292) {
        SpawnSparkRing(param.position, ring, s * 1.2f, 12, 1.0f, 0.8, 0);
    }
    if (param.number == 454) {
        SpawnHitRings(param.position, ring, s, 1, 1.0f, 0);
    }
    PlaySoundEffect(param.number == 292 ? "sb020" : "sb021", 100, 0);
    return {};
}

// Five red flash hits 0.07 s apart, the first at the point and the others a scale away in random directions.
held_effect_t flash_hit_volley(const EffectParam& param) {
    const float s = param.scale.x;
    constexpr float two_pi = 2 * std::numbers::pi_v<float>;
    for (int i = 0; i < 5; ++i) {
        const double delay = 0.07 * i;
        math::vec3_t at = param.position;
        if (i > 0) {
            const auto first = static_cast<float>(RandomUnit()) * two_pi;
            const auto second = static_cast<float>(RandomUnit()) * two_pi;
            at = at + DirectionFromAngles(first, second) * s;
        }
        const auto angle = static_cast<float>(RandomUnit()) * two_pi;
        SpawnFlashHit(at, 0xA0C85032, s, angle, 0xDCC85032, 1.2f, true, delay);
        SpawnBallBurst(at, 0x8CC86432, 0.15f, s * 1.1f, 8, 0.6, delay);
        SpawnHitRings(at, 0xDCC85032, s, 1, 1.0f, delay);
        PlaySoundEffect("sb020", 100, delay);
    }
    return {};
}

// An orange glow and a straight fire shot, handed back outside the table.
held_effect_t fire_shot_glow(const EffectParam& param) {
    return held_effect_t::owned(std::unique_ptr<CEffect>(SpawnFireShootGlow(param)));
}

// Status ailments taking hold: a cloud with flashes in the colours of the number (493 to 499, 502, 503), a black
// cloud under a violet one (584), black (500), yellow (501) or five-coloured (504).
held_effect_t status_cloud(const EffectParam& param) {
    struct row_t {
        std::int32_t number;
        std::uint32_t smoke;
        std::uint32_t flash;
    };
    constexpr std::array rows{
        row_t{493, 0xA032C832, 0x7832C832}, row_t{494, 0xA0C86496, 0x78C86496}, row_t{495, 0xA0C86432, 0x78C86432},
        row_t{496, 0x78FFFFFF, 0x5AFFFFFF}, row_t{497, 0xA0643296, 0x78643296}, row_t{498, 0xA0505050, 0x78505050},
        row_t{499, 0xA0C83232, 0x78C83232}, row_t{502, 0xA0C85032, 0x78C85032}, row_t{503, 0xA03232C8, 0x783232C8},
    };
    const float s = param.scale.x;
    switch (param.number) {
    case 500: (void)SpawnStatusCloudBlack(param.position, s); break;
    case 501: (void)SpawnStatusCloudYellow(param.position, s); break;
    case 504: (void)SpawnStatusCloudRainbow(param.position, s); break;
    case 584:
        (void)SpawnStatusCloudFlash(param.position, 0x78000000, s / 3, s, 0x5A000000, 2);
        (void)SpawnStatusCloudFlash(param.position, 0x78643296, s / 3, s, 0x5A643296, 5);
        for (const char* sound : {"ef807z", "ef063", "ef064", "ef098", "ef103"}) {
            PlaySoundEffect(sound, 100, 0);
        }
        break;
    default: {
        const row_t& row = *std::ranges::find(rows, param.number, &row_t::number);
        (void)SpawnStatusCloudFlash(param.position, row.smoke, s / 3, s, row.flash, 5);
        break;
    }
    }
    return {};
}

// A fire burst down the slope of the first value, green, red, blue, yellow or violet; handed back outside the table.
held_effect_t fire_burst(const EffectParam& param) {
    constexpr std::array<std::uint32_t, 5> colours{0xC832C832, 0xC8C85032, 0xC86464C8, 0xC8969632, 0xC8643296};
    return held_effect_t::owned(SpawnFireBurst(param, colours[static_cast<std::size_t>(param.number - 121)]));
}

// A row of flames as long as the first value: red (97), violet (126) or large and red (143); handed back outside the
// table.
held_effect_t ground_flame(const EffectParam& param) {
    const std::uint32_t colour = param.number == 126 ? 0xC8643296 : 0xC8C85032;
    return held_effect_t::owned(std::make_unique<CGroundFlame>(param, colour, param.number == 143));
}

// A fan of breaths from the position to the target in the variant's colour, as long as the first value.
held_effect_t fire_breath_fan(const EffectParam& param) {
    SpawnFireBreath(param.position, param.target, param.scale.x, param.variant, param.first());
    return {};
}

// Two storms of 3 s without rings or sounds, the second wider.
held_effect_t blizzard_pair_quiet(const EffectParam& param) {
    const float s = param.scale.x;
    for (int i = 0; i < 2; ++i) {
        const float k = (1 + 0.3f * static_cast<float>(i)) * s;
        new CBlizzard(param.position, true, true, 3.0, 0, 8 * s, 12 * k);
    }
    return {};
}

// A blue crackling ball of three units (489) or of the scale (510).
held_effect_t thunder_ball_sized(const EffectParam& param) {
    SpawnThunderBall(param.position, param.number == 489 ? 3.0f : param.scale.x, 0.7f, true, 0.5);
    PlaySoundEffect("ef153", 100, 0);
    return {};
}

// A row of ice needles as long as the first value (99), or a pillar of ice whose rectangle comes back (149); both
// handed back outside the table.
held_effect_t ice_needles(const EffectParam& param) {
    if (param.number == 149) {
        return held_effect_t::owned(SpawnIceSpecial(param));
    }
    return held_effect_t::owned(SpawnIceNeedle(param));
}

// Twelve splashes of blood round the point (173), and a large one at its centre too (174).
held_effect_t blood_splash(const EffectParam& param) {
    if (param.number == 174) {
        SpawnBloodSplashBig(param.position, param.scale.x);
        return {};
    }
    SpawnBloodSplash(param.position, param.scale.x);
    return {};
}

// An element hit for the element of the first value with a fan of ground streaks in its colour.
held_effect_t element_hit_streaks(const EffectParam& param) {
    SpawnElementHit(param);
    const std::int32_t kind = repeat_count(param.first(), 1000);
    SpawnHitStreaks(param.position, ElementHitColor(kind), param.scale.x, 12, 0.5f, 0.8, 0);
    PlaySoundEffect("sb005", 100, 0);
    return {};
}

// The element hit of 295 with longer streaks, and two rings in the streaks' colour.
held_effect_t element_hit_ringed(const EffectParam& param) {
    SpawnElementHit(param);
    const std::int32_t kind = repeat_count(param.first(), 1000);
    const std::uint32_t colour = ElementHitColor(kind);
    const float s = param.scale.x;
    SpawnHitStreaks(param.position, colour, 1.2f * s, 12, 0.5f, 0.8, 0);
    PlaySoundEffect("sb005", 100, 0);
    PlaySoundEffect("sb006", 100, 0);
    hit_rings(u"circle_11", param.position, 1.5f * s, gfx::with_alpha(colour, ring_alpha));
    return {};
}

// Red streaks under two pale red flashes.
held_effect_t streaks_and_flashes(const EffectParam& param) {
    const float s = param.scale.x;
    SpawnHitStreaks(param.position, 0xF0C83232, 1.2f * s, 12, 0.5f, 0.8, 0);
    PlaySoundEffect("sc015", 100, 0);
    hit_rings(u"circle_30", param.position, 1.6f * s, 0x64C83232);
    return {};
}

// Two flickering sprays in two colours, and six puffs thrown out level, the colours taking turns.
held_effect_t sparkle_puffs(const EffectParam& param) {
    const float s = param.scale.x;
    const float size = param.first();
    constexpr std::array<std::uint32_t, 2> colours{0x64C86432, 0x64969632};
    for (const std::uint32_t colour : colours) {
        sparkle_spray(param.position, s, size, colour);
    }
    for (std::size_t i = 0; i < 6; ++i) {
        const float angle = 2 * pi * velmora::random_range(0, 1);
        const math::vec3_t out{std::cos(angle), 0, std::sin(angle)};
        (void)SpawnBallPuff(param.position + out * (0.5f * s), 0.5f * size, colours[i % 2], 0, 5, 1.0);
    }
    return {};
}

// By number. A number that is in no family's table waits for its classes.
// clang-format off
constexpr std::array recipes{
    recipe_entry_t{1, flame_ball},
    recipe_entry_t{6, ring_waves},
    recipe_entry_t{11, drift_and_ring},
    recipe_entry_t{12, ring_hit},
    recipe_entry_t{18, spark_glow_hits},
    recipe_entry_t{36, thunder_ball},
    recipe_entry_t{49, glaciation},
    recipe_entry_t{57, wind_gust},
    recipe_entry_t{58, wind_gust_swirl},
    recipe_entry_t{59, whirlwind},
    recipe_entry_t{69, arrow_shot},
    recipe_entry_t{70, arrow_shot},
    recipe_entry_t{71, arrow_shot},
    recipe_entry_t{74, arrow_lob},
    recipe_entry_t{75, arrow_lob},
    recipe_entry_t{76, arrow_lob},
    recipe_entry_t{96, fire_shot_glow},
    recipe_entry_t{97, ground_flame},
    recipe_entry_t{98, fire_rain},
    recipe_entry_t{99, ice_needles},
    recipe_entry_t{100, blizzard},
    recipe_entry_t{101, glaciation},
    recipe_entry_t{102, thunder_volt},
    recipe_entry_t{103, lightning_burst},
    recipe_entry_t{104, railgun},
    recipe_entry_t{105, planet_thunder},
    recipe_entry_t{106, default_smoke},
    recipe_entry_t{107, black_hole},
    recipe_entry_t{110, fire_ball},
    recipe_entry_t{111, fire_ball},
    recipe_entry_t{112, fire_ball},
    recipe_entry_t{113, fire_ball},
    recipe_entry_t{114, glowing_fire_shot},
    recipe_entry_t{115, glowing_fire_shot},
    recipe_entry_t{116, glowing_fire_shot},
    recipe_entry_t{117, glowing_fire_shot},
    recipe_entry_t{118, rotate_fire_ball},
    recipe_entry_t{119, fire_breath},
    recipe_entry_t{120, fire_breath},
    recipe_entry_t{121, fire_burst},
    recipe_entry_t{122, fire_burst},
    recipe_entry_t{123, fire_burst},
    recipe_entry_t{124, fire_burst},
    recipe_entry_t{125, fire_burst},
    recipe_entry_t{126, ground_flame},
    recipe_entry_t{127, thunder_volt},
    recipe_entry_t{128, spark_sphere},
    recipe_entry_t{139, dust_puff},
    recipe_entry_t{140, pale_smoke_cloud},
    recipe_entry_t{143, ground_flame},
    recipe_entry_t{146, glaciation_long},
    recipe_entry_t{149, ice_needles},
    recipe_entry_t{154, scattered_flashes},
    recipe_entry_t{158, glowing_fire_shot},
    recipe_entry_t{160, ring_hit_small},
    recipe_entry_t{162, spark_glow_hits},
    recipe_entry_t{163, spark_glow_hits},
    recipe_entry_t{164, sparks_and_ring},
    recipe_entry_t{165, sparks_rings_and_spark_ring},
    recipe_entry_t{166, flash_burst},
    recipe_entry_t{167, hit_combo2},
    recipe_entry_t{168, pink_flash_and_burst},
    recipe_entry_t{169, pink_flash_hit},
    recipe_entry_t{170, blue_flash_burst},
    recipe_entry_t{171, hit_combo},
    recipe_entry_t{172, ball_spray},
    recipe_entry_t{173, blood_splash},
    recipe_entry_t{174, blood_splash},
    recipe_entry_t{177, star_flash},
    recipe_entry_t{216, breath_path},
    recipe_entry_t{217, breath_path},
    recipe_entry_t{218, breath_path},
    recipe_entry_t{219, breath_path},
    recipe_entry_t{237, arrow_shot},
    recipe_entry_t{238, arrow_shot},
    recipe_entry_t{239, arrow_shot},
    recipe_entry_t{245, arrow_lob},
    recipe_entry_t{265, arrow_lob},
    recipe_entry_t{267, arrow_lob},
    recipe_entry_t{271, arrow_flight},
    recipe_entry_t{272, arrow_flight},
    recipe_entry_t{273, arrow_flight},
    recipe_entry_t{274, arrow_shot},
    recipe_entry_t{275, arrow_shot},
    recipe_entry_t{276, arrow_shot},
    recipe_entry_t{281, simple_heal},
    recipe_entry_t{290, element_hit},
    recipe_entry_t{291, element_flash},
    recipe_entry_t{292, palette_flash_hit},
    recipe_entry_t{293, palette_flash_hit},
    recipe_entry_t{295, element_hit_streaks},
    recipe_entry_t{296, element_hit_ringed},
    recipe_entry_t{297, palette_burst},
    recipe_entry_t{298, palette_burst},
    recipe_entry_t{299, palette_burst},
    recipe_entry_t{300, palette_burst},
    recipe_entry_t{301, palette_burst},
    recipe_entry_t{302, palette_burst},
    recipe_entry_t{318, heal_spiral},
    recipe_entry_t{319, heal_spiral},
    recipe_entry_t{320, shock_rings},
    recipe_entry_t{336, ice_cluster},
    recipe_entry_t{337, ice_cluster},
    recipe_entry_t{338, glaciation},
    recipe_entry_t{341, moving_whirlwind},
    recipe_entry_t{342, thunder_volt_plain},
    recipe_entry_t{343, charged_star_burst},
    recipe_entry_t{348, heal_spiral},
    recipe_entry_t{349, heal_spiral},
    recipe_entry_t{373, streaks_and_flashes},
    recipe_entry_t{382, fire_rain},
    recipe_entry_t{384, railgun_plain},
    recipe_entry_t{407, enchant_burst},
    recipe_entry_t{437, spark_glow_hits},
    recipe_entry_t{454, palette_flash_hit},
    recipe_entry_t{455, flash_hit_volley},
    recipe_entry_t{461, drift_rings_by_variant},
    recipe_entry_t{462, fire_breath_fan},
    recipe_entry_t{481, explosion},
    recipe_entry_t{482, explosion},
    recipe_entry_t{483, explosion},
    recipe_entry_t{484, explosion},
    recipe_entry_t{485, explosion},
    recipe_entry_t{486, explosion},
    recipe_entry_t{488, ice_shards},
    recipe_entry_t{489, thunder_ball_sized},
    recipe_entry_t{490, explosion},
    recipe_entry_t{491, explosion},
    recipe_entry_t{493, status_cloud},
    recipe_entry_t{494, status_cloud},
    recipe_entry_t{495, status_cloud},
    recipe_entry_t{496, status_cloud},
    recipe_entry_t{497, status_cloud},
    recipe_entry_t{498, status_cloud},
    recipe_entry_t{499, status_cloud},
    recipe_entry_t{500, status_cloud},
    recipe_entry_t{501, status_cloud},
    recipe_entry_t{502, status_cloud},
    recipe_entry_t{503, status_cloud},
    recipe_entry_t{504, status_cloud},
    recipe_entry_t{505, ball_spray_rings},
    recipe_entry_t{506, ball_spray_rings},
    recipe_entry_t{507, ball_spray_rings},
    recipe_entry_t{510, thunder_ball_sized},
    recipe_entry_t{511, skill_aura},
    recipe_entry_t{512, skill_aura},
    recipe_entry_t{513, magic_circles},
    recipe_entry_t{535, ice_line},
    recipe_entry_t{536, ice_line},
    recipe_entry_t{537, ice_line},
    recipe_entry_t{538, thunder_rain},
    recipe_entry_t{539, thunder_rain},
    recipe_entry_t{540, thunder_rain},
    recipe_entry_t{560, star_flash},
    recipe_entry_t{561, star_flash},
    recipe_entry_t{562, star_flash},
    recipe_entry_t{563, star_flash},
    recipe_entry_t{564, star_flash},
    recipe_entry_t{565, glaciation},
    recipe_entry_t{570, ball_puffs},
    recipe_entry_t{571, dust_ring},
    recipe_entry_t{572, ball_puffs2},
    recipe_entry_t{573, enchant_spark},
    recipe_entry_t{574, ball_puffs3},
    recipe_entry_t{584, status_cloud},
    recipe_entry_t{591, triple_cross_flash},
    recipe_entry_t{593, arrow_flight},
    recipe_entry_t{604, wind_thrust},
    recipe_entry_t{615, cross_slash},
    recipe_entry_t{616, cross_slash},
    recipe_entry_t{617, arrow_lob},
    recipe_entry_t{625, coloured_glow_hit},
    recipe_entry_t{626, coloured_glow_hit},
    recipe_entry_t{654, coloured_glow_hit},
    recipe_entry_t{655, coloured_glow_hit},
    recipe_entry_t{668, fire_rain_at},
    recipe_entry_t{669, ice_pillars},
    recipe_entry_t{670, ice_pillars},
    recipe_entry_t{671, ice_pillar_storm},
    recipe_entry_t{679, thunder_storm},
    recipe_entry_t{680, snow_vortex},
    recipe_entry_t{683, blizzard_pair},
    recipe_entry_t{684, blizzard_large},
    recipe_entry_t{686, explosion_string},
    recipe_entry_t{688, ice_lump},
    recipe_entry_t{689, sparkle_puffs},
    recipe_entry_t{690, spark_halo},
    recipe_entry_t{699, blizzard_pair_quiet},
    recipe_entry_t{700, blizzard_no_ring},
    recipe_entry_t{701, ball_puffs4},
    recipe_entry_t{702, pop_marker},
    recipe_entry_t{703, pop_marker},
    recipe_entry_t{704, pop_number},
    recipe_entry_t{705, pop_number},
    recipe_entry_t{706, pop_number},
    recipe_entry_t{707, pop_number},
    recipe_entry_t{708, pop_number},
    recipe_entry_t{709, pop_number},
    recipe_entry_t{710, pop_number},
};
// clang-format on

static_assert(std::ranges::is_sorted(recipes, {}, &recipe_entry_t::number));

} // namespace

std::span<const recipe_entry_t> first_family_recipes() {
    return recipes;
}

held_effect_t default_smoke(const EffectParam& param) {
    std::unique_ptr<CSmokeTest> smoke = SpawnSmokeTest(param.position, param.scale.x);
    smoke->run_time = default_smoke_seconds;
    // The table owns it from here, and deletes it when it has puffed.
    smoke.release()->Register(CEffect::newest_free_slot);
    return {};
}

recipe_fn find_in(std::span<const recipe_entry_t> table, std::int32_t number) {
    const auto found = std::ranges::lower_bound(table, number, {}, &recipe_entry_t::number);
    return found != table.end() && found->number == number ? found->recipe : nullptr;
}

std::array<std::span<const recipe_entry_t>, family_count> family_recipes() {
    return {first_family_recipes(), burst_recipes(), strike_recipes(), blow_recipes(), hit_recipes(), status_recipes()};
}

recipe_fn find_recipe(std::int32_t number) {
    for (const std::span<const recipe_entry_t> table : family_recipes()) {
        if (const recipe_fn recipe = find_in(table, number)) {
            return recipe;
        }
    }
    return nullptr;
}

} // namespace efEffect::recipes
