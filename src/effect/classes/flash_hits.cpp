/*
 * Builds hit effects out of short-lived billboards. flash_billboard() and core() make the basic
 * pieces, SpawnFlashHit layers them, and hit_recipe() runs a row of colours, sizes and counts
 * through it for the burst and combo variants. Blood, slashes and element flashes are put together
 * separately. Registering a billboard can yield null, so tracks are set only after a test, and one
 * refused piece does not stop the others. Nothing is kept between calls; a delay is written as a
 * negative age on each piece. The ElementColorSet functions only copy colours from constant
 * tables.
 */
#include "effect/classes/flash_hits.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/hit_sparks.h"
#include "effect/classes/particles.h"
#include "effect/easing.h"
#include "effect/engine/factory.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"
#include "platform/math/convert.h"
#include "platform/math/matrix.h"

#include <array>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::int32_t hit_group = 5;
constexpr std::int32_t blood_group = 2;
constexpr double flash_life = 0.2;
constexpr float two_pi = 2 * std::numbers::pi_v<float>;

float unit_draw() {
    return velmora::random_range(0, 1);
}

std::uint32_t half_alpha(std::uint32_t colour) {
    // Halves the alpha, rounding down, and leaves the colour alone: 0xDCC85032 becomes 0x6EC85032.
    return (((colour >> 24) / 2) << 24) | (colour & 0x00ffffffu);
}

CBillboard* flash_billboard(std::u16string_view texture, const math::vec3_t& position, math::vec2_t size,
                            std::uint32_t colour, float rotation, double delay) {
    CBillboard* made = CVertexMgr::RegisterTextured(
        texture,
        new CBillboard(ParticleParam::Init(position, size, colour, {0, 0, 1, 1}, rotation), hit_group, flash_life));
    // Null is passed on, so callers must test before they set tracks. With the depth test off,
    // geometry in front of the hit point does not hide the flash.
    if (made != nullptr) {
        made->depthTest = false;
        made->age = -delay;
    }
    return made;
}

// A core that grows from nothing by a square root and fades over its last 30 %.
void core(std::u16string_view texture, const math::vec3_t& position, math::vec2_t size, std::uint32_t colour,
          float rotation, double delay) {
    if (CBillboard* made = flash_billboard(texture, position, {0, 0}, colour, rotation, delay)) {
        made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, size);
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    }
}

// One row of settings for hit_recipe. flash_a colours the narrowing flash, flash_b the cores and,
// at half alpha, the streaks. burst_size is a factor on the hit's size, while burst_width is
// passed on as it is. ring is read only when spark_ring is set, so rows without a ring give 0.
struct recipe_colours_t {
    std::uint32_t flash_a;
    std::uint32_t flash_b;
    float stretch;
    bool streaks;
    std::uint32_t burst;
    float burst_width;
    float burst_size;
    std::int32_t burst_count;
    bool spark_ring;
    std::uint32_t ring;
};

void hit_recipe(const recipe_colours_t& r, const math::vec3_t& position, float size, float angle, double delay) {
    // All parts get the same delay and so stay in step. For size 2 and a burst_size of 1.1 the
    // burst is 2.2 and the spark ring 2.4.
    SpawnFlashHit(position, r.flash_a, size, angle, r.flash_b, r.stretch, r.streaks, delay);
    SpawnBallBurst(position, r.burst, r.burst_width, r.burst_size * size, r.burst_count, 0.6, delay);
    if (r.spark_ring) {
        SpawnSparkRing(position, r.ring, 1.2f * size, 12, 0.5f, 0.8, delay);
    }
}

