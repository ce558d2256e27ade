#pragma once

#include "platform/graphics/device.h"

#include <string>

/// A depth buffer or other surface that is no texture to draw with, and its name.
struct D3DSurface {
    std::u16string name;
    gfx::surface_t surface;

    /// A failure is logged, and leaves no surface.
    HRESULT CreateDepthStencilSurface(math::extent_t size, D3DFORMAT format);
};
