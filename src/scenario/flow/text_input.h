#pragma once

#include "process/text_input.h"

#include <memory>

namespace dialog {
class dialog_t;
}

// The dialog in which the player types the line of text that a script asked for.
namespace scenario {

inline constexpr int text_input_prompt = 1357;
inline constexpr int text_input_edit = 1298;
/// With the prompt, the default text within the request's limit, and the buttons OK and Cancel.
[[nodiscard]] std::unique_ptr<dialog::dialog_t> make_text_input_dialog(const INPUTTEXTINFO& request);
/// Shows the request and waits for the player: OK stores the typed text and marks the request accepted; Cancel leaves
/// both as they were.
void ask_for_text(INPUTTEXTINFO& request);

} // namespace scenario
