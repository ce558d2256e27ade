#pragma once

#include "app/hooks.h"

/// The window before the game: the notices, the way to the settings, and the start button, which waits until the
/// game's archives are indexed. On start it signs the player in when an account is stored.
namespace app {

inline constexpr int launcher_dialog_id = 171;
inline constexpr int launcher_tabs = 1270;

[[nodiscard]] start_answer_t ShowLauncher();

/// Before a request of the shell: the stored account with its password from the keyring.
void prepare_account();

} // namespace app
