/*
 * Checks a shortcut entry by the class of its id and then writes it into one or both rows of the
 * shortcut table, with the check done before any write so that a refused entry or slot changes
 * nothing.
 */
#include "store/party/shortcuts.h"

#include "data/game_id.h"
#include "data/tables/unit.h"
#include "store/party/players.h"
#include "store/state/tables.h"

#include <iterator>
#include <optional>

namespace velmora::data {
namespace {

// An id's position here is its row in the shortcut table, so the order must stay.
constexpr std::int32_t row_owners[] = {first_player_id, second_player_id};

std::optional<shortcut_entry_t> checked(shortcut_entry_t entry) {
    const std::uint8_t kind = id_class_of(entry.id);
    if (kind == id_class::skill || kind == id_class::deviltry_skill || kind == id_class::partner_skill) {
        return entry;
    }
    const bool is_item = kind >= id_class::first_item && kind <= id_class::last_item;
    // A unit passes by its class alone, while an item must also have a unit record.
    if (kind == id_class::unit || (is_item && info::find_unitinf(entry.id))) {
        return shortcut_entry_t{entry.id, 0};
    }
    return std::nullopt;
}

} // namespace

bool set_shortcut(std::int32_t player_id, std::int32_t slot, shortcut_entry_t entry) {
    const std::optional<shortcut_entry_t> stored = checked(entry);
    if (!stored || slot < 0 || slot >= std::ssize(shortcut_row_t())) {
        return false;
    }
    bool found = false;
    for (std::size_t row = 0; row < std::size(row_owners); ++row) {
        if (player_id == 0 || player_id == row_owners[row]) {
            edit_shortcut_table()[row][slot] = *stored;
            found = true;
        }
    }
    return found;
}

} // namespace velmora::data
