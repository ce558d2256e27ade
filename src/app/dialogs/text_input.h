#pragma once

#include <string>

namespace app {

/// For the main window's message: shows the current text request's dialog once, in dialog-box mode.
void ShowTextInputRequest();

/// The running program file.
[[nodiscard]] const std::u16string& ProgramFilePath();

} // namespace app
