/*
 * Builds the glyphs of one font look and hands them out by grapheme. build takes the metrics
 * first, then tries an atlas of printable ASCII, then creates the cell cache, whose cells are
 * sized by the advance and line height found before. After that, find answers from the atlas or
 * the cache, and a caller that gets nothing goes on to RasterizeGlyph, which draws the grapheme
 * into a cell and records it. measure takes the same path for proportional fonts, so it too can
 * overwrite a cell; other fonts are measured by stepped alone.
 */
#include "device/text/shared_font.h"

#include "data/locale/localize_info.h"
#include "device/text/face_cache.h"
#include "platform/os/format.h"
#include "platform/os/unicode.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr char16_t first_ascii = u' ';
constexpr char16_t last_ascii = u'~';
/// Up to this unit a character takes half a cell.
constexpr char16_t last_half_width = 128;

/// An ASCII glyph's rectangle has a pixel to spare on either side.
constexpr std::int32_t ascii_margin = 2;
constexpr std::int32_t smallest_atlas = 128;
constexpr std::int32_t largest_atlas = 4096;
/// Keeps a filtered glyph from picking up the edge of its neighbour in the cache.
constexpr std::int32_t cell_gap = 1;
/// A cell has this room on either side for ink that reaches over its neighbours, as the hook of a "j" does.
constexpr std::int32_t overhangs_per_em = 12;
/// A width that is a whole number may be measured a hair below it.
constexpr float measuring_error = 1.0f / 256;

std::int32_t rounded(float value) {
    return math::to_int(value + 0.5f);
}

std::int32_t rounded_up(float value) {
    return math::to_int(value + 0.99f);
}

bool is_printable_ascii(std::u16string_view grapheme) {
    return grapheme.size() == 1 && grapheme[0] >= first_ascii && grapheme[0] <= last_ascii;
}

std::u16string ascii_character(std::size_t index) {
    return {static_cast<char16_t>(first_ascii + index)};
}

font::box_t box_of(font::font_t& face, std::u16string_view character) {
    const font::box_t box = face.measure_characters(character);
    return box.empty() ? face.measure_string(character) : box;
}

// A pixel of difference still counts as fixed. In the atlas such a face gives each ASCII character
// the average width.
bool has_fixed_pitch(const font::metrics_t& metrics) {
    const std::int32_t excess = metrics.max_char_width - metrics.average_char_width;
    // The stand-in for a missing fixed-pitch face also has ideographs, which are twice as wide.
    return excess == 0 || excess == 1 || !metrics.variable_pitch;
}

} // namespace

D3DFont::SSharedObject::SSharedObject(font::description_t description, std::int32_t cache_size)
    : description_(std::move(description)), cache_size_(cache_size), look_(glyph_look_t::of(description_.font)) {}

HRESULT D3DFont::SSharedObject::build() {
    const std::shared_ptr<font::font_t> face = cached_face(description_.font);
    if (!face) {
        return E_FAIL;
    }
    const font::metrics_t& metrics = face->metrics();
    // With a descent of 5, a height of 24 and a leading of 4 this is 5 - 3 - 4 = -2, so the glyphs
    // start above the text's y.
    vertical_offset_ = metrics.descent - metrics.height / 8 - metrics.internal_leading;
    full_advance_ = rounded_up(metrics.em_size) + (description_.font.weight >= FW_SEMIBOLD ? 1 : 0);
    line_height_ = rounded_up(metrics.line_spacing);

    const bool wants_atlas = (description_.flags & font::description_t::no_ascii_atlas) == 0;
    if (!wants_atlas || !BuildAsciiAtlas(*face)) {
        // A failed attempt may have moved the rectangles and evened out their widths, so they are
        // measured afresh as plain sizes. stepped and line_feed need them even without an atlas.
        atlas_ = {};
        measure_ascii(*face, false);
        for (const math::rect_t& entry : ascii_) {
            line_height_ = std::max(line_height_, entry.height());
        }
    }
    // Latin text has arrows and quotation marks beyond ASCII too: every font draws those from its cache.
    return build_cache(*face);
}

void D3DFont::SSharedObject::measure_ascii(font::font_t& face, bool fixed_pitch) {
    for (std::size_t i = 0; i < ascii_count; ++i) {
        const font::box_t box = box_of(face, ascii_character(i));
        const std::int32_t width = fixed_pitch ? face.metrics().average_char_width : rounded(box.width);
        ascii_[i] = {0, 0, width + ascii_margin, rounded(box.height)};
    }
}

