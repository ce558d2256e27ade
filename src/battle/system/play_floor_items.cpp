/*
 * Decides which cells a thing may occupy, and handles drops, pick-ups, traps and the counting of
 * fallen groups. may_place_on_floor is the central test: the floor_placement_rule overloads
 * translate a search query into its terms, and drop_item_near gives it to the free-cell search
 * directly. The pick-up and trap functions pass what they find on to the turn and order code.
 * Placement tests only read the system, a drop goes through the scene's hook, and race_groups_t
 * remembers the groups it has already counted.
 */
#include "battle/system/play_floor_items.h"

#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/ai/npc_act.h"
#include "battle/resolve/stratum_floor.h"
#include "battle/system/floor_objects.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/turn/free_cells.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "stratum/stratum.h"

#include <algorithm>
#include <cstdlib>

namespace velmora::battle {

namespace {

// Modes carry the number of a record's kind, as placed_item and drop_item_near cast one to the
// other.
constexpr std::int32_t unit_mode = 1;
constexpr std::int32_t first_object_mode = 3;
constexpr std::int32_t last_object_mode = 12;
constexpr gameid::RACE_ID race_group_size = 10;

bool object_mode(std::int32_t mode) {
    return mode >= first_object_mode && mode <= last_object_mode;
}

bool record_has(const unit::object_t& object, info::unit_flag_t flag) {
    return object.record() != nullptr && object.record()->has(flag);
}

bool rect_open(const logic::floor_grid_t& grid, const math::rect_t& rect) {
    // An empty rectangle is refused here, since the loops below would accept it without looking at
    // a single cell.
    if (rect.empty()) {
        return false;
    }
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            if (!grid.is_open({x, y})) {
                return false;
            }
        }
    }
    return true;
}

/// Near a room's listed cells nothing new is put, so that the ways in and out stay free.
bool clear_of_room_cells(const stratum::stratum_t& floor, logic::cell_t cell) {
    const std::int32_t room = floor.floor_cell_index({cell.x, cell.y});
    if (room >= 0) {
        for (const stratum::grid_no listed : floor.room_exits(room)) {
            const std::int64_t dx = std::int64_t{listed % floor.width()} - cell.x;
            const std::int64_t dy = std::int64_t{listed / floor.width()} - cell.y;
            // Steps along x and y are added, so the listed cell and its four straight neighbours
            // are refused, while a diagonal neighbour has a sum of 2 and passes.
            if (std::abs(dx) + std::abs(dy) <= 1) {
                return false;
            }
        }
        return true;
    }
    // Outside the rooms a cell is refused when one of the direction steps leads into a room, which
    // covers the outer side of the same openings.
    for (const logic::cell_t step : logic::direction_steps) {
        if (floor.floor_cell_index({cell.x + step.x, cell.y + step.y}) >= 0) {
            return false;
        }
    }
    return true;
}

} // namespace

bool may_place_on_floor(const system_t& system, const placed_thing_t& thing, logic::cell_t cell) {
    const stratum::stratum_t* floor = system.floor().get();
    if (floor == nullptr) {
        return false;
    }
    const std::int32_t size = std::max(thing.size, 1);
    // Keeps the whole square on the floor, not just its corner: at width 40 a thing of size 2 may
    // start at x 38 at the latest. This comes before the grid test, which then asks only about
    // cells on the floor.
    if (cell.x < 0 || cell.y < 0 || cell.x > floor->width() - size || cell.y > floor->height() - size) {
        return false;
    }
    const math::rect_t rect = math::rect_t::at({cell.x, cell.y}, {size, size});
    if (!rect_open(logic::stratum_floor_t(*floor), rect)) {
        return false;
    }
    // Units are blocked by units; floor objects are blocked by floor objects and by inanimate
    // units. Any mode other than 1 and 3 to 12 skips both branches and depends on the ground and
    // the room rule alone.
    if (thing.mode == unit_mode) {
        for (const auto& [id, object] : system.units()) {
            // The ignored id lets a thing that is already in the battle be tested without blocking
            // itself.
            if (!object || id == thing.ignored || !logic::rect_overlaps(object->area(), rect)) {
                continue;
            }
            // A unit without a record does not count as inanimate, so it blocks even a thing that
            // passes inanimate ones.
            if (!(thing.passes_inanimate && record_has(*object, info::unit_flag_t::inanimate))) {
                return false;
            }
        }
    } else if (object_mode(thing.mode)) {
        for (const system_t::floor_object_entry_t& entry : system.floor_objects()) {
            if (entry.object && entry.object->id() != thing.ignored &&
                logic::rect_overlaps(entry.object->area(), rect)) {
                return false;
            }
        }
        // The ignored id is not compared here, as in this branch it stands for a floor object.
        for (const auto& [id, object] : system.units()) {
            if (object && record_has(*object, info::unit_flag_t::inanimate) &&
                logic::rect_overlaps(object->area(), rect)) {
                return false;
            }
        }
    }
    return !thing.keep_clear || clear_of_room_cells(*floor, cell);
}

bool floor_placement_rule(const system_t& system, const logic::placement_query_t& query, logic::cell_t cell) {
    placed_thing_t thing{.mode = query.mode, .size = query.size, .keep_clear = query.flag != 0};
    // `extra` is read as an id for object modes alone; in any other mode the thing keeps its
    // default ignored id.
    if (object_mode(query.mode)) {
        thing.ignored = static_cast<gameid::UNIT_ID>(query.extra);
    }
    return may_place_on_floor(system, thing, cell);
}

