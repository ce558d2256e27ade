/*
 * Decodes keys, pad and pointer into what the player does in its turn: menu, shortcut, skill,
 * player switch, facing or move. The key decoders read live input or, when not live, take a
 * latched value, and that only while input_open holds. Pointer data runs from pick_ through
 * update_hover_target into hover, which update_pointer_facing, decode_direction and decode_move
 * read. decode_move can leave a blocked direction in pending_direction for decode_direction, and
 * turn_player clears it. An action that succeeds ends in close_input, which clears fresh_input.
 */
#include "battle/resolve/cells.h"
#include "battle/system/main.h"
#include "battle/system/mouse_buttons.h"
#include "battle/system/run_orderings.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "core/scene/cursor_service.h"
#include "core/scene/skip_input.h"
#include "device/input/di_application.h"
#include "device/sound/game_sound.h"
#include "foundation/util/grid.h"
#include "foundation/util/points.h"
#include "interface/interface.h"
#include "platform/os/clock.h"
#include "settings/settings.h"
#include "store/keys/binding.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace velmora::battle {

namespace {

constexpr std::uint32_t escape_key = 0x1B;
// Seconds since last_action_time before accept_direction takes a request of kind 1.
constexpr double held_direction_gap = 0.1;
constexpr double repeat_base = 0.05;
// Multiplies the input's seconds in the step delays, not repeat_base: for 0.02 seconds the delay
// is 0.05 + 0.02 = 0.07, or 0.05 + 0.10 = 0.15 when slow.
constexpr double slow_factor = 5.0;
constexpr std::int32_t stunned_condition = 0x24000006;
/// The classes of units that the player faces by itself, in the order tried.
constexpr std::array<std::int32_t, 3> auto_face_classes{8, 7, 1};
constexpr std::int32_t facing_watch_class = 8;
constexpr double facing_watch_seconds = 0.1;
constexpr std::int32_t see_through_passive = 0x85;
constexpr std::int32_t pointer_mode_aim = 3;
constexpr std::int32_t pointer_mode_inside = 2;

/// The program-wide delay between the steps of a held direction.
struct end_delay_t {
    // The request last read from the cursor; decode_move steps by it or copies it to
    // pending_direction.
    direction_request_t direction;
    /// The repeat time, set when a step is taken.
    double time_b = 0;
    /// The first-step time.
    double time_a = 0;
    bool active = false;
};
// A function-local static, so the times outlive a call and are shared by every main_t. In both
// times 0 means not yet set.
end_delay_t& end_delay() {
    static end_delay_t delay;
    return delay;
}

// The decoders ask this before they take a latch, so a latched key is not used up while input is
// shut.
bool input_open(const main_t& run, const inputter::state_t& state) {
    return run.player_turn && run.result_open && state.fresh_input;
}

/// The input's direction as a request: a press asks at once, a repeat or a held key goes by the held-key gap.
direction_request_t direction_of_input(const inputter::state_t& state, double now) {
    if (state.cursor == nullptr) {
        return {};
    }
    const auto& direction = state.cursor->combined();
    if (!direction.held()) {
        return {};
    }
    using trigger_t = input_info::direction_t::trigger_t;
    // Kind 2 skips the time gap in accept_direction and kind 1 has to wait for it; kind 0 counts
    // there as no request.
    const std::int32_t kind = direction.trigger == trigger_t::pressed ? 2 : 1;
    return {kind, direction.octant, now};
}

// While diagonal_held is set only odd directions pass: 3 & 1 is 1 and is accepted, 4 & 1 is 0 and
// is refused. The value -1 is odd too, so callers have to rule it out first.
bool passes_diagonal_rule(bool diagonal_held, std::int32_t direction) {
    return !diagonal_held || (direction & 1) != 0;
}

// The smallest 32-bit value becomes NaN, which then carries through the whole distance instead of
// giving a huge but ordinary number.
float measure_coordinate(std::int32_t value) {
    return value == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<float>::quiet_NaN()
                                                             : static_cast<float>(value);
}

/// The distance from the unit's centre to the cell one step from the player; NaN sorts last.
float direction_unit_distance(const unit::unit_t& player, std::int32_t direction, const unit::unit_t& unit) {
    const math::point_t step = unit::direction_offset(direction);
    const math::vec2_t centre = rect_center(unit.rect);
    const float dx = centre.x - (measure_coordinate(player.rect.left) + static_cast<float>(step.x));
    const float dy = centre.y - (measure_coordinate(player.rect.top) + static_cast<float>(step.y));
    return std::sqrt(dx * dx + dy * dy);
}

double repeat_factor(bool slow) {
    return slow ? slow_factor : 1.0;
}

double input_time_value(const inputter::state_t& state) {
    return state.seconds;
}

} // namespace

