/*
 * Emits smoke puffs from a patch of ground for as long as it is kept alive, and spawns one-shot
 * bubble effects. The fire's Update turns elapsed time into a number of puffs; each puff is then a
 * separate registered billboard that moves, grows and fades by its own tracks, so ending the fire
 * leaves it running. SetColor and Show only raise a flag, which Update reports through its result.
 * The bubble functions keep no state: they draw random values, register quads and attach tracks to
 * those that were accepted.
 */
#include "effect/classes/ground_fire.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/particles.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t fire_group = 5;
constexpr std::int32_t warm_up_steps = 36;
constexpr double warm_up_step = 1.0 / 60;

float u() {
    return velmora::random_range(0, 1);
}

// Azimuth first, then elevation.
math::vec3_t random_direction() {
    // Two named locals fix the order of the draws; as arguments of one call they could be
    // evaluated in either order.
    const float azimuth = u() * 2 * pi;
    const float elevation = u() * 2 * pi;
    return DirectionFromAngles(elevation, azimuth);
}

CBillboard* quad(CBillboard* made, std::u16string_view texture) {
    return CVertexMgr::RegisterTextured(texture, made);
}

} // namespace

bool TrackLerpWobble(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, ease_fn ease,
                     const math::vec3_t& a, const math::vec3_t& b) {
    // A zero lifetime counts as finished, which avoids the division and puts the point at its
    // target.
    const double p = lifetime != 0 ? age / lifetime : 1.0;
    const float e = Ease(ease, p);
    // The swing follows raw progress, so `ease` shapes only the travel towards `a`. It is 0 at
    // both ends and peaks near p = 1/6, 1/2 and 5/6 at about 0.33, -0.6 and 0.87 of `b`, so the
    // path starts and ends without a sideways offset.
    const auto swing = static_cast<float>((0.2 + 0.8 * p) * std::sin(3 * std::numbers::pi * p));
    out = initial + (a - initial) * e + b * swing;
    return true;
}

CGroundFire::CGroundFire(const math::vec3_t& position, float radius, float rise, std::uint32_t colour, bool short_lived)
    : CEffect(fire_group, 1, 1, 0, no_registration), pos_(position), radius_(radius), rise_(rise), color_(colour),
      shortLived_(short_lived) {}

void CGroundFire::SetColor(std::uint32_t colour) {
    // Alpha is the top byte: 0x00FFFFFF ends the fire, 0x01000000 does not. The colour itself is
    // not stored, so later puffs keep the one from the constructor.
    if (colour < 0x01000000u) {
        ending_ = true;
    }
}

void CGroundFire::Show(std::int32_t level) {
    if (level == 0) {
        ending_ = true;
    }
}

bool CGroundFire::Update(double seconds) {
    // One step may owe no puff, one or several, so a long frame catches up instead of thinning the
    // smoke.
    for (std::int32_t k = emission_count(elapsed, seconds, period); k > 0; --k) {
        puff();
    }
    // The flag is read after the emission, so a fire that was told to end can still release puffs
    // in its last step.
    return !ending_;
}

void CGroundFire::puff() {
    const double lifetime = shortLived_ ? flame_lifetime : smoke_lifetime;
    const float r = radius_;
    const float w = (0.6f + 0.3f * u()) * r;
    const float spin = u() * 2 * pi;
    const float t = u() * 2 * pi;
    // The distance is drawn evenly along the radius, not over the area, so puffs crowd towards the
    // centre of the disc.
    const float d = u() * r;
    const math::vec3_t start = pos_ + math::vec3_t{d * std::cos(t), 0, d * std::sin(t)};
    const float lift = 0.75f + 0.5f * u();
    auto* made =
        quad(new CBillboard(ParticleParam::Init(start, {w, w}, color_, {0, 0, 1, 1}, spin), fire_group, lifetime),
             u"smoke_00");
    if (made == nullptr) {
        return;
    }
    const auto l = static_cast<float>(lifetime);
    // Dividing by the lifetime and its square fits the motion to the puff's life: with a radius of
    // 3, smoke (3 s) gets a first term of 1 and a flame (0.6 s) gets 5.
    made->animPos.set(TrackBallistic, EaseLinear, {0, r / l, 0}, {0, lift * rise_ / (l * l), 0});
    made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2.4f * w, 2.4f * w});
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
    made->age = preAge;
}

