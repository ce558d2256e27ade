#pragma once

// The mark beside the text that shows the end of a page, auto mode or skip mode.
namespace scenario {

/// By skip mode, or by a key that is held for it.
[[nodiscard]] bool IsSkipRequested();
/// The reader is rolling the wheel through the pages.
[[nodiscard]] bool IsAdvanceByWheel();

/// It shows only beside a page that is on show and complete.
void SetNextPageMark(bool show);
/// Starts the animation of the mode that is on, unless it runs.
void ShowAutoSkipBegin();
/// Ends that of the mode that was on.
void ShowAutoSkipEnd();
/// One of the two, as the modes are.
void RefreshAutoSkipIndicator();

/// Loads its sprite, if the game has one and it has not been tried yet.
void MakeIndicator();
void DrawIndicator();
void DestroyIndicator();

} // namespace scenario
