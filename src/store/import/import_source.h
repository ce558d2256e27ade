#pragma once

#include "store/save/slots.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Saves of earlier titles, which lie beside this game's folder. Scripts queue the saves to take from, have them loaded
/// and salvaged one after the other, start their own game anew, and then apply the salvage (apply.h).
namespace velmora::data {

struct import_source_t {
    std::u16string title; ///< The name of its folder.
    std::u16string display_name;

    friend bool operator==(const import_source_t&, const import_source_t&) = default;
};

/// The title's folder below the user's documents when it holds saves, else empty. The first answer stays for the run.
/// A title that is not the name of one folder has no saves.
[[nodiscard]] std::u16string find_newest_save(std::u16string_view title);

/// Makes the source the current one, whose saves are then in WRITE_KIND::import_save. With a slot of 0 or more it also
/// queues a request, in place of one with the same salvage flags. An empty title withdraws that request.
void set_import_source(import_source_t source, slot_t slot, std::uint32_t flags);
[[nodiscard]] const import_source_t& import_source();
void clear_import_requests();

[[nodiscard]] bool import_available();
/// Tells the player that the current source has no saves; empty when it has.
[[nodiscard]] std::u16string import_available_text();

/// Loads and salvages the queued saves, which replaces the running game. It stops, with false, at one that fails.
bool apply_import_data();

/// Whether a save of the current source loads, and was not made during a battle. This replaces the running game too.
[[nodiscard]] bool test_import_slot(slot_t slot);

/// Forgets the source, the queue, the folders and the salvage, as at the start of the program.
void reset_import();

} // namespace velmora::data
