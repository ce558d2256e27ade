#pragma once

#include "platform/font/catalog.h"
#include "platform/font/font.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace font {

/// A glyph of one face, with its place relative to the pen. In pixels; y grows upward.
struct glyph_t {
    std::uint32_t index = 0;
    float x_offset = 0;
    float y_offset = 0;
    float advance = 0;
};

/// One face file at one size: what font_t is made of. It imitates a bold or italic style that the file lacks.
class face_t {
public:
    /// Null when the file cannot be used.
    [[nodiscard]] static std::unique_ptr<face_t> open(const face_file_t& file, const log_font_t& request,
                                                      std::int32_t em_size);

    [[nodiscard]] const face_file_t& file() const { return file_; }
    [[nodiscard]] metrics_t metrics() const;
    [[nodiscard]] bool has(char32_t character) const;
    [[nodiscard]] std::vector<glyph_t> shape(std::u16string_view text, std::string_view language) const;
    void draw(bitmap_t& target, const glyph_t& glyph, float pen_x, float baseline, smoothing_t smoothing);

private:
    struct closer_t {
        void operator()(FT_LibraryRec_* library) const;
        void operator()(FT_FaceRec_* face) const;
        void operator()(hb_font_t* shaper) const;
    };

    face_t() = default;

    [[nodiscard]] float to_pixels(std::int32_t font_units) const;
    [[nodiscard]] float advance_of(char32_t character) const;

    face_file_t file_;
    std::int32_t em_size_ = 0;
    bool embolden_ = false;
    bool slant_ = false;
    // A library for each face lets different threads use different faces without a lock.
    std::unique_ptr<FT_LibraryRec_, closer_t> library_;
    std::unique_ptr<FT_FaceRec_, closer_t> outlines_;
    std::unique_ptr<hb_font_t, closer_t> shaper_;
};

} // namespace font
