#pragma once

#include "data/tables/floor.h"
#include "store/items/identification.h"

#include <cstdint>
#include <optional>

/// The rolls that make a new item what it is. None of this sends the change notice.
namespace velmora::data {

struct item_roll_t {
    std::int32_t difficulty = 0; ///< Chooses the table of seal rates.
    curse_directive_t curse = curse_directive_t::leave;
    identify_mode_t identify = identify_mode_t::by_chance;
};

/// Rolls the seals, curse and level of a weapon or a protector, and applies the item state to any item. The first
/// engine moves on by one step whatever comes out, so that one lucky item does not change the next.
void roll_new_equipment(item_record_t& item, const info::floorinf_t& floor, item_engines_t& engines,
                        const item_roll_t& roll);

/// For an item from make_item_view(). Equipment is rolled only with a floor. Any other item gets the stack, or
/// without one its initial stack.
void init_item(item_record_t& item, const info::floorinf_t* floor, item_engines_t& engines, const item_roll_t& roll,
               std::optional<std::int32_t> stack = std::nullopt);

} // namespace velmora::data
