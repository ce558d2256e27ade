/*
 * Opens one font file at one pixel size, in FreeType for outlines and in HarfBuzz for shaping.
 * Both read the same face of the same file, so a glyph index from shape() is valid in draw() of
 * the same face_t, but not of another. Lengths are held in font units and scaled by to_pixels(),
 * while draw() renders in pixels through FreeType's glyph slot. Each draw overwrites that slot, so
 * a face must not be drawn with on two threads at once.
 */
#include "platform/font/face.h"

#include "platform/math/convert.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace font {
namespace {

constexpr int subpixels = 64; // FreeType's positions are 26.6 fixed point.
// The em size over this is the width that imitated bold adds: 2 pixels at an em of 56, and no less
// than 1 at small sizes.
constexpr int bold_stroke_divisor = 28;
// In 16.16 fixed point, 0x366A is about 0.213, the tangent of 12 degrees. A point 10 pixels above
// the baseline moves some 2 pixels right, and the baseline stays put.
constexpr FT_Matrix italic_shear{0x10000, 0x0366A, 0, 0x10000}; // 12 degrees.

// Halves go up on both sides of zero, 2.5 to 3 and -2.5 to -2, so whole-pixel steps stay even
// across the origin.
std::int32_t rounded(float value) {
    return math::to_int(std::floor(value + 0.5F));
}

// In font units, with the descent counted as positive below the baseline.
struct extents_t {
    std::int32_t ascent;
    std::int32_t descent;
};

// The clipping extents, where the face has them: they are the ones that promise to hold every glyph.
extents_t vertical_extents(FT_Face face) {
    const auto* table = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (table != nullptr && table->usWinAscent != 0) {
        return {table->usWinAscent, table->usWinDescent};
    }
    // FreeType gives the descender as a negative number, hence the sign change.
    return {face->ascender, -face->descender};
}

std::uint8_t ink_at(const FT_Bitmap& image, std::int32_t x, std::int32_t y) {
    const unsigned char* row = image.buffer + static_cast<std::ptrdiff_t>(y) * image.pitch;
    if (image.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Single-bit images pack eight pixels to a byte, the leftmost in the highest bit: x = 10
        // is byte 1, mask 0x20.
        return (row[x / 8] & (0x80 >> (x % 8))) != 0 ? 255 : 0;
    }
    return row[x];
}

void add_ink(bitmap_t& target, const FT_Bitmap& image, math::point_t corner) {
    const math::extent_t size{static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.rows)};
    // Clipping happens here because bitmap_t::at() checks no bounds. The corner may be negative;
    // the loop then starts inside the image.
    const math::rect_t area = math::rect_t::at(corner, size).intersected(math::rect_t::at({}, target.size));
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        for (std::int32_t x = area.left; x < area.right; ++x) {
            std::uint8_t& pixel = target.at(x, y);
            // Ink covers a share of what is still bare, so overlapping glyphs darken without
            // passing 255: 128 over 100 gives 100 + 155 * 128 / 255 = 177.
            pixel = static_cast<std::uint8_t>(pixel + (255 - pixel) * ink_at(image, x - corner.x, y - corner.y) / 255);
        }
    }
}

} // namespace

// Closing a library also closes its faces, so the face has to go first. The order of face_t's
// members ensures it: library_ is declared before outlines_ and is therefore destroyed after it.
void face_t::closer_t::operator()(FT_LibraryRec_* library) const {
    FT_Done_FreeType(library);
}

void face_t::closer_t::operator()(FT_FaceRec_* face) const {
    FT_Done_Face(face);
}

void face_t::closer_t::operator()(hb_font_t* shaper) const {
    hb_font_destroy(shaper);
}

std::unique_ptr<face_t> face_t::open(const face_file_t& file, const log_font_t& request, std::int32_t em_size) {
    std::unique_ptr<face_t> face(new face_t);
    face->file_ = file;
    face->em_size_ = em_size;
    // Imitates bold only across the FW_SEMIBOLD line: a request for 700 met by a file of 400 is
    // thickened, one met by a file of 600 is not.
    face->embolden_ = request.weight >= FW_SEMIBOLD && file.weight < FW_SEMIBOLD;
    face->slant_ = request.italic && !file.italic;

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return nullptr;
    }
    // Each handle is given to its owner as soon as it exists, so the early returns below release
    // whatever was opened.
    face->library_.reset(library);
    FT_Face outlines = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &outlines) != 0) {
        return nullptr;
    }
    face->outlines_.reset(outlines);
    // to_pixels() divides by units_per_EM, so a face without it is refused. The width of 0 means
    // the same as the height.
    if (outlines->units_per_EM == 0 || FT_Set_Pixel_Sizes(outlines, 0, static_cast<FT_UInt>(em_size)) != 0) {
        return nullptr;
    }

    // The shaper works in font units, so advances do not depend on hinting.
    hb_blob_t* bytes = hb_blob_create_from_file(file.path.c_str());
    hb_face_t* tables = hb_face_create(bytes, static_cast<unsigned>(file.index));
    // The font keeps its own reference to the face, and the face to the blob, so the local ones
    // are dropped straight away. With no scale set, positions come out in font units.
    face->shaper_.reset(hb_font_create(tables));
    hb_face_destroy(tables);
    hb_blob_destroy(bytes);
    return face;
}

