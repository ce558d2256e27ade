/*
 * Measures and draws single lines with a main face and substitutes found on demand. Both measuring
 * and drawing go through lay_out(), so their widths agree; it cuts the text into runs of clusters
 * that share a face and has that face shape each run. Loaded faces and the choice made for each
 * cluster are kept in the font, so even measuring can change its state.
 */
#include "platform/font/font.h"

#include "platform/font/catalog.h"
#include "platform/font/face.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace font {
namespace {

constexpr float margins_per_em = 6.0F;
constexpr std::int32_t default_em_size = 16;
constexpr char32_t zero_width_joiner = U'\u200D';

// For text of blanks alone the search gives npos, and adding 1 wraps it to 0, which leaves an
// empty view.
std::u16string_view without_trailing_blanks(std::u16string_view text) {
    return text.substr(0, text.find_last_not_of(u" \t\r\n") + 1);
}

// Joiners and variation selectors are such characters. They take no part in choosing a face but
// stay in the text that is shaped.
bool is_invisible(char32_t character) {
    return u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// V and T are the vowels and final consonants of Hangul syllables spelled out in separate letters.
bool attaches_to_previous(char32_t character) {
    const auto kind = u_getIntPropertyValue(static_cast<UChar32>(character), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK || kind == U_GCB_V ||
           kind == U_GCB_T;
}

/// A character with all that attaches to it. One face must draw the whole of it.
struct cluster_t {
    // Counted in UTF-16 units and with the invisible characters, so it can be larger than
    // visible_characters.size().
    std::size_t length = 0;
    std::u32string visible_characters;
};

cluster_t first_cluster(std::u16string_view text) {
    cluster_t cluster;
    // Starts true so that the first character is taken whatever it is, even a stray combining
    // mark. The length is thus at least 1 for any text, without which the loops in first_run() and
    // lay_out() would not end.
    bool joined = true;
    // The length is updated only after a character has been accepted; the break skips this,
    // leaving out the character that begins the next cluster. Two emoji of two units each around a
    // zero width joiner give a length of 5 and two visible characters.
    for (std::size_t next = 0; next < text.size(); cluster.length = next) {
        char32_t character = 0;
        U16_NEXT(text.data(), next, text.size(), character);
        if (!joined && !attaches_to_previous(character)) {
            break;
        }
        joined = character == zero_width_joiner;
        if (!is_invisible(character)) {
            cluster.visible_characters += character;
        }
    }
    return cluster;
}

class shaped_font_t final : public font_t {
public:
    // The metrics are read in the initializer list, before the body moves the face away.
    shaped_font_t(log_font_t request, std::string_view language, std::unique_ptr<face_t> main_face)
        : request_(std::move(request)), language_(language), metrics_(main_face->metrics()) {
        faces_.push_back(std::move(main_face));
    }

    const metrics_t& metrics() const override { return metrics_; }

    box_t measure_string(std::u16string_view text) override {
        if (text.empty()) {
            return {};
        }
        return {0, 0, advance_of(text) + 2 * margin(), metrics_.line_spacing};
    }

    box_t measure_characters(std::u16string_view text) override {
        const float width = advance_of(text);
        return width > 0 ? box_t{margin(), 0, width, metrics_.line_spacing} : box_t{};
    }

    void draw(bitmap_t& target, std::u16string_view text, float x, float y, smoothing_t smoothing) override {
        float pen = x + margin();
        for (const auto& [face, glyph] : lay_out(text)) {
            // Substitutes stand on the main face's baseline, whatever their own ascent. The pen
            // keeps its fractions and is rounded only for each glyph, so errors do not add up
            // along the line.
            face->draw(target, glyph, pen, y + static_cast<float>(metrics_.ascent), smoothing);
            pen += glyph.advance;
        }
    }

private:
    struct placed_glyph_t {
        face_t* face;
        glyph_t glyph;
    };

    float margin() const { return metrics_.em_size / margins_per_em; }

    float advance_of(std::u16string_view text) {
        float width = 0;
        for (const placed_glyph_t& placed : lay_out(text)) {
            width += placed.glyph.advance;
        }
        return width;
    }

    std::vector<placed_glyph_t> lay_out(std::u16string_view text) {
        std::vector<placed_glyph_t> line;
        for (text = without_trailing_blanks(text); !text.empty();) {
            const auto [face, length] = first_run(text);
            for (const glyph_t& glyph : face->shape(text.substr(0, length), language_)) {
                line.push_back({face, glyph});
            }
            text.remove_prefix(length);
        }
        return line;
    }

    /// The face of the first cluster, and how far the clusters that share it reach.
    std::pair<face_t*, std::size_t> first_run(std::u16string_view text) {
        face_t* face = nullptr;
        std::size_t length = 0;
        while (length < text.size()) {
            const cluster_t cluster = first_cluster(text.substr(length));
            face_t* wanted = face_for(cluster.visible_characters);
            // A different face ends the run before this cluster, which then starts the next run.
            if (face != nullptr && wanted != face) {
                break;
            }
            face = wanted;
            length += cluster.length;
        }
        return {face, length};
    }

    /// A face with all of the characters, else one with the first, else the main face, which then draws its box.
    face_t* face_for(const std::u32string& characters) {
        face_t* main_face = faces_.front().get();
        // The main face comes first, so text it can draw needs no search. A cluster without
        // visible characters passes too and goes to it.
        if (std::ranges::all_of(characters, [&](char32_t character) { return main_face->has(character); })) {
            return main_face;
        }
        // The reference stays valid while the recursive call below adds entries, as std::map does
        // not move its elements. Failures are stored as well, as the face that stands in, so the
        // search is made once for each cluster.
        face_t*& chosen = substitutes_[characters];
        if (chosen == nullptr) {
            chosen = load_face_with(characters);
        }
        if (chosen == nullptr) {
            // Recurses at most once, since the shorter string has one character. A letter with a
            // mark that no face has together goes to a face with the letter.
            chosen = characters.size() > 1 ? face_for(characters.substr(0, 1)) : main_face;
        }
        return chosen;
    }

    face_t* load_face_with(std::u32string_view characters) {
        const std::optional<face_file_t> file = find_face_with(request_, characters);
        if (!file) {
            return nullptr;
        }
        // Different clusters often lead to the same file; it is then shared rather than opened
        // again.
        if (const auto loaded = std::ranges::find(faces_, *file, &face_t::file); loaded != faces_.end()) {
            return loaded->get();
        }
        // Opened at the main face's em size. That is a whole number of at most 2048, so the cast
        // loses nothing.
        std::unique_ptr<face_t> face = face_t::open(*file, request_, static_cast<std::int32_t>(metrics_.em_size));
        return face ? faces_.emplace_back(std::move(face)).get() : nullptr;
    }

    log_font_t request_;
    std::string language_;
    metrics_t metrics_;
    // Held by pointer because substitutes_ and laid-out glyphs point to the faces, which must stay
    // put when the vector grows.
    std::vector<std::unique_ptr<face_t>> faces_; ///< The main face first.
    std::map<std::u32string, face_t*> substitutes_;
};

std::int32_t em_size_of(const log_font_t& request) {
    // Clamping before abs() also covers the lowest integer, which has no positive counterpart. A
    // height of -13 gives 13, -5000 gives 2048, and 0 the default of 16.
    const std::int32_t height = std::clamp(request.height, -font_t::max_em_size, font_t::max_em_size);
    return height != 0 ? std::abs(height) : default_em_size;
}

} // namespace

// The offset of the row just past the last is the number of pixels, 40 for 10 by 4. It reads size,
// which is declared first and so is already set; negative sides become 0 and give an empty
// picture.
bitmap_t::bitmap_t(math::extent_t extent)
    : size{std::max(extent.width, 0), std::max(extent.height, 0)}, coverage(offset(0, size.height)) {}

std::shared_ptr<font_t> font_t::open(const log_font_t& request, std::string_view language) {
    const std::optional<face_file_t> file = find_face(request);
    // The request is passed on beside the file, so that the face can imitate a weight or slant
    // that the file lacks.
    std::unique_ptr<face_t> face = file ? face_t::open(*file, request, em_size_of(request)) : nullptr;
    return face ? std::make_shared<shaped_font_t>(request, language, std::move(face)) : nullptr;
}

} // namespace font
