#pragma once

#include "store/records/item_record.h"

#include <cstdint>
#include <optional>

/// The camp's storage: buying more room, and emptying the bag into it.
namespace velmora::data {

/// Script value 17 has a bit for each bought expansion, from this one to bit 30.
inline constexpr int first_expansion_bit = 12;

/// Which expansion is for sale; -1 when all are sold.
[[nodiscard]] std::int32_t storage_expansion_index();
/// Enlarges the storage for these bits, but never shrinks it. Gives the bits that count, for the caller to keep in the
/// script value; nothing while the scripts have not told the storage's size.
std::optional<std::int32_t> apply_storage_expansion(std::int32_t bits);

/// What goes from the bag to the storage. Scripts may pass any other number for everything.
enum class storing_mode_t : std::int32_t {
    nothing = 0,
    marked = 1,       ///< The items that the unit table sends there.
    all_but_worn = 2, ///< A cursed item counts as not worn.
    everything = 3,
};

[[nodiscard]] bool is_stored_in(storing_mode_t mode, const item_record_t& item);

/// 0 when all of it can be done, else the item_result of the first refusal; -1 for a stack of nothing.
[[nodiscard]] std::int32_t can_move_all_to_storage(storing_mode_t mode);
/// Works from the end of the bag, and is false when it had to stop. What stays is stacked anew and worn again; what of
/// it no longer fits goes to the storage, or else to the delivery box.
bool move_all_to_storage(storing_mode_t mode);

} // namespace velmora::data
