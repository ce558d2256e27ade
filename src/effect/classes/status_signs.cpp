/*
 * Builds one-shot status signs out of billboards, flat floor quads, smoke and the emitters of the
 * status clouds. A call makes all its pieces at once and keeps nothing to update; what should
 * appear later gets a negative age, or a negative elapsed in the case of an emitter. Pieces can
 * fail to register, so a returned pointer is tested before it is used, and the remaining pieces
 * are still made. SpawnFudaBurst alone returns a time, so that its caller can line up what follows
 * with the moment the charms meet.
 */
#include "effect/classes/status_signs.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/flash_hits.h"
#include "effect/classes/particles.h"
#include "effect/classes/puffs.h"
#include "effect/classes/smoke.h"
#include "effect/classes/status_clouds.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t glow_group = 5;
constexpr std::int32_t hearts = 8;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// A flat quad on the floor that opens by a fourth root and turns by `spin` radians a second.
CPrimitive* floor_quad(std::u16string_view texture, const math::vec3_t& position, float size, std::uint32_t colour,
                       double lifetime, float spin) {
    const math::vec3_t up{0, 1, 0};
    // The quad starts with no size and is opened by its size track. The cast relies on
    // registration handing back the CPrimitive passed in, or null.
    auto* quad = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        texture, new CPrimitive(ParticleParam::Init(position + math::vec3_t{0, 0.05f, 0}, {0, 0}, colour), glow_group,
                                lifetime, true, &up)));
    if (quad == nullptr) {
        return nullptr;
    }
    // A fourth root opens the quad almost at once: a sixteenth of the way through, it already has
    // half its size.
    quad->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {size, size});
    quad->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
    // Without a spin the rotation track stays unset; a negative spin turns the quad the other way.
    if (spin != 0) {
        quad->animRotation.set(TrackSpin, EaseLinear, spin);
    }
    // The depth test lets things standing on the floor hide the quad, and the lift of 0.05 above
    // keeps it clear of the floor itself.
    quad->depthTest = true;
    return quad;
}

} // namespace

void SpawnRingFlash(const math::vec3_t& position, float scale) {
    SpawnBillboardGrow(u"circle_11", 0.4, position, 2 * scale, 0xC8FFFFFF, glow_group);
    if (CBillboard* outer = SpawnBillboardGrow(u"circle_02", 0.4, position, 3 * scale, 0x96FFC864, glow_group)) {
        // The wider ring starts 0.1 s after the inner one, so the flash seems to spread.
        outer->age = -0.1;
    }
}

void SpawnHeartBurst(const math::vec3_t& position, float scale) {
    const math::vec3_t over = position + math::vec3_t{0, scale, 0};
    SpawnBillboard(u"ball_03", 0.6, over, 2 * scale, 0x96FF78B4, glow_group);
    SpawnBillboardGrow(u"shine_00", 0.3, over, 3 * scale, 0xC8FFFFFF, glow_group);
    for (std::int32_t i = 0; i < hearts; ++i) {
        // Hearts are 45 degrees apart and shifted by at most 0.5 rad, about 29 degrees. The shift
        // is smaller than the gap, so they look scattered but never change places.
        const float angle = static_cast<float>(i) * (two_pi / hearts) + 0.5f * unit_draw();
        const float size = (0.3f + 0.2f * unit_draw()) * scale;
        CBillboard* heart = CVertexMgr::RegisterTextured(
            u"heart_01", new CBillboard(ParticleParam::Init(over, {size, size}, 0xE6FF6496), glow_group, 1.0));
        if (heart == nullptr) {
            continue;
        }
        // Each heart ends 1.5 scales out and, counted from position, 2.5 to 3.5 scales up, as
        // `over` is already one scale above it.
        const math::vec3_t to = over + math::vec3_t{1.5f * scale * std::cos(angle), (1.5f + unit_draw()) * scale,
                                                    1.5f * scale * std::sin(angle)};
        heart->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, to);
        heart->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
    }
}

void SpawnBindingWeb(const math::vec3_t& position, float scale) {
    PlaySoundEffect("ef044", 100, 0);
    PlaySoundEffect("ef048", 100, 0);
    const math::vec3_t over = position + math::vec3_t{0, scale, 0};
    CBillboard* web = CVertexMgr::RegisterTextured(
        u"s_spiderweb",
        new CBillboard(ParticleParam::Init(over, {0, 0}, 0xDCFFFFFF, {0, 0, 1, 1}, two_pi * unit_draw()), glow_group,
                       1.0));
    if (web != nullptr) {
        // The eighth root snaps the web open even faster than the floor quads, and the random
        // rotation above varies it from one cast to the next.
        web->animSize.set(TrackLerp<math::vec2_t>, EaseRoot8, {2 * scale, 2 * scale});
        web->animAlpha.set(TrackFade, EaseLinear, 0.05f, 0.7f);
    }
    // This stands outside the test above, so the floor web appears even if the upright one could
    // not be made. It also stays 0.2 s longer.
    floor_quad(u"s_spiderweb", position, 2.5f * scale, 0x96FFFFFF, 1.2, 0);
}

