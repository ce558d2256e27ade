#pragma once

#include <string>

// A line at the top of the screen that goes by itself, for what needs no answer.
namespace frontend {

/// In place of the one before.
void show_notice(std::u16string text);
/// After the frame has been taken for a save's thumbnail.
void draw_notice();
void clear_notice();

} // namespace frontend
