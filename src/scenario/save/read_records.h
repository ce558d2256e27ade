#pragma once

#include <cstdint>
#include <string_view>

// What the player has read and chosen in any game. Each record is one file of the save folder, read on first use.
// A script is known by its file name alone, in any case. A record whose file is damaged begins anew, and the file is
// kept under another name. While it cannot be read or moved, nothing is marked in it.
namespace scenario {

/// Reaching a new page ends skip mode, unless the player lets it skip those too.
bool MarkTextRead(std::u16string_view script_path, std::int32_t page_id);
/// The page last marked had never been read.
[[nodiscard]] bool page_is_unread();
/// The page last marked had been read before.
[[nodiscard]] bool page_was_read();
/// Writes the file if a new page has been marked since it was last written.
void SaveReadText();

/// A new choice is written at once.
bool MarkChoiceTaken(std::u16string_view script_path, std::int32_t selection, std::int32_t value);

/// For a new scene: no page has been marked. The records stay.
void forget_marked_page();
/// Drops both records from memory, as at the start of the program.
void unload_read_records();

} // namespace scenario
