/*
 * Answers questions about single records from their own fields and, where there is one, the info
 * they point to. Identification takes two bits, and set_item_identified() keeps them opposite;
 * with neither set, the info's default decides. The comparisons write that default out first, so
 * that records which answer alike also compare alike. Same kind, equality and order all build on
 * those settled flags.
 */
#include "store/items/item.h"

#include <algorithm>
#include <compare>
#include <limits>
#include <tuple>

namespace velmora::data {
namespace {

using info::unit_flag_t;

constexpr std::uint32_t identification_bits = item_flag::unidentified | item_flag::identified;
// Masked out before any comparison here, so a record with one of these bits still matches a record
// without it.
constexpr std::uint32_t save_only_bits = item_flag::owner_follows | item_flag::level_follows | item_flag::seals_follow;

/// The flags as two records are compared by them.
std::uint32_t settled_flags(const item_record_t& item) {
    const std::uint32_t flags = item.flags & ~save_only_bits;
    if (item.has(identification_bits)) {
        return flags;
    }
    // For an id that is identified by default, a record with neither bit thus equals one that has
    // the identified bit.
    return flags | (item_is_identified(item) ? item_flag::identified : item_flag::unidentified);
}

} // namespace

// The record keeps a pointer to info, so info must outlive it. With undecided neither
// identification bit is set, and the answer is left to the info's default.
item_record_t make_item_view(const info::unitinf_t& info, identification_t mode) {
    item_record_t item{.id = info.id, .info = &info};
    if (info::is_equipment(info.kind)) {
        item.set(item_flag::equipment);
    } else {
        item.stack = 1;
    }
    if (mode != identification_t::undecided) {
        set_item_identified(item, mode == identification_t::identified);
    }
    return item;
}

info::unit_kind_t item_kind(const item_record_t& item) {
    return item.info ? item.info->kind : info::unit_kind_t::none;
}

bool item_info_has(const item_record_t& item, unit_flag_t flag) {
    return item.info && item.info->has(flag);
}

// Only the identified bit by itself counts as yes: a record with both bits set is taken as
// unidentified, and so is an empty one.
bool item_is_identified(const item_record_t& item) {
    const std::uint32_t bits = item.flags & identification_bits;
    return item.id != 0 &&
           (bits == 0 ? item_info_has(item, unit_flag_t::identified_by_default) : bits == item_flag::identified);
}

void set_item_identified(item_record_t& item, bool identified) {
    if (item.id != 0) {
        item.set(item_flag::identified, identified);
        item.set(item_flag::unidentified, !identified);
    }
}

std::int32_t item_seal_limit(const info::unitinf_t& info) {
    return !info::is_equipment(info.kind) ? 0 : info.has(unit_flag_t::two_seal_slots) ? 2 : 1;
}

// The span points into the record, so it must not be kept longer than the record. Equipment
// without info gets one slot.
std::span<const std::int32_t> item_seal_slots(const item_record_t& item) {
    const std::size_t usable = !item.is_equipment() ? 0 : item_info_has(item, unit_flag_t::two_seal_slots) ? 2 : 1;
    return std::span(item.appends).first(usable);
}

bool item_has_seal(const item_record_t& item, std::int32_t kind) {
    return kind > 0 && std::ranges::count(item_seal_slots(item), kind) > 0;
}

std::int32_t item_seal_count(const item_record_t& item) {
    const auto filled = std::ranges::count_if(item_seal_slots(item), [](std::int32_t kind) { return kind > 0; });
    return static_cast<std::int32_t>(filled);
}

// Two filled slots and the extra seal give 3, one more than item_seal_limit() ever allows for the
// slots.
std::int32_t item_seal_count_shown(const item_record_t& item) {
    return item_seal_count(item) + (item.is_equipment() && item.has(item_flag::extra_seal) ? 1 : 0);
}

// The info is read without a null test of its own: item_kind() gives none for a record without
// info, and this relies on none not being stackable.
std::int32_t item_subkind_value(const item_record_t& item) {
    const bool has_sub_kind = !item.is_equipment() && info::is_stackable(item_kind(item)) && item.info->item.sub_kind;
    return has_sub_kind ? item.info->item.sub_kind_value : std::numeric_limits<std::int32_t>::min();
}

bool is_storage_expansion(const info::unitinf_t& info) {
    return info::is_stackable(info.kind) && info.item.sub_kind == storage_expansion_sub_kind;
}

std::int32_t item_stack_init(const info::unitinf_t& info) {
    return info::is_stackable(info.kind) ? info.item.initial_stack : 1;
}

std::int32_t item_stack_limit(const info::unitinf_t& info) {
    return info::is_stackable(info.kind) ? info.item.stack_limit : 1;
}

// Seals are compared slot by slot, so the same two seals in swapped slots make a different kind.
bool item_same_kind(const item_record_t& a, const item_record_t& b) {
    return a.id == b.id && settled_flags(a) == settled_flags(b) &&
           (!a.is_equipment() || (a.level == b.level && a.appends == b.appends));
}

bool item_equal(const item_record_t& a, const item_record_t& b) {
    return item_same_kind(a, b) && (a.is_equipment() ? a.owner == b.owner : a.stack == b.stack && a.rot == b.rot);
}

// The order must hold even for a rot that is not a number. A plain < would make such a value
// equivalent to every other and break sorting, while std::weak_order gives it a fixed place.
bool item_less(const item_record_t& a, const item_record_t& b) {
    if (const auto order = std::pair(a.id, settled_flags(a)) <=> std::pair(b.id, settled_flags(b)); order != 0) {
        return order < 0;
    }
    if (a.is_equipment()) {
        return std::tie(a.level, a.appends, a.owner) < std::tie(b.level, b.appends, b.owner);
    }
    // A save may hold a rot that is not a number.
    return a.stack != b.stack ? a.stack < b.stack : std::weak_order(a.rot, b.rot) < 0;
}

} // namespace velmora::data
