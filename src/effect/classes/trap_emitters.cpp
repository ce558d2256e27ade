/*
 * Keeps particle streams going at one spot for emitters that a holder steers from outside. The
 * base class stores position, size, colour and level, and the derived Updates read them afresh
 * each time they emit, so a change shows in the particles made after it. Each stream asks
 * emission_count how many particles fell due in the frame, with step() as the frame time, so a
 * pause yields none. Particles that should look as if made earlier get a starting age.
 */
#include "effect/classes/trap_emitters.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/emission.h"
#include "effect/classes/puffs.h"
#include "effect/classes/sparkles.h"
#include "effect/classes/strike_meshes.h"
#include "effect/easing.h"
#include "effect/vertex_mgr.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;

float r() {
    return UnitDraw();
}

// The alpha byte k x A over the colour's RGB.
std::uint32_t scaled(std::uint32_t colour, std::uint32_t level_alpha, float k) {
    // Callers pass k below 1, which keeps the product within a byte: a level alpha of 100 with k =
    // 0.6 gives 60.
    return gfx::with_alpha(colour, static_cast<std::uint32_t>(math::to_int(k * static_cast<float>(level_alpha))));
}

std::uint32_t alpha_at_level(std::uint32_t colour, std::int32_t level) {
    // Show stores the level as it comes, so the range is enforced here, before the cast to
    // unsigned. The division truncates: alpha 100 at level 128 gives 12800 / 255 = 50.
    return (colour >> 24) * static_cast<std::uint32_t>(std::clamp(level, 0, 255)) / 255;
}

} // namespace

CStandingEmitter::CStandingEmitter(const math::vec3_t& position, float size, std::uint32_t colour)
    : CEffect(never_drawn_group, 1, 1, 0, no_registration), pos_(position), size_(size), color_(colour) {}

void CStandingEmitter::SetPosition(const math::vec3_t* position) {
    if (position != nullptr) {
        pos_ = *position;
    }
}

void CStandingEmitter::SetParam(float size) {
    size_ = size;
}

void CStandingEmitter::SetColor(std::uint32_t colour) {
    color_ = colour;
}

void CStandingEmitter::Show(std::int32_t level) {
    level_ = level;
}

double CStandingEmitter::step(double seconds) const {
    // With a step of 0 no period falls due, so Update needs no pause test of its own.
    return (updateMask & CEffect::UpdateMask) != 0 ? seconds : 0.0;
}

std::uint32_t CStandingEmitter::level_alpha() const {
    return alpha_at_level(color_, level_);
}

// The trap circle

CCircleTrap::CCircleTrap(const math::vec3_t& position, float size) : CStandingEmitter(position, size, 0x64FFFFFF) {
    textures_.PreloadTexture(u"ball_03");
    // The clock is moved on before the rings are made, so that they count as the output of the
    // second from 0 to 1 and the first Update carries on from there instead of making them again.
    elapsed += 1.0;
    EmitTrapRings(pos_, color_, size_, level_, particle_group, 1.0, 1.0);
}

bool CCircleTrap::Update(double seconds) {
    if (level_ != 0) {
        EmitTrapRings(pos_, color_, size_, level_, particle_group, elapsed, step(seconds));
    }
    return true;
}

void EmitTrapRings(const math::vec3_t& position, std::uint32_t colour, float size, std::int32_t level,
                   std::int32_t group, double elapsed, double delta) {
    const std::uint32_t a = alpha_at_level(colour, level);
    const double d = delta;
    // Makes one flat quad of any of the three ground streams. The age spreads a batch over the
    // time it covers: with d = 0.4 and a period of 0.2, the two quads start at 0.4 s and 0.2 s, as
    // if made in separate frames. The quad is returned, or null if refused, so that the caller can
    // add tracks.
    const auto flat = [&](std::u16string_view texture, std::int32_t in_group, double lifetime, float extent,
                          std::uint32_t tint, float rotation, double age) -> CPrimitive* {
        ParticleParam param = ParticleParam::Init(position, {extent, extent}, tint, {0, 0, 1, 1}, rotation);
        CPrimitive* quad = RegisterQuad(param, in_group, lifetime, texture);
        if (quad != nullptr) {
            quad->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
            quad->age = age;
        }
        return quad;
    };
    for (std::int32_t i = 0, n = emission_count(elapsed, d, 0.2); i < n; ++i) {
        // The shadow has a fixed black tint and group 2, so neither the colour nor a level above 0
        // changes it.
        flat(u"circle_02", 2, 0.5, 1.2f * size, 0x78000000, 0, d - 0.2 * i);
    }
    for (std::int32_t i = 0, n = emission_count(elapsed, d, 0.1); i < n; ++i) {
        // A ring starts at an angle equal to the clock in radians and turns by 0.2 in its 0.5 s.
        // Rings made 0.1 s apart thus start 0.1 radians apart, and the overlapping rings read as
        // one turning mark.
        const auto turn = static_cast<float>(elapsed);
        if (CPrimitive* ring = flat(u"s_ring0", group, 0.5, 0.9f * size, scaled(colour, a, 0.6f), turn, d - 0.1 * i)) {
            ring->animRotation.set(TrackLerp<float>, EaseLinear, turn + 0.2f);
        }
    }
    for (std::int32_t i = 0, n = emission_count(elapsed, d, 0.6); i < n; ++i) {
        if (CPrimitive* circle = flat(u"circle_04", group, 1.6, 0, scaled(colour, a, 0.7f), 0, d - 0.6 * i)) {
            circle->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.4f * size, 1.4f * size});
        }
    }
    for (std::int32_t i = 0, n = emission_count(elapsed, d, 0.2); i < n; ++i) {
        const float theta = r() * two_pi;
        // An even draw of the radius, without a square root, crowds the balls towards the centre.
        const float rho = r() * size;
        const math::vec3_t start = position + math::vec3_t{rho * std::cos(theta), 0, rho * std::sin(theta)};
        const float w = (0.2f + 0.2f * r()) * size;
        const float rise = (2 + 0.5f * r()) * size;
        CBillboard* ball =
            RegisterBillboard(ParticleParam::Init(start, {w, 2 * w}, scaled(colour, a, 0.6f)), group, 1.4, u"ball_02");
        if (ball == nullptr) {
            continue;
        }
        ball->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, start + math::vec3_t{0, rise, 0});
        ball->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        // The balls step back by a tenth of a second, although they come every fifth.
        ball->age = d - 0.1 * i;
    }
}

