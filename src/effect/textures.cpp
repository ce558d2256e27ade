/*
 * Loads the textures and mesh objects of effects, sharing those already alive and applying one
 * global size reduction to new loads. Names become paths, live resources are looked up first where
 * the function allows it, and only then is a file read. EffectCaches holds shared references, so
 * what is preloaded stays alive until the cache is released, while other holders may keep it
 * longer.
 */
#include "effect/textures.h"

#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "device/model/object.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "platform/graphics/picture.h"

#include <algorithm>
#include <cmath>

namespace {

// Formats that a file may declare although nothing here decodes into them.
constexpr auto fmt_a2r10g10b10 = static_cast<D3DFORMAT>(35);
constexpr auto fmt_a16b16g16r16 = static_cast<D3DFORMAT>(36);
constexpr auto fmt_a8p8 = static_cast<D3DFORMAT>(40);
constexpr auto fmt_p8 = static_cast<D3DFORMAT>(41);

// How much of a file is read at first to learn its format.
constexpr std::size_t header_bytes = 2048;
// 2 to this power still fits an int; no image is larger, so more would change nothing.
constexpr std::int32_t max_reduction = 30;

/// A leading separator or a drive's colon; here a leading slash is the system's own absolute path.
bool is_full_path(std::u16string_view name) {
    return (!name.empty() && (name[0] == u'\\' || name[0] == u'/')) || (name.size() >= 2 && name[1] == u':');
}

template <class... Formats>
bool is_one_of(D3DFORMAT format, Formats... formats) {
    return ((format == formats) || ...);
}

std::u16string effect_image_path(std::u16string_view name) {
    return is_full_path(name) ? std::u16string(name) : CreateFileName(FILE_KIND::effect_image, name);
}

/// Loads with the engine's size reduction in force.
class reduction_scope_t {
public:
    // A reduction level of 3 gives a divisor of 8; a negative level counts as 0, full size. The
    // mip setting in force is passed on unchanged. The setting lasts as long as the object, so it
    // must be a named local that outlives the load.
    reduction_scope_t()
        : scope_({.mip_levels = texture_load_settings().mip_levels,
                  .divisor = 1 << std::clamp(EffectTextureReduction(), 0, max_reduction)}) {}

private:
    texture_load_scope_t scope_;
};

} // namespace

// Returns a reference, so callers set the level through it. Only later loads are affected.
std::int32_t& EffectTextureReduction() {
    static std::int32_t level = 0;
    return level;
}

D3DFORMAT ChooseTextureFormat(D3DFORMAT image, D3DFORMAT display) {
    // On a display with 8 bits a channel, palette, 10-bit and 16-bit images become A8R8G8B8, and
    // the rest keep their own format.
    if (is_one_of(display, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_A8B8G8R8, D3DFMT_X8B8G8R8)) {
        return is_one_of(image, D3DFMT_A2B10G10R10, fmt_a2r10g10b10, fmt_a16b16g16r16, fmt_a8p8, fmt_p8)
                   ? D3DFMT_A8R8G8B8
                   : image;
    }
    // On a 16-bit display, opaque images become R5G6B5 and those with alpha A4R4G4B4. Plain
    // palette images get A1R5G5B5, and formats not listed stay as they are.
    if (is_one_of(display, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4)) {
        if (is_one_of(image, D3DFMT_R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_X8B8G8R8)) {
            return D3DFMT_R5G6B5;
        }
        if (is_one_of(image, D3DFMT_A8R8G8B8, D3DFMT_A2B10G10R10, D3DFMT_A8B8G8R8, fmt_a2r10g10b10, fmt_a16b16g16r16,
                      fmt_a8p8)) {
            return D3DFMT_A4R4G4B4;
        }
        return image == fmt_p8 ? D3DFMT_A1R5G5B5 : image;
    }
    // For other displays only the palette formats are converted.
    return is_one_of(image, fmt_a8p8, fmt_p8) ? D3DFMT_A8R8G8B8 : image;
}

