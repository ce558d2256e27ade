/*
 * Fills in the request for logic::collect_area in two ways, both taking the line check from the
 * record's own flag. One fixes the other switches and derives the selector from the record; the
 * other leaves the key, the forced hit and the choice of sides to the caller.
 */
#include "battle/ai/area_units.h"

#include "data/tables/skill.h"

namespace velmora::battle::ai {

logic::area_selector_t area_key_of(const info::skillinf_t& record) {
    // The record's selector is translated for use outside a resolution before it becomes a key, so
    // the raw id never reaches the area search from here.
    return logic::area_selector_t::of(logic::area_selector_t::outside_resolution(record.selector_id));
}

logic::area_result_t collect_area_units(logic::battle_scene_t& scene, const info::skillinf_t& record,
                                        const logic::body_t& user, std::int32_t direction) {
    return logic::collect_area(scene, {.skill = &record,
                                       .line_check = record.has(info::skill_flag_t::line_check),
                                       .user = &user,
                                       .direction = direction,
                                       .always_hit = true,
                                       .indiscriminate = false,
                                       .own_reach_only = true,
                                       .selector = area_key_of(record)});
}

logic::area_result_t collect_area_with(logic::battle_scene_t& scene, const info::skillinf_t& record,
                                       const logic::area_selector_t& key, const logic::body_t& user,
                                       std::int32_t direction, bool forced, bool indiscriminate) {
    // The own-reach limit is off here, so a whole-floor key is not narrowed to the unit's range
    // even when the record checks lines.
    return logic::collect_area(scene, {.skill = &record,
                                       .line_check = record.has(info::skill_flag_t::line_check),
                                       .user = &user,
                                       .direction = direction,
                                       .always_hit = forced,
                                       .indiscriminate = indiscriminate,
                                       .own_reach_only = false,
                                       .selector = key});
}

} // namespace velmora::battle::ai
