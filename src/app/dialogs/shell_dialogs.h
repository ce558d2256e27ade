#pragma once

#include "app/hooks.h"

#include <string_view>

/// The shell's own small dialogs, around the game's start and beside it.
namespace app {

inline constexpr int crash_recovery_dialog_id = 161;
inline constexpr int screen_mode_failure_dialog_id = 157;
inline constexpr int version_dialog_id = 155;

/// After a run that did not end cleanly. Going on clears the mark; quitting leaves it for the next start.
[[nodiscard]] start_answer_t ShowCrashRecovery();
/// Asked once, at the first start: whether the game may use the internet.
[[nodiscard]] bool AskNetworkConsent();
/// Takes the mode that the game has gone back to. True when the player chooses to quit.
[[nodiscard]] bool ShowScreenModeFailure(screen_mode_t restored);
/// The version, and the name of a signed-in player.
void ShowVersion();
/// Puts the log and "support.txt" on the clipboard, and opens a mail to support.
void SendSupportMail();

} // namespace app
