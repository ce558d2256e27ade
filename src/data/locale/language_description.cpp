/*
 * Translates one language's JSON object into the fields of a description. Each key goes through
 * member_of(), which gives null for an absent one, and then through the take() overload for the
 * field's type, which leaves the field alone when the value does not fit. Values derived from
 * other fields and the default fonts follow once their sources have been read. read_identity()
 * reads just enough to list a language without building its whole description.
 */
#include "data/locale/language_description.h"

#include "platform/font/log_font.h"
#include "platform/math/convert.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <concepts>
#include <limits>
#include <utility>

namespace INTERNATIONAL {
namespace {

// Marks an id that was not stated, so a file that gives 65535 counts as giving none.
constexpr std::uint16_t no_language = 0xFFFF;
constexpr os::code_page_t clocale_code_page = 1252;

// Each take() overwrites a field when the value has the field's type.

void take(bool& field, const picojson::value& value) {
    if (value.is<bool>()) {
        field = value.get<bool>();
    }
}

// bool is integral as well, but the plain overload above wins for it, so a number does not set a
// flag.
template <std::integral T>
void take(T& field, const picojson::value& value) {
    // Tested first because is<double>() also holds for whole numbers, which this way do not pass
    // through a double.
    if (value.is<std::int64_t>()) {
        field = static_cast<T>(value.get<std::int64_t>());
    } else if (value.is<double>()) {
        field = static_cast<T>(math::to_int64(value.get<double>()));
    }
}

void take(float& field, const picojson::value& value) {
    constexpr double limit = std::numeric_limits<float>::max();
    if (value.is<double>()) {
        // Clamped first, since converting a double outside the range of float is undefined.
        field = static_cast<float>(std::clamp(value.get<double>(), -limit, limit));
    }
}

void take(std::u16string& field, const picojson::value& value) {
    if (value.is<std::string>()) {
        field = os::from_utf8(value.get<std::string>());
    }
}

void take(std::array<bool, 2>& flags, const picojson::value& value) {
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // A single value serves both flags. For the array [true], the second get() gives null and
        // that flag keeps its default.
        take(flags[i], value.is<picojson::array>() ? value.get(i) : value);
    }
}

void take(font_list_t& fonts, const picojson::value& value) {
    // Accepts "Arial", {"face": "Arial", "weight": 700} or an array that mixes both forms. Faces
    // are appended in file order, which choose_face() later treats as the order of preference; an
    // entry without a face string is skipped.
    for (const picojson::value& entry :
         value.is<picojson::array>() ? value.get<picojson::array>() : picojson::array{value}) {
        const picojson::value& face = entry.is<picojson::object>() ? member_of(entry, "face") : entry;
        if (face.is<std::string>()) {
            fonts.push_back({face.get<std::string>()});
            take(fonts.back().weight, member_of(entry, "weight"));
        }
    }
}

resource_language_t resource_language_of(std::uint16_t langid) {
    switch (langid) {
    case 1041: return resource_language_t::japanese;
    case 2052:
    case 4100: return resource_language_t::simplified_chinese;
    case 1028:
    case 3076:
    case 5124:
    case 31748: return resource_language_t::traditional_chinese;
    default: return resource_language_t::english;
    }
}

void read_names(LocalizeInfo& info, const picojson::value& language) {
    take(info.caption, member_of(language, "caption"));
    take(info.tag, member_of(language, "tag"));
    take(info.langid, member_of(language, "langid"));
    take(info.codepage, member_of(language, "codepage"));
    // These values are derived, so the reads above must be done: the tag "jp" gives the folder
    // lang_jp.
    info.folder = u"lang_" + info.tag;
    info.lcid = info.langid;
    info.resource_language = resource_language_of(info.langid);

    std::u16string clocale = u"ENU_USA";
    take(clocale, member_of(language, "clocale"));
    const std::string base = os::to_narrow(clocale, clocale_code_page);
    // With the default locale and code page 1252, the two names are ENU_USA.1252 and ENU_USA.UTF8.
    info.clocale_ansi = base + "." + std::to_string(info.codepage);
    info.clocale_utf8 = base + ".UTF8";
}

void read_text_rules(LocalizeInfo& info, const picojson::value& language) {
    take(info.wrap, member_of(language, "wrap"));
    take(info.worddivider, member_of(language, "worddivider"));
    take(info.halfwidth, member_of(language, "halfwidth"));
    take(info.density, member_of(language, "density"));
    take(info.space, member_of(language, "space"));
}

void read_fonts(LocalizeInfoEx& info, const picojson::value& font) {
    take(info.monomessage, member_of(font, "monomessage"));
    take(info.monointerfacem, member_of(font, "monointerfacem"));
    take(info.condensedinterfacep, member_of(font, "condensedinterfacep"));
    take(info.charset, member_of(font, "charset"));
    take(info.consolesize, member_of(font, "consolesize"));
    take(info.proportional, member_of(font, "proportional"));
    take(info.condensed, member_of(font, "condensed"));
    take(info.traditional, member_of(font, "traditional"));
    take(info.monospace, member_of(font, "monospace"));
    take(info.monospace_wo_anti, member_of(font, "monospace_wo_anti"));
    take(info.console, member_of(font, "console"));
    take(info.monostep, member_of(font, "monostep"));
}

void fill_default_fonts(LocalizeInfoEx& info) {
    // Touches empty lists only, so faces given by the language file stay.
    const auto fill = [](font_list_t& fonts, font_list_t defaults) {
        if (fonts.empty()) {
            fonts = std::move(defaults);
        }
    };
    // Other charsets get no faces here. A list that stays empty makes choose_face() return an
    // entry without a name.
    if (info.charset == ANSI_CHARSET) {
        fill(info.condensed, {{"Segoe UI"}});
        fill(info.proportional, {{"Trebuchet MS"}});
        fill(info.traditional, {{"Georgia"}});
        fill(info.monospace, {{"Lucida Console"}});
    }
    // The order sets the preference: monospace counts only when monospace_wo_anti is empty, and by
    // now it may hold the default from above.
    fill(info.console, info.monospace_wo_anti);
    fill(info.console, info.monospace);
}

} // namespace

LocalizeInfoEx read_description(const picojson::value& language) {
    LocalizeInfoEx info;
    read_names(info, language);
    read_text_rules(info, language);
    read_fonts(info, member_of(language, "font"));
    fill_default_fonts(info);
    return info;
}

LocalizeInfoEx builtin_description() {
    LocalizeInfoEx info;
    // Has to precede fill_default_fonts(), which would otherwise give console the monospace faces.
    info.console = {{"Consolas"}};
    fill_default_fonts(info);
    return info;
}

std::optional<language_identity_t> read_identity(const picojson::value& language) {
    language_identity_t identity{.entry = {.langid = no_language}};
    take(identity.entry.langid, member_of(language, "langid"));
    take(identity.entry.caption, member_of(language, "caption"));
    take(identity.tag, member_of(language, "tag"));
    if (identity.entry.langid == no_language || identity.entry.caption.empty() || identity.tag.empty()) {
        return std::nullopt;
    }
    return identity;
}

std::uint16_t read_language_id(const picojson::value& value) {
    // Stays 0 for an object or a string, which is how follow_alias() tells a description from a
    // numeric alias.
    std::uint16_t id = 0;
    take(id, value);
    return id;
}

} // namespace INTERNATIONAL
