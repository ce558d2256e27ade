/*
 * Sorts an item into one category by its kind, then by a weapon's type bits, and by its appearance
 * id when neither decides.
 */
#include "data/tables/unit.h"

#include <bit>

namespace velmora::info {
namespace {

constexpr int first_weapon_category = 1;
constexpr int consumable_category = 6;
constexpr int protector_category = 7;
constexpr int accessory_category = 8;
constexpr int first_supply_category = 9;
constexpr int other_category = 13;

int category_by_appearance(std::int32_t id) {
    if (id >= appearance::first_weapon && id < appearance::first_weapon + static_cast<int>(weapon_type_count)) {
        return first_weapon_category + (id - appearance::first_weapon);
    }
    // The supply ids are consecutive, so 0x21000062 gives 9 + 2 = 11.
    if (id >= appearance::food && id <= appearance::last_supply) {
        return first_supply_category + (id - appearance::food);
    }
    switch (id) {
    case appearance::protector: return protector_category;
    case appearance::accessory:
    case appearance::first_charm:
    case appearance::last_charm: return accessory_category;
    case appearance::consumable: return consumable_category;
    default: return other_category;
    }
}

} // namespace

int entry_category(const unitinf_t& item) {
    switch (item.kind) {
    case unit_kind_t::consumable: return consumable_category;
    case unit_kind_t::protector: return protector_category;
    case unit_kind_t::accessory: return accessory_category;
    default: break;
    }
    // Only the low five bits are weapon types; a higher one, such as bit 5, would yield 1 + 5 = 6,
    // the consumable category.
    const std::uint32_t weapon_types = item.item.equipment_mask() & ((1u << weapon_type_count) - 1);
    // The kind must match, since other items keep a stack limit in this word. Zero is excluded
    // because countr_zero would return 32.
    if (item.kind == unit_kind_t::weapon && weapon_types != 0) {
        return first_weapon_category + std::countr_zero(weapon_types);
    }
    return category_by_appearance(item.appearance_id);
}

} // namespace velmora::info
