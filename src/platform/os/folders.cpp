/*
 * Finds the folders that the program works with, from environment variables first and from
 * fallbacks after them. The helpers handle native paths; the public functions pass their folder
 * through as_game_folder, which settles it and gives it the game's spelling. Only the program
 * file's own path goes without that step.
 */
#include "platform/os/folders.h"

#include "platform/os/path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>

namespace os {
namespace {

namespace fs = std::filesystem;

std::u16string as_game_folder(const fs::path& folder) {
    // Links and ".." are settled here, as game paths treat ".." by its spelling alone.
    std::error_code error;
    // The folder need not exist: weakly_canonical resolves the part that does and tidies the rest
    // by its spelling.
    const fs::path settled = fs::weakly_canonical(fs::absolute(folder, error), error);
    return with_backslash(from_native_path((error ? folder : settled).native()));
}

/// The desktop conventions ignore a variable that holds no absolute path.
std::optional<fs::path> folder_in_variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value == '/' ? std::optional<fs::path>(value) : std::nullopt;
}

fs::path home() {
    if (const auto folder = folder_in_variable("HOME")) {
        return *folder;
    }
    // Without HOME the user database answers. The last resort, ".", becomes absolute in
    // as_game_folder.
    const passwd* user = getpwuid(getuid());
    return user ? user->pw_dir : ".";
}

fs::path config_home() {
    return folder_in_variable("XDG_CONFIG_HOME").value_or(home() / ".config");
}

/// From the desktop's list, whose lines read XDG_DOCUMENTS_DIR="$HOME/Documents".
std::optional<fs::path> listed_documents_folder() {
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    constexpr std::string_view home_mark = "$HOME/";
    std::optional<fs::path> folder;
    std::ifstream list(config_home() / "user-dirs.dirs");
    // Skipping white space first lets indented and empty lines through. A later matching line
    // replaces an earlier one.
    for (std::string line; std::getline(list >> std::ws, line);) {
        if (!line.starts_with(key)) {
            continue;
        }
        std::string value;
        std::istringstream(line.substr(key.size())) >> std::quoted(value);
        // The bare home folder is how the list says that there is no such folder.
        if (value.starts_with(home_mark) && value != home_mark) {
            // With the home folder /home/u, "$HOME/Papers" gives /home/u/Papers.
            folder = home() / value.substr(home_mark.size());
        } else if (value.starts_with('/')) {
            folder = value;
        }
    }
    return folder;
}

} // namespace

std::u16string executable_path() {
    std::error_code ignored;
    // The overload with an error code does not throw for an unreadable link, but returns an empty
    // path.
    return from_native_path(fs::read_symlink("/proc/self/exe", ignored).native());
}

std::u16string program_folder() {
    // Unlike the desktop's variables, this one may hold a relative path, which counts from the
    // working directory.
    const char* chosen = std::getenv("FOLGRIN_GAME_DIR");
    return chosen && *chosen ? as_game_folder(chosen) : std::u16string(folder_of(executable_path()));
}

std::u16string config_folder() {
    return as_game_folder(config_home());
}

std::u16string documents_folder() {
    const std::optional<fs::path> chosen = folder_in_variable("XDG_DOCUMENTS_DIR");
    return as_game_folder(chosen ? *chosen : listed_documents_folder().value_or(home() / "Documents"));
}

std::u16string temp_folder() {
    return as_game_folder(folder_in_variable("TMPDIR").value_or("/tmp"));
}

} // namespace os
