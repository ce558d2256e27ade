#pragma once

#include "device/text/font.h"
#include "device/text/glyph_cells.h"
#include "device/text/glyph_page.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

/// One grapheme as a font lays it out.
struct glyph_t {
    float advance = 0;
    /// The pixels beyond the advance that count toward a text's width.
    std::int32_t margin = 0;
    /// Null when there is nothing to draw.
    const D3DTexture* texture = nullptr;
    math::rect_t source{};
    /// How far left of the pen the source starts.
    std::int32_t overhang = 0;
};

/// The glyphs and metrics that all fonts of one look share.
///
/// Printable ASCII may lie in an atlas that is drawn once. Everything else goes, when it is first met, into a cache
/// of equal cells.
class D3DFont::SSharedObject {
public:
    /// The description has been put in order by D3DFont::Allocate.
    SSharedObject(font::description_t description, std::int32_t cache_size);

    HRESULT build();

    /// Whether a font that asks for this can use these glyphs.
    [[nodiscard]] bool serves(const font::description_t& description, std::int32_t cache_size) const {
        return description == description_ && cache_size <= cache_size_;
    }

    /// Nothing when the grapheme has to be rasterised first.
    [[nodiscard]] std::optional<glyph_t> find(std::u16string_view grapheme);
    /// It may overwrite a glyph that was found earlier. After a failure the glyph still has its advance.
    [[nodiscard]] gfx::created_t<glyph_t> RasterizeGlyph(std::u16string_view grapheme);
    /// Only the advance and margin are of use.
    [[nodiscard]] glyph_t measure(std::u16string_view grapheme);

    [[nodiscard]] const font::description_t& description() const { return description_; }
    [[nodiscard]] std::int32_t cache_size() const { return cache_size_; }
    /// Of an ideograph or an icon.
    [[nodiscard]] std::int32_t full_advance() const { return full_advance_; }
    [[nodiscard]] std::int32_t line_height() const { return line_height_; }
    /// How far a line break moves down.
    [[nodiscard]] std::int32_t line_feed() const { return ascii_.front().height(); }
    /// From a text's y to the top of its glyphs' rectangles.
    [[nodiscard]] std::int32_t vertical_offset() const { return vertical_offset_; }

private:
    static constexpr std::size_t ascii_count = 95;

    [[nodiscard]] bool proportional() const { return (description_.flags & font::description_t::proportional) != 0; }
    [[nodiscard]] bool ansi() const { return description_.font.charset == ANSI_CHARSET; }

    void measure_ascii(font::font_t& face, bool fixed_pitch);
    bool lay_out_atlas(std::int32_t side);
    bool BuildAsciiAtlas(font::font_t& face);
    HRESULT build_cache(font::font_t& face);

    [[nodiscard]] std::optional<glyph_t> uncached(std::u16string_view grapheme) const;
    [[nodiscard]] glyph_t stepped(std::u16string_view grapheme) const;
    [[nodiscard]] glyph_t in_cell(std::u16string_view grapheme, std::size_t cell) const;
    [[nodiscard]] math::rect_t cell_rect(std::size_t cell) const;
    [[nodiscard]] float draw_offset() const;
    [[nodiscard]] float measured_advance(font::font_t& face, std::u16string_view grapheme) const;

    font::description_t description_;
    std::int32_t cache_size_;
    glyph_look_t look_;
    std::int32_t vertical_offset_ = 0;
    std::int32_t full_advance_ = 0;
    std::int32_t line_height_ = 0;

    /// From the space on: places in the atlas or, without one, only sizes.
    std::array<math::rect_t, ascii_count> ascii_{};
    glyph_page_t atlas_;

    /// With the overhang on either side.
    math::extent_t cell_size_;
    std::int32_t overhang_ = 0;
    std::int32_t columns_ = 0;
    glyph_cells_t cells_;
    glyph_page_t cache_;
};
