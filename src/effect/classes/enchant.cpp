/*
 * Makes three enchantment visuals: a lasting cloud of sparks, a star flash and a burst of circles
 * and rays. CEffectEnchant holds no sparks itself; each Update turns the time passed into a number
 * of SpawnEnchantSpark calls at the current position. Sparks of a colour without red, green and
 * blue draw on one rainbow index shared by the whole program, so several clouds advance the same
 * cycle. The flash and the burst are single calls whose parts run by themselves afterwards.
 */
#include "effect/classes/enchant.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/classes/rays.h"
#include "effect/easing.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <array>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t spark_group = 5;

float unit_draw() {
    return velmora::random_range(0, 1);
}

float angle_draw() {
    return 2 * pi * velmora::random_range(0, 0.9999999f);
}

// Grows fast, holds, shrinks to nothing.
float EaseEnchant(double t) {
    // The square root makes the first growth the quickest: at t = 0.0375 the value is already 0.5.
    // Both joins, at 0.15 and 0.6, meet at 1, so the size does not jump.
    if (t < 0.15) {
        return static_cast<float>(std::sqrt(t / 0.15));
    }
    return t < 0.6 ? 1.0f : static_cast<float>(1 - (t - 0.6) / 0.4);
}

// These entries carry no alpha, because they are OR-ed into a colour that keeps its own.
constexpr std::array<std::uint32_t, 7> rainbow{0xC83232, 0xC86432, 0x969632, 0x32C832, 0x5FBEFF, 0x3232C8, 0x643296};

} // namespace

// The reference lets callers set the index as well as read it. SpawnEnchantSpark uses it unchecked
// as an array index, so a value written here must stay within 0 to 6.
std::int32_t& EnchantRainbowIndex() {
    static std::int32_t index = 0;
    return index;
}

CEffectEnchant::CEffectEnchant(const math::vec3_t& position, std::uint32_t colour, float size)
    : CEffect(spark_group, 1, 1, 0, no_registration), pos_(position), size_(size), color_(colour) {}

// Null keeps the last position. A move affects just the sparks made afterwards, since each spark's
// path is fixed when it is spawned.
void CEffectEnchant::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

bool CEffectEnchant::Update(double seconds) {
    // elapsed must already include seconds here: at 0.11 after a step of 0.07 the marks are 2 and
    // 0, so two sparks are made.
    const std::int32_t sparks = emission_count(elapsed, seconds, 0.05);
    for (std::int32_t i = 0; i < sparks; ++i) {
        SpawnEnchantSpark(pos_, color_, size_);
    }
    return true;
}

CPrimitive* SpawnEnchantSpark(const math::vec3_t& position, std::uint32_t colour, float size) {
    const float h = (0.4f + 0.4f * unit_draw()) * size;
    const float k = (0.5f + 0.3f * unit_draw()) * size;
    const float a = angle_draw();
    const math::vec3_t out{std::cos(a), 0, std::sin(a)};
    math::vec3_t start = position + out * k;
    start.y += 0.5f * unit_draw() * size;
    // The test ignores alpha. The index moves on before the spark is registered, so a refused
    // spark still uses up its colour.
    if ((colour & 0x00ffffffu) == 0) {
        std::int32_t& index = EnchantRainbowIndex();
        colour |= rainbow[static_cast<std::size_t>(index)];
        index = (index + 1) % 7;
    }
    auto* spark = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"ball_02", new CPrimitive(ParticleParam::Init(start, {0.8f * h, 2 * h}, colour), spark_group, 0.4)));
    if (spark == nullptr) {
        return nullptr;
    }
    const math::vec3_t apex = position + out * (1.25f * k) + math::vec3_t{0, (1 + 0.5f * unit_draw()) * size, 0};
    // The path runs on past the apex by 0.8 of the way from the start. With size 1, a start at
    // height 0.2 and an apex at 1.2, the spark ends at height 2.
    const math::vec3_t target = apex + (apex - start) * 0.8f;
    spark->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, target);
    spark->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.7f);
    // The travel direction becomes the spark's axis, so the tall quad lies along its flight.
    spark->normal = normalize(target - start);
    spark->useNormal = true;
    spark->faceAxis = true;
    return spark;
}