decoded_key_t main_t::decode_menu_key(inputter::state_t& state, bool live) {
    // Kept because the flag may be cleared just below; the release test needs both the old and the
    // new value.
    const bool pending_on_entry = think_pending;
    if (think_pending && !mouse_down(DIApplication::right_button)) {
        think_pending = false;
    }
    if (!live) {
        if (!input_open(*this, state)) {
            return {};
        }
        std::uint16_t value = 0;
        bool flag = false;
        return take_latch(latch_menu, value, flag) ? decoded_key_t{value, flag} : decoded_key_t{};
    }
    bool force = false;
    if (pick_.on_screen) {
        // A right press on screen only arms think_pending. The menu is forced on a later call,
        // once the button is up and its release is reported, and only if nothing cleared the flag
        // in between.
        if (!pending_on_entry && mouse_pressed(DIApplication::right_button)) {
            think_pending = true;
        } else if (pending_on_entry && !think_pending && mouse_released(DIApplication::right_button)) {
            force = true;
        }
    }
    if (key_triggered(escape_key)) {
        force = true;
    }
    const data::binding_result_t result =
        menu_hold.update(keycfg_->binding(key_role::menu), allowances().sources(), now(), force);
    if (!result.fired) {
        return {};
    }
    return {modifier_held ? 0 : 1, result.by_release};
}

// Slots count from 1, so 0 stays free for no slot. Key bindings are tried before the pad, and the
// lowest one that fired wins.
decoded_key_t main_t::decode_shortcut_slot(inputter::state_t& state, bool live) {
    if (!live) {
        if (!input_open(*this, state)) {
            return {};
        }
        std::int32_t value = 0;
        bool flag = false;
        return take_latch(latch_shortcut, value, flag) ? decoded_key_t{value, flag} : decoded_key_t{};
    }
    for (std::int32_t index = 0; index < data::key_action::shortcut_count; ++index) {
        const data::binding_result_t result = binding_state(*keycfg_, key_role::first_shortcut + index, allowances());
        if (result.fired) {
            return {index + 1, result.by_release};
        }
    }
    const std::uint32_t triggers = input_info::trigger_state();
    // Only the states 1 and 2 open a bank of pad slots, starting at slot 1 or slot 6; any other
    // state gives no pad slot.
    if (triggers == 1 || triggers == 2) {
        const std::int32_t first = triggers == 1 ? 1 : 6;
        for (std::int32_t button = 0; button < 6; ++button) {
            if (data::input_triggered(data::side_t::pad, button + 1)) {
                // The last two buttons share the bank's fifth slot: with first at 6, index 0 gives
                // 6, index 4 gives 10, and index 5 is clamped to 10 as well.
                return {first + std::min(button, 4), false};
            }
        }
    }
    return {};
}

// skill_key_ids runs parallel to the bindings that start at first_skill, so the index of the
// binding that fired selects the id. If several fire, the first in table order wins.
decoded_key_t main_t::decode_skill_key(inputter::state_t& state, bool live) {
    if (!live) {
        if (!input_open(*this, state)) {
            return {};
        }
        std::int32_t value = 0;
        bool flag = false;
        return take_latch(latch_skill, value, flag) ? decoded_key_t{value, flag} : decoded_key_t{};
    }
    for (std::size_t index = 0; index < skill_key_ids.size(); ++index) {
        const data::binding_result_t result =
            binding_state(*keycfg_, key_role::first_skill + static_cast<std::int32_t>(index), allowances());
        if (result.fired) {
            return {skill_key_ids[index], result.by_release};
        }
    }
    return {};
}

