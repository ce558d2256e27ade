#pragma once

#include "data/locale/font_sets.h"
#include "device/text/font.h"

#include <cstdint>

namespace menu2 {

struct font_request_t {
    /// The height in pixels.
    std::int32_t size = 0;
    font_set_id_t face = font_set_id_t::interface_m;
    bool bold = false;
    /// The first pair of the set, rather than the second.
    bool anti_aliased = true;
    /// The side of the glyph textures; 0 chooses it by the size.
    std::int32_t glyph_page_size = 0;
    /// text_flags for the font's style.
    std::uint32_t extra_flags = 0;
};

/// The description that a request comes to in the current language.
[[nodiscard]] font::description_t font_description(const font_request_t& request);

/// Always a new font, so the caller may change its style; fonts of one look share their glyphs. Null on failure.
[[nodiscard]] font_ptr get_shared_font(const font_request_t& request);

} // namespace menu2
