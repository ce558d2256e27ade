#pragma once

#include "platform/math/geometry.h"

#include <cstdint>
#include <string_view>

class D3DTexture;

// Small pictures written into a layer's texture: a changed face, a closed eye.
//
// The player can limit them to positions below 512, for drivers that crash on others. While one is written, a marker
// file lies in the documents folder, and so stays behind after such a crash.
namespace scenario {

inline constexpr std::u16string_view patch_marker_file = u"LimitDifferenceCGCheck.dat";

/// The name is that of a file in the picture folder.
void patch_texture(D3DTexture& texture, std::u16string_view name, math::point_t at);
/// Writes one of the texture's prepared pictures. An index that it does not have writes nothing.
void apply_anime_page(D3DTexture& texture, std::int32_t index);

} // namespace scenario
