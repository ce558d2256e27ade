#pragma once

namespace frontend {

inline constexpr int memo_dialog_id = 104;
inline constexpr int memo_edit_id = 1000;

/// Shows "memo.txt" in a plain editor until the player closes that or presses F1, and keeps what was typed.
/// False at once when there is such a file but it cannot be read.
bool run_memo_editor();

} // namespace frontend