void SpawnMagicBurst(const math::vec3_t& position, float scale) {
    PlaySoundEffect("ef096b", 100, 0);
    PlaySoundEffect("ef098", 100, 0);
    // The two quads turn against each other: in their 1.2 s the larger turns 1.2 rad one way and
    // the smaller 1.8 rad the other.
    floor_quad(u"magic_01", position, 2 * scale, 0xC8B478FF, 1.2, 1.0f);
    floor_quad(u"magic_02", position, 1.6f * scale, 0xC8FFFFFF, 1.2, -1.5f);
}

void SpawnMarkedDowner(const math::vec3_t& position, float scale) {
    // The downer plays its own sounds, so none are played here. Its three waves fall at 0, 0.25
    // and 0.5 s, which matches the 0.5 s of the cross.
    new CDowner(position, 3, scale + 1, 0xC8643296);
    // The cross uses the downer's size, scale + 1, for its height too: at scale 1 it hangs at 4,
    // just below the 5 from which the streaks fall.
    SpawnBillboardGrow(u"cross_01", 0.5, position + math::vec3_t{0, 2 * (scale + 1), 0}, scale + 1, 0xC8643296,
                       glow_group);
}

void SpawnGlowingCure(const math::vec3_t& position, float scale) {
    // At speed 1 the cure makes sparkles for one second, as long as the floor glow lasts. It also
    // plays the sound, on its first update.
    new CCureBadStatus(position, scale, 0xA032C832, 1);
    floor_quad(u"ball_02", position, 2 * scale, 0x6432C832, 1.0, 0);
    SpawnBillboardGrow(u"ball_03", 0.4, position + math::vec3_t{0, scale, 0}, 2 * scale, 0xC8FFFFFF, glow_group);
}

void SpawnFlashingPoison(const math::vec3_t& position, float scale) {
    PlaySoundEffect("ef098", 100, 0);
    PlaySoundEffect("ef072", 100, 0);
    PlaySoundEffect("ef807z", 100, 0);
    // The cloud of SpawnPoisonCloud, but 0.2 s shorter.
    new CBatPoison(position, scale / 3, 0.6, 0xA0643296, 0x78643296, 5);
    SpawnBillboardGrow(u"ball_02", 0.4, position + math::vec3_t{0, scale / 2, 0}, 2 * scale, 0xC8C864FF, glow_group);
}

void SpawnSmokyPoison(const math::vec3_t& position, float scale) {
    // This call plays the sounds; playing them here as well would double them.
    SpawnFlashingPoison(position, scale);
    new CSmoke(position, 1.5f * scale, 0xA0643296, nullptr, 0.015, 1, 0);
}

void SpawnPoisonSwirl(const math::vec3_t& position, float size, float radius, float turn, double delay) {
    PlaySoundEffect("sb022", 100, 0);
    PlaySoundEffect("sb023", 100, delay);
    constexpr std::int32_t puffs = 18;
    const math::vec3_t centre = position + math::vec3_t{0, 0.5f * size, 0};
    // A swirl of no time would never move: it then lasts half a second.
    const double lifetime = delay > 0 ? delay : 0.5;
    for (std::int32_t i = 0; i < puffs; ++i) {
        // The 18 puffs start 20 degrees apart. The angle also sets the rotation of the sprite, so
        // that neighbours do not look alike.
        const float start = static_cast<float>(i) * (two_pi / puffs);
        CBillboard* puff = CVertexMgr::RegisterTextured(
            u"smoke_00",
            new CBillboard(ParticleParam::Init(centre, {0.5f * size, 0.5f * size}, 0xA0643296, {0, 0, 1, 1}, start), 2,
                           lifetime));
        if (puff == nullptr) {
            continue;
        }
        // Round the point and in: the angle grows by `turn` while the radius shrinks to nothing.
        puff->animPos.set(TrackOrbit, EaseLinear, {start, 0, radius}, {start + turn, 0, 0});
        puff->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.8f);
    }
    auto* cloud = new CBatPoison(position, size / 3, 0.6, 0xA0643296, 0x78643296, 5);
    // The clock starts below zero, so the first burst waits until the delay has passed.
    cloud->elapsed = -delay;
}

