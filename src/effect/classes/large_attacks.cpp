#include "effect/classes/large_attacks.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/bombs.h"
#include "effect/classes/emission.h"
#include "effect/classes/fire_rain.h"
#include "effect/classes/flash_hits.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/screen_fade.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t glow_group = 5;
constexpr std::int32_t smoke_group = 2;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// A point of the disc of `radius` round `centre`, evenly over its area.
math::vec3_t disc_point(const math::vec3_t& centre, float radius) {
    const float angle = two_pi * unit_draw();
    const float reach = radius * std::sqrt(unit_draw());
    return centre + math::vec3_t{reach * std::cos(angle), 0, reach * std::sin(angle)};
}

CBillboard* glow_at(std::u16string_view texture, const math::vec3_t& at, float size, std::uint32_t colour,
                    std::int32_t group, double lifetime) {
    return CVertexMgr::RegisterTextured(texture,
                                        new CBillboard(ParticleParam::Init(at, {size, size}, colour), group, lifetime));
}

} // namespace

CCurseRain::CCurseRain(const math::vec3_t& centre, float size, double delay)
    : CEffect(never_drawn_group, 1, 1, delay > 0 ? -delay : 0, back_for_layered), centre_(centre), size_(size) {
    textures_.PreloadTexture(u"ball_02");
    textures_.PreloadTexture(u"circle_11");
}

bool CCurseRain::Update(double seconds) {
    const std::int32_t drops = emission_count(elapsed, seconds, period);
    for (std::int32_t i = 0; i < drops; ++i) {
        drop();
    }
    return elapsed < run_time;
}

void CCurseRain::drop() {
    const math::vec3_t ground = disc_point(centre_, 2 * size_);
    const math::vec3_t top = ground + math::vec3_t{0, 6 * size_, 0};
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"ball_02",
        new CBillboard(ParticleParam::Init(top, {0.1f * size_, 0.5f * size_}, drop_colour), glow_group, fall_time));
    if (made != nullptr) {
        made->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, ground);
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.9f);
    }
    const math::vec3_t up{0, 1, 0};
    auto* splash = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"circle_11", new CPrimitive(ParticleParam::Init(ground + math::vec3_t{0, 0.05f, 0}, {0, 0}, splash_colour),
                                     glow_group, 0.4, true, &up)));
    if (splash != nullptr) {
        // It opens when the drop lands.
        splash->age = -fall_time;
        splash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {0.6f * size_, 0.6f * size_});
        splash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.3f);
        splash->depthTest = true;
    }
}

CCatastrophe::CCatastrophe(const math::vec3_t& centre, float size, float spread)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), centre_(centre), size_(size), spread_(spread) {
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"circle_11");
    textures_.PreloadTexture(u"smoke_00");
}

bool CCatastrophe::Update(double /*seconds*/) {
    if (!started_) {
        started_ = true;
        SpawnFieldFade(1.0, 0.0f, 0);
        PlaySoundEffect("ef077b", 100, 0);
        const math::vec3_t up{0, 1, 0};
        auto* warning = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
            u"circle_11", new CPrimitive(ParticleParam::Init(centre_ + math::vec3_t{0, 0.05f, 0}, {0, 0}, 0x96C83232),
                                         glow_group, run_time, true, &up)));
        if (warning != nullptr) {
            warning->animSize.set(TrackLerp<math::vec2_t>, EaseRoot4, {spread_ + size_, spread_ + size_});
            warning->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.8f);
            warning->depthTest = true;
        }
    }
    // Stone n falls due at n periods; a long frame launches every stone that fell due in it.
    while (stones_ * stone_period < launch_time && elapsed >= stones_ * stone_period) {
        stone();
        ++stones_;
    }
    if (elapsed < run_time) {
        return true;
    }
    SpawnFieldFade(1.0, 1.0f, 0);
    return false;
}

