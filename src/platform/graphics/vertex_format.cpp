/*
 * Converts between FVF codes and lists of vertex elements, and measures vertices. One table of
 * fields drives both directions. The way back gathers a candidate code, expands it again and
 * accepts it only when the result matches the input.
 */
#include "platform/graphics/vertex_format.h"

#include <algorithm>

namespace gfx {
namespace {

constexpr std::uint32_t coordinate_count_mask = 0xf00;
constexpr std::uint32_t most_coordinates = 8;

struct fvf_field_t {
    std::uint32_t bit;
    D3DDECLTYPE type;
    D3DDECLUSAGE usage;
    std::uint8_t usage_index;
};

// The order is that of the fields in a vertex: offsets are handed out in table order, so moving a
// row changes the layout.
constexpr fvf_field_t fvf_fields[] = {
    {D3DFVF_XYZ, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
    {D3DFVF_XYZRHW, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0},
    {D3DFVF_NORMAL, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0},
    {D3DFVF_DIFFUSE, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
    {D3DFVF_SPECULAR, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1},
};

bool is_valid_fvf(std::uint32_t fvf) {
    // What is left after the optional fields must be exactly one position bit. Both together leave
    // 0x006, which matches neither, and an unknown bit fails the same way.
    const std::uint32_t position = fvf & ~(D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | coordinate_count_mask);
    return (position == D3DFVF_XYZ || position == D3DFVF_XYZRHW) &&
           (fvf & coordinate_count_mask) / D3DFVF_TEX1 <= most_coordinates;
}

} // namespace

std::uint32_t vertex_size(std::span<const vertex_element_t> declaration) {
    std::uint32_t size = 0;
    for (const vertex_element_t& element : declaration) {
        // Taking the furthest end lets elements come in any order and counts gaps between them.
        size = std::max(size, element.offset + size_of(element.type));
    }
    return size;
}

std::uint32_t vertex_size(std::uint32_t fvf) {
    return vertex_size(declaration_from_fvf(fvf));
}

std::optional<vertex_element_t> find_element(std::span<const vertex_element_t> declaration, D3DDECLUSAGE usage,
                                             std::uint8_t usage_index) {
    for (const vertex_element_t& element : declaration) {
        if (element.usage == usage && element.usage_index == usage_index) {
            return element;
        }
    }
    return std::nullopt;
}

vertex_declaration_t declaration_from_fvf(std::uint32_t fvf) {
    vertex_declaration_t declaration;
    if (!is_valid_fvf(fvf)) {
        return declaration;
    }
    const auto append = [&](D3DDECLTYPE type, D3DDECLUSAGE usage, std::uint8_t usage_index) {
        // The size so far is the next offset, which packs the fields. For 0x142 the position is at
        // 0, the diffuse colour at 12 and the coordinates at 16, 24 bytes in all.
        declaration.push_back({static_cast<std::uint16_t>(vertex_size(declaration)), type, usage, usage_index});
    };
    for (const fvf_field_t& field : fvf_fields) {
        if (fvf & field.bit) {
            append(field.type, field.usage, field.usage_index);
        }
    }
    for (std::uint8_t pair = 0; pair < (fvf & coordinate_count_mask) / D3DFVF_TEX1; ++pair) {
        append(D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, pair);
    }
    return declaration;
}

std::uint32_t fvf_from_declaration(std::span<const vertex_element_t> declaration) {
    std::uint32_t fvf = 0;
    for (const fvf_field_t& field : fvf_fields) {
        if (find_element(declaration, field.usage, field.usage_index)) {
            fvf |= field.bit;
        }
    }
    const auto pairs = std::ranges::count(declaration, D3DDECLUSAGE_TEXCOORD, &vertex_element_t::usage);
    // Too many pairs need no check here: the sum is then a code that expands to an empty
    // declaration, which cannot equal the input.
    fvf += D3DFVF_TEX1 * static_cast<std::uint32_t>(pairs);
    // This also rejects other offsets, types, orders and usages that the bits cannot express.
    return std::ranges::equal(declaration, declaration_from_fvf(fvf)) ? fvf : 0;
}

} // namespace gfx
