/*
 * Reads the view rectangle of the render target, encodes it in the format that the settings number
 * selects, and saves it under the given path or a free name made from the local time. An unknown
 * format number, a missing device, an empty encoding or a failed save each end in an empty result.
 */
#include "process/display/screenshot.h"

#include "device/d3d/app.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/save_file.h"
#include "platform/graphics/picture.h"
#include "platform/os/clock.h"
#include "platform/os/file.h"
#include "platform/os/format.h"
#include "platform/os/path.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <algorithm>

namespace {

struct capture_format_t {
    std::int32_t number;
    std::u16string_view extension;
    gfx::picture_kind_t kind;
    /// A DIB is a BMP without its file header.
    std::size_t bytes_left_out = 0;
};

// Found by number, not by position: the numbers have gaps, so a setting of 2 or 5 matches no entry
// and no picture is taken.
constexpr capture_format_t capture_formats[] = {
    {0, u".bmp", gfx::picture_kind_t::bmp},     {1, u".jpg", gfx::picture_kind_t::jpeg},
    {3, u".png", gfx::picture_kind_t::png},     {4, u".dds", gfx::picture_kind_t::dds},
    {6, u".dib", gfx::picture_kind_t::bmp, 14},
};

std::u16string free_name(std::u16string_view extension) {
    const std::u16string folder = screenshot_folder();
    const os::local_time_t now = os::local_time();
    const std::u16string stem = os::format(u"%s\\%02d%02d%02d_%02d%02d%02d", folder, now.year % 100, now.month, now.day,
                                           now.hour, now.minute, now.second);
    std::u16string path = stem + std::u16string(extension);
    // The plain name is tried first, then the stem with (1), (2) and so on. A second picture
    // within the same second therefore ends in (1).
    for (int counter = 1; os::file_info(path); ++counter) {
        path = os::format(u"%s(%d)%s", stem, counter, extension);
    }
    return path;
}

std::u16string with_default_extension(std::u16string_view path, std::u16string_view extension) {
    return os::extension_of(path).empty() ? os::with_extension(path, extension) : std::u16string(path);
}

} // namespace

std::u16string screenshot_folder() {
    return CreateWriteFileName(WRITE_KIND::plain, u"ss");
}

std::optional<std::u16string> TakeScreenshot(std::u16string_view path) {
    const auto* format =
        std::ranges::find(capture_formats, settings::shell().capture_format, &capture_format_t::number);
    if (format == std::end(capture_formats) || !D3D_HasDevice()) {
        return std::nullopt;
    }
    const os::bytes_t file =
        gfx::encode_image(D3D_Device().render_target().read(settings::screen().view), format->kind);
    std::u16string chosen =
        path.empty() ? free_name(format->extension) : with_default_extension(path, format->extension);
    // The test for an empty encoding comes first, as a subspan that starts at byte 14 needs at
    // least that many bytes.
    if (file.empty() || !SaveFile(chosen, os::byte_view_t(file).subspan(format->bytes_left_out), false)) {
        return std::nullopt;
    }
    return chosen;
}
