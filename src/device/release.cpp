// The order in which the device layer shuts down. It lies above the layer's folders because it knows them all.

#include "device/d3d/app.h"
#include "device/d3d/effect.h"
#include "device/d3d/image_cache.h"
#include "device/d3d/texture.h"
#include "device/model/model.h"
#include "device/sprite/sprite_sheet.h"
#include "device/text/font.h"

void D3DApp::Release() {
    if (!instance()) {
        return;
    }
    D3DFont::ReleaseAll();
    D3DObject_Shutdown();
    forget_sprite_sheets();
    set_model_clock(0);
    forget_effects();
    forget_texture_paths();
    D3D_ClearImageCache();
    holder() = nullptr;
}
