#pragma once

#include "store/records/item_record.h"

#include <cstdint>

/// Seals, the properties that a weapon or a protector can be given. Kinds 1 to 9 take a slot.
namespace velmora::data {

namespace seal {
/// Every kind that takes a slot but 2, which the game does not use.
inline constexpr std::int32_t rollable_kinds[] = {1, 3, 4, 5, 6, 7, 8, 9};
/// What an item gets that must have a seal. It does not push out another to appear twice.
inline constexpr std::int32_t basic = 1;
// These two are flags.
inline constexpr std::int32_t extra = 19;
inline constexpr std::int32_t curse = 41;
} // namespace seal

/// A condition that a sealed weapon inflicts and a sealed protector resists.
struct seal_condition_t {
    std::int32_t id;
    std::int32_t text_id;
};

/// For the extra seal, then for the kinds 3 to 9.
inline constexpr seal_condition_t seal_conditions[] = {{0x24000014, 279}, {0x24000001, 280}, {0x24000002, 281},
                                                       {0x24000003, 282}, {0x24000004, 283}, {0x24000006, 285},
                                                       {0x24000005, 284}, {0x24000008, 286}};

/// Adds a seal or the curse, and says whether the item changed. With no slot free, another seal gives way. Where there
/// are two slots this draws from an engine that the save keeps. There is no change notice.
bool add_item_append(item_record_t& item, std::int32_t kind);
/// Draws nothing.
[[nodiscard]] bool can_add_item_append(const item_record_t& item, std::int32_t kind);

} // namespace velmora::data