// Fills rows from left to right; a side of 128 leaves gaps of 128 / 40 + 2 = 5. On failure some
// entries have already moved, but their sizes are kept, so the next try can start from them
// without measuring again.
bool D3DFont::SSharedObject::lay_out_atlas(std::int32_t side) {
    const std::int32_t gap = side / 40 + 2;
    math::point_t pen;
    std::int32_t row_height = 0;
    for (math::rect_t& entry : ascii_) {
        // Taken before the row may break, so the step down clears the tallest entry so far, this
        // one included. It never shrinks again.
        row_height = std::max(row_height, entry.height());
        if (pen.x + entry.width() + gap > side) {
            pen = {0, pen.y + row_height};
        }
        if (pen.y + row_height > side || entry.width() > side) {
            return false;
        }
        entry = math::rect_t::at(pen, entry.size());
        pen.x += entry.width() + gap;
    }
    return true;
}

bool D3DFont::SSharedObject::BuildAsciiAtlas(font::font_t& face) {
    measure_ascii(face, has_fixed_pitch(face.metrics()));
    std::int32_t side = smallest_atlas;
    // Sides run from 128 by doubling to 4096; past that the font does without an atlas.
    while (!lay_out_atlas(side)) {
        side *= 2;
        if (side > largest_atlas) {
            return false;
        }
    }
    font::bitmap_t ink({side, side});
    for (std::size_t i = 0; i < ascii_count; ++i) {
        const std::u16string character = ascii_character(i);
        const math::rectf_t place = math::rectf_t::from(ascii_[i]);
        // Sets the left edge of the character's box one pixel inside its rectangle: with
        // place.left at 20 and a box that starts at 2, the pen goes to 19.
        face.draw(ink, character, place.left + 1 - box_of(face, character).left, place.top, look_.smoothing);
    }
    const std::u16string name = os::format(u"ANSI:%s(%d)", description_.font.face_name, description_.font.height);
    return SUCCEEDED(atlas_.create(ink.size, look_, name)) && SUCCEEDED(atlas_.write(ink, {}));
}

HRESULT D3DFont::SSharedObject::build_cache(font::font_t& face) {
    if (cache_size_ < 0 || cache_size_ > gfx::max_image_side) {
        return D3DERR_INVALIDCALL;
    }
    const font::log_font_t& font = description_.font;
    const std::int32_t slant = font.italic ? math::to_int(0.25f * face.measure_string(u"  ").width) : 0;
    overhang_ = full_advance_ / overhangs_per_em + 1;
    cell_size_ = {full_advance_ + slant + 2 * overhang_, std::max(line_height_, 1)};
    // Overhang and gap do not count here, so the texture can come out wider than the cache size:
    // 256 with an upright advance of 24 gives 10 columns, each 24 + 2 * 3 + 1 = 31 pixels,
    // together 310.
    columns_ = cache_size_ / (full_advance_ + slant);
    const std::int32_t rows = cache_size_ / cell_size_.height;
    // Room for not even one cell is no failure. cells_ stays empty, and graphemes outside the
    // atlas then have an advance but no texture.
    if (columns_ == 0 || rows == 0) {
        return S_OK;
    }
    const HRESULT result =
        cache_.create({columns_ * (cell_size_.width + cell_gap), rows * (cell_size_.height + cell_gap)}, look_,
                      os::format(u"SJIS:%s(%d,%d)", font.face_name, font.width, font.height));
    if (SUCCEEDED(result)) {
        cells_ = glyph_cells_t(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows));
    }
    return result;
}

/// The room of a grapheme in a layout that is not proportional.
glyph_t D3DFont::SSharedObject::stepped(std::u16string_view grapheme) const {
    if (grapheme.size() != 1 || grapheme[0] > last_half_width) {
        return {static_cast<float>(full_advance_)};
    }
    if (!ansi() || !is_printable_ascii(grapheme)) {
        return {static_cast<float>(full_advance_) / 2};
    }
    return {static_cast<float>(ascii_[grapheme[0] - first_ascii].width() - ascii_margin), ascii_margin};
}

