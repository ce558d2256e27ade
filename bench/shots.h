#pragma once

#include "platform/graphics/image.h"
#include "platform/graphics/picture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

// Frames that a benchmark draws, kept so that a change to the drawing can be checked byte for byte.
namespace bench {

/// The folder that `$FOLGRIN_SHOTS` names, where the frames are written before they are timed.
[[nodiscard]] inline std::optional<std::filesystem::path> shots_folder() {
    const char* folder = std::getenv("FOLGRIN_SHOTS");
    return folder && *folder ? std::optional<std::filesystem::path>(folder) : std::nullopt;
}

inline void write_shot(const gfx::image_t& picture, const std::filesystem::path& file) {
    const os::bytes_t png = gfx::encode_image(picture, gfx::picture_kind_t::png);
    std::ofstream out(file, std::ios::binary);
    if (!out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
        std::fprintf(stderr, "could not write %s\n", file.string().c_str());
    }
}

} // namespace bench
