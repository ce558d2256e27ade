#pragma once

#include "scenario/entries/entry_list.h"

#include <cstdint>
#include <string_view>

// Each maker takes the place of the entries of its name, which go even when it fails and answers null.
// A source "#name" copies that entry, which may be the one that is replaced.
namespace scenario {

inline constexpr std::u16string_view default_entry_name = u"BG";

/// The size is in logical pixels.
CLayer* MakeColorLayer(std::u16string_view name, gfx::color_t color, std::int32_t priority, math::vec2_t size);
/// From a file of the picture folder, tiled `repeat` times.
CLayer* MakeImageLayer(entry_kind_t kind, std::u16string_view name, std::u16string_view source, std::int32_t priority,
                       math::vec2_t repeat = {1, 1});
CSprite* MakeSpriteEntry(std::u16string_view name, std::u16string_view source);
/// Does nothing at all while there is no L2DManager.
CL2DModel* MakeModelEntry(entry_kind_t kind, std::u16string_view name, std::u16string_view source,
                          std::int32_t priority);

/// A copy of the named layer's texture or, with an empty source, of the back buffer as it is.
CLayer* capture_layer(std::u16string_view name, std::u16string_view source, float scale, std::int32_t priority);
/// Lays a picture of the scene over it, which fades away and so shows the changes made after this call.
bool MakeFadeSnapshot(double seconds);

} // namespace scenario
