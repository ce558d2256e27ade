/*
 * Writes small pictures into an existing texture, either from a file or from those prepared in the
 * texture. Both ways go through write_guarded(), which applies the player's limit and keeps a
 * marker file on the disk during the write.
 */
#include "scenario/entries/patches.h"

#include "device/d3d/texture.h"
#include "foundation/files/file_kinds.h"
#include "platform/os/file.h"
#include "settings/settings.h"

#include <array>

namespace scenario {
namespace {

constexpr std::int32_t limited_position = 512;

template <class Write>
void write_guarded(math::point_t at, Write write) {
    // One coordinate at 512 or more is enough: with the limit on, a patch at 600, 20 is skipped
    // and no marker is made.
    if (settings::scenario().limit_difference_cg && (at.x >= limited_position || at.y >= limited_position)) {
        return;
    }
    // The marker outlives a crash without being flushed, and waiting for the disk would make animations stutter.
    constexpr std::array<std::uint8_t, 4> one{1, 0, 0, 0};
    const std::u16string path = CreateWriteFileName(WRITE_KIND::plain, patch_marker_file);
    // If the marker cannot be created, the picture is still written.
    if (os::file_t marker; marker.open(path, os::open_mode_t::create)) {
        marker.write(one);
    }
    write();
    os::remove_file(path);
}

} // namespace

void patch_texture(D3DTexture& texture, std::u16string_view name, math::point_t at) {
    write_guarded(at, [&] { texture.LoadImageAt(CreateFileName(FILE_KIND::image, name), at); });
}

void apply_anime_page(D3DTexture& texture, std::int32_t index) {
    if (const auto page = static_cast<std::size_t>(index); index >= 0 && page < texture.prepared_count()) {
        write_guarded(texture.prepared_position(page), [&] { texture.LoadPrepared(page); });
    }
}

} // namespace scenario
