/*
 * Carries a step from one cell to another into what depends on position: remembered cells, room
 * exits, sight, the passive 79 aura and the alerts for units coming within reach. The cores hold
 * the rules and report through callbacks, and thin wrappers supply callbacks that write to an
 * order list or to an action. A player's step runs the core first, then the stealthy npcs, then
 * the attached unit and last the sight event. Cells are row-by-row indices, with -1 for no cell,
 * and rooms are numbers, with -1 for no room.
 */
#include "battle/turn/cell_events.h"

#include "battle/act/action.h"
#include "battle/act/stage_orders.h"
#include "battle/act/value_orders.h"
#include "battle/logic/controller.h"
#include "battle/turn/appearance_orders.h"
#include "battle/turn/condition_presenter.h"
#include "battle/turn/floor_display_orders.h"
#include "battle/turn/npc_turn_start.h"
#include "battle/turn/picks.h"
#include "battle/turn/rule_callbacks.h"
#include "battle/turn/scope_suborders.h"
#include "battle/turn/sight.h"
#include "battle/turn/suborder_makers.h"
#include "battle/unit/kinds.h"
#include "data/tables/unit.h"
#include "interface/interface.h"

#include <algorithm>

namespace velmora::battle::turn {
namespace {

constexpr std::size_t recent_cell_limit = 8;
constexpr std::size_t entrance_limit = 5;
constexpr std::int32_t aura_passive = 79;
constexpr std::int32_t passive79_aura = 2;
constexpr std::int64_t reach_distance = 5;

// On a grid 10 wide, cell 23 is column 3, row 2. A negative cell or a grid without width gives
// (-1, -1).
math::point_t point_of(turn_battle_t& battle, std::int32_t cell) {
    const std::int32_t width = battle.grid_width();
    return width > 0 && cell >= 0 ? math::point_t{cell % width, cell / width} : math::point_t{-1, -1};
}

std::int32_t room_of_cell(turn_battle_t& battle, std::int32_t cell) {
    return cell < 0 ? -1 : battle.room_of(point_of(battle, cell));
}

// The reverse of point_of: (3, 2) on a grid 10 wide gives 23. A unit off the grid gives -1, which
// the room lookup and the cell memory both accept.
std::int32_t current_cell(turn_battle_t& battle, const unit::unit_t& unit) {
    const math::point_t at = unit.position();
    const std::int32_t width = battle.grid_width();
    if (at.x < 0 || at.y < 0 || at.x >= width || at.y >= battle.grid_height()) {
        return -1;
    }
    return at.x + width * at.y;
}

bool contains(const std::vector<std::int32_t>& cells, std::int32_t cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Moves the top left corner and keeps the size: an area from (2, 3) to (4, 5) moved to (7, 1) ends
// at (9, 3).
math::rect_t moved_area(const unit::unit_t& unit, math::point_t to) {
    const std::int32_t w = unit.area().right - unit.area().left;
    const std::int32_t h = unit.area().bottom - unit.area().top;
    return {to.x, to.y, to.x + w, to.y + h};
}

// Made at first use and then kept by the controller. The scopes point into it, so it must not be
// replaced between filling a scope and flushing it.
logic::marker_state_t& known_objects(logic::pc_t& pc) {
    if (!pc.known_objects) {
        pc.known_objects = std::make_shared<logic::marker_state_t>();
    }
    return *pc.known_objects;
}

/// Steps 4 of both cores: the cells the controller remembers.
void remember_steps(logic::log_t& controller, std::int32_t reset_count, std::int32_t old_cell, std::int32_t new_cell) {
    // When the reset is due at this very count, the memory restarts with the new cell alone. With
    // a reset at 12 and a count of 12, the list is emptied, the mark becomes 12 and the pending
    // reset becomes -1, so it happens once. At any other count the old cell goes in before the new
    // one.
    if (controller.log_reset_at == reset_count) {
        controller.log_reset_at = -1;
        controller.log_reset_mark = reset_count;
        controller.cells.clear();
    } else {
        remember_cell(controller.cells, old_cell, recent_cell_limit);
        controller.moved = true;
    }
    remember_cell(controller.cells, new_cell, recent_cell_limit);
    controller.moved = true;
}

void npcs_act(turn_battle_t& battle, unit::player_unit_t& player, order_list_t& orders) {
    for (const unit_ptr& unit : battle.units()) {
        if (auto* npc = dynamic_cast<unit::npc_unit_t*>(unit.get()); npc != nullptr && npc->stealthy()) {
            npc->act_by_controller(orders, true, &player);
        }
    }
}

void npcs_act_in(turn_battle_t& battle, act::action_t& action) {
    for (const unit_ptr& unit : battle.units()) {
        auto* npc = dynamic_cast<unit::npc_unit_t*>(unit.get());
        if (npc == nullptr || !npc->stealthy()) {
            continue;
        }
        // Shown or hidden inside the action, it is watched afterwards as after a step of its own.
        npc->register_stealth();
        // Mode 1 hides the npc and mode 2 lets a pending appearance end unseen; any other mode
        // adds nothing to the action.
        const std::int32_t mode = presence_mode(*npc, true);
        if (mode == 1) {
            hide_npc_suborder(*npc, action);
        } else if (mode == 2) {
            emplace_show_so(*npc, action, false);
        }
    }
}

void follow_attached(turn_battle_t& battle, const unit::player_unit_t& player) {
    // The attached unit takes the place where the player stands now, keeping its own size, so the
    // player's rect must already be at the new cell.
    if (const unit_ptr attached = battle.attached_unit()) {
        attached->rect = moved_area(*attached, player.position());
    }
}

} // namespace

void remember_cell(std::deque<std::int32_t>& list, std::int32_t cell, std::size_t limit) {
    // A step from or to a place off the grid leaves no trace in the memory.
    if (cell == -1) {
        return;
    }
    logic::log_visit(list, cell, limit);
}

// Sight works in one of two ways. In a room the whole floor sight is worked out for that room; in
// a passage or outside any room, sight goes by range, and the controller's scope token stands for
// that open ranged scope. This method switches between the two, collects the changes in one scope
// and leaves it to the callbacks how they are shown.
void player_cell_event_scoped(unit::player_unit_t& player, std::int32_t cell, const sight_info_t& info, bool refresh_a,
                              bool refresh_b, const open_scope_t& on_open, const logic::scope_flush_t& on_flush) {
    turn_battle_t* battle = battle_of(player);
    if (battle == nullptr) {
        return;
    }
    logic::pc_t& pc = logic::pc_of(player);
    const std::int32_t room = room_of_cell(*battle, cell);
    logic::scoped_t scope;
    scope.shown = &known_objects(pc);
    // A token made for another range no longer fits. With a token of 1 and a range of 2, the old
    // token is discarded here and the passage branch below opens a new scope of 2.
    if (pc.scope_token && *pc.scope_token != static_cast<unsigned int>(info.range)) {
        scope.discards.push_back(std::move(pc.scope_token));
        pc.scope_token.reset();
    }
    // Makes a fresh copy of the known ids at each call, so the update owns its set and the
    // controller's stays untouched.
    const auto known = [&pc] {
        return std::make_unique<std::set<gameid::UNIT_ID>>(pc.known_ids.begin(), pc.known_ids.end());
    };
    if (!info.passage && room != -1) {
        if (!pc.scope_token) {
            // Without an open ranged scope the player was already seeing by room, so the sight is
            // worked out again only when a caller asks for it.
            if (refresh_a || refresh_b) {
                update_floor_sight(scope, *battle, player, info.range, known(), room);
            }
        } else {
            // An open token here means that the player has come in from ranged sight. The token is
            // given up and the room is worked out whatever the refresh flags say.
            scope.discards.push_back(std::move(pc.scope_token));
            pc.scope_token.reset();
            update_floor_sight(scope, *battle, player, info.range, known(), room);
        }
    } else if (pc.scope_token) {
        update_floor_sight_in_range(scope, *battle, player, info.range);
    } else {
        // The controller owns the token and the opened scope is tied to it, so the token is stored
        // before the callback runs. Later steps at the same range find it and only update what is
        // in range.
        pc.scope_token = std::make_shared<unsigned int>(static_cast<unsigned int>(info.range));
        on_open(player, info.range, pc.scope_token, refresh_a);
        update_floor_sight_in_range(scope, *battle, player, info.range);
    }
    // Runs on every path, so discarded tokens leave with the scope even when no sight was worked
    // out.
    on_flush(std::move(scope));
}

void make_scope_orders(order_list_t& orders, unit::unit_t& unit, std::int32_t range,
                       const std::shared_ptr<unsigned int>& token, bool quick) {
    // Only a weak reference goes into the order, so a waiting order does not keep the ranged scope
    // open after the controller has let its token go.
    auto scope = std::make_shared<act::scope_t>(range, std::weak_ptr<const void>(token), quick);
    scope->chained = false;
    // A quick scope names the unit and waits for nothing; a plain one waits its turn in the list.
    scope->target = quick ? unit.id() : 0;
    scope->gated = !quick;
    orders.push_back(std::move(scope));
}

void player_cell_event(order_list_t& orders, unit::player_unit_t& player, std::int32_t cell, const sight_info_t& info,
                       bool refresh_a, bool refresh_b) {
    // Opening a scope adds its order at once, while the sight changes are added by the flush at
    // the end, so the scope comes before them in the list.
    player_cell_event_scoped(
        player, cell, info, refresh_a, refresh_b,
        [&orders](unit::unit_t& unit, std::int32_t range, const std::shared_ptr<unsigned int>& token, bool quick) {
            make_scope_orders(orders, unit, range, token, quick);
        },
        [&orders, &player](logic::scoped_t&& scope) { turn_hooks().flush_scoped(orders, std::move(scope), player); });
}

void player_cell_event_for_action(act::action_t& action, unit::player_unit_t& player, std::int32_t cell,
                                  const sight_info_t& info, bool refresh_a, bool refresh_b) {
    player_cell_event_scoped(
        player, cell, info, refresh_a, refresh_b, scope_suborder(action),
        [&action](logic::scoped_t&& scope) { flush_scoped_so(action, std::move(scope), 0, 0, false); });
}

void player_move_step(order_list_t& orders, unit::player_unit_t& player, std::int32_t new_cell, std::int32_t old_cell,
                      bool refresh_a, bool refresh_b) {
    turn_battle_t* battle = battle_of(player);
    if (battle == nullptr) {
        return;
    }
    // Taken once, so the core and the cell event judge the step by the same range and the same
    // passage mark.
    const sight_info_t info = battle->sight_info(player);
    // The refresh_a flag doubles as the quick mark, both for this aura order and for a scope order
    // that the cell event may open.
    player_move_core(
        player, new_cell, old_cell, info, [&](bool on) { make_change_aura(orders, player, on, refresh_a); },
        support_triggers(orders, player));
    npcs_act(*battle, player, orders);
    follow_attached(*battle, player);
    player_cell_event(orders, player, new_cell, info, refresh_a, refresh_b);
}

void player_move_step_for_action(act::action_t& action, unit::player_unit_t& player, std::int32_t new_cell,
                                 std::int32_t old_cell) {
    turn_battle_t* battle = battle_of(player);
    if (battle == nullptr) {
        return;
    }
    if (new_cell != old_cell) {
        turn_hooks().mark_enemy_controllers();
    }
    const sight_info_t info = battle->sight_info(player);
    // The empty last callback makes the core stop before its reach alerts, so a step inside an
    // action raises none.
    player_move_core(player, new_cell, old_cell, info, aura_change(action, player), {});
    npcs_act_in(*battle, action);
    follow_attached(*battle, player);
    player_cell_event_for_action(action, player, new_cell, info, false, true);
}

void player_move_core(unit::player_unit_t& player, std::int32_t new_cell, std::int32_t old_cell,
                      const sight_info_t& info, const on_passive79_t& on_passive79, const on_player_reach_t& on_reach) {
    turn_battle_t* battle = battle_of(player);
    if (battle == nullptr) {
        return;
    }
    const std::int32_t new_room = room_of_cell(*battle, new_cell);
    const std::int32_t old_room = room_of_cell(*battle, old_cell);
    const bool moved = new_cell != old_cell;
    logic::pc_t& pc = logic::pc_of(player);
    // Checked on every call, also when the player stays in place, because the passive can come or
    // go without a step.
    passive_79_check(player, pc, on_passive79);

    // In a passage only the cell is named as seen: the room is passed as -1 even if the cell
    // belongs to one.
    battle->mark_seen(point_of(*battle, new_cell), !info.passage ? new_room : -1, !info.passage);
    remember_steps(pc, static_cast<std::int32_t>(battle->step_count()), old_cell, new_cell);

    // Set when the player leaves a room onto one of its listed entrances and that cell is in no
    // room. Going from room 4 straight into room 5, or out by an unlisted cell, keeps the former
    // exit cell.
    if (moved && new_room == -1 && old_room != -1 && contains(battle->room_entrances(old_room), new_cell)) {
        pc.exit_cell = new_cell;
    }
    // Enemies left behind in the old room remember its entrances, except the one where the player
    // now stands. Each list is cut to the five latest cells.
    if (old_cell >= 0 && old_room != -1 && old_room != new_room) {
        const std::vector<std::int32_t> entrances = battle->room_entrances(old_room);
        for (const unit_ptr& unit : battle->units()) {
            if (second_side(*unit) == 0 || dynamic_cast<unit::enemy_unit_t*>(unit.get()) == nullptr ||
                battle->room_of(unit->position()) != old_room) {
                continue;
            }
            for (const std::int32_t entrance : entrances) {
                if (entrance != new_cell) {
                    remember_cell(logic::ai_of(*unit).entrances, entrance, entrance_limit);
                }
            }
        }
    }

    // What follows only raises alerts, so it needs a real step, a callback and at least one of the
    // two options.
    const std::array<bool, 2> options = battle->alert_options();
    if (!moved || !on_reach || !(options[0] || options[1])) {
        return;
    }
    // Both areas come from the cells and not from the player's rect, so the comparison holds
    // whether or not the rect has been moved yet.
    const math::rect_t a_new = moved_area(player, point_of(*battle, new_cell));
    const math::rect_t a_old = moved_area(player, point_of(*battle, old_cell));
    bool first = false;
    bool second = false;
    for (const unit_ptr& unit : battle->units()) {
        const info::unitinf_t* data = unit->record();
        // A unit counts only if its second side is not 0, it is not inanimate or hidden, and it is
        // at most 5 steps from the player's new area; at 6 it is passed over.
        if (second_side(*unit) == 0 || (data != nullptr && data->has(info::unit_flag_t::inanimate)) ||
            hidden_by_controller(*unit) || unit->has_condition(hidden_condition) ||
            area_step_distance(a_new, unit->area()) > reach_distance) {
            continue;
        }
        // The first alert is for a unit that can reach the player now and could not before. A unit
        // that had the player in reach at both cells raises nothing.
        if (options[0] && !first && turn_hooks().reaches_area(*unit, a_new) &&
            !turn_hooks().reaches_area(*unit, a_old)) {
            first = true;
        }
        if (options[1] && !second) {
            // The reach test judges a unit from where its rect stands, so the player is put at
            // each of the two areas in turn. The rect must be restored before the next unit is
            // tested, or the player would be left at the old cell.
            const math::rect_t kept = player.rect;
            player.rect = a_new;
            const bool now = turn_hooks().reaches_area(player, unit->area());
            player.rect = a_old;
            const bool before = turn_hooks().reaches_area(player, unit->area());
            player.rect = kept;
            second = now && !before;
        }
    }
    // One report covers the whole step, however many units came into reach.
    if (first || second) {
        on_reach(first, second);
    }
}

// The step of any unit other than the player, with the rules in the same general order as the
// player's. Sight is handled first here, and only for the unit that moved, since the player's own
// view has not shifted.
void npc_move_step(unit::unit_t& unit, std::int32_t new_cell, std::int32_t old_cell, bool with_player,
                   const logic::scope_flush_t& on_flush, const on_passive79_t& on_passive79,
                   const on_npc_reach_t& on_reach) {
    turn_battle_t* battle = battle_of(unit);
    if (battle == nullptr) {
        return;
    }
    const info::unitinf_t* data = unit.record();
    if (data != nullptr && data->has(info::unit_flag_t::inanimate)) {
        battle->drop_chase_record();
    }
    const std::int32_t new_room = room_of_cell(*battle, new_cell);
    const std::int32_t old_room = room_of_cell(*battle, old_cell);
    logic::ai_t& ai = logic::ai_of(unit);
    const std::shared_ptr<unit::player_unit_t> player = battle->player();

    if (with_player && player) {
        logic::pc_t& pc = logic::pc_of(*player);
        const sight_info_t info = battle->sight_info(*player);
        logic::scoped_t scope;
        scope.shown = &known_objects(pc);
        // With a ranged scope open, the unit is tested against the range at every step, as it may
        // enter or leave it anywhere.
        if (pc.scope_token) {
            update_object_sight(scope, *battle, *player, info.range, unit, 0);
            on_flush(std::move(scope));
        } else {
            const std::int32_t p = battle->room_of(player->position());
            // Seeing by room, only a crossing of the border of the player's room matters, or a
            // call with the same cell twice, which asks for a refresh. With the player in room 3,
            // a step from room 3 to 5 updates the sight, while one from 5 to 6 or within 3 does
            // not.
            if (p != -1 && (new_cell == old_cell || ((new_room == p) != (old_room == p)))) {
                const bool mark = can_be_seen(unit) && (battle->room_of(unit.position()) == p ||
                                                        object_in_range(*player, unit, info.range) ||
                                                        always_in_sight(unit, 0, battle->floor_flags()));
                update_sight(scope, unit, true, mark);
                on_flush(std::move(scope));
            }
        }
    }

    passive_79_check(unit, ai, on_passive79);

    if (data != nullptr && data->has(info::unit_flag_t::treads_on_units)) {
        const math::rect_t& area = unit.area();
        // The areas must truly overlap: one that ends at column 3 and another that starts at
        // column 3 only touch, and the unit there is not stepped on.
        for (const unit_ptr& other : battle->units()) {
            const info::unitinf_t* other_data = other->record();
            const math::rect_t& o = other->area();
            if (other_data != nullptr && other_data->has(info::unit_flag_t::knocked_out_not_killed) &&
                o.left < area.right && area.left < o.right && o.top < area.bottom && area.top < o.bottom) {
                battle->stepped_on(other->id());
            }
        }
    }

    // An npc's memory resets by the turn count and the player's by the step count, so the two
    // reset marks cannot be compared.
    remember_steps(ai, battle->turn_count(), old_cell, new_cell);

    if ((first_side(unit) & 2u) != 0 && dynamic_cast<unit::valet_unit_t*>(&unit) != nullptr) {
        // Without a target the last chase cell stays as it was, so the unit can still go where the
        // target was last noted.
        if (const unit_ptr target = turn_hooks().chase_target(unit)) {
            ai.chase_cell = current_cell(*battle, *target);
        }
    }

    // A unit that comes into a room from one of its entrances remembers that entrance as already
    // used.
    if (old_cell >= 0 && new_room != -1 && new_room != old_room &&
        contains(battle->room_entrances(new_room), old_cell)) {
        remember_cell(ai.entrances, old_cell, entrance_limit);
    }

    const std::array<bool, 2> options = battle->alert_options();
    // The alerts need a player, a real step, a callback and an option, and a unit that takes a
    // side and is not hidden.
    if (second_side(unit) == 0 || new_cell == old_cell || !on_reach || hidden_by_controller(unit) ||
        !(options[0] || options[1]) || !player) {
        return;
    }
    const math::rect_t u_new = moved_area(unit, point_of(*battle, new_cell));
    const math::rect_t u_old = moved_area(unit, point_of(*battle, old_cell));
    if (logic::area_distance(u_new, player->area()) > reach_distance) {
        return;
    }
    bool first = false;
    bool second = false;
    if (options[0]) {
        // The moving unit is the one that reaches here, so its rect is set to both areas in turn
        // and put back before the callback can see it.
        const math::rect_t kept = unit.rect;
        unit.rect = u_new;
        const bool now = turn_hooks().reaches_area(unit, player->area());
        unit.rect = u_old;
        const bool before = turn_hooks().reaches_area(unit, player->area());
        unit.rect = kept;
        first = now && !before;
    }
    if (options[1]) {
        // The player stands still in this case, so the unit's two areas can be passed as the goal
        // and no rect has to be changed.
        second = turn_hooks().reaches_area(*player, u_new) && !turn_hooks().reaches_area(*player, u_old);
    }
    if (first || second) {
        on_reach(*player, first, second);
    }
}

void npc_move_step_default(order_list_t& orders, unit::unit_t& unit, std::int32_t old_cell, bool with_player) {
    turn_battle_t* battle = battle_of(unit);
    if (battle == nullptr) {
        return;
    }
    // The new cell is read from the unit's present position, so the unit must be moved before this
    // call; otherwise a step that leaves the old cell looks like standing still.
    npc_move_step(
        unit, current_cell(*battle, unit), old_cell, with_player,
        [&orders, &unit](logic::scoped_t&& scope) {
            turn_hooks().flush_scoped_reset_blind(orders, std::move(scope), unit);
        },
        [&orders, &unit](bool on) { make_change_aura(orders, unit, on, false); },
        [&orders](unit::unit_t& player, bool first, bool second) { support_triggers(orders, player)(first, second); });
}

bool passive_79_check(unit::unit_t& unit, logic::log_t& controller, const on_passive79_t& on_change) {
    const bool holds = unit.has_passive(aura_passive);
    // Leaves early only if there is neither a passive nor a remembered state. A unit that has just
    // lost the passive still has a state above 0 and goes on, so its aura can be taken off.
    if (!holds && controller.passive79_state <= 0) {
        return false;
    }
    const passive79_result_t state = passive79_state(controller, unit, holds);
    if (!state.changed) {
        return false;
    }
    // The callback may be empty; the state is updated and the change is returned all the same.
    if (on_change) {
        on_change(state.positive);
    }
    return true;
}

void temporary_move(move_record_t& record, unit::unit_t& unit, const std::int32_t cell_xy[2]) {
    // Only the corner is saved, not the size. A second move with the same record overwrites the
    // first place, so each must be restored before the next. The record keeps a raw pointer, and
    // the unit must outlive it.
    record = {&unit, unit.rect.left, unit.rect.top};
    unit.rect = moved_area(unit, {cell_xy[0], cell_xy[1]});
}

void restore_move(move_record_t& record) {
    // A record without a unit does nothing. The record is not cleared, so restoring twice puts the
    // unit back at the same place again.
    if (record.unit != nullptr) {
        record.unit->rect = moved_area(*record.unit, {record.x, record.y});
    }
}

void make_upd_marker(unit::player_unit_t& player) {
    turn_battle_t* battle = battle_of(player);
    if (battle == nullptr) {
        return;
    }
    order_list_t orders;
    // Done ahead of the step so that a change found here gives a quick aura order; the step's own
    // check would make a gated one, as it is called with refresh_a off.
    passive_79_check(player, logic::pc_of(player), [&](bool on) { make_change_aura(orders, player, on, true); });
    const std::int32_t cell = current_cell(*battle, player);
    // The same cell is given twice: exits and alerts are skipped, while the cell memory, the npcs'
    // presence and the sight are brought up to date.
    player_move_step(orders, player, cell, cell, false, true);
    const std::int32_t word = battle->player_marker_word(player);
    // The stored word keeps a repeated call from sending the markers again while nothing about
    // them has changed.
    if (word != battle->stored_marker_word()) {
        battle->stored_marker_word() = word;
        if (battle->combine_flag_words()) {
            // The combined word is the markers' new mode.
            auto marker = std::make_shared<act::upd_marker_t>(true, battle->floor().masks[0], floor_map_revealed());
            marker->target = player.id();
            marker->gated = true;
            orders.push_back(std::move(marker));
        }
    }
    // The list belongs to this call, so its orders are played here or not at all; the sight and
    // the cell memory have changed in either case.
    if (!orders.empty() && battle->facade() != nullptr) {
        act::run_orders(*battle->facade(), orders);
    }
}

void make_change_aura(order_list_t& orders, unit::unit_t& unit, bool on, bool quick) {
    const std::array<float, 2> values = unit.passives_119();
    auto order =
        std::make_shared<act::change_aura_t>(unit.id(), Interface::aura_t{passive79_aura, values[0], values[1]}, on);
    order->target = unit.id();
    order->targets.clear();
    order->chained = false;
    // As with the scope orders, a quick change does not wait its turn in the list.
    order->gated = !quick;
    order->kind = 0;
    orders.push_back(std::move(order));
}

} // namespace velmora::battle::turn