void CCatastrophe::stone() {
    const math::vec3_t ground = disc_point(centre_, spread_);
    const float height = 20 * size_;
    const math::vec3_t top = ground + math::vec3_t{0, height, 0};
    const float s = (0.5f + 0.5f * unit_draw()) * size_;
    new CCatasStone(stones_ % 2 == 0 ? u"effect\\space_stone01" : u"effect\\space_stone02", {s, s, s}, top, -height,
                    two_pi, fall_time);
    if (CBillboard* glow = glow_at(u"ball_03", top, 1.5f * s, 0xC8FF7832, glow_group, fall_time)) {
        // The stone falls on a square curve; its glow keeps with it.
        glow->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, ground);
    }
    if (CBillboard* flash = glow_at(u"ball_03", ground + math::vec3_t{0, s, 0}, 0, 0xDCFFC864, glow_group, 0.4)) {
        flash->age = -fall_time;
        flash->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {3 * s, 3 * s});
        flash->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.3f);
    }
    if (CBillboard* ring = glow_at(u"circle_11", ground + math::vec3_t{0, s, 0}, 0, 0xB4FFA050, glow_group, 0.5)) {
        ring->age = -fall_time;
        ring->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {4 * s, 4 * s});
        ring->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.3f);
    }
    SpawnBlastSmoke(ground, s, fall_time, 0.8);
    PlaySoundEffect("ef803", 100, fall_time);
}

CResonance::CResonance(const math::vec3_t& centre, float size, double delay)
    : CEffect(never_drawn_group, 1, 1, delay > 0 ? -delay : 0, back_for_layered), centre_(centre), size_(size) {
    textures_.PreloadTexture(u"ball_02");
    textures_.PreloadTexture(u"circle_11");
}

bool CResonance::Update(double /*seconds*/) {
    if (rings_ == 0) {
        if (CBillboard* core = glow_at(u"ball_02", centre_ + math::vec3_t{0, size_, 0}, 1.5f * size_, 0xA0C8DCFF,
                                       glow_group, run_time)) {
            core->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.6f);
        }
    }
    // Ring n falls due at n periods; a long frame makes every ring that fell due in it.
    while (rings_ * period < run_time && elapsed >= rings_ * period) {
        ring();
        ++rings_;
    }
    return elapsed < run_time;
}

void CResonance::ring() {
    const std::uint32_t colour = rings_ % 2 == 0 ? 0xB4FFFFFF : 0xB4A0C8FF;
    CBillboard* made = glow_at(u"circle_11", centre_ + math::vec3_t{0, size_, 0}, 0, colour, glow_group, 0.5);
    if (made == nullptr) {
        return;
    }
    made->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {3 * size_, 3 * size_});
    made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.3f);
}

CEnergyBall::CEnergyBall(const math::vec3_t& centre, float size, std::int32_t kind)
    : CEffect(glow_group, 1, 1, 0, no_registration), centre_(centre), size_(size) {
    ElementColorSetC(kind, nullptr, &core_, nullptr, &spark_);
    textures_.PreloadTexture(u"ball_03");
    textures_.PreloadTexture(u"ball_02");
}

void CEnergyBall::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        centre_ = *position;
    }
}

void CEnergyBall::SetParam(float size) {
    size_ = size;
}

void CEnergyBall::Show(std::int32_t level) {
    shown_ = level != 0;
}

bool CEnergyBall::Update(double seconds) {
    if (!shown_) {
        started_ = false;
        return true;
    }
    std::int32_t cores = emission_count(elapsed, seconds, core_period);
    if (!started_) {
        started_ = true;
        ++cores;
    }
    // One core is enough however long the frame: they would lie on top of each other.
    if (cores > 0) {
        core();
    }
    const std::int32_t sparks = emission_count(elapsed, seconds, spark_period);
    for (std::int32_t i = 0; i < sparks; ++i) {
        spark();
    }
    // Its holder ends it.
    return true;
}

void CEnergyBall::core() {
    const float size = (0.9f + 0.2f * unit_draw()) * size_;
    if (CBillboard* made = glow_at(u"ball_03", centre_, size, core_, glow_group, 2 * core_period)) {
        made->animAlpha.set(TrackFade, EaseLinear, 0.25f, 0.75f);
    }
}

