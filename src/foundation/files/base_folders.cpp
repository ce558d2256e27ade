/*
 * Keeps the folders that file paths are built on, looked up at first use and guarded by one mutex.
 * They can be replaced as a set, or the import folder alone. Texts are handed out as copies, so a
 * caller's stays valid when another thread changes the folders.
 */
#include "foundation/files/base_folders.h"

#include "platform/os/folders.h"
#include "platform/os/path.h"

#include <mutex>

namespace {

std::u16string below_documents(std::u16string_view sub_folder) {
    if (sub_folder.starts_with(u'\\')) {
        sub_folder.remove_prefix(1);
    }
    return os::with_backslash(os::documents_folder().append(sub_folder));
}

struct folders_t {
    std::u16string program = os::program_folder();
    std::u16string game = below_documents({});
    std::u16string temp = os::temp_folder();
    // Must stay declared after game, because members are initialised in that order.
    std::u16string import = game;
};

std::mutex folders_mutex;

// Call only with folders_mutex held; the reference must not outlive the lock.
folders_t& folders() {
    static folders_t instance;
    return instance;
}

} // namespace

std::u16string ProgramFolder() {
    const std::lock_guard lock(folders_mutex);
    return folders().program;
}

std::u16string GetBaseFolder(BASE_FOLDER base) {
    const std::lock_guard lock(folders_mutex);
    switch (base) {
    case BASE_FOLDER::game: return folders().game;
    case BASE_FOLDER::temp: return folders().temp;
    case BASE_FOLDER::import: return folders().import;
    default: return {};
    }
}

std::optional<std::u16string_view> below_program_folder(std::u16string_view path) {
    if (os::is_relative(path)) {
        return path;
    }
    const std::lock_guard lock(folders_mutex);
    const std::u16string& program = folders().program;
    // A path shorter than the program folder is compared whole and fails. The text returned is a
    // view into the caller's path, not into the guarded folders.
    if (!os::same_name(path.substr(0, program.size()), program)) {
        return std::nullopt;
    }
    return path.substr(program.size());
}

void InitFileKinds(std::u16string_view game_sub_folder, std::u16string_view import_sub_folder) {
    const std::lock_guard lock(folders_mutex);
    folders() = {.game = below_documents(game_sub_folder), .import = below_documents(import_sub_folder)};
}

void SetImportBaseFolder(std::u16string_view sub_folder) {
    const std::lock_guard lock(folders_mutex);
    folders().import = below_documents(sub_folder);
}
