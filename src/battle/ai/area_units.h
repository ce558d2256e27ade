#pragma once

#include "battle/resolve/area.h"

#include <cstdint>

namespace velmora::info {
struct skillinf_t;
}

/// The areas that the npc decisions and the effect kinds ask for outside a use: the record's area laid out for a
/// unit, with the selector key the record names.
namespace velmora::battle::ai {

/// The record's selector as a key: the random and the object-centre selectors read as the whole open floor, and any
/// selector but none carries the fixed seed.
[[nodiscard]] logic::area_selector_t area_key_of(const info::skillinf_t& record);

/// The record's area around the unit facing the direction, every hit made even when it strikes nobody, and the
/// whole-floor selectors kept to what the unit's own range reaches when the record checks lines.
[[nodiscard]] logic::area_result_t collect_area_units(logic::battle_scene_t& scene, const info::skillinf_t& record,
                                                      const logic::body_t& user, std::int32_t direction);

/// The record's area with a key that the caller built: `forced` makes a hit at the anchor even when none strikes,
/// `indiscriminate` takes units of every side.
[[nodiscard]] logic::area_result_t collect_area_with(logic::battle_scene_t& scene, const info::skillinf_t& record,
                                                     const logic::area_selector_t& key, const logic::body_t& user,
                                                     std::int32_t direction, bool forced, bool indiscriminate);

} // namespace velmora::battle::ai
