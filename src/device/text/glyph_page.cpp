/*
 * Makes the texture that holds glyph pictures and copies their ink into it. The look of a font
 * decides smoothing and gamma. From these and the alpha depth of the format that the device
 * grants, a table from coverage to texel is filled once, and every later write only looks texels
 * up.
 */
#include "device/text/glyph_page.h"

#include "device/d3d/app.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Coverage is told apart in so many bits, however many the texture has.
constexpr int coverage_bits = 6;

struct page_format_t {
    D3DFORMAT format;
    int alpha_bits;
};

// In the order in which they are tried.
std::vector<page_format_t> page_formats(font::smoothing_t smoothing) {
    std::vector<page_format_t> formats{{D3DFMT_A8L8, 8},     {D3DFMT_A4L4, 4},        {D3DFMT_A4R4G4B4, 4},
                                       {D3DFMT_A8R8G8B8, 8}, {D3DFMT_A2B10G10R10, 2}, {D3DFMT_A1R5G5B5, 1}};
    if (smoothing == font::smoothing_t::single_bit) {
        // Swapped before the alpha format goes in front, since that insertion moves both places.
        std::swap(formats[0], formats[1]);
    }
    // A texture of alpha alone needs the stage constant for its colour.
    if ((D3D_App().capabilities().misc_caps & D3DPMISCCAPS_PERSTAGECONSTANT) != 0) {
        formats.insert(formats.begin(), {D3DFMT_A8, 8});
    }
    return formats;
}

} // namespace

glyph_look_t glyph_look_t::of(const font::log_font_t& font) {
    if (font.quality == NONANTIALIASED_QUALITY) {
        return {font::smoothing_t::single_bit, 0};
    }
    // From 60 % up to a height of 25, to none from 35 on.
    const float exponent = static_cast<float>(std::max(font.height, 25) - 25) / 10 * 0.39999998f + 0.6f;
    // Faces that are semibold or heavier keep their coverage as it is; a gamma of 0 means no
    // correction.
    const bool thickened = font.weight < FW_SEMIBOLD && exponent < 1;
    return {font::smoothing_t::anti_aliased, thickened ? math::to_int(exponent * 100) : 0};
}

// Coverage below 4 gives 0. Without gamma, 128 becomes level 8 of 16 and alpha 136 with 4 alpha
// bits, but level 32 of 64 and alpha 131 with 8.
std::uint8_t glyph_alpha(std::uint8_t coverage, int alpha_bits, std::int32_t gamma) {
    if (coverage >> (8 - coverage_bits) == 0) {
        return 0;
    }
    const int bits = std::min(alpha_bits, coverage_bits);
    const int levels = 1 << bits;
    int level = coverage >> (8 - bits);
    if (gamma != 0) {
        // An exponent below 1 lifts the middle levels: a gamma of 50 turns level 4 of 16 into 8.
        // The limit keeps the result within the top level.
        level = std::min(levels - 1, math::to_int(std::pow(double(level) / levels, gamma / 100.0) * levels));
    }
    return static_cast<std::uint8_t>(bits == coverage_bits ? level * 4 + 3 : level * 255 / (levels - 1));
}

HRESULT glyph_page_t::create(math::extent_t size, const glyph_look_t& look, std::u16string_view name) {
    HRESULT result = E_FAIL;
    for (const auto [format, alpha_bits] : page_formats(look.smoothing)) {
        const texture_result_t made = D3D_CreateTexture(size, D3DUSAGE_DYNAMIC, format);
        // A texture in another format counts as a failure, because the table is worked out for the
        // alpha bits of the one asked for. If all fail, the last error is returned.
        result = made.object && made.object->format() != format ? D3DERR_WRONGTEXTUREFORMAT : made.result;
        if (FAILED(result)) {
            continue;
        }
        texture_ = made.object;
        texture_->SetName(name);
        for (std::size_t coverage = 0; coverage < texels_.size(); ++coverage) {
            const std::uint8_t alpha = glyph_alpha(static_cast<std::uint8_t>(coverage), alpha_bits, look.gamma);
            texels_[coverage] = alpha != 0 ? gfx::with_alpha(0xffffffff, alpha) : 0;
        }
        break;
    }
    return result;
}

// Needs a create() that succeeded, which sets both the texture and the table.
HRESULT glyph_page_t::write(const font::bitmap_t& ink, math::point_t at) const {
    gfx::image_t image(ink.size);
    std::ranges::transform(ink.coverage, image.pixels().begin(), [&](std::uint8_t c) { return texels_[c]; });
    return texture_->surface().write(image, at);
}
