#pragma once

#include "platform/graphics/picture.h"

// The DDS side of picture.h: flat and cube pictures, with bit masks or DXT1 to DXT5 blocks.
namespace gfx {

[[nodiscard]] std::optional<picture_info_t> read_dds_info(os::byte_view_t file);
[[nodiscard]] std::optional<picture_t> decode_dds(os::byte_view_t file);
[[nodiscard]] os::bytes_t encode_dds(const image_t& image, bool with_alpha);

} // namespace gfx
