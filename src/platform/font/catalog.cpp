/*
 * Answers questions about installed outline fonts by handing patterns to fontconfig. A query first
 * builds a catalog_t, whose lock covers the fontconfig calls and the reading of their results, and
 * then either lists the faces that match a pattern or sorts them by closeness to a request.
 * Results are copied into strings and numbers of their own before the lock goes. Keep the
 * catalog_t declared ahead of patterns and sets, so that these are destroyed while the lock is
 * still held.
 */
#include "platform/font/catalog.h"

#include <fontconfig/fontconfig.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

namespace font {
namespace {

// The destroying function is a template argument, so the deleter holds no state. unique_ptr skips
// it for a null pointer, which a failed fontconfig call may leave.
template <auto Destroy>
struct destroyer_t {
    void operator()(auto* object) const { Destroy(object); }
};

using config_t = std::unique_ptr<FcConfig, destroyer_t<FcConfigDestroy>>;
using pattern_t = std::unique_ptr<FcPattern, destroyer_t<FcPatternDestroy>>;
using pattern_set_t = std::unique_ptr<FcFontSet, destroyer_t<FcFontSetDestroy>>;
using object_set_t = std::unique_ptr<FcObjectSet, destroyer_t<FcObjectSetDestroy>>;

/// The system's fonts, locked for as long as this lives.
class catalog_t {
public:
    // Loads on the first call and keeps the result until exit, so fonts installed meanwhile do not
    // show up. Being a member, it can be reached only by a caller that holds the lock.
    [[nodiscard]] FcConfig* config() const {
        static const config_t loaded(FcInitLoadConfigAndFonts());
        return loaded.get();
    }

private:
    // One mutex for all catalog_t objects. It is not recursive: a function that holds a catalog_t
    // must not call another that builds one, such as family_styles().
    static inline std::mutex mutex;
    std::scoped_lock<std::mutex> lock_{mutex};
};

// What a character set asks of fontconfig: a language tag to look for, and the suffix that
// completes a fallback family's name.
struct script_t {
    std::uint8_t charset;
    const char* language;
    const char* region; ///< Of the fallback family.
};

// The fallback names need a region even for Latin text, so "Noto Sans CJK " becomes "Noto Sans CJK
// JP" here.
constexpr script_t latin{ANSI_CHARSET, "en", "JP"};
constexpr std::array scripts{
    script_t{SHIFTJIS_CHARSET, "ja", "JP"},
    script_t{HANGUL_CHARSET, "ko", "KR"},
    script_t{GB2312_CHARSET, "zh-cn", "SC"},
    script_t{CHINESEBIG5_CHARSET, "zh-tw", "TC"},
};

// Any character set outside the table, DEFAULT_CHARSET among them, is treated as Latin.
script_t script_of(std::uint8_t charset) {
    const auto* found = std::ranges::find(scripts, charset, &script_t::charset);
    return found != scripts.end() ? *found : latin;
}

// The fallback ends in a space because ranked_faces() appends the region directly: "Noto Serif CJK
// " and "KR" give "Noto Serif CJK KR".
struct substitute_t {
    const char* fallback; ///< Lacks its region.
    const char* generic;
};

// The fallback family serves Latin text too: its letters are about as narrow as those that menus are laid out for,
// and its fixed-pitch ones fill exactly half a cell.
substitute_t substitute_for(std::uint8_t pitch_and_family) {
    // The byte packs two values: the pitch in the low two bits and the family in the high four,
    // hence the separate masks.
    constexpr int pitch_mask = 0x03;
    constexpr int family_mask = 0xF0;
    // Tested first, so a fixed pitch outweighs the family: FIXED_PITCH | FF_ROMAN gets the
    // monospaced face, not the serif one.
    if ((pitch_and_family & pitch_mask) == FIXED_PITCH || (pitch_and_family & family_mask) == FF_MODERN) {
        return {"Noto Sans Mono CJK ", "monospace"};
    }
    if ((pitch_and_family & family_mask) == FF_ROMAN) {
        return {"Noto Serif CJK ", "serif"};
    }
    return {"Noto Sans CJK ", "sans-serif"};
}

// fontconfig copies the string, so a temporary will do. Adding a property again appends a value,
// and earlier values are preferred; ranked_faces() relies on this for its families.
void add_text(FcPattern* pattern, const char* property, const std::string& text) {
    FcPatternAddString(pattern, property, reinterpret_cast<const FcChar8*>(text.c_str()));
}

void add_family(FcPattern* pattern, std::u16string_view family) {
    std::string name;
    icu::UnicodeString(family.data(), static_cast<std::int32_t>(family.size())).toUTF8String(name);
    add_text(pattern, FC_FAMILY, name);
}

// The text belongs to the pattern and must be copied before the pattern goes. Only the first value
// is read, so a family named in several languages yields one name; a missing property yields "".
const char* text_of(const FcPattern* pattern, const char* property) {
    FcChar8* text = nullptr;
    return FcPatternGetString(pattern, property, 0, &text) == FcResultMatch ? reinterpret_cast<const char*>(text) : "";
}

std::u16string wide_text_of(const FcPattern* pattern, const char* property) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(text_of(pattern, property));
    return {text.getBuffer(), static_cast<std::size_t>(text.length())};
}

int number_of(const FcPattern* pattern, const char* property, int fallback) {
    int number = 0;
    return FcPatternGetInteger(pattern, property, 0, &number) == FcResultMatch ? number : fallback;
}

// fontconfig has a weight scale of its own, on which bold is 200; this converts to the scale of
// FW_BOLD, where it is 700. A weight that is not a single number, such as a variable font's range,
// counts as regular.
std::int32_t weight_of(const FcPattern* pattern) {
    return FcWeightToOpenType(number_of(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR));
}

// Oblique faces count as italic too, and a face that states no slant counts as upright.
bool is_italic(const FcPattern* pattern) {
    return number_of(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
}

bool is_outline(const FcPattern* pattern) {
    FcBool outline = FcFalse;
    return FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

// With no characters the test passes for any face that has a character set, which is how
// find_face() accepts the closest one.
bool has_all(const FcPattern* pattern, std::u32string_view characters) {
    FcCharSet* covered = nullptr;
    return FcPatternGetCharSet(pattern, FC_CHARSET, 0, &covered) == FcResultMatch &&
           std::ranges::all_of(characters, [&](char32_t character) { return FcCharSetHasChar(covered, character); });
}

// Views the set without owning it, so the set must outlive the span. A null set becomes an empty
// span, and loops over it simply do nothing.
std::span<FcPattern* const> members(const pattern_set_t& set) {
    return set ? std::span<FcPattern* const>(set->fonts, static_cast<std::size_t>(set->nfont))
               : std::span<FcPattern* const>();
}

pattern_t outline_pattern() {
    pattern_t pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    return pattern;
}

pattern_set_t list(const catalog_t& catalog, const pattern_t& pattern) {
    // The faces listed carry these properties alone. A caller that needs another, such as FC_FILE,
    // must add it here or it will read as missing.
    const object_set_t wanted(FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr));
    return pattern_set_t(FcFontList(catalog.config(), pattern.get(), wanted.get()));
}

/// Every face, the closest to the request first.
pattern_set_t ranked_faces(const catalog_t& catalog, const log_font_t& request) {
    const script_t script = script_of(request.charset);
    const substitute_t substitute = substitute_for(request.pitch_and_family);
    const pattern_t pattern = outline_pattern();
    if (!request.face_name.empty()) {
        add_family(pattern.get(), request.face_name);
    }
    // The families are added in order of preference: the requested name, the regional fallback,
    // then the generic name. HANGUL_CHARSET with FF_ROMAN gives "Noto Serif CJK KR", then "serif",
    // with the language "ko".
    add_text(pattern.get(), FC_FAMILY, std::string(substitute.fallback) + script.region);
    add_text(pattern.get(), FC_FAMILY, substitute.generic);
    add_text(pattern.get(), FC_LANG, script.language);
    // Zero or less means no preference and becomes FW_NORMAL; the rest is held to 100 to 900, so
    // 1000 becomes 900.
    const std::int32_t weight = request.weight > 0 ? std::clamp(request.weight, FW_THIN, FW_HEAVY) : FW_NORMAL;
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Sorting expects both substitutions first: the configuration's own rules, then defaults for
    // what is still unset.
    FcConfigSubstitute(catalog.config(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFalse keeps faces that add no new characters. Trimming could lose an answer: if one face
    // has A, the next B and a third both, the third would be dropped, though only it can draw A
    // and B together.
    return pattern_set_t(FcFontSort(catalog.config(), pattern.get(), FcFalse, nullptr, &result));
}

} // namespace

bool is_installed(std::u16string_view family) {
    return !family_styles(family).empty();
}

std::vector<std::u16string> installed_families(std::uint8_t charset) {
    const catalog_t catalog;
    const pattern_t pattern = outline_pattern();
    // DEFAULT_CHARSET sets no language and so lists every outline family.
    if (charset != DEFAULT_CHARSET) {
        add_text(pattern.get(), FC_LANG, script_of(charset).language);
    }
    const pattern_set_t faces = list(catalog, pattern);
    // Faces of one family share a name, so the set leaves one entry for each and puts them in
    // order.
    std::set<std::u16string> names;
    for (const FcPattern* face : members(faces)) {
        names.insert(wide_text_of(face, FC_FAMILY));
    }
    return {names.begin(), names.end()};
}

std::vector<style_t> family_styles(std::u16string_view family) {
    if (family.empty()) {
        return {};
    }
    const catalog_t catalog;
    const pattern_t pattern = outline_pattern();
    add_family(pattern.get(), family);
    const pattern_set_t faces = list(catalog, pattern);
    std::vector<style_t> styles;
    for (const FcPattern* face : members(faces)) {
        // A request names only a weight and a slant, so styles that differ in nothing else are one. The plainest
        // name ("Bold", not "Condensed Bold") is the one that such a request finds.
        styles.push_back({wide_text_of(face, FC_STYLE), weight_of(face), is_italic(face)});
    }
    // The sort puts equal looks side by side with the preferred name first, and unique keeps the
    // first of each run. Of "Condensed Bold" and "Bold", both upright at 700, the shorter "Bold"
    // survives. An unnamed style loses to any named one.
    const auto look = [](const style_t& style) { return std::pair(style.italic, style.weight); };
    std::ranges::sort(styles, {}, [&](const style_t& style) {
        return std::tuple(look(style), style.name.empty(), style.name.size(), style.name);
    });
    styles.erase(std::ranges::unique(styles, {}, look).begin(), styles.end());
    return styles;
}

std::optional<face_file_t> find_face(const log_font_t& request) {
    return find_face_with(request, {});
}

std::optional<face_file_t> find_face_with(const log_font_t& request, std::u32string_view characters) {
    const catalog_t catalog;
    const pattern_set_t faces = ranked_faces(catalog, request);
    for (const FcPattern* face : members(faces)) {
        // Sorting merely prefers outline fonts where listing requires them, so bitmap fonts can
        // still turn up and are passed over here.
        if (is_outline(face) && has_all(face, characters)) {
            return face_file_t{.family = wide_text_of(face, FC_FAMILY),
                               .path = text_of(face, FC_FILE),
                               .index = number_of(face, FC_INDEX, 0),
                               .weight = weight_of(face),
                               .italic = is_italic(face)};
        }
    }
    return std::nullopt;
}

} // namespace font

std::u16string PickInstalledFontFamily(std::span<const std::u16string> names) {
    // The search stops short of the last name, and find_if returns that end when nothing matches,
    // so dereferencing it gives the fallback. The empty case is split off because end() - 1 would
    // not exist. Each test takes the catalog's lock anew.
    return names.empty() ? std::u16string() : *std::find_if(names.begin(), names.end() - 1, font::is_installed);
}
