#pragma once

#include "platform/graphics/format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class D3DTexture;
class D3DObject;

/// How many times smaller effect images and objects load: 2 to this power. 0 is full size.
[[nodiscard]] std::int32_t& EffectTextureReduction();

/// The texture format for an image on the current back buffer.
[[nodiscard]] D3DFORMAT ChooseTextureFormat(std::u16string_view path);
/// The same choice from the image's own format and the display's.
[[nodiscard]] D3DFORMAT ChooseTextureFormat(D3DFORMAT image, D3DFORMAT display);

/// An effect image by name ("bmp\effect\NAME.png"), or by a full path (leading "\" or a drive's colon). A texture
/// that is alive already is shared. False, and `out` empty, when none could be had.
bool LoadEffectTexture(std::shared_ptr<D3DTexture>& out, std::u16string_view name);
bool LoadEffectTexture(std::shared_ptr<D3DTexture>& out, std::string_view name);

/// An X-file object for an effect: the one registered under `key` if there is one, else "mesh\obj\NAME.x", else
/// "mesh\enemy\NAME.x", registered under the key when one is given.
bool LoadEffectObject(std::shared_ptr<D3DObject>& out, std::u16string_view name, const std::u16string* key = nullptr);
void ReleaseEffectObject(std::shared_ptr<D3DObject>& object);

/// The textures and objects an effect (or the engine) keeps alive.
struct EffectCaches {
    EffectCaches() = default;
    EffectCaches(const EffectCaches&) = delete;
    EffectCaches& operator=(const EffectCaches&) = delete;
    ~EffectCaches();

    /// Loads an effect image, in the format that suits it on the display, and keeps it; false when it could not be
    /// had.
    bool PreloadTexture(std::u16string_view name);

    std::vector<std::shared_ptr<D3DTexture>> textures;
    std::vector<std::shared_ptr<D3DObject>> objects;
};

void ReleaseEffectCaches(EffectCaches& caches);
/// The engine's own, emptied by CEffect::ClearAll.
[[nodiscard]] EffectCaches& GlobalEffectCaches();
