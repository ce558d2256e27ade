#pragma once

#include "battle/logic/usefulness.h"
#include "battle/resolve/factory.h"

#include <cstdint>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// The movement, floor, item, trap, message and hit-point kinds, connected to the table of kinds by number.
namespace velmora::battle::logic {

struct floor_kind_entry_t {
    std::int32_t id = 0;
    effect_kind_builder_t make = nullptr;
};

/// Every kind built here, by kind number.
[[nodiscard]] std::vector<floor_kind_entry_t> floor_effect_kinds();

/// An npc's usefulness test of a kind built here: (user, target, definition, mode).
using floor_kind_usefulness_t = usefulness_t (*)(unit::unit_t& user, unit::unit_t& target,
                                                 const info::skillinf_t& definition, std::int32_t mode);
/// The test of the kind, by kind number; null for a kind without one.
[[nodiscard]] floor_kind_usefulness_t floor_kind_usefulness(std::int32_t kind);

/// Hands the tests to the npc skill use, under their kind numbers.
void connect_floor_usefulness();
/// Hands them and their tests to the battle's table of kinds and to the npc skill use, once at start-up.
void connect_floor_kinds();

} // namespace velmora::battle::logic