// Twinkling stars

CTwinkle::CTwinkle(const math::vec3_t& position, float size) : CStandingEmitter(position, size, 0xFFFFFFFF) {
    textures_.PreloadTexture(u"cross_00");
}

bool CTwinkle::Update(double seconds) {
    if (level_ != 0) {
        for (std::int32_t i = 0, n = emission_count(elapsed, step(seconds), 0.2); i < n; ++i) {
            star();
        }
    }
    return true;
}

void CTwinkle::star() {
    const double lifetime = (0.5 + 0.3 * r()) * 2.2;
    const float s = (0.3f + 0.3f * r()) * size_;
    const float phi = r() * two_pi;
    const float theta = r() * two_pi;
    const float rho = r() * size_;
    const math::vec3_t start = pos_ + math::vec3_t{rho * std::cos(theta), 0, rho * std::sin(theta)};
    // The colour's own alpha is 0; what shows comes from the alpha track set below.
    CBillboard* b =
        RegisterBillboard(ParticleParam::Init(start, {s, s}, 0x00505050), particle_group, lifetime, u"cross_00");
    if (b == nullptr) {
        return;
    }
    b->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, start + math::vec3_t{0, (2 + 0.5f * r()) * size_, 0});
    // The added turn lies between one full turn backward and one forward, so stars spin either way
    // and at different rates.
    b->animRotation.set(TrackLerp<float>, EaseLinear, phi + r() * 2 * two_pi - two_pi);
    // The peak is 180 to 254 scaled by the level: a draw of 180 at level 128 gives 180 * 128 / 255
    // = 90, which the track takes as 90 / 255 = 0.35.
    const std::uint32_t peak = (180 + velmora::xorshift128_next() % 75) * level_alpha() / 255;
    b->animAlpha.set(TrackLerp<float>, EaseSinFiveAbs, static_cast<float>(peak) / 255);
}

std::unique_ptr<CTwinkle> SpawnTwinkle(const math::vec3_t& position, float size) {
    return std::make_unique<CTwinkle>(position, size);
}

// The magic barrier

CMagicBarrier::CMagicBarrier(const math::vec3_t& position, float size)
    : CStandingEmitter(position, size, default_colour) {
    for (int i = 0; i < 60; ++i) {
        AddSparkle(0.3 * i);
    }
}

bool CMagicBarrier::Update(double seconds) {
    if (level_ != 0) {
        for (std::int32_t i = 0, n = emission_count(elapsed, step(seconds), 0.3); i < n; ++i) {
            AddSparkle(0);
        }
    }
    return true;
}

// Uses color_ with its full alpha: for the barrier the level only switches the stream on and off
// and does not dim the puffs.
void CMagicBarrier::AddSparkle(double age) {
    CBillboard* puff = RegisterBillboard(ParticleParam::Init(pos_ + math::vec3_t{0, size_, 0}, {size_, size_}, color_),
                                         particle_group, 1.6, u"mag_deff");
    if (puff == nullptr) {
        return;
    }
    puff->animSize.set(TrackLerp<math::vec2_t>, EaseSqrt, {1.7f * size_, 1.7f * size_});
    puff->animAlpha.set(TrackFade, EaseLinear, 0.2f, 0.7f);
    puff->age = age;
}

// Dust rings

CEncount::CEncount(const math::vec3_t& position, float size) : CStandingEmitter(position, size, 0) {}

bool CEncount::Update(double seconds) {
    // There is no level test here, but the step still becomes 0 while the effect is paused, which
    // stops all four streams.
    const double d = step(seconds);
    struct stream_t {
        double period;
        float height;
    };
    // Each stream has its own height, as a multiple of the size, and its own period. In 0.6 s they
    // make 12, 6, 4 and 3 rings, the lowest being the densest.
    for (const stream_t& stream :
         {stream_t{0.05, 0}, stream_t{0.1, 0.8f}, stream_t{0.15, 0.65f}, stream_t{0.2, 0.55f}}) {
        for (std::int32_t i = 0, n = emission_count(elapsed, d, stream.period); i < n; ++i) {
            SpawnDust(pos_ + math::vec3_t{0, stream.height * size_, 0}, size_, 0.35f * size_);
        }
    }
    return true;
}

} // namespace efEffect
