/*
 * Replaces a depth stencil surface, giving up its own hold on the old one before it asks the
 * device for another.
 */
#include "device/d3d/surface.h"

#include "device/d3d/app.h"
#include "device/d3d/errors.h"

HRESULT D3DSurface::CreateDepthStencilSurface(math::extent_t size, D3DFORMAT format) {
    surface = {};
    if (!D3D_HasDevice()) {
        return E_FAIL;
    }
    const auto created = D3D_Device().create_surface(size, format, D3DUSAGE_DEPTHSTENCIL);
    surface = created.object;
    return log_operation_error("D3DSurface::CreateDepthStencilSurface", created.result);
}
