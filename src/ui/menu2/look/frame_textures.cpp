/*
 * Turns a picture's enum value into a file name, looks the file up and loads it at full size, or
 * gives null when the lookup finds nothing.
 */
#include "ui/menu2/look/frame_textures.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "ui/menu2/look/scopes.h"

#include <string>

namespace menu2 {

texture_ptr frame_texture(frame_texture_t which) {
    // The digit is the enumerator's value: corners, the fourth, gives "frame3".
    const std::u16string name = std::u16string(u"frame") + static_cast<char16_t>(u'0' + static_cast<int>(which));
    const full_size_scope_t full_size;
    const std::u16string path = CreateFileName(FILE_KIND::image, name);
    return ResolveFilePath(path) ? D3D_LoadTexture(path).object : nullptr;
}

math::vec2_t picture_size(const D3DTexture& texture) {
    return {static_cast<float>(texture.source_size().width), static_cast<float>(texture.source_size().height)};
}

} // namespace menu2