void splashes(const math::vec3_t& position, float size, bool alternate_every_other) {
    for (int i = 0; i < 12; ++i) {
        const float h = (0.3f + 0.3f * unit_draw()) * size;
        const float rotation = two_pi * unit_draw();
        ParticleParam param = ParticleParam::Init(position, {h, h}, 0xFFFFFFFF, {0, 0, 1, 1}, rotation);
        // The pivot lies off the centre, so the random rotation throws each drop to its own side
        // of the point; the pivot track below then moves it further out.
        param.pivot = {0, 0.9f};
        auto* splash = new CBBSprite(param, blood_group, 0.5);
        // The sheet has four columns, so frame 4 starts the second row and frame 12 the fourth,
        // and a frameCount of 4 plays one row. With the flag 6 of the 12 drops use the second row;
        // without it only drops 0, 4 and 8 do.
        const bool second_row = alternate_every_other ? i % 2 == 0 : i % 4 == 0;
        splash->anim = SpriteAnim{.mode = 2,
                                  .duration = 0.5,
                                  .cellWidth = 0.25f,
                                  .cellHeight = 0.25f,
                                  .columns = 4,
                                  .rows = 4,
                                  .frameCount = 4,
                                  .firstFrame = second_row ? 4 : 12,
                                  .curve = EaseLinear};
        CBillboard* made = CVertexMgr::RegisterTextured(u"blood_00", splash);
        if (made == nullptr) {
            continue;
        }
        made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2 * h, 2 * h});
        made->animPivot.set(TrackLerp<math::vec2_t>, EaseLinear, {0, 1.1f});
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
        made->depthTest = false;
        // The drops follow each other by 5 ms, the last starting 0.055 s after the first.
        made->age = -0.005 * i;
    }
}

using colour_set_t = std::array<std::array<std::uint32_t, 4>, 7>;

// Index 0 is "other", then the kinds 1 to 6.
constexpr colour_set_t set_a{{
    {0x8C6464C8, 0xC86464C8, 0xB43232C8, 0xC86464C8},
    {0xB4C83232, 0xFFC83232, 0xA0C85032, 0xF0C83232},
    {0xB43232C8, 0xFF3232C8, 0xA06464C8, 0xF03232C8},
    {0x7864F064, 0xC864F064, 0x8C32C832, 0xF064F064},
    {0x64969632, 0xC8969632, 0x8CC86432, 0xF0969632},
    {0xA0643296, 0xF0643296, 0x8CC86496, 0xF0643296},
    {0x6EC86432, 0xDCC86432, 0x8C502814, 0xF0502814},
}};
// Sets B and C share their first and fourth columns, and for kinds 1 to 6 set A has the same
// values there too. Keeping the sets in step means changing such a colour in all three tables.
constexpr colour_set_t set_b{{
    {0x8CC86432, 0x506464C8, 0xDCC85032, 0xF0C85032},
    {0xB4C83232, 0x78C83232, 0xDCC85032, 0xF0C83232},
    {0xB43232C8, 0x783232C8, 0xC86464C8, 0xF03232C8},
    {0x7864F064, 0x5A64F064, 0xC832C832, 0xF064F064},
    {0x64969632, 0x5A969632, 0xC8C86432, 0xF0969632},
    {0xA0643296, 0x6E643296, 0xDCC86496, 0xF0643296},
    {0x6EC86432, 0x64C86432, 0xDC502814, 0xF0502814},
}};
constexpr colour_set_t set_c{{
    {0x8CC86432, 0xC8C86432, 0xDCC85032, 0xF0C85032},
    {0xB4C83232, 0xFFC83232, 0xDCC85032, 0xF0C83232},
    {0xB43232C8, 0xFF3232C8, 0xC86464C8, 0xF03232C8},
    {0x7864F064, 0xC864F064, 0xC832C832, 0xF064F064},
    {0x64969632, 0xC8969632, 0xC8C86432, 0xF0969632},
    {0xA0643296, 0xDC643296, 0xDCC86496, 0xF0643296},
    {0x6EC86432, 0xDCC86432, 0x8C502814, 0xF0502814},
}};

