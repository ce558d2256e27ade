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
/// picture.
void draw_glare(const D3DTexture& scene, const D3DTexture& small, const SFieldExtend& settings,
                const math::rect_t& view, gfx::effect_t* in_one_pass);
