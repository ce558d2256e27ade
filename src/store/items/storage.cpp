/*
 * Tracks bought storage room as bits and empties the bag into the storage. Capacity is worked out
 * from the bits and the settings that scripts provide. Emptying takes records from the end of the
 * bag and sends each to the storage or to a temporary list, which is then poured back before the
 * worn pieces are put on again. A test runs the same transfers on copies, so its loop and the real
 * one must stay in step.
 */
#include "store/items/storage.h"

#include "data/tables/shop.h"
#include "store/items/equipment.h"
#include "store/items/item_list.h"
#include "store/state/script_values.h"
#include "store/state/storage_settings.h"
#include "store/state/tables.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace velmora::data {
namespace {

// Bits 12 to 30. The sign bit is left out, so the masked value stays non-negative as a script
// value.
constexpr std::uint32_t expansion_bits = 0x7ffff000;
constexpr std::int32_t stuck = -1;

using likeness_t = bool (*)(const item_record_t& a, const item_record_t& b);

/// From the best match to the worst.
constexpr likeness_t likenesses[] = {
    [](const item_record_t& a, const item_record_t& b) { return a.level == b.level && a.appends == b.appends; },
    [](const item_record_t& a, const item_record_t& b) { return a.appends == b.appends; },
    [](const item_record_t& a, const item_record_t& b) { return a.level == b.level; },
};

// Pieces are found again by likeness, because their old index means nothing after the bag was
// emptied and refilled. Records already worn are skipped, so two equal pieces claim two different
// records.
bool wear_again(item_list_t& bag, const item_record_t& piece, likeness_t is_like) {
    for (std::size_t index = 0; index < bag.records.size(); ++index) {
        const item_record_t& item = bag.records[index];
        if (item.id == piece.id && item.is_equipment() && !item.is_worn() && is_like(item, piece)) {
            equip_item(bag, index, piece.owner);
            return true;
        }
    }
    return false;
}

void wear_again(item_list_t& bag, std::vector<item_record_t> pieces) {
    // Every piece tries the strict match before any settles for a looser one. Otherwise a piece
    // could take the record that matches another exactly. What is still unplaced after the last
    // pass stays unworn.
    for (const likeness_t is_like : likenesses) {
        std::vector<item_record_t> unplaced;
        for (const item_record_t& piece : pieces) {
            if (!wear_again(bag, piece, is_like)) {
                unplaced.push_back(piece);
            }
        }
        pieces = std::move(unplaced);
    }
}

void pour_back(item_list_t& kept) {
    // It was filled from the end of the bag.
    std::ranges::reverse(kept.records);
    for (const item_container_t container : item_containers) {
        // Once nothing is left, the remaining containers are not opened.
        if (!kept.records.empty()) {
            item_list_move_all(edit_item_list(container), kept);
        }
    }
}

} // namespace

std::int32_t storage_expansion_index() {
    const auto bits = static_cast<std::uint32_t>(ivalue_at(ivalue::storage_expansions)) & expansion_bits;
    // Counts the unbroken run of set bits from bit 12. For 0x3000 the shifted value is 3, so two
    // are bought and index 2 is for sale. For 0x5000 it is 5, and the gap stops the count at 1.
    const int bought = std::countr_one(bits >> first_expansion_bit);
    return bought < std::ssize(info::expansion_table.records()) ? bought : -1;
}

std::optional<std::int32_t> apply_storage_expansion(std::int32_t bits) {
    const storage_settings_t settings = storage_settings();
    if (!settings.valid) {
        return std::nullopt;
    }
    const std::uint32_t kept = static_cast<std::uint32_t>(bits) & expansion_bits;
    // Here each set bit counts, even after a gap. A base of 100, a step of 50 and two bits give
    // 200. The product is 64 bits wide, so a large step cannot overflow.
    const std::int64_t wanted = settings.base_capacity + std::int64_t{settings.capacity_step} * std::popcount(kept);
    // std::clamp needs a lower bound that is not above the upper one, so a negative limit is
    // raised to 0.
    const auto capacity =
        static_cast<std::uint32_t>(std::clamp<std::int64_t>(wanted, 0, std::max(settings.capacity_limit, 0)));
    item_list_t& storage = edit_item_list(item_container_t::strage);
    // The header holds the capacity. Compared as unsigned, a negative header exceeds any capacity
    // and is left as it is.
    if (capacity > static_cast<std::uint32_t>(storage.header)) {
        storage.header = static_cast<std::int32_t>(capacity);
    }
    return static_cast<std::int32_t>(kept);
}

bool is_stored_in(storing_mode_t mode, const item_record_t& item) {
    switch (mode) {
    case storing_mode_t::nothing: return false;
    // Being worn does not matter in this mode, so a marked item goes even off its wearer.
    case storing_mode_t::marked: return item_info_has(item, info::unit_flag_t::goes_to_storage);
    case storing_mode_t::all_but_worn: return !item.is_worn() || item.is_cursed();
    default: return true;
    }
}

std::int32_t can_move_all_to_storage(storing_mode_t mode) {
    if (mode == storing_mode_t::nothing) {
        return 0;
    }
    // These are copies, so a refusal halfway leaves the real lists untouched. Earlier transfers
    // still count, as they use up room in the copied storage.
    item_list_t storage = item_list(item_container_t::strage);
    item_list_t bag = item_list(item_container_t::items);
    item_list_t kept;
    while (!bag.records.empty()) {
        const std::size_t last = bag.records.size() - 1;
        // Tested before the transfer, so a stack of nothing answers -1 rather than an item_result.
        if (item_units(bag.records[last]) < 1) {
            return stuck;
        }
        item_list_t& target = is_stored_in(mode, bag.records[last]) ? storage : kept;
        if (const item_result result = item_list_can_move(target, bag, last); result != item_result::ok) {
            return static_cast<std::int32_t>(result);
        }
        item_list_move(target, bag, last, true);
    }
    return 0;
}

bool move_all_to_storage(storing_mode_t mode) {
    if (mode == storing_mode_t::nothing || item_list(item_container_t::items).records.empty()) {
        return true;
    }
    item_list_t& storage = edit_item_list(item_container_t::strage);
    item_list_t& bag = edit_item_list(item_container_t::items);
    item_list_t kept;
    std::vector<item_record_t> worn;
    while (!bag.records.empty()) {
        // A copy, because the record leaves the bag in the next step, while its owner, level and
        // seals are needed to wear it again.
        const item_record_t item = bag.records.back();
        const bool stored = is_stored_in(mode, item);
        // If part of the record is still in the bag, the target took no more. Going on would meet
        // the same record again, so the loop ends.
        if (item_list_move(stored ? storage : kept, bag, bag.records.size() - 1, true).source_remains) {
            break;
        }
        if (!stored && item.is_worn() && !item.is_cursed()) {
            worn.push_back(item);
        }
    }
    // Must be read before pour_back fills the bag again. The two steps after it also run when the
    // loop stopped early, so the kept records are never lost with the temporary list.
    const bool emptied = bag.records.empty();
    pour_back(kept);
    wear_again(bag, std::move(worn));
    return emptied;
}

} // namespace velmora::data
