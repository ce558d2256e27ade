/*
 * Reads a source tree into memory, and lays out a finished set of files as a game folder. Reading
 * walks the folders recursively and keeps each path relative to the top. Writing sorts the files
 * by path into loose ones, written at once, and members of archives, which are collected first and
 * packed when all of them are known. A failed file operation throws with the path and the system's
 * error code.
 */
#include "content/game_folder.h"

#include "platform/os/file.h"
#include "platform/os/format.h"
#include "platform/os/path.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace content {
namespace {

constexpr std::u16string_view language_prefix = u"lang_";

void require_success(os::file_status_t status, const char* verb, std::u16string_view path) {
    if (!status) {
        throw std::runtime_error(
            os::format_utf8("cannot %s %s (error %u)", verb, os::to_native_path(path), status.code()));
    }
}

void collect(const std::u16string& root, const std::u16string& below, std::vector<archive_file_t>& files) {
    for (const os::file_info_t& info : os::find_files(root + below + u'*')) {
        // This comes before the folder test, so nothing below a hidden folder is visited either.
        if (info.is_hidden()) {
            continue;
        }
        const std::u16string path = below + info.name;
        if (info.is_folder) {
            collect(root, path + u'\\', files);
            continue;
        }
        os::file_status_t status;
        std::optional<os::bytes_t> bytes = os::read_file(root + path, 0, &status);
        // The status is checked before bytes is dereferenced, which would be undefined for a file
        // that could not be read.
        require_success(status, "read", root + path);
        files.push_back({path, std::move(*bytes), info.write_time});
    }
}

// Only the top level counts; a lang_en.json inside a folder goes into an archive.
bool stays_loose(std::u16string_view path) {
    return os::folder_of(path).empty() && os::matches_wildcards(u"lang_*.json", path);
}

// lang_en\data\a.txt gives game_en.pak. A path without a separator is a file at the top and
// belongs to game.pak, even if its name starts with the prefix.
std::u16string archive_for(std::u16string_view path) {
    const std::size_t end = path.find_first_of(os::path_separators);
    if (end == path.npos || !os::same_name(path.substr(0, language_prefix.size()), language_prefix)) {
        return u"game.pak";
    }
    return os::format(u"game_%s.pak", path.substr(0, end).substr(language_prefix.size()));
}

} // namespace

std::vector<archive_file_t> read_source_folder(std::u16string_view folder) {
    if (!os::folder_exists(folder)) {
        require_success({os::file_error_t::path_not_found}, "find the folder", folder);
    }
    std::vector<archive_file_t> files;
    collect(os::with_backslash(folder), {}, files);
    return files;
}

void write_game_folder(std::u16string_view folder, std::vector<archive_file_t> files) {
    const auto write = [&](std::u16string_view name, os::byte_view_t bytes) {
        const std::u16string path = os::combine_path(folder, name);
        require_success(os::write_file_atomically(path, bytes), "write", path);
    };
    std::map<std::u16string, std::vector<archive_file_t>> archives;
    for (archive_file_t& file : files) {
        // Only the name changes, not the bytes. Renaming before the sorting lets write_archive
        // notice a NAME.lua that lies beside a NAME.scb.
        if (os::same_name(os::extension_of(file.path), u".lua")) {
            file.path = os::with_extension(file.path, u".scb");
        }
        if (stays_loose(file.path)) {
            write(file.path, file.bytes);
        } else {
            archives[archive_for(file.path)].push_back(std::move(file));
        }
    }
    for (const auto& [name, members] : archives) {
        write(name, write_archive(members));
    }
}

} // namespace content
