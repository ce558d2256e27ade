#pragma once

#include "store/records/valet_record.h"

#include <cstdint>

/// Youkon is a currency that the player spends on the points of a companion's three allotments. The three share one
/// limit.
///
/// An index is an allotment or, where it says so, youkon_total. Any other index, like an absent companion, gives 0 and
/// changes nothing. Setters give the change that they made.
namespace velmora::data {

inline constexpr std::int32_t youkon_allotments[] = {1, 2, 3};
inline constexpr std::int32_t youkon_total = 4;

/// The most youkon that the player can hold.
[[nodiscard]] std::int32_t youkon_amount_limit();
/// Sets the player's youkon.
std::int32_t set_ivalue4_capped(std::int32_t amount);

/// The points of an allotment, or their total.
[[nodiscard]] std::int32_t valet_param(std::int32_t unit_id, std::int32_t index);
[[nodiscard]] youkon_t valet_extra(std::int32_t unit_id);

/// What the other two allotments leave for this one, or the limit of the total.
[[nodiscard]] std::int32_t youkon_limit(const valet_record_t& valet, std::int32_t index);
[[nodiscard]] std::int32_t valet_youkon_limit(std::int32_t unit_id, std::int32_t index);

// These do not charge the player.
std::int32_t set_youkon(valet_record_t& valet, std::int32_t index, std::int32_t value);
/// One after the other, each within the limit that it has at that moment.
void set_youkon(valet_record_t& valet, const youkon_t& values);
std::int32_t set_valet_youkon(std::int32_t unit_id, std::int32_t index, std::int32_t value);
std::int32_t add_valet_youkon(std::int32_t unit_id, std::int32_t index, std::int32_t delta);

/// The youkon that it takes to raise an allotment to a value, as far as the limit allows. Lowering is free.
[[nodiscard]] std::int32_t youkon_cost(const valet_record_t& valet, std::int32_t index, std::int32_t value);
[[nodiscard]] std::int32_t valet_youkon_add_cost(std::int32_t unit_id, std::int32_t index, std::int32_t delta);

} // namespace velmora::data