// With 2048 units to the em and an em of 16 pixels, 1024 units make 8 pixels. The result keeps its
// fraction.
float face_t::to_pixels(std::int32_t font_units) const {
    return static_cast<float>(static_cast<double>(font_units) * em_size_ / outlines_->units_per_EM);
}

float face_t::advance_of(char32_t character) const {
    return to_pixels(hb_font_get_glyph_h_advance(shaper_.get(), FT_Get_Char_Index(outlines_.get(), character)));
}

bool face_t::has(char32_t character) const {
    return FT_Get_Char_Index(outlines_.get(), character) != 0;
}

metrics_t face_t::metrics() const {
    const extents_t extents = vertical_extents(outlines_.get());
    metrics_t metrics;
    metrics.em_size = static_cast<float>(em_size_);
    metrics.line_spacing = to_pixels(std::max<std::int32_t>(extents.ascent + extents.descent, outlines_->height));
    metrics.ascent = rounded(to_pixels(extents.ascent));
    metrics.descent = rounded(to_pixels(extents.descent));
    // Adds the rounded parts so that the sum holds exactly: 14.5 and 3.5 become 15 and 4, hence
    // 19, where rounding the total would give 18.
    metrics.height = metrics.ascent + metrics.descent;
    metrics.internal_leading = metrics.height - em_size_;
    metrics.variable_pitch = advance_of(U'i') != advance_of(U'W');
    // The tables' own figures count ligatures and long dashes, which would hide that a face has a fixed pitch.
    metrics.average_char_width = rounded(advance_of(U'x'));
    for (const char32_t widest : {U'W', U'M', U'@', U'\u4E00'}) {
        // A missing character would be measured by the face's missing-glyph box, so only those
        // present count.
        if (has(widest)) {
            metrics.max_char_width = std::max(metrics.max_char_width, rounded(advance_of(widest)));
        }
    }
    return metrics;
}

std::vector<glyph_t> face_t::shape(std::u16string_view text, std::string_view language) const {
    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), hb_buffer_destroy);
    const int length = static_cast<int>(text.size());
    hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const std::uint16_t*>(text.data()), length, 0, length);
    // Left unset, the language would come from the C locale.
    const std::string_view tag = language.empty() ? "und" : language;
    hb_buffer_set_language(buffer.get(), hb_language_from_string(tag.data(), static_cast<int>(tag.size())));
    // Fills in the direction and script from the text, which shaping needs. The language set above
    // is kept.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(shaper_.get(), buffer.get(), nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* identities = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    std::vector<glyph_t> glyphs;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index, no longer a character.
        glyphs.push_back({identities[i].codepoint, to_pixels(places[i].x_offset), to_pixels(places[i].y_offset),
                          to_pixels(places[i].x_advance)});
    }
    return glyphs;
}

void face_t::draw(bitmap_t& target, const glyph_t& glyph, float pen_x, float baseline, smoothing_t smoothing) {
    const bool smooth = smoothing == smoothing_t::anti_aliased;
    const FT_Int32 hinting = smooth ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO;
    FT_GlyphSlot slot = outlines_->glyph;
    // A glyph that cannot be loaded as an outline leaves no ink. Embedded bitmaps are refused
    // since the bold and italic imitations work on outlines.
    if (FT_Load_Glyph(outlines_.get(), glyph.index, hinting | FT_LOAD_NO_BITMAP) != 0 ||
        slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        return;
    }
    // Both imitations must precede rendering, which replaces the slot's outline with a bitmap.
    if (embolden_) {
        FT_Outline_EmboldenXY(&slot->outline, std::max(subpixels, em_size_ * subpixels / bold_stroke_divisor), 0);
    }
    if (slant_) {
        FT_Outline_Transform(&slot->outline, &italic_shear);
    }
    if (FT_Render_Glyph(slot, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) {
        return;
    }
    // Whole pixels: a glyph looks the same wherever it is put.
    const math::point_t origin{rounded(pen_x + glyph.x_offset), rounded(baseline - glyph.y_offset)};
    // Glyph offsets grow upward but bitmap rows grow downward, so the vertical ones are
    // subtracted: with the origin at 20 and a bitmap_top of 12, ink starts at row 8.
    add_ink(target, slot->bitmap, origin + math::point_t{slot->bitmap_left, -slot->bitmap_top});
}

} // namespace font
