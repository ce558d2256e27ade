/*
 * Sorts a D3DFORMAT into a channels_t in one switch and answers the other questions from that
 * class, so a format gets its behaviour from its case in channels_of. A value without a case is
 * unsupported, and format_supported refuses it for any usage.
 */
#include "platform/graphics/format.h"

namespace gfx {

channels_t channels_of(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_L8: return channels_t::rgb;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_A8L8:
    case D3DFMT_A4L4:
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: return channels_t::rgba;
    case D3DFMT_A8: return channels_t::alpha;
    case D3DFMT_R16F: return channels_t::red_half;
    case D3DFMT_R32F: return channels_t::red_float;
    case D3DFMT_D16:
    case D3DFMT_D24X8:
    case D3DFMT_D32: return channels_t::depth;
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D24X4S4: return channels_t::depth_stencil;
    default: return channels_t::unsupported;
    }
}

bool has_alpha(D3DFORMAT format) {
    return channels_of(format) == channels_t::rgba || channels_of(format) == channels_t::alpha;
}

bool has_stencil(D3DFORMAT format) {
    return channels_of(format) == channels_t::depth_stencil;
}

bool is_depth(D3DFORMAT format) {
    return channels_of(format) == channels_t::depth || has_stencil(format);
}

bool format_supported(D3DFORMAT format, std::uint32_t usage) {
    const channels_t channels = channels_of(format);
    // A depth format and the depth usage must come together: D3DFMT_D24S8 with usage 0 is refused,
    // and so is D3DFMT_A8R8G8B8 with D3DUSAGE_DEPTHSTENCIL.
    if (channels == channels_t::unsupported || is_depth(format) != ((usage & D3DUSAGE_DEPTHSTENCIL) != 0)) {
        return false;
    }
    // A depth format gets this far when its usage has the depth bit, so is_depth is asked again to
    // refuse both bits at once.
    return (usage & D3DUSAGE_RENDERTARGET) == 0 || (channels != channels_t::alpha && !is_depth(format));
}

std::string_view storage_name(D3DFORMAT format) {
    // As the texture store keeps them.
    switch (channels_of(format)) {
    case channels_t::rgb: return "RGB8";
    case channels_t::alpha: return "R8";
    case channels_t::red_half: return "R16F";
    case channels_t::red_float: return "R32F";
    // Formats without stencil share this storage, so ask has_stencil, not this name, whether a
    // format has one.
    case channels_t::depth:
    case channels_t::depth_stencil: return "DEPTH24_STENCIL8";
    default: return "RGBA8";
    }
}

} // namespace gfx