void CEnergyBall::spark() {
    const float pitch = two_pi * unit_draw();
    const float yaw = two_pi * unit_draw();
    const math::vec3_t from = centre_ + DirectionFromAngles(pitch, yaw) * (2 * size_);
    CBillboard* made = glow_at(u"ball_02", from, 0.15f * size_, spark_, glow_group, 0.3);
    if (made == nullptr) {
        return;
    }
    made->animPos.set(TrackLerp<math::vec3_t>, EaseSquare, centre_);
    made->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.8f);
}

CMagma::CMagma(const math::vec3_t& centre, float size)
    : CEffect(glow_group, 1, 1, 0, no_registration), centre_(centre), size_(size) {
    textures_.PreloadTexture(u"ball_02");
    textures_.PreloadTexture(u"smoke_00");
}

void CMagma::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        centre_ = *position;
    }
}

void CMagma::SetParam(float size) {
    size_ = size;
}

void CMagma::Show(std::int32_t level) {
    shown_ = level != 0;
}

bool CMagma::Update(double seconds) {
    if (!shown_) {
        started_ = false;
        return true;
    }
    std::int32_t glows = emission_count(elapsed, seconds, glow_period);
    if (!started_) {
        started_ = true;
        ++glows;
    }
    if (glows > 0) {
        glow();
    }
    const std::int32_t embers = emission_count(elapsed, seconds, ember_period);
    for (std::int32_t i = 0; i < embers; ++i) {
        ember();
    }
    const std::int32_t puffs = emission_count(elapsed, seconds, smoke_period);
    for (std::int32_t i = 0; i < puffs; ++i) {
        smoke();
    }
    // Its holder ends it.
    return true;
}

void CMagma::glow() {
    const math::vec3_t up{0, 1, 0};
    auto* pool = static_cast<CPrimitive*>(CVertexMgr::RegisterTextured(
        u"ball_02",
        new CPrimitive(ParticleParam::Init(centre_ + math::vec3_t{0, 0.05f, 0}, {2 * size_, 2 * size_}, 0xC8FF6414),
                       glow_group, 2 * glow_period, true, &up)));
    if (pool != nullptr) {
        pool->animAlpha.set(TrackFade, EaseLinear, 0.5f, 0.5f);
        pool->depthTest = true;
    }
}

void CMagma::ember() {
    const math::vec3_t from = disc_point(centre_, 1.5f * size_);
    CBillboard* made = glow_at(u"ball_02", from, (0.1f + 0.1f * unit_draw()) * size_, 0xDCFFA032, glow_group, 0.6);
    if (made == nullptr) {
        return;
    }
    // A leap: up and out, then down again.
    const math::vec3_t velocity{(unit_draw() - 0.5f) * size_, (3 + 2 * unit_draw()) * size_,
                                (unit_draw() - 0.5f) * size_};
    made->animPos.set(TrackBallistic, EaseLinear, velocity, {0, -12 * size_, 0});
    made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.6f);
}

void CMagma::smoke() {
    const math::vec3_t from = disc_point(centre_, size_);
    CBillboard* made = CVertexMgr::RegisterTextured(
        u"smoke_00",
        new CBillboard(ParticleParam::Init(from, {size_, size_}, 0x78281E1E, {0, 0, 1, 1}, two_pi * unit_draw()),
                       smoke_group, 1.5));
    if (made == nullptr) {
        return;
    }
    made->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, from + math::vec3_t{0, 4 * size_, 0});
    made->animSize.set(TrackLerp<math::vec2_t>, EaseLinear, {2 * size_, 2 * size_});
    made->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.5f);
}

std::unique_ptr<CEnergyBall> SpawnEnergyBall(const math::vec3_t& centre, float size, std::int32_t kind) {
    return std::make_unique<CEnergyBall>(centre, size, kind);
}

std::unique_ptr<CMagma> SpawnMagma(const math::vec3_t& centre, float size) {
    return std::make_unique<CMagma>(centre, size);
}

} // namespace efEffect