void SpawnEnchantFlash(const math::vec3_t& position, std::uint32_t colour, float size) {
    const std::uint32_t alpha = colour >> 24;
    // The halo takes a third of the alpha and the white ring half: 200 gives 66 and 100.
    const std::uint32_t halo = ((alpha / 3) << 24) | (colour & 0x00ffffffu);
    const std::uint32_t ring = ((alpha / 2) << 24) | 0x00ffffffu;
    struct part_t {
        std::u16string_view texture;
        float rotation;
        std::uint32_t colour;
        math::vec2_t from;
        math::vec2_t to;
        double lifetime;
        float fade_in;
        double age;
    };
    const std::array<part_t, 5> parts{{
        {u"cross_01", pi / 4, colour, {0, 0}, {1.2f * size, 1.2f * size}, 1.0, 0.1f, 0},
        {u"shine_00", pi / 4, colour, {0, 0}, {0.3f * size, size}, 1.0, 0.1f, 0},
        {u"shine_00", -pi / 4, colour, {0, 0}, {0.3f * size, size}, 1.0, 0.1f, 0},
        {u"circle_01", 0, halo, {0.2f * size, 0.2f * size}, {0.3f * size, 0.3f * size}, 1.0, 0.1f, 0},
        {u"ring00", 0, ring, {0.8f * size, 0.8f * size}, {0.9f * size, 0.9f * size}, 0.9, 0.3f, -0.05},
    }};
    for (const part_t& part : parts) {
        CBillboard* made = CVertexMgr::RegisterTextured(
            part.texture,
            new CBillboard(ParticleParam::Init(position, part.from, part.colour, {0, 0, 1, 1}, part.rotation),
                           spark_group, part.lifetime));
        if (made == nullptr) {
            continue;
        }
        // EaseEnchant is back at 0 when the lifetime ends, so each part returns to its starting
        // size: cross and shines shrink to nothing, while halo and ring end at 0.2 and 0.8 of
        // size.
        made->animSize.set(TrackLerp<math::vec2_t>, EaseEnchant, part.to);
        made->animAlpha.set(TrackFade, EaseLinear, part.fade_in, 0.6f);
        made->depthTest = false;
        made->age = part.age;
    }
    PlaySoundEffect("ef906", 100, 0);
}

void SpawnEnchantBurst(const math::vec3_t& position, std::int32_t scheme) {
    constexpr std::array<std::uint32_t, 7> colours{0xC8FFFFFF, 0x64C85050, 0x646464C8, 0x5064FA14,
                                                   0x64969632, 0x78643296, 0x64C86432};
    // Entry 0 is the white fallback: schemes 1 to 6 pick their own entry, and any other number,
    // such as -1 or 7, gets entry 0 instead of reading outside the array.
    const std::uint32_t colour = colours[scheme >= 1 && scheme <= 6 ? static_cast<std::size_t>(scheme) : 0];
    for (int i = 0; i < 3; ++i) {
        for (const float size : {26.6f, 13.3f}) {
            if (CBillboard* circle = SpawnBillboard(u"circle_04", 0.4, position, size, colour, spark_group)) {
                // The three pairs of circles start 0.06 s apart, the last at 0.12 s.
                circle->age = -0.06 * i;
            }
        }
    }
    for (const std::uint32_t rays : {0x78FFFFFFu, 0x78FFFFFFu, colour}) {
        new CConcentrate(position, rays, spark_group, static_cast<double>(0.15f), static_cast<double>(0.005f), 63,
                         0.2f);
    }
    PlaySoundEffect("ef906", 88, 0);
    PlaySoundEffect("ef802", 100, 0);
}

} // namespace efEffect
