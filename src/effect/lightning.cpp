/*
 * Draws lightning as a jagged textured strip along a curve, and builds bursts of such bolts.
 * BuildPath lays a smooth curve once and scatters its inner points anew at each flicker; Draw
 * projects the points and widens them into a strip on screen. The two derived bolts change only
 * Update: one fades out, the other moves a visible window along the path. CThunderBall draws
 * nothing itself but spawns fading bolts, and optional sparks, until it has made its quota.
 */
#include "effect/lightning.h"
#include "effect/color.h"

#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "effect/billboard.h"
#include "effect/random.h"
#include "effect/savers.h"
#include "effect/strip.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t bolt_group = 5;
constexpr std::int32_t premultiplied_group = 6;
constexpr double flicker_period = 0.03;
constexpr double ball_tick = 0.015;
constexpr float pi = 3.1415927f;

// A quadratic curve: u = 0 gives p0, u = 1 gives p2, and p1 only pulls the line towards itself.
math::vec3_t bezier(math::vec3_t p0, math::vec3_t p1, math::vec3_t p2, float u) {
    const float v = 1 - u;
    return p0 * (v * v) + p1 * (2 * v * u) + p2 * (u * u);
}

math::vec3_t direction(float a, float b) {
    return {std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)};
}

// Tells whether a multiple of the period was passed in this step, where elapsed already includes
// seconds. With period 0.03, elapsed 0.065 and a step of 0.01 the quotients 2.17 and 1.83 truncate
// to 2 and 1, so it is true. A period of 0 means never, and the test comes first to avoid the
// division.
bool crossed(double elapsed, double seconds, double period) {
    return period != 0 && std::trunc(elapsed / period) != std::trunc((elapsed - seconds) / period);
}

// Refuses zero, negative, infinite and NaN widths, because make_bolt divides by the width.
bool usable_width(float width) {
    return std::isfinite(width) && width > 0;
}

/// The bolt builders' defaults, from the path's length.
template <class Bolt>
Bolt* make_bolt(math::vec3_t start, math::vec3_t control, math::vec3_t end, float width, float jitter,
                std::int32_t segments, double lifetime) {
    if (!usable_width(width)) {
        return nullptr;
    }
    const float length = math::length(start - control) + math::length(end - control);
    // Zero for jitter or segments asks for a default. A path of length 100 and width 2 gets a
    // jitter of 100 * 2 / 10 = 20 and 100 / 2 / 5 = 10 segments.
    auto* bolt = new Bolt(start, control, end, width, jitter != 0 ? jitter : length * width / 10,
                          static_cast<float>(flicker_period));
    bolt->segments = segments != 0 ? segments : math::to_int(length / width / 5);
    bolt->segments = std::clamp(bolt->segments, 1, CEffectThunder::max_segments);
    bolt->lastVisible = bolt->segments;
    bolt->lifetime = lifetime;
    // The segment count must be final by now, since Draw shows nothing while the built path has a
    // different count.
    bolt->BuildPath();
    return bolt;
}

} // namespace

CEffectThunder::CEffectThunder(math::vec3_t start_, math::vec3_t control_, math::vec3_t end_, float width_,
                               float jitter_, float period_)
    : CEffect(bolt_group, 1, 1, 0, newest_free_slot), start(start_), control(control_), end(end_), width(width_),
      jitter(jitter_), period(period_) {}

CEffectThunder::~CEffectThunder() = default;

void CEffectThunder::BuildPath() {
    segments = std::clamp(segments, 1, max_segments);
    const std::int32_t n = segments;
    // The smooth curve is recomputed only when the count changes. Moving start, control or end
    // alone shifts the two end points below but leaves the inner curve as it was.
    if (baseCount != n) {
        baseCount = n;
        const math::vec3_t quarter = (end - start) / 4;
        for (std::int32_t i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            // Two curves meet at the control point, so the path passes through it. Their inner
            // handles lie a quarter of the chord to either side, which keeps the direction smooth
            // at the join.
            smooth[i] = t < 0.5f ? bezier(start, control - quarter, control, 2 * t)
                                 : bezier(control, control + quarter, end, 2 * t - 1);
        }
    }
    jagged[0] = start;
    jagged[n] = end;
    for (std::int32_t i = 1; i < n; ++i) {
        const auto a = static_cast<float>(UniformReal(0, 2 * pi));
        const auto b = static_cast<float>(UniformReal(0, 2 * pi));
        const auto r = static_cast<float>(RandomUnit());
        jagged[i] = smooth[i] + direction(a, b) * (r * jitter);
    }
    // Both texture ends move by the same amount, so the picture jumps along the bolt without being
    // stretched.
    const auto slide = static_cast<float>(RandomUnit());
    vStart += slide;
    vEnd += slide;
}

