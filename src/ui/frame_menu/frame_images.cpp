/*
 * Loads the numbered pictures of a frame and works out from their sizes how thick the frame is. A
 * missing picture stays null and counts as size 0, which thickness relies on to leave its part
 * out.
 */
#include "ui/frame_menu/frame_images.h"

#include "device/d3d/texture.h"
#include "foundation/files/file_lookup.h"
#include "platform/os/path.h"
#include "ui/main_frame.h"

#include <string>

namespace {

/// One axis of the thickness.
struct span_t {
    std::int32_t edge;
    std::int32_t corner;
};

/// A picture's side is 0 when the picture is missing.
span_t span_of(std::int32_t defined, std::int32_t edge_picture, std::int32_t corner_picture) {
    if (defined != 0) {
        return {edge_picture != 0 ? defined : 0, corner_picture != 0 ? defined : 0};
    }
    // The picture holds both opposite edges, so one edge is half of it. With edge pictures of 32
    // and corners of 48 both results are 16; without an edge picture the corner is 24.
    const std::int32_t edge = edge_picture / 2;
    return {edge, corner_picture != 0 && edge != 0 ? edge : corner_picture / 2};
}

} // namespace

frame_images_t::frame_images_t(std::u16string_view base_path) {
    if (base_path.empty()) {
        return;
    }
    // For "frame.png" this is 5, just before the extension. The digit is the part's value in
    // part_t, so reordering that enum changes which file is loaded.
    const std::size_t digit_at = base_path.size() - os::extension_of(base_path).size();
    for (std::size_t part = 0; part < part_count; ++part) {
        const std::u16string path = std::u16string(base_path).insert(digit_at, 1, static_cast<char16_t>(u'0' + part));
        if (ResolveFilePath(path)) {
            textures_[part] = D3D_LoadTexture(path).object;
        }
    }
}

math::extent_t frame_images_t::size(part_t part) const {
    return textures_[part] ? textures_[part]->source_size() : math::extent_t{};
}

frame_thickness_t frame_images_t::thickness() const {
    const math::point_t defined = mainframe_data().edge;
    const span_t x = span_of(defined.x, size(sides).width, size(corners).width);
    const span_t y = span_of(defined.y, size(top_and_bottom).height, size(corners).height);
    return {{x.edge, y.edge}, {x.corner, y.corner}};
}

void frame_images_t::overlay(const frame_images_t& other) {
    for (std::size_t part = 0; part < part_count; ++part) {
        if (other.textures_[part]) {
            // The texture is shared, not loaded again.
            textures_[part] = other.textures_[part];
        }
    }
}
