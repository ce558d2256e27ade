#pragma once

#include <cstdint>
#include <memory>

// The timed reveal of a page's text.
namespace scenario {

class message_texture_t;
struct laid_out_text_t;

/// By the script's choice, else by the player's text speed.
[[nodiscard]] double character_time();
[[nodiscard]] bool IsTextGradual();

/// The page's times start anew. What was still to come of another slot's page appears at once.
void begin_typing(const message_texture_t& texture);
/// Adds a line of the page. Unless `instant`, its characters come one by one after those before it.
void type_line(const std::shared_ptr<message_texture_t>& texture, laid_out_text_t line, bool instant);
/// Nothing more appears on this texture.
void cancel_typing(const message_texture_t& texture);
void reset_typing();

/// Some characters are still to come.
[[nodiscard]] bool text_is_typing();
/// They all come in the next step.
void complete_typing();
/// The frame's step: advances the scene clock, and draws the characters that are due.
void fire_text_events(double seconds);

/// The page's typing time less that of one character, and at least 0.
[[nodiscard]] std::uint32_t typing_time_ms();
/// How long auto mode leaves the page's text to be read.
[[nodiscard]] std::uint32_t page_auto_time_ms();

} // namespace scenario
