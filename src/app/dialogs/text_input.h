#pragma once

#include "platform/window/messages.h"

#include <cstdint>
#include <memory>
#include <string>

/// A line of text that a script asks the player for. The script keeps the request and polls its state; the main
/// window opens the dialog from its message loop, not from inside the script call.
/// Tells the main window that a script wants a text.
inline constexpr std::uint32_t WM_TEXT_INPUT = WM_USER + 23;

namespace app {

struct INPUTTEXTINFO {
    enum state_t : std::int32_t { requested, opening, shown, closed, superseded };

    std::u16string prompt;
    /// The initial text, and after OK the typed one.
    std::u16string text;
    /// In characters; 0 for no limit.
    std::int32_t maximum_length = 2147483647;
    std::int32_t state = requested;
    bool accepted = false;
};

inline constexpr int text_input_dialog_id = 1417;

/// A request that has not been shown yet gives way to the new one.
std::shared_ptr<INPUTTEXTINFO> RequestTextInput(std::u16string prompt, std::u16string text);
/// For the main window's message: shows the current request's dialog, in dialog-box mode.
void ShowTextInputRequest();

/// The running program file.
[[nodiscard]] const std::u16string& ProgramFilePath();

} // namespace app
