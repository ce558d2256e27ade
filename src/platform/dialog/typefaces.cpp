/*
 * Collects the characters that texts use and builds an ImGui font atlas of just those with
 * FreeType. face() registers a text with the entry of the requested font, where want() assigns a
 * new character to the first font file that has it, and marks the atlas outdated. build() then
 * lets the entries add their files, builds the atlas and evens out the line metrics, in that
 * order. It replaces the ImFont objects, so an earlier typeface_t is no longer usable, and
 * generation_ tells caches to start over.
 */
#include "platform/dialog/typefaces.h"

#include "platform/dialog/appearance.h"
#include "platform/dialog/font_file.h"
#include "platform/os/code_page.h"
#include "platform/os/unicode.h"

#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace dialog {
namespace {

// The em size as a share of the line height: a line of 32 pixels gets an em of 26.
constexpr float em_per_line = 0.8125f;
/// How far the baseline lies below the middle of the line, in ems.
constexpr float baseline_drop = 0.36f;

// Matches both halves of a pair, 0xD800 to 0xDFFF, as the mask keeps the top five bits.
bool is_surrogate(char16_t unit) {
    return (unit & 0xF800) == 0xD800;
}

// The fallback rule for when os::line_break_positions gives nothing. A space is in never_first, so
// in a run of spaces the break comes only after the last one. A surrogate may not begin a line,
// which keeps pairs whole here.
bool may_break_between(char16_t before, char16_t after) {
    constexpr char16_t first_cjk = 0x2E80;
    constexpr std::u16string_view never_first = u" 、。，．・：；？！）」』】〉》ーっゃゅょッャュョ…,.:;?!)";
    constexpr std::u16string_view never_last = u"（「『【〈《(";
    return (before == u' ' || before >= first_cjk || after >= first_cjk) && !is_surrogate(after) &&
           never_first.find(after) == never_first.npos && never_last.find(before) == never_last.npos;
}

/// The dialogs' language, for its line breaking rules.
std::string_view language_tag() {
    switch (appearance().language) {
    case language_t::english: return "en";
    case language_t::japanese: return "ja";
    case language_t::simplified_chinese: return "zh-Hans";
    case language_t::traditional_chinese: return "zh-Hant";
    }
    return "en";
}

/// Where a line may begin again, before each index of the paragraph.
std::vector<bool> break_chances(std::u16string_view text) {
    // One element more than the text has, because a reported position may be the end of the text.
    std::vector<bool> chances(text.size() + 1, false);
    if (const std::optional<std::vector<int>> positions = os::line_break_positions(text, language_tag())) {
        for (const int position : *positions) {
            chances[static_cast<std::size_t>(position)] = true;
        }
        return chances;
    }
    for (std::size_t index = 1; index < text.size(); ++index) {
        chances[index] = may_break_between(text[index - 1], text[index]);
    }
    return chances;
}

/// How much of a paragraph goes on its first line; at least one character. A word, or a Japanese phrase, longer than
/// the line is broken where the line is full.
std::size_t first_line_length(const ImFont& font, std::u16string_view text, float width) {
    const std::vector<bool> chances = break_chances(text);
    std::size_t last_break = 0;
    float used = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // The chance is noted before the width is tested, so a break right in front of the
        // character that overflows still counts.
        if (index > 0 && chances[index]) {
            last_break = index;
        }
        used += font.GetCharAdvance(text[index]);
        // Spaces may hang over the edge, since wrap() trims them. With advances of 10 and a width
        // of 45, "the cat" overflows at c with 50, and the result is 4, the break before c.
        // Requiring index > 0 yields at least one character of a non-empty text, without which
        // wrap() would never finish.
        if (used > width && index > 0 && text[index] != u' ') {
            return last_break > 0 ? last_break : index;
        }
    }
    return text.size();
}

} // namespace

float typeface_t::line_height() const {
    return font->FontSize;
}

float typeface_t::width_of(std::string_view utf8) const {
    return utf8.empty() ? 0 : font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, utf8.data(), utf8.data() + utf8.size()).x;
}

std::vector<std::string> typeface_t::wrap(std::u16string_view text, float width) const {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::u16string_view paragraph = text.substr(0, text.find(u'\n'));
        // Takes the line feed along, except after the last paragraph, which may have none. A final
        // line feed therefore adds no empty line.
        text.remove_prefix(std::min(paragraph.size() + 1, text.size()));
        if (paragraph.ends_with(u'\r')) {
            paragraph.remove_suffix(1);
        }
        // The body runs once even for an empty paragraph, so a blank line in the text stays a
        // blank line.
        do {
            const std::u16string_view line = paragraph.substr(0, first_line_length(*font, paragraph, width));
            // For a line of spaces alone the search gives npos, and adding 1 wraps to 0, which
            // leaves an empty string.
            lines.push_back(os::to_utf8(line.substr(0, line.find_last_not_of(u' ') + 1)));
            paragraph.remove_prefix(line.size());
        } while (!paragraph.empty());
    }
    return lines;
}

