#pragma once

#include "store/records/item_record.h"

#include <cstdint>
#include <span>

/// What can be asked of one item record.
namespace velmora::data {

/// The answer of every test on items. Scripts see the numbers.
enum class item_result : std::int32_t {
    ok = 0,
    invalid = 1, ///< No such item, or none that the operation applies to.
    not_in_list = 4,
    no_room = 5,
    same_list = 6,
    not_allowed = 7, ///< It is not equipment, or the unit may not wear it.
    no_such_unit = 8,
    cursed = 9, ///< It is cursed and worn, or the unit wears such an item of its kind.
};

enum class identification_t { undecided = 0, unidentified = 1, identified = 2 };

/// The sub-kind of the goods that enlarge the storage.
inline constexpr std::int32_t storage_expansion_sub_kind = 7;

/// One plain unit of an item.
[[nodiscard]] item_record_t make_item_view(const info::unitinf_t& info,
                                           identification_t mode = identification_t::undecided);

/// none for a record without info.
[[nodiscard]] info::unit_kind_t item_kind(const item_record_t& item);
[[nodiscard]] bool item_info_has(const item_record_t& item, info::unit_flag_t flag);

/// Weapons and protectors are the kinds that have seals and rolled levels.
[[nodiscard]] constexpr bool takes_seals(info::unit_kind_t kind) {
    return kind == info::unit_kind_t::weapon || kind == info::unit_kind_t::protector;
}

/// Such an item can be neither taken off nor replaced.
[[nodiscard]] constexpr bool is_worn_and_cursed(const item_record_t& item) {
    return item.is_worn() && item.is_cursed();
}

/// 1 for equipment, else the stack.
[[nodiscard]] constexpr std::int32_t item_units(const item_record_t& item) {
    return item.is_equipment() ? 1 : item.stack;
}

[[nodiscard]] bool item_is_identified(const item_record_t& item);
/// An empty record stays as it is.
void set_item_identified(item_record_t& item, bool identified = true);

/// 1 or 2 for equipment, else 0.
[[nodiscard]] std::int32_t item_seal_limit(const info::unitinf_t& info);
/// The slots that the item can use, the empty ones too.
[[nodiscard]] std::span<const std::int32_t> item_seal_slots(const item_record_t& item);
[[nodiscard]] bool item_has_seal(const item_record_t& item, std::int32_t kind);
/// The filled slots.
[[nodiscard]] std::int32_t item_seal_count(const item_record_t& item);
/// The same, and the extra seal.
[[nodiscard]] std::int32_t item_seal_count_shown(const item_record_t& item);

/// INT_MIN for an item without a sub-kind.
[[nodiscard]] std::int32_t item_subkind_value(const item_record_t& item);
[[nodiscard]] bool is_storage_expansion(const info::unitinf_t& info);

// 1 for what does not stack.
[[nodiscard]] std::int32_t item_stack_init(const info::unitinf_t& info);
[[nodiscard]] std::int32_t item_stack_limit(const info::unitinf_t& info);

/// Equal but for stack, rot and owner.
[[nodiscard]] bool item_same_kind(const item_record_t& a, const item_record_t& b);
[[nodiscard]] bool item_equal(const item_record_t& a, const item_record_t& b);
/// A strict weak order by id, flags, and then stack and rot, or level, seals and owner.
[[nodiscard]] bool item_less(const item_record_t& a, const item_record_t& b);

} // namespace velmora::data
