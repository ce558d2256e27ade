#pragma once

#include <string>

/// Where things lie on this system, as absolute game paths (path.h). Each folder ends with a backslash, and need not
/// exist. Nothing is remembered: every call asks the environment.
namespace os {

/// The program file; empty when the system does not tell.
[[nodiscard]] std::u16string executable_path();
/// Where the game's content lies: $FOLGRIN_GAME_DIR, else the program file's folder.
[[nodiscard]] std::u16string program_folder();
/// $XDG_CONFIG_HOME, else ".config" in the home folder.
[[nodiscard]] std::u16string config_folder();
/// The desktop's documents folder, else "Documents" in the home folder.
[[nodiscard]] std::u16string documents_folder();
/// $TMPDIR, else /tmp.
[[nodiscard]] std::u16string temp_folder();

} // namespace os
