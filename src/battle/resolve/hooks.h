#pragma once

#include "battle/act/suborder.h"
#include "battle/logic/action.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::info {
struct passiveinf_t;
struct skillinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::battle {
class main_t;
}
namespace velmora::battle::act {
class action_t;
class subject_t;
} // namespace velmora::battle::act
namespace velmora::battle::unit {
class unit_t;
class lower_t;
class player_unit_t;
} // namespace velmora::battle::unit

namespace velmora::battle::logic {

struct level_result_ctx_t;
struct use_floor_t;
class unit_snapshot_t;
class warping_t;
struct warp_locate_t;

/// One struck group of a use's target area.
struct area_entry_t {
    math::rect_t anchor;
    /// x + width * y.
    std::vector<std::int32_t> cells;
    std::vector<std::shared_ptr<unit::unit_t>> units;
};

/// What the area collection of a use is asked.
struct area_request_t {
    const info::skillinf_t* skill = nullptr;
    unit::unit_t* user = nullptr;
    std::int32_t direction = 0;
    std::int32_t selector = 0;
    /// The state that the random-cell selectors draw from.
    std::uint64_t seed = 0;
    bool line_check = false;
    bool always_hit = false;
    bool indiscriminate = false;
};

/// The defeat of one unit by one use, as the defeat rules settle it.
struct defeat_request_t {
    act::action_t* order = nullptr;
    std::int32_t* doa = nullptr;
    std::int32_t* dead_reason = nullptr;
    unit::unit_t* defeater = nullptr;
    unit::unit_t* defeated = nullptr;
    bool forced = false;
    std::shared_ptr<unit::unit_t> removal_reference;
};

/// What skill resolution asks of the parts of the battle that are built beside it or above it: the floor run, the
/// areas and target tests, the use-time and defeat rules, the npc decisions and the turn presentation. The battle
/// connects them; while one is empty it answers false, zero or nothing.
struct use_hooks_t {
    // The battle scene.

    /// The floor run of the unit's battle; none outside a battle.
    hook_t<std::shared_ptr<main_t>(const unit::unit_t& unit)> run_of;
    /// The player of the unit's battle.
    hook_t<std::shared_ptr<unit::player_unit_t>(const unit::unit_t& unit)> player_of;
    /// Every unit of the unit's battle, by unit id.
    hook_t<std::vector<std::shared_ptr<unit::unit_t>>(const unit::unit_t& unit)> battle_units;
    /// Takes a unit out of the battle's units, by id.
    hook_t<void(const unit::unit_t& unit, gameid::UNIT_ID id)> remove_battle_unit;
    /// Takes a floor object out of the battle, by id.
    hook_t<void(const unit::unit_t& unit, gameid::UNIT_ID id)> remove_floor_object;

    // The floor run.

    /// What resolution keeps from one use to the next on the floor run.
    hook_t<use_floor_t*(main_t& run)> use_floor;
    /// Visits the floor objects under the keys, over a copy, so that the visit may add or remove floor objects.
    hook_t<void(main_t& run, const std::vector<std::uint32_t>& keys, const std::function<bool(unit::lower_t&)>& visit)>
        visit_floor_objects;
    /// A floor object moved: the floor-object index is out of date.
    hook_t<void(main_t& run)> floor_objects_moved;
    /// The unit's actor is fading out on the stage.
    hook_t<bool(main_t& run, gameid::UNIT_ID id)> actor_fading;

    /// The floor run's started flag.
    hook_t<bool(const main_t& run)> started;
    /// The third byte of the floor run's mode word.
    hook_t<std::int32_t(const main_t& run)> mode_value;
    /// The floor run's table of support skills lists the skill and does not bar the race.
    hook_t<bool(const main_t& run, std::int32_t skill_id, std::int32_t race)> support_available;
    /// The floor run's current turn number.
    hook_t<std::int32_t(const main_t& run)> turn_number;
    /// Bits of the floor run's floor flag byte: 1 spends no MP, 5 no TP.
    hook_t<std::uint8_t(const main_t& run)> floor_flags;
    /// Makes a unit on the floor; null when it could not.
    hook_t<std::shared_ptr<unit::unit_t>(main_t& run, const info::unitinf_t& record, math::point_t cell,
                                         std::int32_t direction, std::int32_t level, std::uint32_t side,
                                         const std::shared_ptr<int>& counter)>
        make_unit;
    /// Removes a unit from the floor with the shared counter.
    hook_t<void(main_t& run, unit::unit_t& unit, const std::shared_ptr<int>& counter)> remove_unit;