void SpawnPoisonedBlow(const math::vec3_t& position, float scale) {
    // The list includes the three sounds of SpawnFlashingPoison. That is why the cloud and the
    // smoke are made directly below: calling SpawnSmokyPoison for them would play those sounds
    // twice.
    for (const char* sound : {"sb020", "sb023", "ef098", "ef072", "ef807z"}) {
        PlaySoundEffect(sound, 100, 0);
    }
    const math::vec3_t over = position + math::vec3_t{0, scale, 0};
    SpawnBillboardGrow(u"hit1", 0.25, over, 2 * scale, 0xDCC864FF, glow_group);
    SpawnBillboardGrow(u"hit2", 0.3, over, 3 * scale, 0xC8FFFFFF, glow_group);
    SpawnBillboard(u"ball_03", 0.5, over, 2 * scale, 0x96643296, glow_group);
    floor_quad(u"ball_02", position, 2 * scale, 0x64643296, 0.8, 0);
    new CBatPoison(position, scale / 3, 0.6, 0xA0643296, 0x78643296, 5);
    new CSmoke(position, 1.5f * scale, 0xA0643296, nullptr, 0.015, 1, 0);
}

void SpawnBubbleCloud(const math::vec3_t& position, float scale, std::uint32_t colour, std::int32_t count) {
    PlaySoundEffect("ef072", 100, 0);
    PlaySoundEffect("ef807z", 100, 0);
    new CSmoke(position, 1.2f * scale, colour, nullptr, 0.02, 1, 0);
    // A count of 0 or less leaves just the smoke and the sounds.
    for (std::int32_t i = 0; i < count; ++i) {
        const float angle = two_pi * unit_draw();
        // The square root spreads the bubbles evenly over the disc instead of crowding them in the
        // middle.
        const float reach = 1.5f * scale * std::sqrt(unit_draw());
        const math::vec3_t from =
            position + math::vec3_t{reach * std::cos(angle), scale * unit_draw(), reach * std::sin(angle)};
        const float size = (0.15f + 0.15f * unit_draw()) * scale;
        const double lifetime = 0.6 + 0.4 * unit_draw();
        auto* bubble = new CBBSprite(ParticleParam::Init(from, {size, size}, colour), glow_group, lifetime);
        bubble->anim.mode = 2;
        // The frames take as long as the bubble lives, so both must come from the same drawn
        // lifetime.
        bubble->anim.duration = lifetime;
        // The sheet is two by two cells, each half the texture wide and high, which gives the four
        // frames. Cell size, columns, rows and frame count have to be changed together.
        bubble->anim.cellWidth = 0.5f;
        bubble->anim.cellHeight = 0.5f;
        bubble->anim.columns = 2;
        bubble->anim.rows = 2;
        bubble->anim.frameCount = 4;
        bubble->anim.curve = EaseSquare;
        auto* made = static_cast<CBBSprite*>(CVertexMgr::RegisterTextured(u"bubble_00", bubble));
        if (made == nullptr) {
            continue;
        }
        // Bubbles start up to 0.5 s late, each by its own draw, so they rise one after another and
        // not as a single sheet.
        made->age = -0.5 * unit_draw();
        made->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, from + math::vec3_t{0, 2 * scale, 0});
    }
}

double SpawnFudaBurst(const math::vec3_t& position, float scale, std::int32_t kind, bool flash, double delay) {
    constexpr double flight = 0.5;
    constexpr std::int32_t charms = 6;
    // Only the glow colour is asked for; the other outputs are passed as null. Starting at 0 keeps
    // the value defined even if the call does not write it.
    std::uint32_t glow_colour = 0;
    ElementColorSetC(kind, nullptr, &glow_colour, nullptr, nullptr);
    const math::vec3_t meet = position + math::vec3_t{0, 1.5f * scale, 0};
    // The glow lives 0.3 s longer than the flight, so it is still there when the charms arrive.
    if (CBillboard* glow = SpawnBillboard(u"ball_03", flight + 0.3, meet, 2 * scale, glow_colour, glow_group)) {
        glow->age = -delay;
    }
    for (std::int32_t i = 0; i < charms; ++i) {
        const float angle = static_cast<float>(i) * (two_pi / charms);
        const math::vec3_t from =
            position + math::vec3_t{scale * std::cos(angle), 0.3f * scale, scale * std::sin(angle)};
        CBillboard* charm = CVertexMgr::RegisterTextured(
            u"fuda",
            new CBillboard(ParticleParam::Init(from, {0.25f * scale, 0.5f * scale}, 0xF0FFFFFF, {0, 0, 1, 1}, angle),
                           glow_group, flight));
        if (charm == nullptr) {
            continue;
        }
        // Glow and charms are held back by the same delay, so the charms arrive at delay + flight,
        // the value returned below.
        charm->age = -delay;
        // Out and up on an arc, then onto the meeting point.
        charm->animPos.set(TrackArc, EaseLinear, meet, {0, 2 * scale, 0});
        // Over the flight of 0.5 s this turns a charm by 4 rad, a little over half a turn.
        charm->animRotation.set(TrackSpin, EaseLinear, 8.0f);
        if (flash) {
            if (CBillboard* cross = SpawnBillboardGrow(u"cross_01", 0.3, meet, 2 * scale, 0xDCFFFFFF, glow_group)) {
                // The cross waits for the delay and the flight: with a delay of 0.2 it starts at
                // 0.7 s, as the charms meet. It is made only if its charm was registered.
                cross->age = -delay - flight;
            }
        }
    }
    return delay + flight;
}