// Gives the id that follows the current player in the table's order. The result is empty with
// fewer than two players or when the current id is not in the table.
decoded_key_t main_t::decode_player_switch(inputter::state_t& state) {
    const auto& players = data::exist_table();
    if (!input_open(*this, state) || players.size() < 2) {
        return {};
    }
    const bool pressed =
        binding_triggered(*keycfg_, key_role::switch_player, allowances()) || mouse_pressed(DIApplication::x_button_2);
    if (!pressed) {
        return {};
    }
    const std::int32_t current = data::ivalue_at(data::ivalue::player_id);
    const auto found = players.find(current);
    if (found == players.end()) {
        return {};
    }
    const auto next = std::next(found);
    // Past the last entry it wraps to the first: with ids 3, 5 and 9, player 5 gives 9 and player
    // 9 gives 3.
    return {next == players.end() ? *players.begin() : *next, false};
}

void main_t::switch_active_player(inputter::state_t& state, decoded_key_t result) {
    // Drops an armed right press, so that its release does not force the menu afterwards.
    think_pending = false;
    if (result.value == 0 || result.value == data::ivalue_at(data::ivalue::player_id)) {
        return;
    }
    const auto& set_active = scene_hooks().set_active_player;
    // Input closes only when the hook reports success; a refused switch leaves the turn open for
    // other input.
    if (set_active && set_active(*system_, result.value, 1)) {
        latch_consumed = true;
        close_input(state, true);
    }
}

// Returns the direction if it may be used now, otherwise -1. repeat_ok waives the diagonal rule
// but not the time gap.
std::int32_t main_t::accept_direction(const direction_request_t& request, bool repeat_ok) {
    if (request.kind == 0 || request.direction == -1) {
        return -1;
    }
    // With the last action at 10.00, a held direction at 10.05 is refused and one at 10.15 passes.
    if (request.kind == 1 && !(now() - last_action_time > held_direction_gap)) {
        return -1;
    }
    if (!(repeat_ok || passes_diagonal_rule(diagonal_held, request.direction))) {
        return -1;
    }
    // Marks the hover cell as out of date, so update_hover_target looks again even if the pointer
    // stays on the same cell.
    hover.cell_x = hover_t::recompute;
    hover.cell_y = hover_t::recompute;
    return request.direction;
}

// Picks a facing from the first source that yields one: the cursor with the modifier held, the
// pending direction, the system's request, automatic facing, then pointer movement. Only the first
// three require open input. It returns -1 when none applies and does not turn the unit itself.
std::int32_t main_t::decode_direction(inputter::state_t& state) {
    const std::uint16_t keys = std::exchange(direction_keys, 0);
    const bool auto_face = (keys & 0xFF) != 0;
    const float previous_x = pick_.previous_x;
    const float previous_y = pick_.previous_y;
    // Stored ahead of every return, so movement is measured from one call to the next whichever
    // source wins.
    pick_.previous_x = pick_.screen_x;
    pick_.previous_y = pick_.screen_y;

    if (input_open(*this, state)) {
        if (modifier_held) {
            if (const std::int32_t d = accept_direction(direction_of_input(state, now()), false); d != -1) {
                return d;
            }
        }
        if (pending_direction) {
            if (const std::int32_t d = accept_direction(*pending_direction, false); d != -1) {
                return d;
            }
        }
        if (system_->direction_request) {
            // Sent as kind 1, so it waits for the time gap, yet it is accepted without the
            // diagonal rule.
            const direction_request_t request{1, system_->direction_request->first, system_->direction_request->second};
            if (const std::int32_t d = accept_direction(request, true); d != -1) {
                return d;
            }
        }
    }
    const auto unit = player();
    const auto& find = scene_hooks().find_unit_for;
    if (auto_face && unit && !unit->has_condition(stunned_condition) && find) {
        for (const std::int32_t unit_class : auto_face_classes) {
            std::vector<std::pair<std::int32_t, std::shared_ptr<unit::unit_t>>> found;
            for (std::int32_t i = 1; i <= 8; ++i) {
                // The search starts one step past the present facing and ends on it, so a repeated
                // press moves on to the next target. Facing 6, it tries 7, 0, 1 and so on up to 6.
                const std::int32_t direction = (unit->dir + i) % 8;
                if (auto target = find(*system_, unit_class, direction)) {
                    found.emplace_back(direction, std::move(target));
                }
            }
            // A later class is tried only when the earlier one has no target in any of the eight
            // directions.
            if (found.empty()) {
                continue;
            }
            std::int32_t chosen = found.front().first;
            // With fewer than eight hits the first in turning order is taken; distance decides
            // only when every direction has a target.
            if (found.size() == 8) {
                chosen = min_by_measure(found.begin(), found.end(), [&](const auto& entry) {
                             return direction_unit_distance(*unit, entry.first, *entry.second);
                         })->first;
            }
            hover.cell_x = hover_t::recompute;
            hover.cell_y = hover_t::recompute;
            return chosen;
        }
    }
    const bool moved = pick_.screen_x != previous_x || pick_.screen_y != previous_y;
    // A resting pointer gives no direction, so it does not undo a facing set by keys.
    // hover.pointer_moved is false while update_pointer_facing is aiming at another unit, which
    // keeps the two from competing.
    if (pick_.direction != -1 && moved && pointer_free() && hover.pointer_moved &&
        passes_diagonal_rule(diagonal_held, pick_.direction)) {
        return pick_.direction;
    }
    return -1;
}