bool CEffectThunder::Update(double seconds) {
    if (crossed(elapsed, seconds, period)) {
        BuildPath();
    }
    return true;
}

bool CEffectThunder::Draw() {
    const std::int32_t n = segments;
    if (baseCount != n || n < 1 || !D3D_HasDevice()) {
        return true;
    }
    // lastVisible is capped first because firstVisible is clamped against it. The max with 0 keeps
    // the clamp's upper bound from falling below its lower one.
    lastVisible = std::min(lastVisible, n);
    firstVisible = std::clamp(firstVisible, 0, std::max(lastVisible, 0));
    if (firstVisible >= lastVisible) {
        return true;
    }
    D3D_SetTexture(0, texture.get());
    D3D_Device().set_fvf(effect_screen_vertex_t::fvf);
    RenderStateSaver depth(D3DRS_ZENABLE, depthTest ? 1 : 0);
    const auto& view = CEffectView::Get();
    std::array<strip_point_t, max_segments + 1> points;
    ProjectStripPoints(std::span(jagged.data(), static_cast<std::size_t>(n) + 1), points);
    const std::span<const strip_point_t> chain(points.data(), static_cast<std::size_t>(n) + 1);
    const float pixels = StripPixelWidth(width);
    // Two vertices for each path point. The buffer is static and shared by all bolts, so two Draw
    // calls must not overlap.
    static std::array<effect_screen_vertex_t, 2 * (max_segments + 1)> vertices;
    strip_builder_t strip(vertices);
    float v = vStart;
    const float v_step = vEnd - vStart;
    for (std::int32_t i = firstVisible; i <= lastVisible; ++i) {
        const auto& p = points[i].screen;
        if (points[i].behind) {
            // A point behind the viewer cannot be projected, so the strip ends here and restarts
            // at the next visible point. The texture coordinate still advances, which keeps the
            // later part aligned.
            strip.flush();
            v += v_step;
            continue;
        }
        const std::uint32_t specular = view.fog_enabled ? view.FogFactor(0, 1 / p.rhw) : 0;
        if (taper && (i == firstVisible || i == lastVisible)) {
            const float u = (uLeft + uRight) / 2;
            // Adding the same vertex on both sides closes the strip to a point, in endColor and at
            // the middle of the texture's width.
            const effect_screen_vertex_t tip{p.x, p.y, p.z, p.rhw, endColor, specular, u, v};
            strip.add(tip, tip);
        } else {
            // The offset is the strip's direction turned by a right angle, and multiplying by rhw
            // makes the bolt thinner with distance.
            const math::vec2_t d = StripDirection(chain, static_cast<std::size_t>(i)) * (p.rhw * pixels);
            strip.add({p.x - d.y, p.y + d.x, p.z, p.rhw, color, specular, uLeft, v},
                      {p.x + d.y, p.y - d.x, p.z, p.rhw, color, specular, uRight, v});
        }
        v += v_step;
    }
    strip.flush();
    return true;
}

bool CLightningVolt::Update(double seconds) {
    if (crossed(elapsed, seconds, period)) {
        BuildPath();
    }
    if (elapsed > lifetime) {
        return false;
    }
    // Loading waits for the first Update, so a texture set after spawning, as CThunderBall does,
    // is kept.
    if (!texture) {
        (void)LoadEffectTexture(texture, group == premultiplied_group ? "thunder_10" : "thunder_00");
    }
    const double ratio = lifetime != 0 ? elapsed / lifetime : 1;
    const std::int32_t alpha = math::to_int((1 - ratio) * 255);
    color = gfx::with_alpha(color, alpha);
    endColor = gfx::with_alpha(endColor, alpha);
    // For a lifetime of 0.7 s the flicker stops after 0.56 s, and the last shape fades out
    // unchanged.
    if (ratio > 0.8) {
        period = 0;
    }
    return true;
}

bool CLightningRun::Update(double seconds) {
    if (elapsed > lifetime) {
        return false;
    }
    // f runs from 0 to trail + 1, so the tail also leaves the path. With trail 1 and 10 segments
    // the window is 0 to 5 at a quarter of the lifetime, 0 to 10 at half and 5 to 10 at three
    // quarters.
    const double f = (lifetime != 0 ? elapsed / lifetime : 1) * (trail + 1);
    const std::int32_t n = segments;
    firstVisible = std::clamp(math::to_int((f - trail) * n), 0, n);
    lastVisible = std::clamp(math::to_int(f * n), 0, n);
    if (crossed(elapsed, seconds, period)) {
        BuildPath();
    }
    return true;
}

