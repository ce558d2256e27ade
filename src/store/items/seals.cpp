/*
 * Puts seals and the curse on an item's record. A request passes one test first, which also serves
 * callers who just want to know. The curse and the extra seal then become flags, while other kinds
 * go into the slot array. Where there are two slots, the place and the final order come from a
 * random engine whose state is read from a script value and written back, so successive seals
 * continue one sequence.
 */
#include "store/items/seals.h"

#include "data/random/draws.h"
#include "store/items/item.h"
#include "store/passives/holders.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"

#include <algorithm>
#include <vector>

namespace velmora::data {
namespace {

bool is_filled(std::int32_t slot) {
    return slot > 0;
}

/// The slots that a seal of this kind may go to.
std::vector<std::size_t> open_slots(const item_record_t& item, std::int32_t kind) {
    // The first empty slot is the sole candidate. With all slots full, those holding another kind
    // are candidates: adding 3 to {3, 5} gives slot 1, and adding 3 to {3, 3} gives none.
    const std::span<const std::int32_t> slots = item_seal_slots(item);
    if (const auto empty = std::ranges::find_if_not(slots, is_filled); empty != slots.end()) {
        return {static_cast<std::size_t>(empty - slots.begin())};
    }
    if (kind == seal::basic && item_has_seal(item, kind)) {
        return {};
    }
    std::vector<std::size_t> others;
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        if (slots[slot] != kind) {
            others.push_back(slot);
        }
    }
    return others;
}

Xorshift::xorshift_t<32> stored_engine() {
    // Zero stands for no saved state, since a xorshift engine in state zero would stay there. A
    // fresh start steps the shared seeds and returns a copy, so later draws do not move them.
    if (const std::int32_t state = ivalue_at(ivalue::seal_engine); state != 0) {
        return Xorshift::xorshift_t<32>(static_cast<std::uint32_t>(state));
    }
    item_luck().seal_seeds.next();
    return item_luck().seal_seeds;
}

// Needs a non-empty result from open_slots, which can_add_item_append has checked.
void place_seal(item_record_t& item, std::int32_t kind) {
    if (item_seal_slots(item).size() == 1) {
        item.appends[0] = kind;
        return;
    }
    const std::vector<std::size_t> slots = open_slots(item, kind);
    Xorshift::xorshift_t<32> engine = stored_engine();
    item.appends[slots[random_below(engine, static_cast<std::uint32_t>(slots.size()))]] = kind;
    random_shuffle(engine, item.appends);
    // The shuffle may put an empty slot first. This moves filled ones forward again and keeps
    // their shuffled order: {0, 5} becomes {5, 0}.
    std::ranges::stable_partition(item.appends, is_filled);
    set_ivalue(ivalue::seal_engine, static_cast<std::int32_t>(engine.state()));
}

} // namespace

bool can_add_item_append(const item_record_t& item, std::int32_t kind) {
    if (kind <= 0 || !item.is_equipment()) {
        return false;
    }
    // Tested before takes_seals, so equipment that takes no seals can still be cursed.
    if (kind == seal::curse) {
        return !item.is_cursed() && !item_info_has(item, info::unit_flag_t::always_cursed);
    }
    if (!takes_seals(item_kind(item))) {
        return false;
    }
    if (kind == seal::extra) {
        return !item.has(item_flag::extra_seal) && !item_blocks_kind3(item);
    }
    return !open_slots(item, kind).empty();
}

bool add_item_append(item_record_t& item, std::int32_t kind) {
    if (!can_add_item_append(item, kind)) {
        return false;
    }
    switch (kind) {
    case seal::curse: item.set(item_flag::cursed); break;
    case seal::extra: item.set(item_flag::extra_seal); break;
    default: place_seal(item, kind);
    }
    return true;
}

} // namespace velmora::data