D3DFORMAT ChooseTextureFormat(std::u16string_view path) {
    auto info = [&](std::size_t limit) -> D3DFORMAT {
        const auto bytes = LoadFile(path, limit);
        const auto read = bytes ? gfx::read_picture_info(*bytes) : std::nullopt;
        return read ? read->format : D3DFMT_UNKNOWN;
    };
    // The short read usually spares loading the whole picture; only when it yields no format is
    // the file read again with a limit of 0.
    D3DFORMAT image = info(header_bytes);
    if (image == D3DFMT_UNKNOWN) {
        image = info(0);
    }
    // Without a device, or with an unknown back buffer, the choice is made as for X8R8G8B8.
    const D3DFORMAT display = D3D_HasDevice() ? D3D_App().present_parameters().back_buffer_format : D3DFMT_UNKNOWN;
    return ChooseTextureFormat(image, display == D3DFMT_UNKNOWN ? D3DFMT_X8R8G8B8 : display);
}

bool LoadEffectTexture(std::shared_ptr<D3DTexture>& out, std::u16string_view name) {
    out.reset();
    const std::u16string path = effect_image_path(name);
    if (path.empty()) {
        return false;
    }
    // A texture found alive keeps the size it was loaded with, whatever the reduction is now.
    if (auto found = D3D_FindTexture(path)) {
        out = std::move(found);
        return true;
    }
    const reduction_scope_t reduced;
    auto loaded = D3D_LoadTexture(path);
    out = std::move(loaded.object);
    return out != nullptr;
}

bool LoadEffectTexture(std::shared_ptr<D3DTexture>& out, std::string_view name) {
    return LoadEffectTexture(out, std::u16string(name.begin(), name.end()));
}

bool LoadEffectObject(std::shared_ptr<D3DObject>& out, std::u16string_view name, const std::u16string* key) {
    out.reset();
    // A hit under the key returns before any path is built, so the name is not compared with the
    // object found.
    if (key) {
        if (auto found = D3DObject::FindFirstByName(*key)) {
            out = std::move(found);
            return true;
        }
    }
    std::u16string path = CreateFileName(FILE_KIND::object_mesh, name);
    // The enemy path is not tested here; if that file is missing too, the failure shows in Create
    // below.
    if (!ResolveFilePath(path)) {
        path = CreateFileName(FILE_KIND::enemy_mesh, name);
    }
    const reduction_scope_t reduced;
    std::shared_ptr<D3DObject> loaded;
    if (FAILED(D3DObject::Create(path, loaded)) || !loaded) {
        return false;
    }
    // Registering under the key lets the next call with it share this object. Without a key, each
    // call creates one.
    if (key) {
        loaded->SetName(*key);
    }
    out = std::move(loaded);
    return true;
}

// Gives up this one reference; the object lives on while others hold it.
void ReleaseEffectObject(std::shared_ptr<D3DObject>& object) {
    object.reset();
}

EffectCaches::~EffectCaches() {
    ReleaseEffectCaches(*this);
}

bool EffectCaches::PreloadTexture(std::u16string_view name) {
    const std::u16string path = effect_image_path(name);
    if (path.empty()) {
        return false;
    }
    const reduction_scope_t reduced;
    // The format is chosen from the file and the display, unlike in LoadEffectTexture, which
    // leaves it to the loader's default.
    auto loaded = D3D_LoadTexture(path, {.format = ChooseTextureFormat(path)});
    if (!loaded.object) {
        return false;
    }
    // Keeping the reference is what lets a later LoadEffectTexture find the texture alive.
    // Preloading a name twice adds two entries.
    textures.push_back(std::move(loaded.object));
    return true;
}

void ReleaseEffectCaches(EffectCaches& caches) {
    caches.textures.clear();
    caches.objects.clear();
}

EffectCaches& GlobalEffectCaches() {
    static EffectCaches caches;
    return caches;
}
