#pragma once

#include "platform/graphics/color.h"
#include "platform/math/geometry.h"
#include "platform/os/result.h"

#include <optional>

/// Draws a quad of one colour, with the current blend states, at settings::depth_2d(). No area covers the back
/// buffer. A given one is used as it is, without the half-pixel shift.
HRESULT D3D_ColorFill(const std::optional<math::rectf_t>& area, gfx::color_t color);
HRESULT D3D_ColorFillRect(const std::optional<math::rect_t>& area, gfx::color_t color);