// Returns the first decision that applies, in the order latched step, act, attack, direction key,
// floor click, pointer. Kind 1 carries a step direction, kind 2 comes from the attack bindings, a
// unit in the way or a press on the player, and kind 3 from the act binding, a floor click or both
// mouse buttons.
move_decision_t main_t::decode_move(inputter::state_t& state) {
    const bool left_held = mouse_down(DIApplication::left_button);
    if (!left_held) {
        // Cleared on release, so the first step of the next press has no wait.
        pointer_repeat_time_ = 0;
    }
    const bool open = input_open(*this, state);
    end_delay_t& delay = end_delay();
    bool started = false;
    // The end delay: a held direction steps once at once and then at the repeat rate.
    if (open && !modifier_held && is_idle()) {
        const direction_request_t request = direction_of_input(state, now());
        if (request.kind == 0 || request.direction == -1) {
            // Letting go of the direction returns both times to unset, so the next press starts a
            // new delay.
            delay.time_a = 0;
            delay.time_b = 0;
        } else {
            // Set once per hold; computing it on every call would push the first step ahead of the
            // clock for as long as the key is down.
            if (delay.time_a == 0) {
                const bool slow = !settings::battle().skip_enable && core::skip_input_held();
                delay.time_a = now() + repeat_base + repeat_factor(slow) * input_time_value(state);
            }
            delay.direction = request;
            delay.active = true;
            started = true;
        }
    }
    if (!open) {
        return {};
    }
    // The act binding gives kind 2 when attack_with_act fires along with it, otherwise kind 3.
    const auto act_decision = [&]() -> move_decision_t {
        if (binding_state(*keycfg_, key_role::attack_with_act, allowances()).fired) {
            return {2, -1, false};
        }
        return {3, -1, false};
    };
    // A latched step key counts as the act binding once.
    std::uint16_t step = 0;
    bool step_flag = false;
    if (take_latch(latch_step, step, step_flag) && (step & 0xFF) != 0) {
        return act_decision();
    }
    if (binding_held(*keycfg_, key_role::act, allowances())) {
        return act_decision();
    }
    if (binding_state(*keycfg_, key_role::attack_alone, allowances()).fired) {
        return {2, -1, false};
    }
    const auto unit = player();
    const auto& step_direction = scene_hooks().step_direction;
    // Finds a unit other than the player whose rectangle covers the cell one step away. Units that
    // unit_shown reports as not shown are passed over unless the player has the see-through
    // passive; without the hook every unit counts.
    const auto unit_in_direction = [&](std::int32_t direction) -> std::shared_ptr<unit::unit_t> {
        if (!unit) {
            return nullptr;
        }
        const math::point_t cell = unit->position() + unit::direction_offset(direction);
        const bool sees_all = unit->has_passive(see_through_passive);
        for (const auto& [id, object] : system_->units()) {
            auto other = std::dynamic_pointer_cast<unit::unit_t>(object);
            if (!other || other == unit || !other->rect.contains(cell)) {
                continue;
            }
            const auto& shown = scene_hooks().unit_shown;
            if (sees_all || !shown || shown(*system_, *other)) {
                return other;
            }
        }
        return nullptr;
    };
    // A direction key.
    const double time = now();
    // started is true only if this very call read a direction, so times left in the shared delay
    // cannot cause a step by themselves.
    if (!modifier_held && started && delay.time_a <= time && delay.time_b <= time && unit) {
        const std::int32_t wanted = delay.direction.direction;
        // A key has no pointer angle, so NaN is passed where the pointer branch passes
        // pick_.angle. Without the hook no step is possible.
        const std::int32_t d = step_direction ? step_direction(*system_, *unit, wanted, std::nan("")) : -1;
        if (d != -1 && passes_diagonal_rule(diagonal_held, d)) {
            hover.cell_x = hover_t::recompute;
            delay.active = false;
            // Set on the first step of a hold only. Without skip input it equals the time of that
            // step and holds nothing back; with it, the second step waits 0.07 seconds for an
            // input time of 0.02, or 0.15 when slow.
            if (delay.time_b == 0) {
                delay.time_b = time;
                if (core::skip_input_held()) {
                    const bool slow = !settings::battle().skip_enable && is_idle();
                    delay.time_b += repeat_factor(slow) * input_time_value(state) + repeat_base;
                }
            }
            return {1, d, false};
        }
        // The step was refused but a unit stands there, so the key becomes kind 2 towards it. The
        // pending direction is dropped so that decode_direction does not use it as well.
        if (unit_in_direction(wanted)) {
            pending_direction.reset();
            hover.cell_x = hover_t::recompute;
            return {2, wanted, true};
        }
        if (wanted != -1 && passes_diagonal_rule(diagonal_held, wanted)) {
            // Nothing to step to and no unit ahead: the request is kept for decode_direction,
            // which may still use it as a facing.
            pending_direction = std::make_unique<direction_request_t>(delay.direction);
        }
    }
    // A click on the floor while busy.
    std::int32_t cell = -1;
    bool cell_flag = false;
    const bool cell_fresh = now() - latch_cell.time <= latch_seconds;
    // Emptied whether fresh or not, so an old click cannot act on a later call.
    cell = std::exchange(latch_cell.value, -1);
    cell_flag = std::exchange(latch_cell.flag, false);
    static_cast<void>(cell_flag);
    // The click counts over a valid hover away from the player or, with the modifier held, where
    // there is no valid hover.
    if (cell_fresh && cell != -1 && (pointer_gesture == 0 || pointer_gesture == 3) && unit &&
        ((hover.valid && !hover.inside_player) || (modifier_held && !hover.valid))) {
        std::optional<math::vec2_t> target;
        // A hovered unit is aimed at by its centre. Otherwise the exact point under the pointer is
        // used, provided the button is still down or the pointer is still on the clicked cell.
        if (!hover.pointer_moved && hover.path && unit->rect != hover.rect) {
            target = rect_center(hover.rect);
        } else if (left_held || grid_cell_index(pick_.cell()) == cell) {
            target = math::vec2_t{pick_.cell_fx, pick_.cell_fy};
        }
        if (target) {
            const math::vec2_t centre = rect_center(unit->rect);
            const float dx = target->x - centre.x;
            const float dy = target->y - centre.y;
            // The added quarter turn makes the way towards smaller y angle 0: dx 0 and dy -1 give
            // -1.57 + 1.57. A target exactly on the centre has no direction, so there is no turn,
            // but the click still returns kind 3.
            const std::int32_t d = dx == 0 && dy == 0 ? -1 : direction_of_angle(std::atan2(dy, dx) + 1.5707964f);
            if (d != -1) {
                turn_player(d, true);
            }
            return {3, -1, false};
        }
    }
    // The pointer.
    if (!left_held) {
        pointer_gesture = 0;
        return {};
    }
    if ((pointer_gesture != 0 || (pick_.on_screen && mouse_pressed(DIApplication::left_button))) && unit) {
        // The right button suspends stepping while the left is held; only gestures 0 and 3 turn
        // the pair into kind 3.
        if (mouse_down(DIApplication::right_button)) {
            return pointer_gesture == 0 || pointer_gesture == 3 ? move_decision_t{3, -1, false} : move_decision_t{};
        }
        if (!hover.valid || !hover.inside_player) {
            // The repeat time is 0 on a new press, so the first step passes this test at once.
            if (pick_.direction == -1 || modifier_held || !(time > pointer_repeat_time_)) {
                return {};
            }
            const auto unit_test = [&]() -> move_decision_t {
                return unit_in_direction(pick_.direction) ? move_decision_t{2, -1, false} : move_decision_t{};
            };
            // Gestures 0, 1 and 5 may step and fall back to the unit test; gesture 2 tests for a
            // unit without stepping.
            if (pointer_gesture == 0 || pointer_gesture == 1 || pointer_gesture == 5) {
                const std::int32_t d =
                    step_direction ? step_direction(*system_, *unit, pick_.direction, pick_.angle) : -1;
                if (d != -1 && passes_diagonal_rule(diagonal_held, d)) {
                    // Set only on the first step of a press. Once it has passed, it no longer
                    // delays steps until the release resets it.
                    if (pointer_repeat_time_ == 0) {
                        const bool slow = !settings::battle().skip_enable && is_idle();
                        pointer_repeat_time_ = time + repeat_base + repeat_factor(slow) * input_time_value(state);
                    }
                    return {1, d, false};
                }
                return unit_test();
            }
            if (pointer_gesture == 2) {
                return unit_test();
            }
            return {};
        }
        if (pointer_gesture == 0 || pointer_gesture == 2) {
            return {2, -1, false};
        }
    }
    return {};
}