void pick(const colour_set_t& set, std::int32_t kind, std::uint32_t* a, std::uint32_t* b, std::uint32_t* c,
          std::uint32_t* d) {
    // A kind outside 1 to 6, negative ones included, falls back to row 0 before the cast can turn
    // it into a bad index.
    const auto& colours = set[kind >= 1 && kind <= 6 ? static_cast<std::size_t>(kind) : 0];
    std::uint32_t* places[] = {a, b, c, d};
    for (std::size_t i = 0; i < 4; ++i) {
        // A null place is skipped, so a caller can ask for only the colours it needs.
        if (places[i] != nullptr) {
            *places[i] = colours[i];
        }
    }
}

/// The glows at the heart of a hit: two "ball_02" and a "hit1", `g` times as wide and `stretch` times as tall.
void hit_cores(const math::vec3_t& position, float size, float g, float stretch, std::uint32_t colour, float angle,
               double delay) {
    core(u"ball_02", position, {0.4f * size * g, 0.4f * size * stretch}, colour, angle, delay);
    core(u"ball_02", position, {0.9f * size * g, 0.9f * size * stretch}, colour, angle, delay);
    core(u"hit1", position, {1.2f * size * g, 1.2f * size * stretch}, colour, angle, delay);
}

} // namespace

void SpawnFlashHit(const math::vec3_t& position, std::uint32_t colour_a, float size, float angle,
                   std::uint32_t colour_b, float stretch, bool with_streaks, double delay) {
    // Width follows stretch at 30 % of its rate, and a stretch of 1 or less leaves it alone. A
    // stretch of 2 gives g = 1.3, so at size 1 the "hit1" core ends 1.56 wide and 2.4 tall.
    const float g = stretch > 1 ? 1 + 0.3f * (stretch - 1) : 1.0f;
    // Starts with width but no height and ends with height but no width, so the flash shoots out
    // into a thin line and vanishes.
    if (CBillboard* flash = flash_billboard(u"ball_03", position, {0.3f * size * stretch, 0}, colour_a, angle, delay)) {
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0, 5 * size});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    }
    hit_cores(position, size, g, stretch, colour_b, angle, delay);
    if (!with_streaks) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        auto* streak = new CBillboard(
            ParticleParam::Init(position, {0.3f * size * stretch, 0}, half_alpha(colour_b), {0, 0, 1, 1}, angle),
            hit_group, flash_life);
        // The billboard already exists when the pivot is chosen, so it is written to both the
        // initial and the current state to keep them equal. The values are 2.5 and 3, which sets
        // the second streak further off the centre.
        streak->initial.pivot = {0, 2.5f + 0.5f * i};
        streak->current.pivot = streak->initial.pivot;
        CBillboard* made = CVertexMgr::RegisterTextured(u"hit2", streak);
        if (made == nullptr) {
            continue;
        }
        made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0.1f * size * stretch, 1.5f * size});
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
        made->depthTest = false;
        // The second streak follows the first by 0.05 s, on top of the caller's delay.
        made->age = -0.05 * i - delay;
    }
}

void SpawnStarSparks(const math::vec3_t& position, std::uint32_t colour, float size, double delay) {
    // With g and stretch both 1 the cores stay round, and the angle of 0 leaves them unturned.
    hit_cores(position, size, 1, 1, colour, 0, delay);
}

void SpawnDoubleRing(const math::vec3_t& position, std::uint32_t colour, float size, double delay) {
    for (int i = 0; i < 2; ++i) {
        if (CBillboard* ring =
                SpawnBillboard(u"circle_11", 0.4, position, 1.5f * size, half_alpha(colour), hit_group)) {
            ring->age = -0.05 * i - delay;
        }
    }
}

void SpawnFlashBurst(const math::vec3_t& position, float size, float angle) {
    hit_recipe({0xA0C85032, 0xDCC85032, 1.2f, true, 0x8CC86432, 0.15f, 1.1f, 8, false, 0}, position, size, angle, 0);
}

void SpawnHitCombo2(const math::vec3_t& position, float size, float angle, double delay) {
    // The same row as in SpawnFlashBurst with the spark ring switched on; a change to one needs
    // the other changed too if they are to match.
    hit_recipe({0xA0C85032, 0xDCC85032, 1.2f, true, 0x8CC86432, 0.15f, 1.1f, 8, true, 0xF0C85032}, position, size,
               angle, delay);
}

