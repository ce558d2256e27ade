/*
 * Turns a font request into a description taken from its face's font set, and creates the font
 * from that, one caller at a time.
 */
#include "ui/menu2/text/shared_font.h"

#include <mutex>

namespace menu2 {

font::description_t font_description(const font_request_t& request) {
    constexpr std::uint32_t kept_flags = font::description_t::no_ascii_atlas | font::description_t::proportional;
    // Anti-aliased entries come first, and bold follows regular: bold without anti-aliasing is 2 +
    // 1, entry 3.
    font::description_t description = font_set(request.face)[(request.anti_aliased ? 0 : 2) + (request.bold ? 1 : 0)];
    description.font.height = request.size;
    description.flags = (description.flags & kept_flags) | request.extra_flags;
    return description;
}

font_ptr get_shared_font(const font_request_t& request) {
    static std::mutex creating;
    const std::scoped_lock guard(creating);
    return D3DFont::CreateFromDesc(font_description(request), request.glyph_page_size).object;
}

} // namespace menu2
