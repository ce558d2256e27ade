#pragma once

#include "platform/math/geometry.h"

class D3DTexture;
struct SFieldExtend;

/// Prepares the device for copying pictures as they are.
void set_glare_states();

/// Draws the view's area of the scene slightly darkened, and adds stretched copies of the small picture of it.
void draw_glare(const D3DTexture& scene, const D3DTexture& small, const SFieldExtend& settings,
                const math::rect_t& view);