void SpawnPinkFlashHit(const math::vec3_t& position, float size, float angle) {
    // The stretch of 2 makes the cores 1.3 times as wide and twice as tall, and this is the one
    // recipe without streaks.
    hit_recipe({0x78DC4669, 0xC8DC4669, 2.0f, false, 0x8CC86496, 0.3f, 1.1f, 6, true, 0xF0C83232}, position, size,
               angle, 0);
}

void SpawnBlueFlashBurst(const math::vec3_t& position, float size, float angle) {
    hit_recipe({0x8C5A5AE6, 0xC85A5AE6, 1.0f, true, 0x8C6464C8, 0.15f, 0.8f, 4, false, 0}, position, size, angle, 0);
}

void SpawnHitCombo(const math::vec3_t& position, float size, float angle) {
    // Has the flash and streaks of SpawnBlueFlashBurst, but a larger burst of 8 instead of 4 and a
    // spark ring.
    hit_recipe({0x8C5A5AE6, 0xC85A5AE6, 1.0f, true, 0x8C6464C8, 0.15f, 1.1f, 8, true, 0xF03232C8}, position, size,
               angle, 0);
}

void SpawnBloodSplash(const math::vec3_t& position, float size) {
    splashes(position, size, false);
}

void SpawnBloodSplashBig(const math::vec3_t& position, float size) {
    splashes(position, size, true);
    // The middle splash plays the first row of the sheet, which the drops around it leave unused.
    // It keeps the default pivot, so it grows in place to twice its size.
    auto* centre =
        new CBBSprite(ParticleParam::Init(position, {0.9f * size, 0.9f * size}, 0xFFFFFFFF), blood_group, 0.5);
    centre->anim = SpriteAnim{.mode = 2,
                              .duration = 0.5,
                              .cellWidth = 0.25f,
                              .cellHeight = 0.25f,
                              .columns = 4,
                              .rows = 4,
                              .frameCount = 4,
                              .firstFrame = 0,
                              .curve = EaseLinear};
    if (CBillboard* made = CVertexMgr::RegisterTextured(u"blood_00", centre)) {
        made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {1.8f * size, 1.8f * size});
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
        made->depthTest = false;
    }
}

void SpawnSlashPair(const math::vec3_t& position, float size, float angle, float width, double lifetime) {
    // For size 2 and width 1.2, length is 3 and w is 0.72: a slash starts 0.24 wide and 3 long and
    // ends 0.72 wide and 0.3 long.
    const float length = 1.5f * size;
    const float w = 0.2f * length * width;
    for (int i = 0; i < 2; ++i) {
        ParticleParam param = ParticleParam::Init(position, {w / 3, length}, 0xC8C85032, {0, 0, 1, 1}, angle);
        // The second slash sits slightly further out, at -2.1 instead of -2, and starts 0.02 s
        // later.
        param.pivot = {0, -2 - 0.1f * i};
        CBillboard* slash = CVertexMgr::RegisterTextured(u"hit2", new CBillboard(param, hit_group, lifetime));
        if (slash == nullptr) {
            continue;
        }
        slash->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {w, 0.1f * length});
        slash->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
        slash->depthTest = false;
        slash->age = -0.02 * i;
    }
}