/// The glyph, unless it is one for the cache.
std::optional<glyph_t> D3DFont::SSharedObject::uncached(std::u16string_view grapheme) const {
    if (atlas_.texture() && is_printable_ascii(grapheme)) {
        const math::rect_t& entry = ascii_[grapheme[0] - first_ascii];
        glyph_t glyph = proportional() ? glyph_t{static_cast<float>(entry.width() - ascii_margin), ascii_margin}
                                       : stepped(grapheme);
        glyph.texture = atlas_.texture();
        glyph.source = entry;
        return glyph;
    }
    // Without cells there is nothing to rasterise, and the step needs no face. A proportional font
    // still has to go on to RasterizeGlyph, which measures the width.
    if (!proportional() && cells_.empty()) {
        return stepped(grapheme);
    }
    return std::nullopt;
}

// Cells lie row by row with a gap after each: cell 12 of 10 columns, at 30 by 28 pixels, starts at
// (2 * 31, 1 * 29).
math::rect_t D3DFont::SSharedObject::cell_rect(std::size_t cell) const {
    const auto index = static_cast<std::int32_t>(cell);
    return math::rect_t::at(
        {index % columns_ * (cell_size_.width + cell_gap), index / columns_ * (cell_size_.height + cell_gap)},
        cell_size_);
}

// A proportional advance is read back from cells_, so the cell must have been assigned first.
glyph_t D3DFont::SSharedObject::in_cell(std::u16string_view grapheme, std::size_t cell) const {
    glyph_t glyph = proportional() ? glyph_t{cells_.advance(cell)} : stepped(grapheme);
    glyph.texture = cache_.texture();
    glyph.source = cell_rect(cell);
    glyph.overhang = overhang_;
    return glyph;
}

std::optional<glyph_t> D3DFont::SSharedObject::find(std::u16string_view grapheme) {
    if (const std::optional<glyph_t> glyph = uncached(grapheme)) {
        return glyph;
    }
    const std::optional<std::size_t> cell = cells_.find(grapheme);
    return cell ? std::optional(in_cell(grapheme, *cell)) : std::nullopt;
}

glyph_t D3DFont::SSharedObject::measure(std::u16string_view grapheme) {
    if (!proportional()) {
        return stepped(grapheme);
    }
    const std::optional<glyph_t> glyph = find(grapheme);
    return glyph ? *glyph : RasterizeGlyph(grapheme).object;
}

/// Takes back the margin that the rasteriser leaves before a text.
float D3DFont::SSharedObject::draw_offset() const {
    return static_cast<float>(-description_.font.height) * GetLocalizeInfo().space;
}

float D3DFont::SSharedObject::measured_advance(font::font_t& face, std::u16string_view grapheme) const {
    const float width = face.measure_string(grapheme).width;
    std::size_t length = 0;
    const char32_t first = os::next_code_point(grapheme, length);
    float advance = width;
    if (os::is_in_class(first, os::char_class_t::space)) {
        advance = std::floor(width + measuring_error);
    } else if (length == grapheme.size()) {
        // The face's widths have no slack, so rounding down would make small letters touch.
        advance = std::floor(width + 2 * draw_offset() + 0.5f + measuring_error);
    }
    return std::min(advance, static_cast<float>(full_advance_));
}

gfx::created_t<glyph_t> D3DFont::SSharedObject::RasterizeGlyph(std::u16string_view grapheme) {
    const std::shared_ptr<font::font_t> face = cached_face(description_.font);
    const glyph_t blank = proportional() && face ? glyph_t{measured_advance(*face, grapheme)} : stepped(grapheme);
    if (!face || cells_.empty()) {
        return {face ? S_OK : E_FAIL, blank};
    }
    font::bitmap_t ink(cell_size_);
    // The pen stands overhang_ pixels into the cell, which leaves room for ink to its left;
    // in_cell reports the same distance as the glyph's overhang.
    face->draw(ink, grapheme, draw_offset() + static_cast<float>(overhang_), 0, look_.smoothing);
    const std::size_t cell = cells_.choose();
    if (const HRESULT result = cache_.write(ink, cell_rect(cell).origin()); FAILED(result)) {
        return {result, blank};
    }
    // Recorded only once the texture holds the ink, so a failed write does not enter the grapheme
    // as cached.
    cells_.assign(cell, grapheme, blank.advance);
    return {S_OK, in_cell(grapheme, cell)};
}
