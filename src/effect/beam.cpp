/*
 * Records a trail of recent positions and draws it as a textured ribbon, with optional glowing
 * quads on its newest point. PushPoint and MoveHead fill three parallel arrays, ages, points and
 * texcoords, which run from the oldest point at 0 to the newest at lastIndex. Update ages and
 * scrolls them and runs the heads; Draw turns the projected points into pairs of edge vertices.
 * Update returns false once every point has expired and no head is left.
 */
#include "effect/beam.h"

#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "effect/billboard.h"
#include "effect/savers.h"
#include "effect/strip.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t beam_group = 5;
constexpr float inner_glow = 0.75f;

} // namespace

CEffectBeam::CEffectBeam(std::uint32_t color_, bool fade, float width_, double point_lifetime, float scroll_speed)
    : CEffect(beam_group, 1, 1, 0, newest_free_slot), color(color_), width(width_), pointLifetime(point_lifetime),
      scrollSpeed(scroll_speed), fadeMode(fade) {}

// Defined here because beam.h only forward-declares CBillboard, and the unique_ptrs in heads need
// the full type to delete it.
CEffectBeam::~CEffectBeam() = default;

float CEffectBeam::texcoord_after(std::int32_t previous, math::vec3_t p) const {
    // A ribbon without width has no texture length; it draws nothing either.
    if (!(width > 0)) {
        return texcoords[previous];
    }
    // A stretch of 2 * width advances the texture by the u range: with width 2 and u from 0 to 1,
    // a step of 8 units adds 2.
    return texcoords[previous] + math::length(p - points[previous]) * (uRight - uLeft) / (2 * width);
}

void CEffectBeam::PushPoint(math::vec3_t p) {
    if (lastIndex == max_points - 1) {
        std::move(ages.begin() + 1, ages.end(), ages.begin());
        std::move(points.begin() + 1, points.end(), points.begin());
        std::move(texcoords.begin() + 1, texcoords.end(), texcoords.begin());
    } else {
        ++lastIndex;
        if (lastIndex == 0) {
            expired = false;
            // The first point starts out expired, so the tail tip has no width, or no alpha in
            // fade mode, from the first draw. Update neither ages nor scrolls it.
            ages[0] = pointLifetime;
            points[0] = p;
            texcoords[0] = 0;
            return;
        }
    }
    ages[lastIndex] = 0;
    texcoords[lastIndex] = texcoord_after(lastIndex - 1, p);
    points[lastIndex] = p;
}

void CEffectBeam::MoveHead(math::vec3_t p) {
    if (lastIndex < 0) {
        return;
    }
    if (lastIndex > 0) {
        texcoords[lastIndex] = texcoord_after(lastIndex - 1, p);
    }
    points[lastIndex] = p;
}

void CEffectBeam::AttachBillboard(CBillboard* billboard) {
    if (billboard) {
        heads.emplace_back(billboard);
    }
}

bool CEffectBeam::Update(double seconds) {
    bool all_expired = true;
    for (std::int32_t i = 0; i <= lastIndex; ++i) {
        if (ages[i] < pointLifetime) {
            ages[i] += seconds;
            texcoords[i] += scrollSpeed * static_cast<float>(seconds);
            all_expired = false;
        }
    }
    expired = all_expired;
    for (auto& head : heads) {
        if (head) {
            // CBillboard::Update reads age and ignores its argument, so a head runs on the beam's
            // clock: one attached at 2 seconds with a lifetime of 1.5 ends at the next update
            // unless its keepMask holds it.
            head->age = elapsed;
            if (!head->Update(seconds)) {
                head.reset();
            }
        }
    }
    if (std::all_of(heads.begin(), heads.end(), [](const auto& head) { return head == nullptr; })) {
        heads.clear();
    }
    return !(expired && heads.empty());
}

bool CEffectBeam::Draw() {
    if (lastIndex < 1 || !D3D_HasDevice() || !(width > 0)) {
        return true;
    }
    D3D_SetTexture(0, texture.get());
    D3D_Device().set_fvf(effect_screen_vertex_t::fvf);
    const auto& view = CEffectView::Get();
    const auto count = static_cast<std::size_t>(lastIndex) + 1;
    std::array<strip_point_t, max_points> projected;
    ProjectStripPoints(std::span(points.data(), count), projected);
    const std::span<const strip_point_t> chain(projected.data(), count);
    const float pixels = StripPixelWidth(width);
    static std::array<effect_screen_vertex_t, 2 * max_points> vertices;
    strip_builder_t strip(vertices);
    {
        RenderStateSaver depth(D3DRS_ZENABLE, depthTest ? 1 : 0);
        for (std::size_t i = 0; i < count; ++i) {
            if (projected[i].behind) {
                strip.flush();
                continue;
            }
            const auto& p = projected[i].screen;
            const double life = pointLifetime != 0 ? ages[i] / pointLifetime : 1;
            std::uint32_t tint = color;
            float half = p.rhw * pixels;
            if (fadeMode) {
                double factor = 0;
                if (elapsed < pointLifetime) {
                    // Points from the first half lifetime stay faint at first: with a lifetime of
                    // 2, elapsed 1 and age 0.75, the factor is 2 * 0.25 / 2 = 0.25. The first
                    // point gets a negative factor, which the clamp below turns into 0.
                    factor = std::min(1.0, 2 * (elapsed - ages[i]) / pointLifetime);
                } else {
                    factor = std::max(0.0, 1 - life);
                }
                const auto alpha = static_cast<std::uint32_t>(std::clamp(factor, 0.0, 1.0) * (color >> 24));
                tint = (color & 0x00ffffff) | alpha << 24;
            } else {
                half *= static_cast<float>(std::max(0.0, 1 - life));
            }
            const std::uint32_t specular = view.fog_enabled ? view.FogFactor(0, 1 / p.rhw) : 0;
            const math::vec2_t d = StripDirection(chain, i) * half;
            strip.add({p.x - d.y, p.y + d.x, p.z, p.rhw, tint, specular, uLeft, texcoords[i]},
                      {p.x + d.y, p.y - d.x, p.z, p.rhw, tint, specular, uRight, texcoords[i]});
        }
        strip.flush();
    }
    if (!heads.empty()) {
        RenderStateSaver depth(D3DRS_ZENABLE, depthTest ? 1 : 0);
        for (auto& head : heads) {
            if (!head) {
                continue;
            }
            head->current.pos = points[lastIndex];
            head->DrawSelf();
            const math::vec2_t size = head->current.size;
            head->current.size = size * inner_glow;
            {
                TextureStageStateSaver bright(D3DTSS_COLOROP, D3DTOP_MODULATE4X);
                head->DrawSelf();
            }
            // Without this the size would shrink again at the next draw whenever no track rewrites
            // it.
            head->current.size = size;
        }
    }
    return true;
}