// The action time, pending direction and pick point are renewed even if the unit already faces
// that way or the direction is outside 0 to 7, so a held direction has to wait out the gap again
// in those cases too.
void main_t::turn_player(std::int32_t direction, bool clear_pick) {
    last_action_time = now();
    pending_direction.reset();
    if (const auto unit = player(); unit && unit->dir != direction && direction >= 0 && direction < 8) {
        unit->dir = direction;
        // An overlay is rebuilt for the new facing only if one is already showing;
        // update_facing_overlay creates the first.
        if (rotate_overlay_ && scene_hooks().facing_overlay) {
            rotate_overlay_ = scene_hooks().facing_overlay(*system_, *unit);
        }
        facade_->driver()->push(facade_->turn_actor(unit->id(), direction, false, false));
        if (clear_pick) {
            hover.cell_x = hover_t::recompute;
        }
    }
    // Remembers where the pointer was at this turn, so update_pointer_facing leaves the facing
    // alone until the pointer moves.
    pick_point = {pick_.screen_x, pick_.screen_y};
}

void main_t::update_hover_target() {
    if (!pointer_free()) {
        hover.valid = false;
        return;
    }
    // The unit search runs only when the cell changes or has been marked for recomputing.
    if (pick_.cell_x == hover.cell_x && pick_.cell_y == hover.cell_y) {
        return;
    }
    hover.cell_x = pick_.cell_x;
    hover.cell_y = pick_.cell_y;
    const auto unit = player();
    if (!unit) {
        hover.valid = false;
        return;
    }
    if (unit->rect.contains(pick_.cell())) {
        hover.valid = true;
        hover.inside_player = true;
        hover.rect = unit->rect;
        return;
    }
    std::shared_ptr<unit::unit_t> target;
    for (const auto& [id, object] : system_->units()) {
        auto other = std::dynamic_pointer_cast<unit::unit_t>(object);
        if (other && other != unit && other->rect.contains(pick_.cell())) {
            target = std::move(other);
            break;
        }
    }
    const auto& find = scene_hooks().find_unit_for;
    // The unit under the pointer counts only if the search in the pointer's direction returns that
    // same unit; any other answer makes the hover invalid.
    const bool reachable =
        target && pick_.direction != -1 && find && find(*system_, facing_watch_class, pick_.direction) == target;
    if (!reachable) {
        hover.valid = false;
        return;
    }
    hover.valid = true;
    hover.inside_player = false;
    hover.rect = target->rect;
}

