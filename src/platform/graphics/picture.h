#pragma once

#include "platform/graphics/format.h"
#include "platform/graphics/image.h"
#include "platform/os/byte_io.h"

#include <optional>
#include <vector>

// Picture files. Nothing here needs a device, and any thread may call it.
namespace gfx {

enum class picture_kind_t { bmp, jpeg, png, dds };

inline constexpr int cube_face_count = 6;

struct picture_info_t {
    picture_kind_t kind = picture_kind_t::bmp;
    math::extent_t size;
    /// The file's own format for DDS; else A8R8G8B8 when the file can hold transparency and X8R8G8B8 when not.
    D3DFORMAT format = D3DFMT_UNKNOWN;
    int levels = 1;
    bool cube = false;
};

/// A decoded file.
struct picture_t {
    picture_info_t info;
    /// The levels, largest first, of each face in turn. A cube's faces are +x, -x, +y, -y, +z, -z.
    std::vector<image_t> images;

    [[nodiscard]] const image_t& image(int level = 0, int face = 0) const {
        return images[static_cast<std::size_t>(face) * info.levels + level];
    }
};

/// Reads the header, and walks the file's structure without decoding it. Nothing when it is not that of a whole
/// PNG, JPEG, BMP or DDS file of a size that can be loaded.
[[nodiscard]] std::optional<picture_info_t> read_picture_info(os::byte_view_t file);
/// Nothing for a damaged file.
[[nodiscard]] std::optional<picture_t> decode_picture(os::byte_view_t file);
/// The first image alone.
[[nodiscard]] std::optional<image_t> decode_image(os::byte_view_t file);

/// A file of the image; no bytes when it is empty. Alpha is kept, except by JPEG, when a pixel is not opaque.
/// An opaque BMP has the plain 54-byte header and 24 bits a pixel.
[[nodiscard]] os::bytes_t encode_image(const image_t& image, picture_kind_t kind);

} // namespace gfx
