#pragma once

#include <cstdint>
#include <string_view>

/// Pixel formats. A texture remembers the one it was asked for, but keeps eight bits a channel even where the format
/// has fewer or is compressed. The format decides which channels there are: without alpha a texel is opaque, A8 has
/// black colour, and the float formats give (red, 1, 1, 1).
enum D3DFORMAT : std::uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A8 = 28,
    D3DFMT_X4R4G4B4 = 30,
    D3DFMT_A2B10G10R10 = 31,
    D3DFMT_A8B8G8R8 = 32,
    D3DFMT_X8B8G8R8 = 33,
    D3DFMT_L8 = 50,
    D3DFMT_A8L8 = 51,
    D3DFMT_A4L4 = 52,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_D16 = 80,
    D3DFMT_R16F = 111,
    D3DFMT_R32F = 114,
    D3DFMT_DXT1 = 0x31545844,
    D3DFMT_DXT2 = 0x32545844,
    D3DFMT_DXT3 = 0x33545844,
    D3DFMT_DXT4 = 0x34545844,
    D3DFMT_DXT5 = 0x35545844,
};

/// Recorded for callers only: everything can be drawn with, and everything survives a reset.
enum D3DPOOL : std::uint32_t { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };

inline constexpr std::uint32_t D3DUSAGE_RENDERTARGET = 0x1;
inline constexpr std::uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;
inline constexpr std::uint32_t D3DUSAGE_WRITEONLY = 0x8;
inline constexpr std::uint32_t D3DUSAGE_DYNAMIC = 0x200;

namespace gfx {

/// What the texels of a format hold.
enum class channels_t { unsupported, rgb, rgba, alpha, red_half, red_float, depth, depth_stencil };

[[nodiscard]] channels_t channels_of(D3DFORMAT format);
/// How OpenGL keeps the texels of a format, by the name of its internal format without "GL_".
[[nodiscard]] std::string_view storage_name(D3DFORMAT format);
[[nodiscard]] bool has_alpha(D3DFORMAT format);
[[nodiscard]] bool has_stencil(D3DFORMAT format);
[[nodiscard]] bool is_depth(D3DFORMAT format);

/// Whether a texture or surface of this format can be made for this D3DUSAGE_ use.
[[nodiscard]] bool format_supported(D3DFORMAT format, std::uint32_t usage = 0);

} // namespace gfx