void SpawnCrossSlashHit(const math::vec3_t& position, float size, float angle) {
    math::vec3_t view = CEffectView::Get().look;
    // Without its height the view direction is level, so the offsets below lie in an upright plane
    // facing the viewer.
    view.y = 0;
    // A view straight up or down has nothing left after that; +z stands in, because a zero vector
    // cannot be normalised.
    view = length(view) > 0 ? normalize(view) : math::vec3_t{0, 0, 1};
    const math::matrix_t turn = ArcRotation(ShortestArc({0, 0, 1}, view));
    // The row of hit points is set 72 degrees off the slash angle. An angle of 72 degrees gives a
    // = 0, so off points straight up with a length of 0.6 * size.
    const float a = angle - 1.256637f;
    const math::vec3_t off = math::transform_normal({std::sin(a), std::cos(a), 0}, turn) * (0.6f * size);
    // Two opposite directions at three points, with a pair of slashes each, ask for 12 billboards.
    for (const float rotation : {angle, angle + std::numbers::pi_v<float>}) {
        for (const math::vec3_t& at : {position - off, position, position + off}) {
            SpawnSlashPair(at, size, rotation, 1.2f, 0.2);
        }
    }
    // The burst waits 0.2 s, the lifetime given to the slashes, so it opens as the first of them
    // end.
    SpawnBallBurst(position, 0x8CC86432, 0.15f, 1.1f * size, 8, 0.6, 0.2);
    SpawnHitRings(position, 0xDCC85032, size, 1, 1.1f, 0.2);
    for (const math::vec3_t& at : {position - off, position + off}) {
        SpawnGlow(at, 0xC86432, 1.65f * size, 0xC83232, 0.2, 0.2);
        SpawnGlow(at, 0xC86432, 2.2f * size, 0xC83232, 0.2, 0.2);
    }
}

void SpawnElementFlash(const EffectParam& param, double delay) {
    const float size = param.scale.x;
    float degrees = param.first();
    // A negative angle is brought into the positive range first, and a negative rotation.x then
    // mirrors it. 30 becomes 330 when mirrored, and -30 becomes 330 and then 30.
    if (degrees < 0) {
        degrees += 360;
    }
    if (param.rotation.x < 0) {
        degrees = 360 - degrees;
    }
    const float angle = degrees * std::numbers::pi_v<float> / 180;
    const std::int32_t kind = math::to_int(param.second());
    struct pair_t {
        std::uint32_t a;
        std::uint32_t b;
    };
    // Both colours of a pair have the same red, green and blue; a has the higher alpha and serves
    // the cores and the streak, b the thin flash. Row 0 again takes the kinds outside 1 to 6.
    constexpr std::array<pair_t, 7> colours{{{0xC86464C8, 0x786464C8},
                                             {0xFFC83232, 0xB4C83232},
                                             {0xFF3232C8, 0xB43232C8},
                                             {0xC864F064, 0x7864F064},
                                             {0xC8969632, 0x64969632},
                                             {0xF0643296, 0xA0643296},
                                             {0xDCC86432, 0x6EC86432}}};
    const pair_t& c = colours[kind >= 1 && kind <= 6 ? static_cast<std::size_t>(kind) : 0];
    if (CBillboard* flash = flash_billboard(u"ball_03", param.position, {0.25f * size, 0}, c.b, angle, delay)) {
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0, 5 * size});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    }
    core(u"ball_02", param.position, {0.9f * size, 0.9f * size}, c.a, angle, delay);
    core(u"hit1", param.position, {1.2f * size, 1.2f * size}, c.a, angle, delay);
    if (CBillboard* streak = flash_billboard(u"hit2", param.position, {0.225f * size, 0}, c.a, angle, delay)) {
        streak->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {0.075f * size, 1.5f * size});
        // The streak flies 4 sizes along its own angle in the world's xy plane, whatever the view:
        // 0 degrees goes to +y and 90 degrees to +x.
        streak->animPos.set(TrackLerp<math::vec3_t>, EaseLinear,
                            param.position + math::vec3_t{std::sin(angle), std::cos(angle), 0} * (4 * size));
        streak->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    }
}

void SpawnElementFlashSound(const EffectParam& param) {
    SpawnElementFlash(param, 0);
    PlaySoundEffect("sb024", 100, 0);
}

void ElementColorSetA(std::int32_t kind, std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) {
    pick(set_a, kind, a, b, c, d);
}

void ElementColorSetB(std::int32_t kind, std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) {
    pick(set_b, kind, a, b, c, d);
}

void ElementColorSetC(std::int32_t kind, std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d) {
    pick(set_c, kind, a, b, c, d);
}

} // namespace efEffect