/// One requested font: its own face, and the faces that supply what that lacks.
class typefaces_t::entry_t {
public:
    explicit entry_t(font::log_font_t request) : request(std::move(request)) {
        add_source(font::find_face(this->request));
        for (char16_t character = u' '; character <= u'~'; ++character) {
            want(character);
        }
    }

    /// True when the character is new.
    bool want(char16_t character) {
        if (character < u' ' || is_surrogate(character) || wanted_[character]) {
            return false;
        }
        // Marked before the search, so a character that no face supplies is not looked for again
        // on every call.
        wanted_.set(character);
        auto source = std::ranges::find_if(sources_, [&](const source_t& each) { return each.file->has(character); });
        if (source == sources_.end()) {
            if (!add_source(font::find_face_with(request, std::u32string(1, character)))) {
                return false;
            }
            source = sources_.end() - 1;
        }
        // Goes in front of the closing 0, as a range of one character.
        source->ranges.insert(source->ranges.end() - 1, {character, character});
        return true;
    }

    void add_to(ImFontAtlas& atlas, float scale) {
        // The height's sign is dropped and the size limited before scaling: -12 at a scale of 1.5
        // gives 18 pixels, and -4 at a scale of 2 gives 8 * 2 = 16.
        line_height_ = std::round(static_cast<float>(std::clamp(std::abs(request.height), 8, 96)) * scale);
        font = nullptr;
        for (const source_t& source : sources_) {
            if (source.ranges.size() == 1) {
                continue;
            }
            ImFontConfig config;
            config.FontData = source.file->bytes().data();
            config.FontDataSize = static_cast<int>(source.file->bytes().size());
            config.FontNo = source.file->index();
            config.SizePixels = std::round(line_height_ * em_per_line * source.file->height_in_ems());
            // The atlas keeps this pointer and reads it in Build(), so want() must not grow the
            // ranges in between.
            config.GlyphRanges = source.ranges.data();
            // The first file used creates the font; the later ones add their glyphs to it.
            config.MergeMode = font != nullptr;
            config.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
            font = atlas.AddFont(&config);
            // Said only now, because the atlas copies a file that it is told it does not own.
            atlas.ConfigData.back().FontDataOwnedByAtlas = false;
        }
        if (!font) {
            font = atlas.AddFontDefault();
        }
    }

    /// Faces differ widely in the room that they leave above and below; every font gets the same line here.
    void set_line() {
        const float baseline = std::round(line_height_ * (0.5f + em_per_line * baseline_drop));
        const float shift = baseline - std::round(font->Ascent);
        for (ImFontGlyph& glyph : font->Glyphs) {
            glyph.Y0 += shift;
            glyph.Y1 += shift;
        }
        font->FontSize = line_height_;
        font->Ascent = baseline;
        font->Descent = baseline - line_height_;
    }

    const font::log_font_t request;
    /// Null until the atlas is built.
    ImFont* font = nullptr;

private:
    struct source_t {
        std::unique_ptr<font_file_t> file;
        /// Pairs of first and last character, then 0.
        std::vector<ImWchar> ranges{0};
    };

    bool add_source(const std::optional<font::face_file_t>& location) {
        std::unique_ptr<font_file_t> file = location ? font_file_t::open(*location) : nullptr;
        if (!file) {
            return false;
        }
        sources_.push_back({std::move(file)});
        return true;
    }

    // In order of preference: the first file that has a character supplies it.
    std::vector<source_t> sources_;
    std::bitset<0x10000> wanted_;
    float line_height_ = 0;
};

typefaces_t::typefaces_t(float scale) : scale_(scale), atlas_(std::make_unique<ImFontAtlas>()) {
    atlas_->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas_->Flags = ImFontAtlasFlags_NoMouseCursors;
    entries_.push_back(std::make_unique<entry_t>(standard_font()));
    build();
}

typefaces_t::~typefaces_t() = default;

// An entry added here has no font until the next build, so the standard font stands in for it. The
// constructor builds at once, which is why that one is there.
typeface_t typefaces_t::face(std::u16string_view text, const std::optional<font::log_font_t>& font) {
    auto entry = !font ? entries_.begin() : std::ranges::find(entries_, *font, &entry_t::request);
    if (entry == entries_.end()) {
        entry = entries_.insert(entry, std::make_unique<entry_t>(*font));
        outdated_ = true;
    }
    for (const char16_t character : text) {
        // The compound assignment does not short-circuit, so the remaining characters are
        // registered even after a new one is found.
        outdated_ |= (*entry)->want(character);
    }
    return {(*entry)->font ? (*entry)->font : entries_.front()->font};
}

typeface_t typefaces_t::ready_face(std::u16string_view text) {
    (void)face(text);
    build();
    return {entries_.front()->font};
}

void typefaces_t::build() {
    if (!std::exchange(outdated_, false)) {
        return;
    }
    atlas_->Clear();
    for (const auto& entry : entries_) {
        // Sets new font pointers in place of those that Clear() has just made invalid.
        entry->add_to(*atlas_, scale_);
    }
    atlas_->Build();
    for (const auto& entry : entries_) {
        entry->set_line();
    }
    ++generation_;
}

} // namespace dialog
