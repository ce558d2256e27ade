#pragma once

#include "platform/graphics/color.h"
#include "platform/math/geometry.h"

class D3DTexture;
struct SFieldExtend;

/// The settings' background colour; without one the device's fog colour while that is on, else black.
[[nodiscard]] gfx::color_t empty_space_color(const SFieldExtend& settings);

/// Clears the viewport's depth and stencil, and fills it with the picture in the settings' form, or with a colour.
void draw_background(const D3DTexture* picture, const SFieldExtend& settings, const math::rect_t& view);
