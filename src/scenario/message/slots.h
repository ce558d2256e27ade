#pragma once

#include <string_view>

// The two message windows, the lower and the upper. The flag msg_upper makes one of them the current slot.
namespace scenario {

enum class which_slot_t { current, other };

[[nodiscard]] bool current_slot_shown();
/// Its wait mark is above 0.
[[nodiscard]] bool current_slot_holds_page();

void show_slots();
void show_slots_at_once();
void hide_slots(bool at_once);
/// The frame's step. Skip mode ends the fade at once.
void advance_slot_fade(double seconds);

/// Writes the current slot's queued lines into it.
void flush_page_lines();
/// A page has ended: the current slot forgets its speaker's name.
void close_page_text();
/// Sets the wait mark to -1, so that the slot's next line starts a new page.
void release_page(which_slot_t slot);
/// The same for the current slot, and its text is wiped now.
void clear_current_slot_text();
/// Both become hidden, released and without text.
void clear_both_slots();

/// An empty name, or one that starts with '*', leaves the current slot without a face.
void set_slot_face(std::u16string_view name);

} // namespace scenario