void SpawnRuneCircle(const math::vec3_t& position, float scale, std::uint32_t colour, bool ringed) {
    floor_quad(u"circle_17", position, 2 * scale, colour, 1.2, 1.0f);
    for (int i = 0; i < 3; ++i) {
        CPrimitive* riser = floor_quad(u"circle_17", position, 1.5f * scale, colour, 0.8, -1.5f);
        if (riser == nullptr) {
            continue;
        }
        // The risers start at 0.2, 0.4 and 0.6 s, so with 0.8 s each they overlap and the last is
        // gone at about 1.4 s.
        riser->age = -0.2 * (i + 1);
        // floor_quad has set size, fade and spin already; this adds the climb, which makes the
        // circle leave the floor.
        riser->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, position + math::vec3_t{0, 2.0f * scale, 0});
    }
    if (ringed) {
        SpawnBillboardGrow(u"circle_11", 0.5, position + math::vec3_t{0, scale, 0}, 3 * scale, colour, glow_group);
    }
}

void SpawnWideningRings(const math::vec3_t& position, float scale) {
    const math::vec3_t at = position + math::vec3_t{0, scale, 0};
    SpawnBillboardGrow(u"hit2", 0.3, at, 3 * scale, 0xDCFFFFFF, glow_group);
    SpawnBillboard(u"ball_02", 0.5, at, 2 * scale, 0xA0FFC864, glow_group);
    double delay = 0;
    float size = 2 * scale;
    for (const std::u16string_view ring : {u"circle_11", u"circle_02", u"circle_04", u"circle_30"}) {
        if (CBillboard* made = SpawnBillboardGrow(ring, 0.4, at, size, 0xC8FFC864, glow_group)) {
            made->age = -delay;
        }
        // Delay and size advance even if a ring could not be made, so the others keep their
        // places. The sizes are 2, 2.5, 3 and 3.5 scales, with starts 0.05 s apart.
        delay += 0.05;
        size += 0.5f * scale;
    }
}

void SpawnSparkleRing(const math::vec3_t& position, float scale) {
    PlaySoundEffect("ef906", 100, 0);
    PlaySoundEffect("se070", 100, 0);
    const math::vec3_t at = position + math::vec3_t{0, scale, 0};
    SpawnBillboardGrow(u"circle_11", 0.4, at, 2 * scale, 0xC8FFFFC8, glow_group);
    floor_quad(u"circle_01", position, 2.5f * scale, 0x96FFFFC8, 0.6, 0);
    for (std::int32_t i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * (two_pi / 8);
        // Even and odd sparkles take different textures, so the two kinds alternate round the
        // ring.
        const std::u16string_view texture = i % 2 == 0 ? u"cross_00" : u"cross_01";
        auto* sparkle =
            new CBBAfter(ParticleParam::Init(at, {0.4f * scale, 0.4f * scale}, 0xDCFFFFC8), glow_group, 0.5, 0.2);
        auto* made = static_cast<CBBAfter*>(CVertexMgr::RegisterTextured(texture, sparkle));
        if (made == nullptr) {
            continue;
        }
        made->afterInterval = 0.05;
        // The sine goes into y and not z, so the sparkles fly apart in an upright circle instead
        // of across the floor.
        made->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt,
                          at + math::vec3_t{2 * scale * std::cos(angle), 2 * scale * std::sin(angle), 0});
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.6f);
    }
}

void SpawnGreatCure(const math::vec3_t& position, float scale) {
    // The cure plays its sound on its first update, so this function plays none itself.
    new CCureBadStatus(position, scale, 0x78FFFFFF, 1);
    SpawnWind(position + math::vec3_t{0, 0.05f, 0}, 0x96DCFFDC, 1.0, scale, 3 * scale, glow_group);
    SpawnBillboardGrow(u"ball_03", 0.5, position + math::vec3_t{0, scale, 0}, 3 * scale, 0xC8FFFFFF, glow_group);
}

} // namespace efEffect
