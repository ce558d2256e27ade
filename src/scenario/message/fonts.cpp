/*
 * Works out the sizes of message text from the screen settings, makes its fonts, and keeps
 * recently used ones in a small cache. Callers look a style up with FindCachedFont, add what they
 * had to make, and trim afterwards. The order of font_cache is the order of use, which trimming
 * relies on.
 */
#include "scenario/message/fonts.h"

#include "platform/math/convert.h"
#include "settings/message_window.h"
#include "settings/screen.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

namespace scenario {
namespace {

constexpr double font_size_factor = 1.1;
constexpr double line_height_factor = 1.45;
constexpr std::ptrdiff_t cached_font_limit = 4;

struct cached_font_t {
    /// As it was asked for: a font fills in and changes parts of its own description.
    text_style_t style;
    font_ptr font;
};

/// The one that was used last comes last.
std::vector<cached_font_t> font_cache;

// The default is read at the time of the call, so a style with height 0 follows the settings.
std::int32_t height_of(const text_style_t& style) {
    return style.font.height != 0 ? style.font.height : message_font_size();
}

} // namespace

std::int32_t message_font_size() {
    return math::to_int(settings::screen().base_font_height * font_size_factor);
}

std::int32_t message_line_height() {
    return math::to_int(message_font_size() * line_height_factor);
}

std::int32_t line_height_for(std::int32_t font_size) {
    // If the default size is 20 with lines of 29, text of size 30 gets lines of 39.
    return math::wrapping_add(font_size, message_line_height() - message_font_size());
}

text_style_t default_text_style() {
    text_style_t style = settings::message_font();
    style.font.height = message_font_size();
    return style;
}

bool SameStyle(const text_style_t& style, const text_style_t& other) {
    const auto look = [](const text_style_t& of) {
        return std::tie(of.flags, of.font.weight, of.font.italic, of.font.underline, of.font.strike_out,
                        of.font.face_name);
    };
    return height_of(style) == height_of(other) && look(style) == look(other);
}

font_ptr FontForStyle(text_style_t style) {
    style.font.height = height_of(style);
    return D3DFont::CreateFromDesc(style).object;
}

font_ptr make_ruby_font() {
    text_style_t style = default_text_style();
    // Multiplied before dividing, as 4 / 9 in integers would be 0. A height of 27 gives 12.
    style.font.height = 4 * style.font.height / 9;
    return FontForStyle(std::move(style));
}

font_ptr FindCachedFont(const text_style_t& style) {
    const auto found =
        std::ranges::find_if(font_cache, [&](const cached_font_t& cached) { return SameStyle(style, cached.style); });
    if (found == font_cache.end()) {
        return nullptr;
    }
    // Moves the entry to the end and keeps the order of the rest: A, B, C becomes B, C, A after A
    // is found.
    std::rotate(found, std::next(found), font_cache.end());
    return font_cache.back().font;
}

void AddCachedFont(text_style_t style, font_ptr font) {
    // Neither looks for the same style nor trims, so the cache may exceed its limit until
    // TrimFontCache is called.
    font_cache.push_back({std::move(style), std::move(font)});
}

void TrimFontCache() {
    if (std::ssize(font_cache) > cached_font_limit) {
        // The front holds the entries unused for longest: of six, the first two go.
        font_cache.erase(font_cache.begin(), font_cache.end() - cached_font_limit);
    }
}

void ReleaseFontCache() {
    font_cache.clear();
}

} // namespace scenario
