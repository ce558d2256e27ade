#pragma once

#include <optional>
#include <string_view>

// How the program starts story scripts. Without a path, the script is that of the innermost running label.
// False when there is no such script or label.
namespace scenario {

/// In place of the innermost label.
bool start_script(std::optional<std::u16string_view> path, std::string_view label);
/// Above the running labels; false, with nothing pushed, when the script lacks the label.
bool call_script(std::optional<std::u16string_view> path, std::string_view label);

/// Runs the script "start" at its label "top".
bool run_start_script();
/// Resets the scene, and runs that script at its label "restart".
bool exec_script();

/// For a script, which cannot be dropped in the middle of its step: exec_script() follows at the end of the frame's
/// update.
void request_restart();
void restart_if_requested();
void forget_restart_request();

} // namespace scenario
