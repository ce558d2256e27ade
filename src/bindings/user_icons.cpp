/*
 * Lets scripts load, release and describe the sheet of icons that can appear in text. There is one
 * sheet, held by the font code and read through font_icons(); scripts receive its grid as a record
 * of three numbers.
 */
#include "bindings/families.h"
#include "device/text/icon_sheet.h"
#include "foundation/files/file_kinds.h"
#include "platform/os/path.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

/// A script's own copy of the icon sheet's grid.
struct USERICONINF {
    std::int32_t div_x = 0;
    std::int32_t div_y = 0;
    std::int32_t size = 0;
};

// An empty path releases the sheet and answers false, as nothing was loaded.
bool load_user_icons(std::u16string_view path, std::int32_t columns, std::int32_t rows, std::int32_t size) {
    if (path.empty()) {
        ReleaseFontIcons();
        return false;
    }
    // A relative path is taken as the name of an image file, an absolute one is used unchanged.
    return LoadFontIcons(os::is_relative(path) ? CreateFileName(FILE_KIND::image, path) : std::u16string(path), columns,
                         rows, size);
}

} // namespace

// Stands outside namespace bindings because a specialization must be declared in a namespace that
// encloses script. It must also come before record<USERICONINF>() uses the name.
template <>
inline constexpr const char* script::record_name<USERICONINF> = "USERICONINF";

namespace bindings {

void bind_user_icons(script::api_t& api) {
    // Opens the record; the three field calls that follow describe its members.
    api.record<USERICONINF>();
    api.field("div_x", &USERICONINF::div_x);
    api.field("div_y", &USERICONINF::div_y);
    api.field("size", &USERICONINF::size);

    api.bind("_LoadUserIcon", load_user_icons);
    api.bind("_ReleaseUserIcon", [] { ReleaseFontIcons(); });
    // Without a texture there is no path, and the script gets an empty text.
    api.bind("_GetUserIconPath", [] { return font_icons().texture ? font_icons().texture->path() : std::u16string(); });
    api.bind("_GetUserIconInfo", [] {
        // The numbers are copied, so a record that a script keeps does not follow a sheet loaded
        // later.
        return USERICONINF{font_icons().columns, font_icons().rows, font_icons().cell_size};
    });
}

} // namespace bindings
