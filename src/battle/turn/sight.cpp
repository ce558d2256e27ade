/*
 * Decides which units and floor objects the player sees and when npcs hide themselves. The
 * floor-wide updates walk the units and objects and hand each to update_sight, which starts or
 * ends its hiding and records hides, discards and markers in the scope. These rules treat an
 * object as out of sight while it owns a `hide_handle`; an npc's own hiding uses a separate
 * `hiding_handle`. For npcs, presence_mode picks a mode, and the hook installed by
 * connect_npc_presence turns it into hide or show orders.
 */
#include "battle/turn/sight.h"

#include "battle/act/action.h"
#include "battle/act/appearance_orders.h"
#include "battle/logic/controller.h"
#include "battle/turn/appearance_orders.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit_hooks.h"
#include "data/config.h"
#include "data/tables/unit.h"
#include "interface/interface.h"
#include "settings/settings.h"
#include "store/records/dungeon_record.h"

#include <algorithm>

namespace velmora::battle::turn {
namespace {

constexpr gameid::CONDITION_ID hidden_look_condition = 0x24000019;
constexpr std::int32_t never_in_sight_passive = 85;
constexpr std::int32_t stealth_passive = 91;
constexpr std::int32_t no_hiding_for_player_passive = 29;
constexpr std::int32_t hide_reach_cell = 83;
constexpr std::int64_t companion_hide_reach = 3;
constexpr std::int64_t enemy_hide_reach = 5;
constexpr std::int32_t hide_priority = 2;
constexpr std::int32_t scope_hides_selector = 7;
/// The floor's flag byte is the second byte of the dungeon's floor-start word; this bit of it shows the floor's
/// enemies wherever they stand.
constexpr std::uint8_t enemies_shown_flag = data::dungeon_data_t::reveals_enemies >> 8;

bool exclamations_on() {
    return settings::battle().exclamation;
}

/// A unit of the enemies' side that may carry an exclamation mark.
bool marks_exclamation(const unit::unit_t& unit) {
    const info::unitinf_t* base = unit.origin_record();
    return second_side(unit) != 0 && (base == nullptr || !base->has(info::unit_flag_t::inanimate));
}

const unit::unit_t* as_unit(const unit::object_t& object) {
    return dynamic_cast<const unit::unit_t*>(&object);
}

/// Every unit but the player, in id order, then every floor object.
template <class Visit>
void each_sighted(turn_battle_t& battle, Visit&& visit) {
    for (const unit_ptr& unit : battle.units()) {
        if ((first_side(*unit) & 1u) == 0) {
            visit(static_cast<unit::object_t&>(*unit), true);
        }
    }
    // The local vector shares ownership of the floor objects, so each stays alive until the walk
    // ends, even if a visit takes it off the floor.
    const std::vector<std::shared_ptr<unit::lower_t>> objects = battle.floor_objects();
    for (const std::shared_ptr<unit::lower_t>& object : objects) {
        visit(static_cast<unit::object_t&>(*object), false);
    }
}

/// Enemies are seen across the whole floor while its flag byte shows them.
std::int32_t floor_mode(turn_battle_t& battle) {
    return (battle.floor_flags() & enemies_shown_flag) != 0 ? 2 : 1;
}

/// Presence step 3 of a companion: the unit it hides from.
bool companion_hides(unit::valet_unit_t& npc, turn_battle_t& battle) {
    // The step distance less 1 is the number of free cells between the areas, so with a reach of 3
    // a distance of 4 still hides and 5 does not. A unit with less than 1 hp does not count.
    const auto near = [&](const unit::unit_t& other) {
        return other.hp() >= 1.0 && area_step_distance(npc.area(), other.area()) - 1 <= companion_hide_reach;
    };
    // The remembered unit is tried first and spares the search while it lives and stays near.
    // Otherwise the first match in the battle's unit order replaces it; if none matches, the old
    // target stays remembered.
    if (const unit_ptr target = npc.remembered_target.lock(); target && near(*target)) {
        return true;
    }
    for (const unit_ptr& other : battle.units()) {
        const info::unitinf_t* base = other->origin_record();
        if (first_side(*other) == 0 && (base == nullptr || !base->has(info::unit_flag_t::inanimate)) && near(*other)) {
            npc.remembered_target = other;
            return true;
        }
    }
    return false;
}

bool enemy_hides_from_player(unit::npc_unit_t& npc, turn_battle_t& battle) {
    const std::shared_ptr<unit::player_unit_t> player = battle.player();
    if (!player || player->hp() < 1.0) {
        return false;
    }
    const std::int64_t d = area_step_distance(npc.area(), player->area()) - 1;
    // Both limits must hold, so the configured reach can shorten the fixed 5 but not extend it: a
    // configured 8 still gives 5, a configured 2 gives 2.
    return d <= enemy_hide_reach && d <= config_int_or(hide_reach_cell, 3);
}

/// Steps 1, 3 and 4 of a hiding: answers the alpha, or nothing when the hiding is shown already.
std::optional<double> begin_hiding(unit::npc_unit_t& npc) {
    logic::ai_of(npc).shown = true;
    const double d = hide_value(npc);
    if (!npc.hiding_handle) {
        // The alpha is compared only while a handle exists, since the last value of an ended
        // hiding says nothing about a new one. If the alpha changed, the same handle stays and the
        // new alpha is answered.
        npc.hiding_handle = std::make_shared<int>(0);
    } else if (d == npc.last_hide_value) {
        return std::nullopt;
    }
    npc.last_hide_value = d;
    return d;
}

} // namespace

void mark_presence_in_actions(order_list_t& orders, gameid::UNIT_ID unit, bool present) {
    for (const auto& order : orders) {
        auto* action = dynamic_cast<act::action_t*>(order.get());
        if (action == nullptr) {
            continue;
        }
        const auto mark = [&](act::detail::pre_unit_t& record) {
            // `reserved_a` acts as a latch on each record: after a call with true, a later call
            // with false for the same unit leaves that record true.
            if (record.id == unit && !record.reserved_a) {
                record.present = present;
                record.reserved_a = true;
            }
        };
        mark(action->user);
        for (act::subject_t& subject : action->subjects) {
            mark(subject);
        }
    }
}

// Right and bottom edges are exclusive. With `a` spanning 0 to 2 and `b` starting at 5, the x
// distance is 5 - 2 + 1 = 4; on an axis where the areas overlap, both terms are 0 or less and 0
// wins. The larger axis counts because a diagonal step covers both. Widening before subtracting
// keeps 32-bit edges from overflowing.
std::int64_t area_step_distance(const math::rect_t& a, const math::rect_t& b) {
    const std::int64_t dx =
        std::max<std::int64_t>({0, std::int64_t{b.left} - a.right + 1, std::int64_t{a.left} - b.right + 1});
    const std::int64_t dy =
        std::max<std::int64_t>({0, std::int64_t{b.top} - a.bottom + 1, std::int64_t{a.top} - b.bottom + 1});
    return std::max(dx, dy);
}

bool object_in_range(const unit::object_t& viewer, const unit::object_t& object, std::int32_t range) {
    return area_step_distance(viewer.area(), object.area()) <= std::max(range, 0);
}

bool hidden_by_controller(const unit::object_t& object) {
    const auto* npc = dynamic_cast<const unit::npc_unit_t*>(&object);
    return npc != nullptr && npc->is_held();
}

bool can_be_seen(const unit::object_t& object) {
    const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&object);
    if (enemy == nullptr) {
        return true;
    }
    return ((second_side(*enemy) & 1u) != 0 || enemy->position().x >= 0) && !hidden_by_controller(*enemy);
}

