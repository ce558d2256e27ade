#pragma once

#include "battle/ai/skill_use_hooks.h"
#include "battle/resolve/area.h"
#include "battle/unit/unit.h"
#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace velmora::battle::logic {
class warpable_t;
}

/// The small decisions of an npc skill use: which targets a skill may take, how the hits of each direction are pruned,
/// how one target is picked among several, and which direction wins by the kind of target it hits.
namespace velmora::battle::ai {

using logic::cell_list_t;
using logic::cell_rect_t;
using logic::cell_t;
using unit_ptr_t = std::shared_ptr<unit::unit_t>;
using hit_list_t = std::vector<logic::area_hit_t>;

/// The units one candidate direction would hit, and the value the marking of directions gives it.
struct direction_hits_t {
    std::int32_t direction = 0;
    std::int32_t value = 0;
    std::vector<unit_ptr_t> units;
};
using direction_list_t = std::vector<direction_hits_t>;
/// The target chosen for each kept direction.
using choice_map_t = std::map<std::int32_t, unit_ptr_t>;

/// The first side byte: bit 0 the player, bit 1 a companion.
[[nodiscard]] inline std::uint32_t side_a(const unit::unit_t& unit) {
    return unit.type & 0xffu;
}
/// The second side byte: non-zero for the enemies' side, bit 1 an enemy.
[[nodiscard]] inline std::uint32_t side_b(const unit::unit_t& unit) {
    return (unit.type >> 8) & 0xffu;
}

/// The species group: the unit-info id, less 200 above 299, in tens.
[[nodiscard]] std::int32_t species_group(const unit::unit_t& unit);
/// Chebyshev distance between two cells for one-cell rectangles; else the least distance from a corner cell of the
/// first to the second rectangle.
[[nodiscard]] std::int32_t rect_distance(const cell_rect_t& a, const cell_rect_t& b);
/// The unit a unit's own link record holds, and the unit that holds it.
[[nodiscard]] unit_ptr_t link_partner_of(const unit::unit_t& unit);
[[nodiscard]] unit_ptr_t link_owner_of(const unit::unit_t& unit);

/// A tri-state answer kept for one skill use: 0 not asked, 1 yes, -1 no.
using tri_state_t = std::int32_t;
/// Whether the skill's range is a connected one, asked once per use.
[[nodiscard]] bool range_flag_cached(tri_state_t& cache, const info::skillinf_t& skill, const unit::unit_t& unit);

/// Which targets a skill may take.
struct target_test_t {
    bool refuse_companions = false;
    bool unrestricted = false;
    const unit::unit_t* unit = nullptr;
    bool refuse_player_side = false;
    const logic::warpable_t* warp = nullptr;
    const info::skillinf_t* skill = nullptr;

    [[nodiscard]] bool allowed(const unit::unit_t& target) const;
};
/// Allowed, and noticed from the acting unit's room or within its sight.
[[nodiscard]] bool target_in_reach(const target_test_t& test, const npc_sight_t& sight,
                                   const logic::battle_scene_t& scene, const unit::unit_t& target);
/// The unit's link partner when it is on the other side and may be taken with an exempt skill; unless `unrestricted`.
[[nodiscard]] unit_ptr_t link_partner_target(const target_test_t& test);

/// What the object tests of a skill read.
struct object_test_t {
    const unit::unit_t* unit = nullptr;
    const info::skillinf_t* skill = nullptr;
    const std::vector<const info::skillinf_t*>* definitions = nullptr;
    bool unrestricted = false;
    bool fixed_direction = false;
};
/// The skill aims at friends with a hit-tested kind 3 line of sub-type 23: units of full hit points are no targets.
[[nodiscard]] bool object_target_present(const object_test_t& test);

/// Removes the rectangle's cells and the unit (and empty slots) from every hit.
void prune_hits_in_rect(hit_list_t& hits, gameid::UNIT_ID id, const cell_rect_t& rect);
void prune_all_hits_in_rect(hit_list_t& hits, const std::map<gameid::UNIT_ID, cell_rect_t>& units);
/// Removes from every hit the units that the test picks, with the cells of their rectangles.
void prune_hits_where(hit_list_t& hits, const std::function<bool(const unit::unit_t&)>& leaves);
/// By the acting unit's passive 116 (the target must hold every listed condition) or 130 (one of them), as skill
/// resolution filters its targets: the units that fail leave every hit with their cells.
void prune_hits_by_passive(hit_list_t& hits, const unit::unit_t& unit, const info::skillinf_t& skill,
                           std::int32_t passive, bool invert);

/// What one pick among candidate targets reads.
struct target_pick_t {
    unit::unit_t* unit = nullptr;
    bool range_connected = false;
    /// The flags that keep the species preference off.
    bool unrestricted = false;
    bool fixed_direction = false;
    /// Sorted unit ids that no selector chooses.
    std::vector<gameid::UNIT_ID> excluded;

    [[nodiscard]] bool is_excluded(gameid::UNIT_ID id) const;
};
/// With the option, the best by lying in the facing direction, then nearness; else, or when
/// that is the acting unit itself, one drawn on the unit's pick engine.
[[nodiscard]] unit_ptr_t pick_target(const target_pick_t& pick, const std::vector<unit_ptr_t>& candidates, bool option);
/// Among several, the units of other species groups than the acting unit's, when there are both.
[[nodiscard]] unit_ptr_t prefer_other_species(const target_pick_t& pick, const std::vector<unit_ptr_t>& candidates);
/// The same after removing the excluded units.
[[nodiscard]] unit_ptr_t prefer_other_species_unlisted(const target_pick_t& pick, std::vector<unit_ptr_t> candidates);

/// The direction selectors: each keeps, in order, the records whose units hold a target of its kind, and enters the
/// chosen target in the map, which it empties first.
direction_list_t select_player_directions(const unit_ptr_t& player, const direction_list_t& records,
                                          choice_map_t& choices);
direction_list_t select_partner_directions(const target_pick_t& pick, const direction_list_t& records,
                                           choice_map_t& choices);
direction_list_t select_companion_directions(const target_pick_t& pick, const direction_list_t& records,
                                             choice_map_t& choices);
direction_list_t select_enemy_directions(const target_pick_t& pick, const direction_list_t& records,
                                         choice_map_t& choices);
direction_list_t select_foe_directions(const target_pick_t& pick, const direction_list_t& records,
                                       choice_map_t& choices);
direction_list_t select_listed_directions(const target_pick_t& pick, const direction_list_t& records,
                                          choice_map_t& choices);

/// The order makers' tests around a centre and a direction.
struct direction_watch_t {
    math::vec2_t centre;
    std::int32_t direction = -1;

    /// The direction from the centre to the point is another; a coordinate of the lowest int32 reads as NaN.
    [[nodiscard]] bool changed(cell_t point) const;
    /// True for no unit; else as above with the unit's centre.
    [[nodiscard]] bool changed(const unit::unit_t* unit) const;
};
/// Appends every cell of a unit not yet seen; true.
bool add_unit_cells(std::set<gameid::UNIT_ID>& seen, cell_list_t& cells, const unit::unit_t& unit);

} // namespace velmora::battle::ai
