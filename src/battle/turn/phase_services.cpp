/*
 * Decides which steps run between the units' acts and in what order, while most of the effects
 * happen behind one shared table of hooks. Cell changes go through a single routine that serves
 * both an order list and an action, and the deaths of companions and enemies share another. The
 * remaining functions walk the unit map, the floor objects or the reservations directly and append
 * orders, change records or drop entries.
 */
#include "battle/turn/phase_services.h"

#include "battle/act/value_orders.h"
#include "battle/turn/suborder_emplacers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "store/items/text.h"

namespace velmora::battle::turn {
namespace {

/// The passive whose records name the auras that a unit shows.
constexpr std::int32_t shown_aura_passive = 95;

// Takes the player with the lowest id, as the map is sorted by id. `previous` is written only when
// one is found.
std::shared_ptr<unit::player_unit_t> first_player(const changed_cells_t& changed, std::int32_t& previous) {
    for (const auto& [id, change] : changed) {
        if (auto player = std::dynamic_pointer_cast<unit::player_unit_t>(change.unit)) {
            previous = change.previous;
            return player;
        }
    }
    return nullptr;
}

// Exactly one of `orders` and `action` is set by the callers. All npc steps run before the
// player's, whatever their ids.
std::int32_t cell_events(order_list_t* orders, act::action_t* action, const changed_cells_t& changed,
                         const logic::cell_grid_t& grid, const std::shared_ptr<unit::player_unit_t>& player,
                         bool with_player_event) {
    phase_service_hooks_t& hooks = phase_service_hooks();
    bool npc_moved = false;
    for (const auto& [id, change] : changed) {
        unit::unit_t& moved = *change.unit;
        if (dynamic_cast<unit::player_unit_t*>(&moved) != nullptr) {
            continue;
        }
        npc_moved = true;
        if (action != nullptr) {
            // A unit that was only listed as moved carries its present cell as `previous`, so it
            // raises no alarm here, yet its move step below still runs.
            if (cell_number(grid, moved.position()) != change.previous && (moved.type & 0xffu) != 0) {
                hooks.mark_enemy_controllers();
            }
        }
        hooks.npc_move_step(orders, action, moved, change.previous);
    }
    std::int32_t previous = -1;
    // A player who moved gets the move step alone, even when npcs moved too; the cell event below
    // is for one who stayed.
    if (const std::shared_ptr<unit::player_unit_t> mover = first_player(changed, previous)) {
        hooks.player_move_step(orders, action, *mover, previous, cell_number(grid, mover->position()));
        return 1;
    }
    if (npc_moved && player) {
        // The caller learns from -1 that the event has not run; when it runs here, the result is
        // 0.
        if (!with_player_event) {
            return -1;
        }
        hooks.player_cell_event(orders, action, *player, cell_number(grid, player->position()));
    }
    return 0;
}

// The order is fixed: settle, then hide the dead unit, then the kill step that fits the side. The
// unit must already be owned by a shared pointer.
void death_check(unit::unit_t& unit, order_list_t& orders, const turn_hp_view_t& turn_hp,
                 const std::shared_ptr<unit::unit_t>& partner, bool companion) {
    // A delta of 0 with pops still goes to the settlement; only a record with neither is skipped.
    if (turn_hp.hp_delta == 0 && !turn_hp.has_pops) {
        return;
    }
    // The settlement may take the unit out of the battle's map; this reference keeps it until the end.
    const std::shared_ptr<unit::object_t> kept = unit.shared_from_this();
    phase_service_hooks_t& hooks = phase_service_hooks();
    if (!hooks.settle_turn_hp(orders, unit, turn_hp)) {
        return;
    }
    hooks.hide_dead_unit(orders, unit, partner);
    if (companion) {
        hooks.kill_and_hide(orders, unit, partner);
    } else {
        hooks.kill_unit_growth(orders, unit, turn_hp.cause_kind, turn_hp.cause, true, partner);
    }
}

// The identified flag wins over the unidentified one. With neither set, the item's info decides,
// and an item without info is offered. A record with id 0 is offered whatever its flags.
bool offered(const data::item_record_t& item) {
    const bool unknown = item.has(data::item_flag::unidentified);
    const bool known = item.has(data::item_flag::identified);
    if (item.id == 0) {
        return true;
    }
    if (unknown || known) {
        return !known;
    }
    return item.info == nullptr || !item.info->has(info::unit_flag_t::identified_by_default);
}

// A record with id 0 is left as it is, so a later walk offers it again.
void mark_known(data::item_record_t& item) {
    if (item.id != 0) {
        item.set(data::item_flag::unidentified, false);
        item.set(data::item_flag::identified);
    }
}

void mark_items(const std::vector<system_t::floor_object_entry_t>& objects, const system_t::unit_map_t& units,
                const std::function<void(unit::litem_t&, data::item_record_t&)>& on_marked,
                const item_predicate_t& predicate) {
    for (const system_t::floor_object_entry_t& entry : objects) {
        auto* item = dynamic_cast<unit::litem_t*>(entry.object.get());
        // The predicate comes last, so it sees only floor items that are still offered.
        if (item == nullptr || !offered(item->item) || !predicate(item->item)) {
            continue;
        }
        // Marked before the callback, so that `on_marked` reads the record with its new flags.
        mark_known(item->item);
        on_marked(*item, item->item);
    }
    for (const auto& [id, object] : units) {
        if (auto* enemy = dynamic_cast<unit::enemy_unit_t*>(object.get())) {
            // Every carried item is offered; none ends the walk.
            (void)enemy->any_carried_for_update([&predicate](data::item_record_t& item) {
                (void)predicate(item);
                return false;
            });
        }
    }
}

} // namespace

phase_service_hooks_t& phase_service_hooks() {
    // Built at the first call and shared by all callers, so a hook connected through one reference
    // is seen through every other.
    static phase_service_hooks_t hooks;
    return hooks;
}

std::int32_t cell_event_orders(const changed_cells_t& changed, order_list_t& orders, const logic::cell_grid_t& grid,
                               const std::shared_ptr<unit::player_unit_t>& player, bool with_player_event) {
    // Without an action the enemy controllers are never put on the alarm.
    return cell_events(&orders, nullptr, changed, grid, player, with_player_event);
}

std::int32_t cell_event_orders_for_action(act::action_t& action, const changed_cells_t& changed,
                                          const logic::cell_grid_t& grid,
                                          const std::shared_ptr<unit::player_unit_t>& player, bool with_player_event) {
    return cell_events(nullptr, &action, changed, grid, player, with_player_event);
}

void valet_death_check(unit::unit_t& unit, order_list_t& orders, const turn_hp_view_t& turn_hp,
                       const std::shared_ptr<unit::unit_t>& partner) {
    // The companion path ends in `kill_and_hide`, which is not given the cause of death.
    death_check(unit, orders, turn_hp, partner, true);
}

void enemy_death_check(unit::unit_t& unit, order_list_t& orders, const turn_hp_view_t& turn_hp,
                       const std::shared_ptr<unit::unit_t>& partner) {
    death_check(unit, orders, turn_hp, partner, false);
}

std::vector<Interface::aura_t> passive_95_entries(const unit::unit_t& unit) {
    std::vector<Interface::aura_t> auras;
    if (!unit.has_passive(shown_aura_passive)) {
        return auras;
    }
    (void)unit.test_passive(shown_aura_passive, [&auras](const info::passiveinf_t& record) {
        // A first parameter of 0 names no aura. A record with parameter 12 and values 3 and 5
        // gives the aura {12, 3, 5}.
        if (record.params[0] != 0) {
            auras.push_back({record.params[0], record.values[0], record.values[1]});
        }
        return false;
    });
    return auras;
}

void all_actor_condition_orders(const system_t::unit_map_t& units, order_list_t& orders) {
    // The shared cache goes before the first unit is read, and each unit's own caches before its
    // entries are, so no display is built from older values.
    unit::unit_t::reset_passive_set_cache();
    for (const auto& [id, object] : units) {
        auto* unit = dynamic_cast<unit::unit_t*>(object.get());
        if (unit == nullptr) {
            continue;
        }
        unit->clear_caches();
        auto order = std::make_shared<act::actor_condition_t>(unit->id());
        order->target = 0;
        order->icons = unit->condition_entries();
        order->auras = passive_95_entries(*unit);
        orders.push_back(std::move(order));
    }
}

// The loop header does not advance: each path either steps on or takes the iterator that `erase`
// returns.
void reservation_countdown(data::reserve_map_t& reservations, const system_t::unit_map_t& units, order_list_t& orders,
                           const std::shared_ptr<unit::unit_t>& current) {
    phase_service_hooks_t& hooks = phase_service_hooks();
    for (auto entry = reservations.begin(); entry != reservations.end();) {
        data::reserve_t& reserved = entry->second;
        // An entry with nothing reserved counts nothing down and only takes room.
        if (reserved.owner_id == 0 && reserved.action_id == 0) {
            entry = reservations.erase(entry);
            continue;
        }
        const auto found = units.find(reserved.owner_id);
        const auto* unit = found == units.end() ? nullptr : dynamic_cast<const unit::unit_t*>(found->second.get());
        // An owner id that leads to an object that is no unit counts as gone. A timer of 3 runs
        // out on the second call at step 2 (1, then -1) and on the third at step 1.
        const std::int32_t step = unit == nullptr || unit->pair_state_28_27() == 0 ? 2 : 1;
        // Taken in 64 bits and held at INT32_MIN, as a timer near that limit would overflow.
        const std::int64_t left = std::int64_t{reserved.timer} - step;
        reserved.timer = static_cast<std::int32_t>(std::max<std::int64_t>(left, INT32_MIN));
        if (reserved.timer > 0) {
            ++entry;
            continue;
        }
        // An entry of another kind is dropped without any effect.
        if (reserved.kind == data::reserve_t::kind_t::floor_objects) {
            hooks.del_reserved_objects(orders, reserved, current);
        } else if (reserved.kind == data::reserve_t::kind_t::absent_owner) {
            hooks.move_reserved_owner(orders, reserved, current);
        }
        // Erased only after the hook, which reads the entry by reference and must leave it in the
        // map for this iterator to stay good.
        entry = reservations.erase(entry);
    }
}

// Both functions must be set: calling an empty `std::function` throws.
void mark_floor_items(const std::vector<system_t::floor_object_entry_t>& objects, const system_t::unit_map_t& units,
                      const std::function<void(unit::litem_t&, data::item_record_t&)>& on_marked,
                      const item_predicate_t& predicate) {
    mark_items(objects, units, on_marked, predicate);
}

void mark_floor_items_with_footer(const std::vector<system_t::floor_object_entry_t>& objects,
                                  const system_t::unit_map_t& units, act::action_t& action,
                                  const item_predicate_t& predicate) {
    mark_items(
        objects, units,
        [&action](unit::litem_t& item, data::item_record_t& record) {
            // The record is already marked as identified when its short name is read for the
            // footer.
            emplace_footer(action, item.id(), data::item_view_text(record, data::item_text::short_name));
        },
        predicate);
}

// Undoes `cell_number`: at width 10 and height 8, 23 gives (3, 2), while 80 and -1 give the
// no-cell point. Points are appended, one for each cell and in the same order, and what the list
// held before stays.
void cells_to_points(std::vector<math::point_t>& points, const std::vector<std::int32_t>& cells,
                     const logic::cell_grid_t& grid) {
    const std::int64_t count = std::int64_t{grid.width} * grid.height;
    for (const std::int32_t cell : cells) {
        // The width is tested by itself because two negative sides multiply to a positive count,
        // which would let a cell through.
        if (cell < 0 || cell >= count || grid.width <= 0) {
            points.push_back({INT32_MIN, INT32_MIN});
        } else {
            points.push_back({cell % grid.width, cell / grid.width});
        }
    }
}

} // namespace velmora::battle::turn
