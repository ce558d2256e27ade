#pragma once

// A story page as the story benchmarks draw it: the four full-screen layers of "layers/bare" and a message window with
// three full lines of text, typed out and shown.
namespace bench {

inline constexpr int story_text_rows = 3;
inline constexpr int story_text_columns = 28;

void show_story_layers();
void show_full_story_page();

} // namespace bench
