#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Choosing by pointing at pictures. The answer goes into the script variable "Code".
namespace scenario {

/// Makes the sprite of this name a link. The links of a group light up together, and its number is their answer.
/// The patterns are, as far as given: normal, hovered, chosen, on being entered, on being left.
void add_link(std::u16string_view entry_name, std::int32_t group, std::vector<std::string> patterns);
/// Holds the script until a link is chosen. Cancelling chooses the link `cancel_name`, or else answers -1.
void start_links(std::u16string_view cancel_name, std::u16string_view focus_name, bool cancellable);
/// Also ends a choice that is open, without an answer.
void clear_links();

[[nodiscard]] bool has_links();
[[nodiscard]] bool has_link(std::u16string_view entry_name);
/// The script waits for a link.
[[nodiscard]] bool links_active();
[[nodiscard]] bool link_hovered();
/// The hovered link, if any, goes back to normal.
void release_hovered_link();
/// Finds the link under the pointer anew: for when a picture has moved, or a window over the links has gone.
void rehover_links();

/// Serves the mouse and the keys. True for the messages that concern links, whether or not there are any.
bool on_link_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
/// The frame's step: lets the pad act as the keys.
void update_link_input(double seconds);

} // namespace scenario
