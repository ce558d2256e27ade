#pragma once

namespace app {

inline constexpr int language_dialog_id = 236;

enum class language_choice_t {
    /// It takes effect at the next start.
    stored,
    /// Cancelled or, after the first run, the language that is stored already.
    unchanged,
    failed,
};

/// Offers the installed languages. `first_run` is for start-up, where cancelling means quitting.
[[nodiscard]] language_choice_t ShowLanguageDialog(bool first_run);

} // namespace app