void main_t::update_pointer_facing() {
    hover.pointer_moved = true;
    const auto unit = player();
    if (player_turn && result_open && hover.valid && unit) {
        if (const auto& path = scene_hooks().path_overlay) {
            hover.path = path(*system_, hover.rect);
        }
        if (unit->rect != hover.rect) {
            // Without this test a pointer resting on a unit would turn the player back after every
            // turn made by key.
            if (pick_.screen_x != pick_point.x || pick_.screen_y != pick_point.y) {
                const math::vec2_t from = rect_center(unit->rect);
                const math::vec2_t to = rect_center(hover.rect);
                // Passes false so that the hover that caused the turn is not marked out of date by
                // it.
                if (const std::int32_t d = logic::direction_of({to.x - from.x, to.y - from.y}); d != -1) {
                    turn_player(d, false);
                }
            }
            hover.pointer_moved = false;
            pointer_request_ = core::request_cursor_type(pointer_mode_aim);
        } else {
            pointer_request_ = core::request_cursor_type(pointer_mode_inside);
        }
    } else {
        hover.path.reset();
        pointer_request_.reset();
    }
}

// Keeps the facing overlay just while the modifier is held in an open turn. It is built once and
// then kept, since turn_player renews it when the facing changes.
void main_t::update_facing_overlay() {
    const auto unit = player();
    if (player_turn && result_open && modifier_held && unit) {
        if (!rotate_overlay_ && scene_hooks().facing_overlay) {
            rotate_overlay_ = scene_hooks().facing_overlay(*system_, *unit);
        }
    } else {
        rotate_overlay_.reset();
    }
}

