#pragma once

#include "platform/graphics/color.h"

#include <cstdint>
#include <string_view>

// The two message windows, the lower and the upper. The flag msg_upper makes one of them the current slot.
namespace scenario {

enum class which_slot_t { current, other };

// Showing and hiding

/// Of the window's fades, and the back-log's. 0 when the player wants no effects.
[[nodiscard]] double window_fade_seconds();

[[nodiscard]] bool current_slot_shown();
/// 0 is fully there, and 1 gone.
[[nodiscard]] double slot_fade(which_slot_t slot);

/// The current slot and, while both are in use, the other if it was hidden along with it.
void show_slots();
void show_slots_at_once();
void hide_slots(bool at_once);
/// The frame's step. Skip mode ends the fade at once.
void advance_slot_fade(double seconds);

// Pages

[[nodiscard]] bool current_slot_holds_page();

/// It waits in the current slot for flush_page_lines().
void queue_page_line(std::u16string_view line);
/// Writes the current slot's queued lines into it, the back-log's page and the snapshot's text.
void flush_page_lines();
/// Wipes the current slot's text and face, for a page of this speaker. "#N" is a global word, and "*" nobody.
void set_speaker(std::u16string_view name);
/// A page has ended: the current slot forgets its speaker's name.
void close_page_text();
/// The slot's next line starts a new page.
void release_page(which_slot_t slot);
/// The same for the current slot, and its text is wiped now.
void clear_current_slot_text();
/// Both become hidden, released and without text.
void clear_both_slots();

// The look of the current slot

/// An empty name, or one that starts with '*', leaves it without a face.
void set_slot_face(std::u16string_view name);
/// An empty name is the default file, and one that starts with '*' is none. The same names change nothing, unless
/// forced.
void set_frame(std::u16string_view sheet, std::u16string_view background, bool force);

struct font_choice_t {
    /// Of the default size.
    float scale = 1;
    /// Negative keeps the font's own.
    std::int32_t weight = -1;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    /// Empty is the player's font.
    std::u16string_view face{};
    gfx::color_t color = 0xffffffff;
};

void set_slot_font(const font_choice_t& choice);
[[nodiscard]] std::int32_t slot_font_size();
/// For when the player has chosen another message font. The page on show stays as it is.
void RebuildSlotFont();

/// Both are hidden, and let go of their pages, pictures and fonts.
void release_slots();
/// That, and they forget all that scripts have told them.
void reset_slots();

} // namespace scenario