CThunderBall::CThunderBall(math::vec3_t centre_, float radius_, float width_factor, bool blue, double lifetime_)
    : CEffect(16, 1, 1, 0, newest_free_slot), lifetime(lifetime_), centre(centre_), radius(radius_),
      widthFactor(width_factor), scale(radius_ / 18), colorFlag(blue) {}

bool CThunderBall::Update(double seconds) {
    // Counts the whole ticks of 0.015 s passed in this step, so the number of bolts does not
    // depend on the frame rate: a first step of 0.05 s makes three.
    const double ticks = std::trunc(elapsed / ball_tick) - std::trunc((elapsed - seconds) / ball_tick);
    const std::int32_t last_bolt = math::to_int(lifetime * 35);
    for (std::int32_t j = 0; j < static_cast<std::int32_t>(ticks); ++j) {
        const float r1 = static_cast<float>(RandomUnit());
        const float bolt_width = (0.6f + 0.4f * r1) * scale * widthFactor;
        // The bolts grow quickly at first and then slowly: the fourth root gives 0.5 at a
        // thirty-second of the lifetime and 1 at half of it.
        const double reach = std::pow(std::max(0.0, (elapsed - seconds + 0.03 * j) / (lifetime * 0.5)), 0.25);
        const auto a = static_cast<float>(UniformReal(0, 2 * pi));
        const auto b = static_cast<float>(UniformReal(0, 2 * pi));
        // The scale already contains the radius, so the reach grows with its square: radius 18
        // reaches 18, radius 36 reaches 72 when the factor is 1.
        const math::vec3_t tip = centre + direction(a, b) * (radius * scale * static_cast<float>(reach));
        const math::vec3_t middle = (centre + tip) / 2;
        const float bolt_jitter = (1.8f + 0.4f * static_cast<float>(RandomUnit())) * scale;
        const std::int32_t bolt_segments = 5 + RandomInt() % 4;
        // The result is null for an unusable width. The bolt is still counted below, so the ball
        // ends all the same.
        if (auto* bolt = SpawnLightningVolt(centre, middle, tip, bolt_width, bolt_jitter, bolt_segments,
                                            static_cast<double>(0.7f))) {
            bolt->taper = true;
            bolt->depthTest = false;
            if (!colorFlag) {
                (void)LoadEffectTexture(bolt->texture, "thunder_04");
            }
        }
        if (glow) {
            for (int g = 0; g < 2; ++g) {
                const float life = 0.5f + 0.3f * static_cast<float>(RandomUnit());
                const float size = (0.8f + 1.6f * static_cast<float>(RandomUnit())) * scale;
                const std::uint32_t tint = colorFlag ? 0xff6464c8 : 0xffc86432;
                auto* spark = new CBillboard(ParticleParam::Init(centre, {size, size}, tint), bolt_group, life);
                spark->depthTest = false;
                const float away = (1 + 16 * static_cast<float>(RandomUnit())) * scale;
                spark->animPos.set(TrackLerp<math::vec3_t>, EaseSqrt, centre + RandomDirection() * away);
                spark->animAlpha.set(TrackFade, EaseFlicker, 0.0f, 1.0f);
                CVertexMgr::RegisterTextured("ball_02", spark);
            }
        }
        // Testing inside the loop stops a long step from exceeding the quota, which is 70 for a
        // lifetime of 2 s. Bolts already spawned live out their own 0.7 s.
        if (++boltCount >= last_bolt) {
            return false;
        }
    }
    return true;
}

CLightningVolt* SpawnLightningVolt(math::vec3_t start, math::vec3_t control, math::vec3_t end, float width,
                                   float jitter, std::int32_t segments, double lifetime) {
    return make_bolt<CLightningVolt>(start, control, end, width, jitter, segments, lifetime);
}

// The texture is loaded here because CLightningRun::Update loads none. Null comes back for an
// unusable width, so callers must test the result.
CLightningRun* SpawnLightningRun(std::string_view texture, math::vec3_t start, math::vec3_t control, math::vec3_t end,
                                 float width, float jitter, std::int32_t segments, double lifetime, float trail) {
    auto* bolt = make_bolt<CLightningRun>(start, control, end, width, jitter, segments, lifetime);
    if (bolt) {
        bolt->trail = trail;
        (void)LoadEffectTexture(bolt->texture, texture);
        bolt->taper = true;
    }
    return bolt;
}

CThunderBall* SpawnThunderBall(math::vec3_t centre, float radius, float width_factor, bool blue, double lifetime) {
    return new CThunderBall(centre, radius, width_factor, blue, lifetime);
}
