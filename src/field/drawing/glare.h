#pragma once

#include "platform/math/geometry.h"

class D3DTexture;
struct SFieldExtend;

/// Prepares the device for copying pictures as they are.
void set_glare_states();

/// Whether the stretched copies of the small picture can be added up at its own size and stretched once: the same
/// picture, to within the rounding of each copy, for a fraction of the work. Not while magnified texels are drawn
/// without blending, as the copies' texels then fall at other places than the sum's.
[[nodiscard]] bool glare_sums_at_small_size();

/// Adds up the stretched copies of the small picture in the sum, a target of the small picture's size that stands for
/// the view. The sum is the render target afterwards.
void sum_glare(const D3DTexture& small, const D3DTexture& sum, const SFieldExtend& settings, const math::rect_t& view);

/// Draws the view's area of the scene slightly darkened, and adds the stretched copies of the small picture: their sum
/// when there is one, else each copy in turn.
void draw_glare(const D3DTexture& scene, const D3DTexture& small, const D3DTexture* sum, const SFieldExtend& settings,
                const math::rect_t& view);
