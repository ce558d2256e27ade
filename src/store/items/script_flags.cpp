/*
 * Translates between an item record and the single word of flags that scripts see. A record keeps
 * its rolled seals in slots, so reading builds their bits from the slots and writing fills the
 * slots from the bits. The static word is worked out from the info alone.
 */
#include "store/items/script_flags.h"

#include "data/tables/passive_kinds.h"
#include "store/items/item.h"
#include "store/items/seals.h"
#include "store/passives/holders.h"
#include "store/passives/queries.h"

namespace velmora::data {
namespace {

constexpr std::uint32_t seal_bits = 0x1ff00;
constexpr std::uint32_t script_bits = 0xfffe0080;
// A script's word can change only these bits of the flags directly; the rest keep their value.
constexpr std::uint32_t settable_bits = script_bits | item_flag::cursed | item_flag::extra_seal;

/// The extra seal has the bit that kind 2 would.
constexpr std::uint32_t seal_bit(std::int32_t kind) {
    // Kind 1 gives 0x100 and kind 9 gives 0x10000, the two ends of seal_bits.
    return 0x80u << kind;
}

std::uint32_t innate_seal_bits(const info::unitinf_t& info) {
    const passive_map_t passives = passive_map_build(make_item_view(info));
    const passive_sums_t inflicted = passive_map_sum_by_kind(info::passive::inflicts, passives);
    std::uint32_t word = passive_map_contains(info::passive::heavy_hit, passives) ? seal_bit(seal::basic) : 0;
    std::uint32_t bit = item_flag::extra_seal;
    // The position in seal_conditions decides the bit: the first gets the extra seal's, the next
    // the one above. Reordering that table would change what scripts read.
    for (const seal_condition_t& condition : seal_conditions) {
        word |= inflicted.contains(condition.id) ? bit : 0;
        bit <<= 1;
    }
    return word;
}

} // namespace

std::uint32_t item_script_flags(const item_record_t& item) {
    // Whatever the stored flags hold in the seal range is dropped first, so that only filled slots
    // and the extra seal of equipment show.
    std::uint32_t word = item.flags & ~seal_bits;
    if (item.is_equipment()) {
        word |= item.flags & item_flag::extra_seal;
    }
    for (const std::int32_t kind : seal::rollable_kinds) {
        word |= item_has_seal(item, kind) ? seal_bit(kind) : 0;
    }
    return word;
}

void set_item_script_flags(item_record_t& item, std::uint32_t word) {
    if (item.is_equipment()) {
        // Emptied first, so that seals missing from the word are gone afterwards and old ones do
        // not take up the slots.
        item.appends = {};
        for (const std::int32_t kind : seal::rollable_kinds) {
            if ((word & seal_bit(kind)) != 0) {
                add_item_append(item, kind);
            }
        }
    } else {
        // Stripped from the word before the merge below, which also clears a curse already on the
        // item.
        word &= ~item_flag::cursed;
    }
    item.flags = (word & settable_bits) | (item.flags & ~settable_bits);
}

std::uint32_t item_static_flags(const info::unitinf_t& info) {
    return (info::is_equipment(info.kind) ? item_flag::equipment : 0) |
           (info.has(info::unit_flag_t::identified_by_default) ? item_flag::identified : 0) |
           (info.has(info::unit_flag_t::always_cursed) ? item_flag::cursed : 0) |
           (takes_seals(info.kind) ? innate_seal_bits(info) : 0);
}

} // namespace velmora::data