bool always_in_sight(const unit::object_t& object, std::int32_t mode, std::uint8_t floor_flags) {
    const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&object);
    // Passive 85 wins over the floor's flag, so such an enemy gets no sight from here in any mode.
    // floor_mode yields just 1 or 2; the record test below serves other modes passed to
    // update_object_sight.
    if (mode == 1 || enemy == nullptr || enemy->has_passive(never_in_sight_passive)) {
        return false;
    }
    if (mode == 2) {
        return true;
    }
    const info::unitinf_t* base = enemy->origin_record();
    return base != nullptr && base->kind == info::unit_kind_t::unit && (floor_flags & enemies_shown_flag) != 0;
}

void update_sight(logic::scoped_t& scope, unit::object_t& object, bool visible, bool mark) {
    if (mark) {
        scope.markers.insert(object.id());
    }
    // Set even without a mark: when the last marker goes, the pending set is empty, and the flush
    // issues its marker order only because of this flag.
    scope.markers_dirty = true;
    const unit::unit_t* unit = as_unit(object);
    turn_battle_t* battle = unit != nullptr ? battle_of(*unit) : turn_hooks().battle(object.main());
    // The handle moves into the discards rather than dying here, so weak references to it in hide
    // orders do not expire before the discards are released.
    if (visible && object.hide_handle) {
        scope.discards.push_back(std::move(object.hide_handle));
        object.hide_handle.reset();
        if (exclamations_on() && battle != nullptr && dynamic_cast<const unit::enemy_unit_t*>(&object) != nullptr &&
            marks_exclamation(*unit)) {
            exclamation_sets_t& marks = battle->exclamations();
            const bool covered = unit->has_condition(hidden_look_condition) || hidden_by_controller(*unit);
            // Erased even for a covered enemy, so one return uses the entry up. An enemy that left
            // sight through the branch below was entered as quiet and raises no alert when it
            // comes back; one hidden in another way does, unless covered.
            const bool was_quiet = marks.quiet.erase(object.id()) != 0;
            if (!covered && !was_quiet) {
                marks.alert.insert(object.id());
                // One guard for every enemy met before the notice shows: the discard that plays after their
                // coming drops it.
                std::shared_ptr<const void> guard = marks.guard.lock();
                if (!guard) {
                    guard = std::make_shared<int>(0);
                    marks.guard = guard;
                }
                scope.discards.push_back(std::move(guard));
            }
        }
    } else if (!visible && !object.hide_handle) {
        object.hide_handle = std::make_shared<int>(0);
        auto* npc = dynamic_cast<unit::npc_unit_t*>(&object);
        const double alpha = npc != nullptr ? hide_value(*npc) : 0.0;
        scope.hides.emplace_back(object.id(), alpha, std::weak_ptr<const void>(object.hide_handle));
        if (exclamations_on() && battle != nullptr && unit != nullptr && marks_exclamation(*unit)) {
            exclamation_sets_t& marks = battle->exclamations();
            marks.quiet.insert(object.id());
            marks.alert.erase(object.id());
        }
    }
}

