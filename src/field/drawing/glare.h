#pragma once

#include "platform/math/geometry.h"

#include <memory>

class D3DTexture;
struct SFieldExtend;

namespace gfx {
class effect_t;
}

/// Prepares the device for copying pictures as they are.
void set_glare_states();

/// The effect that adds up the glare's copies in one pass.
[[nodiscard]] std::unique_ptr<gfx::effect_t> make_glare_effect();

/// Draws the view's area of the scene slightly darkened and adds the stretched copies of the small picture, then lays
/// the scene over it as sharply as the settings ask. With the effect, each pixel adds up all of its copies at once and
/// is written once; without it, the scene and then each copy in turn are drawn over the whole view. Both give the same
/// picture. With the effect and `sum`, a render target of the small picture's size, filtered copies that each cover
/// the whole view are added up there, a texel at a time, and their sum is stretched over the view once. That is the
/// same picture where it changes smoothly; each copy's rounding is then blended between the sum's texels instead of
/// taken at every pixel, and a hard edge of the small picture is softened across a texel of the sum.
void draw_glare(const D3DTexture& scene, const D3DTexture& small, const SFieldExtend& settings,
                const math::rect_t& view, gfx::effect_t* in_one_pass, const D3DTexture* sum = nullptr);

/// Whether the glare can be drawn over the scene where it lies in the target: not under the sharp overlay, which lays
/// the scene over the glare again and so needs it apart.
[[nodiscard]] bool glare_draws_over_scene(const SFieldExtend& settings);

/// The glare of `draw_glare`, where the view of the current target already holds the scene: the small picture is made
/// from it, and it is dimmed in place by the blend as the copies or their sum are added. Within a step of rounding of
/// drawing the scene apart.
void draw_glare_over_scene(const D3DTexture& small, const SFieldExtend& settings, const math::rect_t& view,
                           gfx::effect_t* in_one_pass, const D3DTexture* sum = nullptr);