bool floor_placement_rule(const logic::placement_query_t& query, logic::cell_t cell) {
    const system_t* system = system_t::current();
    // Without a current battle every cell is refused.
    return system != nullptr && floor_placement_rule(*system, query, cell);
}

placed_thing_t placed_item(const unit::lower_t& item) {
    const info::unitinf_t* record = item.record();
    // Without a record the item gets mode 0, which skips the overlap tests, and a size of 1. Its
    // own id is ignored, so it does not stand in its own way.
    return {.mode = record != nullptr ? static_cast<std::int32_t>(record->kind) : 0,
            .size = record != nullptr ? std::max(record->size, 1) : 1,
            .ignored = item.id()};
}

std::shared_ptr<unit::lower_t> drop_item_near(system_t& system, unit::unit_t& unit, const data::item_record_t& item,
                                              std::int32_t mode, const std::shared_ptr<int>& counter,
                                              math::point_t& cell) {
    if (item.info == nullptr || !system.floor()) {
        return nullptr;
    }
    const placed_thing_t thing{.mode = static_cast<std::int32_t>(item.info->kind),
                               .size = std::max(item.info->size, 1)};
    const logic::placement_query_t query{.mode = thing.mode, .size = thing.size};
    // The rule leaves the query handed back to it unread and tests the captured thing, which has
    // the same mode and size.
    const auto rule = [&system, &thing](const logic::placement_query_t&, logic::cell_t at) {
        return may_place_on_floor(system, thing, at);
    };
    const math::point_t origin = unit.position();
    const logic::cell_result_t found =
        logic::find_free_cell_near({origin.x, origin.y}, unit.dir, query, 0, nullptr, rule);
    // With no free cell the item goes onto the unit's own position. `cell` is written before the
    // hook is looked at, so it is set even when a missing hook returns null; the early return
    // above leaves it as it was.
    cell = found.found ? math::point_t{found.x, found.y} : origin;
    const auto& place = scene_view_hooks().place_item;
    if (!place) {
        return nullptr;
    }
    return place(system, item, {cell.x, cell.y}, mode, counter);
}

void push_landing_suborders(act::action_t& order, const std::shared_ptr<int>& counter) {
    // A null counter adds nothing to the order.
    if (counter) {
        order.suborders.push_back(std::make_unique<act::discard_object_t<7>>(counter));
    }
}

turn::turn_battle_t::pick_up_t pick_up_under(system_t& system, unit::unit_t& unit) {
    const auto_pick_up_t found = auto_pick_up(system, unit);
    turn::turn_battle_t::pick_up_t out;
    out.result = found.blocked;
    // Walking the passed items keeps their order in both lists; an item counts as left when it is
    // missing from the picked ones.
    for (const auto& item : found.passed) {
        if (std::ranges::find(found.picked, item) != found.picked.end()) {
            out.picked.push_back(item);
        } else {
            out.left.push_back(item);
        }
    }
    return out;
}

std::int32_t trap_use(system_t& system, unit::ltrap_t& trap, bool passed_over, act::order_list_t& orders) {
    const info::unitinf_t* record = trap.record();
    // The trap's record id is also the id of its skill. Without a record, a skill or a player, 0
    // is returned and no order is made.
    const info::skillinf_t* skill = record != nullptr ? info::skillinf_lookup(record->id) : nullptr;
    const auto player = system.player();
    if (skill == nullptr || !player) {
        return 0;
    }
    std::weak_ptr<act::action_t> step_action;
    // The force byte lets a trap's use act: only a trap trodden on reaches the player.
    const std::uint8_t force = passed_over ? 0 : 1;
    return ai::npc_act_scoped(orders, step_action, *player, static_cast<std::int32_t>(trap.id()), record, *skill,
                              force);
}

bool race_groups_t::last_of_group(const system_t& system, gameid::RACE_ID race, bool key_unit) {
    // A key unit answers true at once when its record is missing or not counted by family. Its
    // group is not remembered, so the next such unit answers true as well.
    if (key_unit) {
        const info::unitinf_t* record = info::find_unitinf(race);
        if (record == nullptr || !record->has(info::unit_flag_t::counted_by_family)) {
            return true;
        }
    }
    // Groups are runs of ten ids: 1234 - 1234 % 10 = 1230, which 1230 to 1239 share.
    const gameid::RACE_ID group = race - race % race_group_size;
    for (const auto& [id, object] : system.units()) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        const info::unitinf_t* origin = unit != nullptr ? unit->origin_record() : nullptr;
        // Below 1 hit point a unit counts as fallen, so 0.5 no longer holds its group open. A unit
        // still listed must have lost its hit points before this is asked, or it keeps its own
        // group from being the last.
        if (origin != nullptr && unit->hp() >= 1.0 && origin->id - origin->id % race_group_size == group) {
            return false;
        }
    }
    // Remembering the group makes the answer true once; later falls in the same group get false
    // for as long as this object lives.
    if (std::ranges::find(counted_, group) != counted_.end()) {
        return false;
    }
    counted_.push_back(group);
    return true;
}

} // namespace velmora::battle