void update_floor_sight(logic::scoped_t& scope, turn_battle_t& battle, unit::unit_t& viewer, std::int32_t range,
                        std::unique_ptr<std::set<gameid::UNIT_ID>> known, std::int32_t room) {
    // Being in a room makes every visited object visible; distance, room and `known` decide only
    // the mark. In the range variant below, visibility itself depends on distance.
    const bool visible = room != -1;
    const std::int32_t mode = floor_mode(battle);
    each_sighted(battle, [&](unit::object_t& object, bool is_unit) {
        bool mark = false;
        if (visible && can_be_seen(object)) {
            mark = (known && known->contains(object.id())) || battle.room_of(object.area().origin()) == room ||
                   object_in_range(viewer, object, range) ||
                   (is_unit && always_in_sight(object, mode, battle.floor_flags()));
        }
        update_sight(scope, object, visible, mark);
    });
    known.reset();
}

void update_floor_sight_in_range(logic::scoped_t& scope, turn_battle_t& battle, unit::unit_t& viewer,
                                 std::int32_t range) {
    const std::int32_t mode = floor_mode(battle);
    each_sighted(battle, [&](unit::object_t& object, bool is_unit) {
        const bool in =
            object_in_range(viewer, object, range) || (is_unit && always_in_sight(object, mode, battle.floor_flags()));
        // can_be_seen limits only the mark: an enemy that its controller keeps hidden still loses
        // its sight handle when in range, as its own hiding hangs on the other handle.
        update_sight(scope, object, in, in && can_be_seen(object));
    });
}

