#pragma once

#include "platform/graphics/color.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A flexible vertex format (FVF) is a sum of these bits. A vertex holds the chosen fields in this order, unpadded.

inline constexpr std::uint32_t D3DFVF_XYZ = 0x002;      ///< three floats, in model space
inline constexpr std::uint32_t D3DFVF_XYZRHW = 0x004;   ///< pre-transformed: x and y in pixels, depth, 1 / w
inline constexpr std::uint32_t D3DFVF_NORMAL = 0x010;   ///< three floats
inline constexpr std::uint32_t D3DFVF_DIFFUSE = 0x040;  ///< a gfx::color_t; white when absent
inline constexpr std::uint32_t D3DFVF_SPECULAR = 0x080; ///< a gfx::color_t whose alpha is the fog factor
inline constexpr std::uint32_t D3DFVF_TEX1 = 0x100;     ///< this many pairs of texture coordinates
inline constexpr std::uint32_t D3DFVF_TEX2 = 0x200;
inline constexpr std::uint32_t D3DFVF_TEX3 = 0x300;

enum D3DDECLTYPE : std::uint8_t {
    D3DDECLTYPE_FLOAT1 = 0,
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_FLOAT4 = 3,
    D3DDECLTYPE_D3DCOLOR = 4,
};

enum D3DDECLUSAGE : std::uint8_t {
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_TANGENT = 6,
    D3DDECLUSAGE_BINORMAL = 7,
    D3DDECLUSAGE_POSITIONT = 9, ///< pre-transformed
    D3DDECLUSAGE_COLOR = 10,    ///< index 0 is diffuse, 1 specular
};

namespace gfx {

/// One field of a vertex. A declaration is a list of these, without an end marker.
struct vertex_element_t {
    std::uint16_t offset = 0;
    D3DDECLTYPE type = D3DDECLTYPE_FLOAT3;
    D3DDECLUSAGE usage = D3DDECLUSAGE_POSITION;
    std::uint8_t usage_index = 0;

    friend constexpr bool operator==(const vertex_element_t&, const vertex_element_t&) = default;
};

using vertex_declaration_t = std::vector<vertex_element_t>;

[[nodiscard]] constexpr std::uint32_t size_of(D3DDECLTYPE type) {
    return type == D3DDECLTYPE_D3DCOLOR ? 4 : 4 * (type + 1);
}

/// Where the last field ends.
[[nodiscard]] std::uint32_t vertex_size(std::span<const vertex_element_t> declaration);
[[nodiscard]] std::uint32_t vertex_size(std::uint32_t fvf);

[[nodiscard]] std::optional<vertex_element_t> find_element(std::span<const vertex_element_t> declaration,
                                                           D3DDECLUSAGE usage, std::uint8_t usage_index = 0);

/// Empty for a format without exactly one kind of position, or with bits other than those above.
[[nodiscard]] vertex_declaration_t declaration_from_fvf(std::uint32_t fvf);
/// 0 when no FVF describes the same vertex.
[[nodiscard]] std::uint32_t fvf_from_declaration(std::span<const vertex_element_t> declaration);

/// A pre-transformed vertex. Pixel centres lie on whole numbers, so a quad that is to cover the pixels from 0 to n
/// runs from -0.5 to n - 0.5.
struct screen_vertex_t {
    static constexpr std::uint32_t fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    color_t color = 0xffffffff;
};

struct textured_screen_vertex_t {
    static constexpr std::uint32_t fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    color_t color = 0xffffffff;
    float u = 0;
    float v = 0;
};

} // namespace gfx