// Shows the range overlay after the facing has settled. Time 0 means not started: the first call
// after a reset only starts the 0.1 second wait.
void main_t::update_facing_watch(bool reset) {
    if (reset) {
        facing_watch.time = 0;
        facing_watch.overlay.reset();
        return;
    }
    const double time = now();
    const auto unit = player();
    if (facing_watch.time == 0) {
        facing_watch.time = time + facing_watch_seconds;
        return;
    }
    // A facing different from the recorded one is handled without waiting; an unchanged one waits
    // for the time to pass.
    if (!unit || (unit->dir == facing_watch.direction && time <= facing_watch.time)) {
        return;
    }
    facing_watch.direction = unit->dir;
    // No clock reaches this value, so after one evaluation only a change of facing or a reset
    // leads to another.
    facing_watch.time = std::numeric_limits<double>::max();
    const auto& find = scene_hooks().find_unit_for;
    if (!find || !find(*system_, facing_watch_class, unit->dir)) {
        facing_watch.overlay.reset();
        return;
    }
    if (const auto& range = scene_hooks().range_overlay) {
        facing_watch.overlay = range(*system_, *unit);
    }
}

void main_t::close_input(inputter::state_t& state, bool play_sound) {
    if (play_sound) {
        sound::play(u"se001", 1);
    }
    // Cleared before update_state, so that call already sees the input as closed.
    state.fresh_input = false;
    update_state(state);
}

// A null node registers nothing, plays nothing and returns false, which lets callers pass on a
// hook's result untested.
bool main_t::register_blocker(const std::shared_ptr<void>& node, bool play_sound) {
    if (!node) {
        return false;
    }
    add_blocker(node);
    if (play_sound) {
        sound::play(u"se001", 1);
    }
    return true;
}

bool main_t::register_modal(inputter::state_t& state, const std::shared_ptr<void>& node) {
    // Registered silently because close_input plays the sound; asking for it here would play it
    // twice. On failure the input stays open and the latch state is unchanged.
    if (!register_blocker(node, false)) {
        return false;
    }
    close_input(state, true);
    latch_consumed = true;
    return true;
}

void main_t::open_manual(inputter::state_t& state) {
    // The armed right press is dropped even when there is no manual hook, so its release does not
    // force the menu.
    think_pending = false;
    if (const auto& manual = scene_hooks().manual) {
        register_modal(state, manual(*system_));
    }
}

} // namespace velmora::battle
