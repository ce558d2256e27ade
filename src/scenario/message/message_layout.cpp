/*
 * Turns a message into placed glyphs and draws them. The typesetter gathers pieces up to a line
 * break or the end of the message, because where a line ends depends on the segments after it. It
 * then asks fit_line for each line in turn and places the contents from left to right, with
 * readings above their bases. The result holds fonts, colours and positions, so the two drawing
 * functions can repeat it without a new layout.
 */
#include "scenario/message/message_layout.h"

#include "foundation/strings/graphemes.h"
#include "scenario/message/fonts.h"
#include "scenario/message/line_breaks.h"
#include "scenario/message/message_text.h"

#include <algorithm>
#include <cmath>

namespace scenario {
namespace {

using piece_kind_t = message_piece_t::kind_t;
using glyph_kind_t = placed_glyph_t::kind_t;

template <class Visit>
void for_each_grapheme(std::u16string_view text, Visit visit) {
    // One code unit is one grapheme, so the common case needs no search for boundaries.
    if (text.size() == 1) {
        visit(text);
        return;
    }
    GRAPHEME::EnumGraphemes(text, [&](const GRAPHEME::SSEGMENT& grapheme) {
        visit(grapheme.of(text));
        return true;
    });
}

struct measure_t {
    double width = 0;
    std::int32_t count = 0;
};

measure_t measure(const D3DFont& font, std::u16string_view text) {
    measure_t total;
    for_each_grapheme(text, [&](std::u16string_view grapheme) {
        total.width += font.advance_of(grapheme);
        ++total.count;
    });
    return total;
}

/// A font of another size gets as many whole characters as fit the same width.
line_room_t room_for(const text_format_t& format) {
    const std::int64_t size = std::max(format.font->height(), 1);
    // Dividing before multiplying rounds down to whole characters. If the default size is 24, 28
    // columns give 30 * 24 = 720; a font of 32 gets 22 characters, so 704, and 704 + 48 = 752 for
    // a hanging end.
    const std::int64_t width = (std::int64_t{format.columns} + 2) * message_font_size() / size * size;
    return {static_cast<double>(width), static_cast<double>(width + size * 150 / 100)};
}

/// How far above its base a reading lies: a little more than its height, in a curve fitted by eye.
std::int32_t ruby_rise(std::int32_t ruby_height) {
    // A height of 10 gives about 12512.4 - 12500, so 12.
    return math::to_int(12483.65 * std::pow(ruby_height, 0.001)) - 12500;
}

// Keeps a reference to the format, which must outlive it. finish() moves the result out, so one
// object serves one message.
class typesetter_t {
public:
    explicit typesetter_t(const text_format_t& format)
        : format_(format), room_(room_for(format)), color_(format.color), pen_(format.origin.x), y_(format.origin.y) {}

    void take(const message_piece_t& piece) {
        if (piece.kind == piece_kind_t::line_break) {
            // An empty run places nothing, so two breaks in a row leave a blank line.
            FlushMessageLine();
            new_line();
        } else if (piece.kind == piece_kind_t::color) {
            const bool ignored = (format_.font->style.flags & text_flags::ignore_colors) != 0;
            // Affects the pieces that follow; those already waiting carry their own colour. The
            // run is not flushed, so a colour change inside a word does not let the line end
            // there.
            color_ = ignored ? format_.color : read_color_tag(piece.text, format_.color);
        } else {
            AddMessageSegment(piece);
        }
    }

    laid_out_text_t finish() {
        FlushMessageLine();
        // Must be read before new_line, which sends the pen back to the left edge.
        result_.end = {math::to_int(pen_), y_};
        new_line();
        result_.next_y = y_;
        return std::move(result_);
    }

private:
    struct content_t {
        message_piece_t piece;
        gfx::color_t color;
    };

    void AddMessageSegment(const message_piece_t& piece) {
        const D3DFont& font = *format_.font;
        if (piece.kind == piece_kind_t::icon) {
            // Not glued, so a line may end before an icon.
            segments_.push_back({.width = font.icon_advance()});
        } else {
            const std::u16string_view previous = contents_.empty() ? u"" : contents_.back().piece.text;
            segments_.push_back(make_line_segment(rules_, previous, piece.text, measure(font, piece.text).width));
        }
        contents_.push_back({piece, color_});
    }

    void FlushMessageLine() {
        std::vector<std::u16string_view> texts;
        for (const content_t& content : contents_) {
            // One mark in place of the tag keeps its letters and digits out of the search for
            // phrases.
            texts.push_back(content.piece.kind == piece_kind_t::icon ? object_mark : content.piece.text);
        }
        keep_phrases(rules_, segments_, texts);
        for (std::size_t next = 0; next < segments_.size();) {
            // Moves down only between the lines of a run. After the last one the pen stays behind
            // its final glyph, where finish() and the line break expect it.
            if (next > 0) {
                new_line();
            }
            // The span is not empty here, so at least one segment is taken and the loop ends.
            const line_fit_t fit = fit_line(std::span(segments_).subspan(next), room_);
            result_.overflows = result_.overflows || fit.overflows;
            for (const std::size_t end = next + fit.count; next < end; ++next) {
                place(contents_[next], segments_[next].width);
            }
        }
        segments_.clear();
        contents_.clear();
    }