    // Areas and target tests.

    hook_t<std::vector<area_entry_t>(const area_request_t& request)> collect_area;
    /// Out of play: by the unit's own flag or its kind's test, and no holder keeps it alive.
    hook_t<bool(const unit::unit_t& unit)> is_active_unit;
    hook_t<bool(const unit::unit_t& unit)> stands_in_zone;
    /// The first free cell of the search spiral around the origin where the record's unit can stand.
    hook_t<bool(main_t& run, const info::unitinf_t& record, math::point_t origin, std::int32_t direction,
                math::point_t& found)>
        find_free_cell_near;

    // Use-time and defeat rules.

    /// Writes the removal kind and registers the defeat; false when the marker was 0.
    hook_t<bool(const defeat_request_t& request)> settle_defeat;
    /// A target felled by its defeat mark: an enemy yields its defeat, the player ends the run, a companion leaves
    /// the request for its replacement.
    hook_t<void(act::action_t& order, unit::unit_t* killer, unit::unit_t& target, std::int32_t mark)> on_unit_defeated;
    /// Places a vanishing enemy's carried items near it.
    hook_t<void(act::action_t& order, unit::unit_t& unit)> drop_carried_items;
    /// Runs the relocation of a warp use.
    hook_t<void(warping_t& warping)> relocate_warper;
    /// Makes the warping of a warp context; making it places the warper on the destination.
    hook_t<std::shared_ptr<warping_t>(const warp_locate_t& place, const std::shared_ptr<unit::unit_t>& owner,
                                      const std::shared_ptr<unit::unit_t>& warper)>
        make_warping;
    /// The unit whose mark the warp went to.
    hook_t<std::shared_ptr<unit::unit_t>(warping_t& warping)> warping_owner;
    /// The floor's width in cells.
    hook_t<std::int32_t(const main_t& run)> floor_width;
    /// Narrows the reaction-skill candidates of a target (passive 140) by its other passives.
    hook_t<void(unit::unit_t& target, std::vector<const info::passiveinf_t*>& candidates)> filter_reaction_candidates;
    /// The unit may use the skill now.
    hook_t<bool(unit::unit_t& unit, const info::skillinf_t& skill, std::int32_t value)> may_use_skill;

    // The turn presentation.

    /// Shows the display list of a unit's passive condition in the order.
    hook_t<void(act::action_t& order, unit::unit_t& unit, std::int32_t id, std::int32_t code)> set_passive_orders;
    hook_t<void(act::action_t& order, unit::unit_t& unit)> passive_change_orders;
    /// Cancels the reservations about these units, or all of them for an empty list, into the user's order.
    hook_t<void(act::action_t& order, const unit::unit_t& user, const std::vector<gameid::UNIT_ID>& ids)>
        cancel_reservations;
    /// Removes the floor objects of kind 4 and answers their ids.
    hook_t<std::vector<gameid::UNIT_ID>(main_t& run)> remove_kind4_objects;
    /// A dormant trap becomes ignited: true when it was dormant.
    hook_t<bool(unit::lower_t& trap)> ignite_if_dormant;
    /// Marks the item id known in the inventory and in the dungeon's map; true when the map did not know it yet.
    hook_t<bool(gameid::ITEM_ID id)> mark_item_known;
    /// Where a thrown item is aimed: from the start cell and point, for the user.
    hook_t<math::vec2_t(act::action_t& order, math::point_t start_cell, math::vec2_t start, unit::unit_t& user)>
        aim_point;
    hook_t<bool(std::int32_t count)> chance_roll_228;
    /// The item may lie on the cell; its own id is excluded.
    hook_t<bool(main_t& run, const unit::lower_t& item, math::point_t cell)> can_place_item;
    hook_t<bool(main_t& run, const unit::lower_t& item, math::point_t around, std::int32_t direction,
                math::point_t& found)>
        find_free_cell_for_item;
    /// Offers one inventory entry to the request's match; true when it consumed it.
    hook_t<bool(const level_result_ctx_t& request, std::size_t slot, act::action_t& order)> consume_matching_item;
    /// The footer refresh for the item ids that the use made known.
    hook_t<void(main_t& run, act::action_t& order, const footer_ids_t& ids)> footer_refresh;
};

[[nodiscard]] use_hooks_t& use_hooks();

} // namespace velmora::battle::logic