void update_object_sight(logic::scoped_t& scope, turn_battle_t& battle, unit::unit_t& viewer, std::int32_t range,
                         unit::object_t& object, std::int32_t mode) {
    const bool in = object_in_range(viewer, object, range) ||
                    (as_unit(object) != nullptr && always_in_sight(object, mode, battle.floor_flags()));
    update_sight(scope, object, in, in && can_be_seen(object));
}

std::int32_t presence_mode(unit::npc_unit_t& npc, bool force) {
    turn_battle_t* battle = battle_of(npc);
    if (!npc.stealthy() || battle == nullptr) {
        return 0;
    }
    logic::ai_t& ai = logic::ai_of(npc);
    const std::uint32_t steps = battle->step_count();
    // Up to step count 1, without `recheck` or an idle test, nearness is not examined at all, so
    // the npc cannot start hiding here, yet `force` still answers 2.
    if (!npc.recheck && steps <= 1 && !battle->idle_test()) {
        battle->set_waiting(npc, true);
    } else {
        npc.recheck = false;
        battle->set_waiting(npc, false);
        auto* companion = dynamic_cast<unit::valet_unit_t*>(&npc);
        const bool hides =
            companion != nullptr ? companion_hides(*companion, *battle) : enemy_hides_from_player(npc, *battle);
        if (hides) {
            ai.last_hide_count = steps;
            return 1;
        }
    }
    // One step of grace: an npc that last hid at count 4 and no longer does answers 0 at count 5
    // and 2 at count 6. The sum is 64 bits wide, so a count at the 32-bit limit does not wrap.
    return force || std::uint64_t{ai.last_hide_count} + 1 < steps ? 2 : 0;
}

double hide_value(unit::npc_unit_t& npc) {
    auto* companion = dynamic_cast<unit::valet_unit_t*>(&npc);
    if (companion == nullptr) {
        return npc.stealth_alpha();
    }
    turn_battle_t* battle = battle_of(npc);
    const std::shared_ptr<unit::player_unit_t> player = battle != nullptr ? battle->player() : nullptr;
    if (!npc.stealthy() || (player && player->has_passive(no_hiding_for_player_passive))) {
        return 0.0;
    }
    double value = 0.0;
    // The strongest record wins, not the sum: first values 30 and 50 give 50. The record count
    // plays no part, and negative values leave the result at 0.
    for (const auto& [record, count] : npc.passive_value(stealth_passive)) {
        value = std::max(value, static_cast<double>(record->values[0]));
    }
    return value;
}

std::optional<double> resume_hiding(unit::npc_unit_t& npc) {
    turn_battle_t* battle = battle_of(npc);
    if (!npc.stealthy() || battle == nullptr) {
        return std::nullopt;
    }
    auto* companion = dynamic_cast<unit::valet_unit_t*>(&npc);
    const bool hides =
        companion != nullptr ? companion_hides(*companion, *battle) : enemy_hides_from_player(npc, *battle);
    return hides ? begin_hiding(npc) : std::nullopt;
}

void hide_npc_orders(unit::npc_unit_t& npc, order_list_t& orders, const unit::unit_t* viewer) {
    logic::ai_of(npc).shown = true;
    // Done before the early return, so queued actions take the mark even when the alpha is
    // unchanged and no hide order follows.
    mark_presence_in_actions(orders, npc.id(), true);
    const std::optional<double> alpha = begin_hiding(npc);
    if (!alpha) {
        return;
    }
    auto hide = std::make_shared<act::hide_t>(npc.id(), std::weak_ptr<const void>(npc.hiding_handle), *alpha);
    hide->priority = hide_priority;
    // Without a viewer the npc is its own target and the order is gated; with one, it is gated
    // only while the interface reports the npc's actor as fading.
    if (viewer == nullptr) {
        hide->target = npc.id();
        hide->gated = true;
    } else {
        turn_battle_t* battle = battle_of(npc);
        Interface::interface_t* facade = battle != nullptr ? battle->facade() : nullptr;
        hide->target = viewer->id();
        hide->gated = facade != nullptr && facade->is_actor_fading(npc.id());
    }
    orders.push_back(std::move(hide));
}

