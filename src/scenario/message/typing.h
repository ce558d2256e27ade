#pragma once

#include <cstdint>

// The timed reveal of a page's text.
namespace scenario {

/// Some characters are still to come.
[[nodiscard]] bool text_is_typing();
/// They all come in the next step.
void complete_typing();
/// The frame's step: advances the scene clock, draws the characters that are due, and sets the next-page mark.
void fire_text_events(double seconds);

/// The page's typing time less that of one character, and at least 0.
[[nodiscard]] std::uint32_t typing_time_ms();
/// How long auto mode leaves the page's text to be read.
[[nodiscard]] std::uint32_t page_auto_time_ms();

} // namespace scenario