void WarmUpGroundFire(CGroundFire& fire) {
    for (std::int32_t i = 0; i < warm_up_steps; ++i) {
        // Update reads `elapsed` but does not advance it, so this loop must do so before each
        // call.
        fire.elapsed += warm_up_step;
        // Puffs from earlier steps start older: 0.6 in the first step, 0.6 - 35/60, about 0.017,
        // in the last.
        fire.preAge = static_cast<float>(0.6 - i * warm_up_step);
        (void)fire.Update(warm_up_step);
    }
    // Without this reset, puffs emitted in normal running would keep the last warm-up age.
    fire.preAge = 0;
}

CBBSprite* SpawnRisingBubble(const math::vec3_t& position, float scale) {
    const float s = scale;
    const float w = (0.4f + 0.2f * u()) * s;
    auto* sprite = new CBBSprite(ParticleParam::Init(position, {0.2f * w, 0.2f * w}, 0xC8C86496), fire_group, 1.8);
    // Two by two cells of half the texture give the four frames, spread over the sprite's whole
    // 1.8 s life.
    sprite->anim = {.mode = 2,
                    .duration = 1.8,
                    .cellWidth = 0.5f,
                    .cellHeight = 0.5f,
                    .columns = 2,
                    .rows = 2,
                    .frameCount = 4,
                    .firstFrame = 0,
                    .curve = EaseCube};
    float swing = (0.6f + 0.4f * u()) * s;
    // The parity of one draw picks the side the bubble swings to first.
    if (velmora::xorshift128_next() % 2 == 0) {
        swing = -swing;
    }
    auto* made = static_cast<CBBSprite*>(quad(sprite, u"bubble_00"));
    if (made == nullptr) {
        return nullptr;
    }
    made->animPos.set(TrackLerpWobble, EaseLinear, position + math::vec3_t{0, 4 * s, 0}, {swing, 0, 0});
    made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {w, w});
    return made;
}

void SpawnBubbleHit(const math::vec3_t& position, float scale) {
    const float s = scale;
    const math::vec3_t& p = position;
    for (const auto& [texture, size] :
         {std::pair{u"ball_02", 0.4f}, std::pair{u"ball_02", 0.9f}, std::pair{u"hit1", 1.2f}}) {
        if (CBillboard* flash =
                quad(new CBillboard(ParticleParam::Init(p, {0, 0}, 0xDC3232C8), fire_group, 0.2), texture)) {
            flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {size * s, size * s});
            flash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
            flash->depthTest = false;
        }
    }
    const float k = 1.1f * s;
    for (int i = 0; i < 8; ++i) {
        const float rotation = u() * 2 * pi;
        // The width stays between 0.105 and 0.158 at any scale; only the length and the reach
        // follow `scale`.
        const float w = (1.4f + 0.7f * u()) * 0.075f;
        const float l = (0.4f + 0.2f * u()) * 1.7f * k;
        auto* streak =
            new CPrimitive(ParticleParam::Init(p, {w, 0}, 0x8C6464C8, {0, 0, 1, 1}, rotation), fire_group, 0.21);
        auto* made = static_cast<CPrimitive*>(quad(streak, u"ball_03"));
        const math::vec3_t d = random_direction();
        // The reach is negative, so the streak travels against the direction that becomes its
        // normal. At scale 1 it covers 1.32 to 1.98 units.
        const float reach = (-1.2f - 0.6f * u()) * k;
        const float delay = 0.03f * u();
        // The test waits until all draws are done, so a refused streak uses up as many random
        // numbers as an accepted one.
        if (made == nullptr) {
            continue;
        }
        made->normal = d;
        made->useNormal = true;
        made->faceAxis = true;
        made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {w / 2, l});
        made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, p + d * reach);
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.8f);
        made->depthTest = false;
        made->age = -delay;
    }
    for (int i = 0; i < 2; ++i) {
        if (CBillboard* ring = SpawnBillboard(u"circle_11", 0.4, p, 1.5f * s, 0x646464C8, fire_group)) {
            ring->age = -0.05 * i;
        }
    }
    for (int i = 0; i < 20; ++i) {
        // The first ten bubbles are 0.28 to 0.42 wide, the other ten half that.
        const float f = i < 10 ? 1.0f : 0.5f;
        const float b = (1.4f + 0.7f * u()) * 0.2f * f;
        auto* made = quad(new CBillboard(ParticleParam::Init(p, {b, b}, 0xA0FFFFFF), fire_group, 0.49), u"Bubble_add");
        const float reach = (-1.2f - 0.6f * u()) * 1.4f * s;
        const math::vec3_t d = random_direction();
        const float delay = 0.07f * u();
        if (made == nullptr) {
            continue;
        }
        made->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, p + d * reach);
        made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.9f);
        made->depthTest = false;
        made->age = -delay;
    }
    PlaySoundEffect("sb002", 100, 0);
    PlaySoundEffect("sb005", 100, 0);
}

} // namespace efEffect