void hide_npc_suborder(unit::npc_unit_t& npc, act::action_t& action) {
    const std::optional<double> alpha = begin_hiding(npc);
    if (!alpha) {
        return;
    }
    suborder_makers_t::hide_entries_t entries;
    entries.emplace_back(npc.id(), *alpha, std::weak_ptr<const void>(npc.hiding_handle));
    push_suborder(action.suborders,
                  suborder_makers().hides(scope_hides_selector, std::move(entries), false, false, hide_priority));
}

sight_changes_t collect_sight_changes(turn_battle_t& battle, unit::player_unit_t& player,
                                      const turn_battle_t::sight_info_t& info) {
    sight_changes_t changes;
    if (info.passage) {
        return changes;
    }
    logic::pc_t& pc = logic::pc_of(player);
    const std::int32_t room = battle.room_of(player.area().origin());
    if (room == -1 && !pc.scope_token) {
        return changes;
    }
    // This snapshot must precede the update: afterwards nothing tells an object that has just come
    // into sight from one that was there all along.
    std::set<gameid::UNIT_ID> hidden_before;
    each_sighted(battle, [&](unit::object_t& object, bool) {
        if (object.hide_handle) {
            hidden_before.insert(object.id());
        }
    });
    if (!pc.known_objects) {
        pc.known_objects = std::make_shared<logic::marker_state_t>();
    }
    logic::scoped_t scope;
    scope.shown = pc.known_objects.get();
    if (room != -1) {
        update_floor_sight(scope, battle, player, info.range,
                           std::make_unique<std::set<gameid::UNIT_ID>>(pc.known_ids.begin(), pc.known_ids.end()), room);
    } else {
        // In a passage the player sees only its circle: a unit that joined beyond it stays out of sight.
        update_floor_sight_in_range(scope, battle, player, info.range);
    }
    each_sighted(battle, [&](unit::object_t& object, bool is_unit) {
        if (hidden_before.contains(object.id()) && !object.hide_handle) {
            (is_unit ? changes.came : changes.objects_shown).push_back(object.id());
        }
    });
    // update_sight records units and floor objects alike, so `left` can hold either; inside a room
    // it stays empty because everything is visible there. The released handles now belong to the
    // result and live at least until the caller drops them.
    changes.left = std::move(scope.hides);
    changes.released = std::move(scope.discards);
    return changes;
}

void connect_npc_presence() {
    unit::unit_hooks_t& hooks = unit::unit_hooks();
    hooks.enemy_controller_mode = [](unit::enemy_unit_t& enemy, bool forced) { return presence_mode(enemy, forced); };
    hooks.valet_controller_mode = [](unit::valet_unit_t& valet, bool forced) { return presence_mode(valet, forced); };
    hooks.valet_stealth_alpha = [](unit::valet_unit_t& valet) { return hide_value(valet); };
    hooks.npc_presence = [](unit::npc_unit_t& npc, std::int32_t mode, bool, order_list_t& orders, void* context) {
        // The context must be null or have been converted to void from a plain `unit_t` pointer,
        // because this cast cannot adjust a pointer to a derived class. Mode 0 adds no order.
        const auto* viewer = static_cast<const unit::unit_t*>(context);
        if (mode == 1) {
            hide_npc_orders(npc, orders, viewer);
        } else if (mode == 2) {
            emplace_show_t(npc, orders, false, viewer);
        }
    };
}

} // namespace velmora::battle::turn
