#pragma once

#include "battle/resolve/factory.h"

#include <cstdint>
#include <vector>

/// The movement, floor, item, trap, message and hit-point kinds, connected to the table of kinds by number.
namespace velmora::battle::logic {

struct floor_kind_entry_t {
    std::int32_t id = 0;
    effect_kind_builder_t make = nullptr;
};

/// Every kind built here, by kind number.
[[nodiscard]] std::vector<floor_kind_entry_t> floor_effect_kinds();

/// Hands them to the battle's table of kinds, once at start-up.
void connect_floor_kinds();

} // namespace velmora::battle::logic
