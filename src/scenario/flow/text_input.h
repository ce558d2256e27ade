#pragma once

#include "platform/window/messages.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dialog {
class dialog_t;
}

// A line of text that a script asks the player to type. The dialog opens from the message loop, not from within the
// script's call, and the script collects the answer on a later step.
namespace scenario {

/// Posted to the main window, which hands it to the scene on top.
inline constexpr std::uint32_t WM_TEXT_INPUT = WM_USER + 23;

struct INPUTTEXTINFO {
    enum state_t : std::int32_t { requested = 0, handed_over = 1, shown = 2 };

    std::u16string prompt;
    /// The default on request, the player's text once confirmed.
    std::u16string text;
    /// In UTF-16 units; 0 for none.
    std::int32_t max_length = 0;
    std::int32_t state = requested;
    /// Confirmed with OK.
    bool done = false;
};

/// Replaces the pending request, if any, and asks the main window for the dialog.
void request_text_input(std::u16string prompt, std::u16string text);
/// Takes the pending request away. Null when there is none.
[[nodiscard]] std::shared_ptr<INPUTTEXTINFO> take_text_input();
/// Shows the dialog for the pending request, and waits for the player's answer.
void show_text_input();

inline constexpr int text_input_prompt = 1357;
inline constexpr int text_input_edit = 1298;
/// With the prompt, the default text and the buttons OK and Cancel.
[[nodiscard]] std::unique_ptr<dialog::dialog_t> make_text_input_dialog(const INPUTTEXTINFO& request);

} // namespace scenario
