#pragma once

#include <string_view>

// A save holds the game as it was at the last save point, and the number of pages and the choices since. A load runs
// the script over that stretch again.
namespace scenario {

/// Takes the game into the save image, and with `auto_save` writes that too. The game resumes at the start of the
/// running label, and goes on to the page; or, with a label, just at that. Only the outermost label can do this.
void set_save_point(std::u16string_view title, std::string_view label, bool auto_save);

/// Fills the store's save hooks.
void connect_saves();

} // namespace scenario