    void new_line() {
        pen_ = format_.origin.x;
        y_ = math::wrapping_add(y_, line_height_for(format_.font->height()));
    }

    void place(const content_t& content, double width) {
        const auto& [piece, color] = content;
        if (piece.kind == piece_kind_t::icon) {
            add({glyph_kind_t::icon, {math::to_int(pen_), y_}, format_.font, color, std::u16string(piece.text)});
        } else {
            add_run({glyph_kind_t::text, {0, y_}, format_.font, color, {}}, piece.text, pen_, 0);
        }
        if (!piece.reading.empty() && format_.ruby_font) {
            place_ruby(piece.reading, color, width);
        }
        // Comes after the reading, which is placed from the start of its base. The pen keeps its
        // fractions and only glyph positions are rounded, so the errors do not add up along the
        // line.
        pen_ += width;
    }

    /// Spread over a wider base, and centred on a narrower one.
    void place_ruby(std::u16string_view reading, gfx::color_t color, double base_width) {
        const font_ptr& font = format_.ruby_font;
        const auto [width, count] = measure(*font, reading);
        // A base of 60 under two characters of 30 in all leaves 30, so a gap of 10 goes before,
        // between and after them. A base of 20 leaves -10, so the reading starts 5 to the left of
        // it, without gaps.
        const double spare = base_width - width;
        const double spacing = std::max(spare, 0.0) / (count + 1);
        add_run({glyph_kind_t::ruby, {0, y_ - ruby_rise(font->height())}, font, color, {}}, reading,
                pen_ + (spare > 0 ? spacing : spare / 2), spacing);
    }

    void add_run(placed_glyph_t glyph, std::u16string_view text, double x, double spacing) {
        for_each_grapheme(text, [&](std::u16string_view grapheme) {
            glyph.at.x = math::to_int(x);
            glyph.text = grapheme;
            add(glyph);
            x += glyph.font->advance_of(grapheme) + spacing;
        });
    }

    void add(placed_glyph_t glyph) {
        result_.characters += glyph.kind == glyph_kind_t::ruby ? 0 : 1;
        result_.glyphs.push_back(std::move(glyph));
    }

    /// Stands for an icon among the words.
    static constexpr std::u16string_view object_mark = u"\uFFFC";

    const text_format_t& format_;
    const break_rules_t rules_ = language_break_rules();
    const line_room_t room_;
    gfx::color_t color_;
    double pen_;
    std::int32_t y_;
    /// Since the last line break, side by side.
    std::vector<line_segment_t> segments_;
    // Matches segments_ entry for entry. Both are filled and cleared together, because
    // FlushMessageLine uses one index for the two.
    std::vector<content_t> contents_;
    laid_out_text_t result_;
};

void draw_glyph(const placed_glyph_t& glyph, math::point_t at, gfx::color_t color,
                std::span<const math::vec2_t> offsets) {
    // An icon's text is its tag, which the font has to read. Other text is drawn with tags off, so
    // a bracket in it shows as a bracket.
    font_style_t style{.flags = glyph.kind == glyph_kind_t::icon ? 0 : text_flags::no_tags, .color = color};
    glyph.font->Draw(at.x, at.y, glyph.text, style, offsets);
}

} // namespace

laid_out_text_t LayoutMessageText(std::u16string_view message, const text_format_t& format) {
    typesetter_t typesetter(format);
    for_each_piece(message, format.font->style.flags, [&](const message_piece_t& piece) { typesetter.take(piece); });
    return typesetter.finish();
}

void draw_glyphs(std::span<const placed_glyph_t> glyphs, math::point_t shift, std::uint8_t alpha) {
    for (const placed_glyph_t& glyph : glyphs) {
        // Scales the glyph's own alpha instead of replacing it: 128 at an alpha of 128 gives 16384
        // / 255 = 64.
        draw_glyph(glyph, glyph.at + shift, gfx::with_alpha(glyph.color, gfx::alpha_of(glyph.color) * alpha / 255u),
                   {});
    }
}

void draw_glyph_shapes(std::span<const placed_glyph_t> glyphs, gfx::color_t color,
                       std::span<const math::vec2_t> offsets) {
    for (const placed_glyph_t& glyph : glyphs) {
        if (glyph.kind != glyph_kind_t::icon) {
            // The glyph's own colour and alpha give way to the given colour.
            draw_glyph(glyph, glyph.at, color, offsets);
        }
    }
}

} // namespace scenario
