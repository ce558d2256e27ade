/*
 * Finds the language files beside the program, merges them into one table keyed by language id,
 * and picks and reads the language to use. Problems are gathered in a separate report, whose lists
 * are moved into the result at the end, whether that is the chosen language or the built-in
 * description. Warnings accompany a usable table; they become errors when no file yields a member.
 * The user's stored choice is the first candidate and lives in the registry.
 */
#include "data/locale/localize_info.h"

#include "data/locale/json.h"
#include "data/locale/language_description.h"
#include "foundation/files/base_folders.h"
#include "foundation/system/error_names.h"
#include "foundation/system/registry.h"
#include "platform/os/code_page.h"
#include "platform/os/file.h"
#include "platform/os/user_locale.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>

namespace INTERNATIONAL {
namespace {

constexpr std::u16string_view file_pattern = u"lang_*.json";
constexpr std::u16string_view choice_section = u"main";
constexpr std::u16string_view choice_name = u"Language";
constexpr std::uint16_t english_id = 1033;
constexpr std::uint16_t japanese_id = 1041;

struct language_file_t {
    std::u16string name;
    or_error_t<picojson::object> content;
};

std::vector<language_file_t> ScanLanguageFiles() {
    const std::u16string folder = ProgramFolder();
    std::vector<language_file_t> files;
    for (const os::file_info_t& found : os::find_files(folder + std::u16string(file_pattern))) {
        if (!found.is_folder) {
            files.push_back({found.name, ReadJsonObject(folder + found.name)});
        }
    }
    if (files.empty()) {
        constexpr os::file_status_t missing{os::file_error_t::file_not_found};
        files.push_back({std::u16string(file_pattern), SystemErrorText(os::result_from_error(missing.code()))});
    }
    return files;
}

/// The members of all files. The first to describe an id keeps it.
picojson::object merge(const std::vector<language_file_t>& files, std::vector<std::string>& warnings) {
    picojson::object table;
    for (const language_file_t& file : files) {
        const std::string prefix = os::to_narrow(file.name, os::us_ascii) + ":";
        if (const auto* error = std::get_if<std::string>(&file.content)) {
            warnings.push_back(prefix + *error);
            continue;
        }
        for (const auto& member : std::get<picojson::object>(file.content)) {
            // insert() leaves an existing member as it is and returns false, so the result depends
            // on the order in which the files were found.
            if (!table.insert(member).second) {
                warnings.push_back(prefix + "Language IDs must be unique.");
            }
        }
    }
    return table;
}

// Either form of content is enough: for the tag "jp", the folder lang_jp or the file game_jp.pak.
bool has_content(const std::u16string& tag) {
    const std::u16string folder = ProgramFolder();
    return os::folder_exists(folder + u"lang_" + tag) || os::file_exists(folder + u"game_" + tag + u".pak");
}

std::vector<LanguageEntry> installed_languages(const picojson::object& table) {
    std::vector<LanguageEntry> languages;
    for (const auto& [name, language] : table) {
        // Aliases drop out here: they are numbers or strings, in which read_identity() finds no
        // id, caption or tag.
        if (const auto identity = read_identity(language); identity && has_content(identity->tag)) {
            languages.push_back(identity->entry);
        }
    }
    std::ranges::stable_sort(languages, {}, &LanguageEntry::caption);
    return languages;
}

const picojson::value* find_member(const picojson::object& table, const std::string& name) {
    const auto found = table.find(name);
    return found != table.end() ? &found->second : nullptr;
}

/// What a member stands for. An alias is followed one level only.
const picojson::value* follow_alias(const picojson::object& table, const picojson::value& member) {
    // A string names the other member directly, while a number is turned into its name: both
    // "1033" and 1033 lead to the member "1033". An object reads as id 0 and stands for itself. A
    // target that is absent gives null.
    if (member.is<std::string>()) {
        return find_member(table, member.get<std::string>());
    }
    const std::uint16_t alias = read_language_id(member);
    return alias != 0 ? find_member(table, std::to_string(alias)) : &member;
}

// The table must not be empty, since the last resort takes its first member. The result refers
// into the table and is valid only as long as that lives.
const picojson::value& choose_language(const picojson::object& table) {
    const std::optional<std::uint16_t> wanted[] = {stored_language(), os::user_language_id(), english_id, japanese_id};
    for (const std::optional<std::uint16_t>& id : wanted) {
        const picojson::value* member = id ? find_member(table, std::to_string(*id)) : nullptr;
        // An alias whose target is absent counts as no match, and the next id is tried.
        if (const picojson::value* language = member ? follow_alias(table, *member) : nullptr) {
            return *language;
        }
    }
    // The first in the order of the names as text, where "1041" comes before "9".
    const picojson::value& first = table.begin()->second;
    const picojson::value* language = follow_alias(table, first);
    return language ? *language : first;
}

/// The chosen language, or nothing. Either way the lists of the report are filled as far as the load came.
std::optional<LocalizeInfoEx> load_chosen(LocalizeInfo& report) {
    const picojson::object table = merge(ScanLanguageFiles(), report.warnings);
    if (table.empty()) {
        report.errors = std::exchange(report.warnings, {});
        return std::nullopt;
    }
    // Filled before the choice is made, so the list of languages is there even when the chosen
    // member turns out to be unusable.
    report.languages = installed_languages(table);
    const picojson::value& language = choose_language(table);
    // Reached by an alias that leads to another alias, for example, as follow_alias() does not go
    // on to the second target.
    if (!language.is<picojson::object>()) {
        report.errors.emplace_back("Localaize data is not object.");
        return std::nullopt;
    }
    return read_description(language);
}

} // namespace

LocalizeInfoEx load_localize_info() {
    // Declared outside the try block, so that what was gathered before an exception is kept.
    LocalizeInfo report;
    std::optional<LocalizeInfoEx> chosen;
    try {
        chosen = load_chosen(report);
    } catch (const std::exception& failure) {
        report.errors.push_back(SystemErrorText(HResultFromException(failure)));
    }
    // Ensures that the built-in description comes with a reason. A sole file that contains {} gets
    // here: it gives no members, but no warning either.
    if (!chosen && report.errors.empty()) {
        report.errors.push_back(SystemErrorText(E_FAIL));
    }
    LocalizeInfoEx info = chosen ? std::move(*chosen) : builtin_description();
    info.errors = std::move(report.errors);
    info.warnings = std::move(report.warnings);
    info.languages = std::move(report.languages);
    return info;
}

std::optional<std::uint16_t> stored_language() {
    const std::int32_t id = RegistryReadDword(choice_section, choice_name).value_or(0);
    // A missing entry and 0 both mean no choice. The range test comes before the cast, so 65536 +
    // 1033 is refused instead of wrapping to 1033.
    return id != 0 && std::in_range<std::uint16_t>(id) ? std::optional(static_cast<std::uint16_t>(id)) : std::nullopt;
}

// Changes the registry alone; a description that is already loaded stays current until
// reset_localization().
bool store_language(std::uint16_t langid) {
    return RegistryWriteDword(langid, choice_section, choice_name);
}

} // namespace INTERNATIONAL
