/*
 * Turns a game path into a loose file on disk or an archive entry, and reads it. Lookups meet in
 * LocateFile, which asks the disk first and the archives second. Paths that hold the localisation
 * point first pass through expand_localization_point, which tries loose files only and leaves a
 * plain path for the archives. ResolveLocalizedPath works the other way round: it takes a path
 * without the point and inserts the language folder itself.
 */
#include "foundation/files/file_lookup.h"

#include "foundation/files/archives.h"
#include "foundation/files/base_folders.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/language_folder.h"
#include "foundation/system/log.h"
#include "platform/os/code_page.h"
#include "platform/os/file.h"
#include "platform/os/path.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

std::optional<FileFindResult> find_loose(std::u16string_view path) {
    std::u16string full = os::combine_path(ProgramFolder(), path);
    std::optional<os::file_info_t> info;
    if (!os::has_wildcards(os::file_name(full))) {
        info = os::file_info(full);
    } else if (std::vector<os::file_info_t> matches = os::find_files(full); !matches.empty()) {
        // The first match stands for the file, and the path is rebuilt from its name, so that the
        // result names a real file and not a pattern.
        info = std::move(matches.front());
        full = std::u16string(os::folder_of(full)) + info->name;
    }
    if (!info) {
        return std::nullopt;
    }
    return FileFindResult{std::move(full), info->size, info->write_time, false, info->is_folder};
}

/// The archives know no "." or "..".
std::u16string without_dots(std::u16string_view path) {
    const bool has_dots = path.find(u".\\") != path.npos || path.find(u"./") != path.npos;
    return has_dots ? os::normalize_path(path) : std::u16string(path);
}

struct expansion_t {
    std::u16string path;
    bool found_loose = false;
};

// Without the point the path comes back unsearched, so found_loose stays false and the caller
// still has to look.
expansion_t expand_localization_point(std::u16string_view path, FileFindResult* result) {
    const std::size_t point = path.find(localization_point);
    if (point == path.npos) {
        return {std::u16string(path)};
    }
    const auto with_folder = [&](std::u16string_view folder) {
        return std::u16string(path).replace(point, localization_point.size(), os::with_backslash(folder));
    };
    std::vector<std::u16string> candidates{with_folder(GetLanguageFolder()), with_folder({})};
    if (const auto fallback = GetFallbackLangFolder()) {
        candidates.push_back(with_folder(*fallback));
    }
    for (std::u16string& candidate : candidates) {
        // Archives stay out of this loop: a packed copy of an early candidate would otherwise beat
        // a loose file of a later one.
        if (LocateFile(candidate, result, false)) {
            return {std::move(candidate), true};
        }
    }
    return {with_folder({})};
}

// The backslashes on both sides make this match whole folder names: lang_en is not found in
// lang_en-US\a.dat, nor is a last component that bears the folder's name.
bool has_folder(std::u16string_view path, std::u16string_view folder) {
    const std::u16string component = u'\\' + os::fold_name(folder) + u'\\';
    return (u'\\' + os::fold_name(path)).find(component) != std::u16string::npos;
}

/// The file in a language folder at the top of the program folder, or else in one beside the file.
std::optional<std::u16string> find_in_language_folder(std::u16string_view relative, std::u16string_view language) {
    const std::u16string folder = os::with_backslash(language);
    // For bmp\a.png and lang_ja-JP the places are 0 and 4, which give lang_ja-JP\bmp\a.png and
    // then bmp\lang_ja-JP\a.png.
    for (const std::size_t place : {std::size_t{0}, os::folder_of(relative).size()}) {
        std::u16string candidate = ProgramFolder() + std::u16string(relative).insert(place, folder);
        if (ResolveFilePath(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace

bool LocateFile(std::u16string_view path, FileFindResult* result, bool archives_allowed) {
    if (path.empty()) {
        return false;
    }
    std::optional<FileFindResult> found = find_loose(path);
    // Without a result the caller could not tell a folder from a file, so a loose folder is passed
    // over and the archives are asked.
    if (!found || (found->is_folder && !result)) {
        found = archives_allowed ? PakFind(without_dots(path)) : std::nullopt;
    }
    if (found && result) {
        *result = std::move(*found);
    }
    return found.has_value();
}

std::u16string FindDataFile(std::u16string_view path) {
    return expand_localization_point(path, nullptr).path;
}

std::u16string ShownPath(std::u16string_view path) {
    std::u16string opened = expand_localization_point(path, nullptr).path;
    if (os::is_relative(opened)) {
        opened = os::combine_path(ProgramFolder(), opened);
    }
    const std::string resolved = os::resolve_path(opened);
    return os::from_utf8(resolved.empty() ? os::to_native_path(opened) : resolved);
}

bool ResolveFilePath(std::u16string_view path, FileFindResult* result) {
    const expansion_t expansion = expand_localization_point(path, result);
    // A loose hit has already filled the result; otherwise this call is the one that reaches the
    // archives.
    return expansion.found_loose || LocateFile(expansion.path, result);
}

bool ResolveFilePathA(std::string_view path, FileFindResult* result) {
    const std::unique_ptr<char16_t[]> wide = TransCode(path);
    return wide && ResolveFilePath(wide.get(), result);
}

std::optional<os::bytes_t> LoadFileData(std::u16string_view path, std::size_t limit) {
    FileFindResult found;
    if (!LocateFile(path, &found)) {
        DebugPrintW(u"%s \"%s\"", u"File not found.", path.empty() ? u"(NULL)" : ShownPath(path));
        return std::nullopt;
    }
    if (found.packed) {
        return ReadPakEntry(without_dots(path), limit);
    }
    os::file_status_t status;
    // The found name is opened because the path itself may be relative or hold wildcards.
    std::optional<os::bytes_t> bytes = os::read_file(found.name, limit, &status);
    if (!bytes) {
        DebugPrintW(u"LoadFileData: error. %lu \"%s\"", status.code(), ShownPath(path));
    }
    return bytes;
}

std::optional<os::bytes_t> LoadFile(std::u16string_view path, std::size_t limit) {
    return LoadFileData(FindDataFile(path), limit);
}

std::optional<std::u16string> ResolveLocalizedPath(std::u16string_view path) {
    const std::optional<std::u16string_view> relative = below_program_folder(path);
    const std::u16string language = GetLanguageFolder();
    const std::optional<std::u16string> fallback = GetFallbackLangFolder();
    // A path that has already chosen a language must not get a second language folder.
    if (!relative || relative->find(localization_point) != path.npos || has_folder(*relative, language) ||
        (fallback && has_folder(*relative, *fallback))) {
        return std::nullopt;
    }
    if (auto translated = find_in_language_folder(*relative, language)) {
        return translated;
    }
    if (ResolveFilePath(path)) {
        return std::u16string(path);
    }
    return fallback ? find_in_language_folder(*relative, *fallback) : std::nullopt;
}
