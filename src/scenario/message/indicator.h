#pragma once

// The mark beside the text that shows the end of a page, auto mode or skip mode.
namespace scenario {

/// By skip mode, or by a key that is held for it.
[[nodiscard]] bool IsSkipRequested();

void SetNextPageMark(bool show);
void ShowAutoSkipBegin();
void RefreshAutoSkipIndicator();

} // namespace scenario
