/*
 * Runs one frame of the floor run, from the latching of early key presses to the player's commands
 * and the overlays. Pending work and script events come first, then the loss and win watch brings
 * ready and player_turn up to date, and the commands after it rely on those flags. A move or skill
 * that was carried out sets a handled flag, which holds back the automatic save and is passed on
 * to the facing watch. Work that makes the run busy in the middle of a frame is followed by
 * another refresh of the flags, so the later steps see it at once.
 */
#include "battle/act/order.h"
#include "battle/kinds/companion_joining.h"
#include "battle/resolve/cells.h"
#include "battle/resolve/scene.h"
#include "battle/system/auto_save.h"
#include "battle/system/floor_events.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/mouse_buttons.h"
#include "battle/system/run_callbacks.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/trap_activation.h"
#include "battle/turn/unit_answers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "core/scene/skip_input.h"
#include "data/text/text_table.h"
#include "device/input/di_application.h"
#include "foundation/util/grid.h"
#include "foundation/util/points.h"
#include "interface/hud/message_boxes.h"
#include "interface/interface.h"
#include "platform/os/clock.h"
#include "platform/window/key_codes.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace velmora::battle {

namespace {

constexpr double win_wait_seconds = 2.0;
/// How long the floor run waits on the player's notice: the double just below 0.8.
constexpr double notice_hold_seconds = 0x1.9999999999999p-1;
// Index into the script value table, where the chosen mode is kept between frames.
constexpr std::uint32_t display_mode_value = 5;
// Used when the stored value is 0 or the table is too short to hold one.
constexpr std::int32_t default_display_mode = 2;
constexpr std::uint32_t manual_key = 0x71; // F2
/// btText group 0: the loss question, and group 1 the player's name.
constexpr std::int32_t loss_question_text = 27;
constexpr std::int32_t loss_answer_text = 28;

/// The loss question comes up while the player may still be pressing the key that Mira struck with: a decide or
/// cancel that comes within the time the floor run keeps a press was meant for the blow, and answers nothing.
void hold_off_answers(Interface::query_msgbox_t& box, double opened) {
    // Other inputs pass, so the cursor can move in the box during that time. The opening time has
    // to come from the same clock as os::clock_seconds(), which main_t::now() reads.
    box.menu().input_hook = [opened](inputter::state_t&, menu2::CMenu2&, menu2::input_t& input) {
        const bool answer = input.id == menu2::Input_ID::Decide || input.id == menu2::Input_ID::Cancel;
        if (answer && os::clock_seconds() - opened <= main_t::latch_seconds) {
            input.id = menu2::Input_ID::None;
        }
        return false;
    };
}

/// The display modes go round 1, 2, 3 forward and 1, 3, 2 back; another value stays.
std::int32_t next_display_mode(std::int32_t mode, std::int32_t delta) {
    if (mode < 1 || mode > 3) {
        return mode;
    }
    // Forward, 3 gives 3 % 3 + 1 = 1; back, 1 gives 2 % 3 + 1 = 3. Only the sign counts, so a
    // delta of 2 still moves one mode. A delta of 0 would go back, so the caller has to filter it
    // out.
    return delta >= 1 ? mode % 3 + 1 : (mode + 1) % 3 + 1;
}

} // namespace

allowances_t main_t::allowances() const {
    const bool keys = true;
    return {keys, keys && !input_taken()};
}

bool main_t::input_taken() {
    return input_info::trigger_state() != 0;
}

bool main_t::pointer_free() const {
    // A menu in front glides the pointer to its cursor row: that is no aim of the player's at the floor.
    if (!input_focused_) {
        return false;
    }
    // No focused node at all also counts as free. The cast to the node base makes both sides the
    // same pointer type before the addresses are compared.
    const std::shared_ptr<inputter::node_t> focus = inputters_ != nullptr ? inputters_->focus() : nullptr;
    return !focus || focus.get() == static_cast<const inputter::node_t*>(this);
}

// A value of 0 marks an empty latch, except for the cell, where 0 is a real grid index and -1
// means none. The times are left as they were, so a reader has to look at the value first.
void main_t::clear_latches() {
    latch_step.value = 0;
    latch_menu.value = 0;
    latch_shortcut.value = 0;
    latch_shortcut.flag = false;
    latch_skill.value = 0;
    latch_skill.flag = false;
    latch_cell.value = -1;
    latch_cell.flag = false;
    latched = false;
}

void main_t::fill_latches(inputter::state_t& state) {
    // A driver that is still playing is not counted here, so presses made during an animation are
    // kept. Blockers and script calls drop what was latched, so a key meant for a box does not act
    // on the floor afterwards.
    const bool held_up = !blockers_.empty() || system_->queued_calls() != 0 || system_->calls_in_progress();
    if (held_up) {
        if (latched) {
            clear_latches();
        }
        return;
    }
    if (!state.input) {
        return;
    }
    const double time = now();
    // The mark matters only while the run is busy; once it is free, a held key may be latched
    // again.
    if (latch_consumed && !is_busy()) {
        latch_consumed = false;
    }
    if (binding_triggered(*keycfg_, key_role::act, allowances())) {
        latch_step = {time, 1, false};
        latched = true;
    }
    // Takes a new press, or a button still down in gesture 3. The pointer's cell is the one picked
    // in an earlier frame, because input picks the new one after this step. A cell outside the
    // grid leaves the latch alone.
    if (pick_.on_screen && mouse_down(DIApplication::left_button) &&
        (pointer_gesture == 3 || mouse_pressed(DIApplication::left_button)) && grid_cell_index(pick_.cell()) != -1) {
        latch_cell = {time, grid_cell_index(pick_.cell()), false};
        latched = true;
    }
    const auto latch_key = [&](decoded_key_t key, auto& latch) {
        if (key.value == 0) {
            return;
        }
        // A fresh press is always latched. After latch_consumed has been set, one repeat of a held
        // key is swallowed and clears the mark, so the next repeat goes through.
        if (!key.held || !latch_consumed) {
            latch.time = time;
            latch.value = static_cast<std::remove_reference_t<decltype(latch.value)>>(key.value);
            latch.flag = key.held;
            latched = true;
        } else {
            latch_consumed = false;
        }
    };
    latch_key(decode_menu_key(state, true), latch_menu);
    latch_key(decode_shortcut_slot(state, true), latch_shortcut);
    latch_key(decode_skill_key(state, true), latch_skill);
}

// Handles the kinds of work in a fixed order, and an early return keeps the later kinds waiting.
// Only true ends the frame in input; false, even from an early return, lets the remaining steps of
// the frame run.
bool main_t::run_pending_work(inputter::state_t& state) {
    const auto& hooks = scene_hooks();
    // The skills that a use queued to follow it, one a frame, performed by the player; without one they lapse.
    if (!follow_ups.follow_ups.empty()) {
        if (is_busy()) {
            return false;
        }
        if (const auto unit = player()) {
            // The entry is copied and removed before the skill is performed, so the skill can
            // queue further follow-ups without disturbing this one.
            const kinds::follow_up_t next = follow_ups.follow_ups.front();
            follow_ups.follow_ups.pop_front();
            perform_skill(*unit, state, next.skill);
            return false;
        }
        follow_ups.follow_ups.clear();
    }
    // The skills handed over, smallest priority first: at most one performed a frame, and none without a player.
    if (system_->has_handover()) {
        if (is_busy()) {
            return false;
        }
        while (system_->has_handover()) {
            const handover_entry_t entry = system_->pop_handover();
            // The entry is already off the queue here. One without a skill, or met without a
            // player, is dropped and the loop tries the next in the same frame.
            if (const auto unit = player(); entry.skill != nullptr && unit) {
                perform_skill(*unit, state, entry.skill);
                return false;
            }
        }
    }
    // The automatic move.
    if (auto_move) {
        if (is_busy()) {
            return false;
        }
        for (const auto& [id, target] : auto_move->follower_moves) {
            const auto unit = system_->find_unit(id);
            if (!unit) {
                continue;
            }
            // The old cell is read before the rectangle is overwritten, as the direction comes
            // from the difference: from (4, 4) to (5, 4) it is (1, 0). The unit's own state
            // changes at once, while the picture follows through the driver.
            const math::point_t from = unit->position();
            unit->dir =
                logic::direction_of({static_cast<float>(target.x - from.x), static_cast<float>(target.y - from.y)});
            unit->rect = {target.x, target.y, target.x + unit->size, target.y + unit->size};
            facade_->driver()
                ->push(facade_->set_cell(id, target))
                ->push(facade_->turn_actor(id, unit->dir, false, true));
        }
        // The automatic move lasts over many frames, so the list is emptied to apply each
        // follower's move once.
        auto_move->follower_moves.clear();
        const auto unit = player();
        if (auto_move->remaining > 0 && unit) {
            --auto_move->remaining;
            // The trail gets an entry only when the unit stands on a new cell, so a step that did
            // not move it adds no duplicate.
            if (unit->position() != auto_move->last_cell) {
                auto_move->last_cell = unit->position();
                trail.push_back({unit->rect, false});
            }
            last_action_time = now();
            pending_direction.reset();
            if (hooks.auto_move_step) {
                hooks.auto_move_step(*this, *unit, turn::unit_flag_27(*unit), state, unit->dir);
            }
            return false;
        }
        // The walk is over, or there is nobody left to walk.
        auto_move.reset();
        // The automatic move is reset first, so current_run_auto_moving already answers false
        // during this pass.
        step_floor_objects();
    }
    // A companion that fell with its place promised brings its replacement in at once, with its panel and line.
    if (data::dungeon_data().replacement) {
        // The request is taken out before the companion joins, so it is carried out once and a new
        // request made meanwhile is not lost.
        const data::replacement_request_t request = *std::exchange(data::edit_dungeon_data().replacement, std::nullopt);
        act::order_list_t orders;
        (void)kinds::join_replacement_companion(orders, request);
        act::run_orders(*facade_, orders);
    }
    // The turn catches up. A pass that changes nothing ends the loop: it would change nothing the next time either.
    if (state.input) {
        while (has_pending_turn()) {
            // has_pending_turn stays true while lowers are waiting, even if the run is busy, so
            // the loop cannot rely on it alone to end. Comparing the phase, the lowers pointer and
            // the four counters before and after tells whether the pass got anywhere.
            const auto before = std::tuple(lower_phase, pending_lowers_.get(), turn_->done_steps, turn_->done_rounds,
                                           turn_->target_steps, turn_->target_rounds);
            step_floor_objects();
            if (before == std::tuple(lower_phase, pending_lowers_.get(), turn_->done_steps, turn_->done_rounds,
                                     turn_->target_steps, turn_->target_rounds)) {
                break;
            }
        }
    }
    // The automatic actions.
    if (turn_->auto_actions) {
        // Cleared before the player and the hook are tested, so a request that cannot be served
        // lapses instead of coming back each frame.
        turn_->auto_actions = false;
        if (has_player() && hooks.controlled_npc_actions && hooks.controlled_npc_actions(*system_)) {
            return true;
        }
    }
    return false;
}

void main_t::run_script_events(inputter::state_t& state) {
    if (!(state.active && state.input && ready_for_next_step())) {
        return;
    }
    // When a request function answers true, readiness is tested again before the next kind is
    // asked; when it answers false, the next follows directly. Capture scripts thus go before
    // youkon scripts, and kotodama scripts come last.
    if (!request_capture_scripts(*system_) || input_ready(state)) {
        if (!request_youkon_scripts(*system_) || input_ready(state)) {
            request_kotodama_scripts(*system_);
        }
    }
    // Reached whenever the run was ready at the start, whether or not a script was requested.
    system_->exclamations.quiet.clear();
}

void main_t::run_show_presentation() {
    turn::exclamation_sets_t& marks = system_->exclamations;
    // Marks wait until the guard has expired, and stay in the set until then.
    if (marks.alert.empty() || !marks.guard.expired()) {
        return;
    }
    // Both sets are emptied before the place is tested, so marks raised where no notice is shown
    // are dropped and do not turn up later.
    marks.quiet.clear();
    marks.alert.clear();
    // In a room the player sees the enemies as it comes in; met in a passage, they take it by surprise.
    const auto unit = player();
    const std::shared_ptr<logic::battle_scene_t> scene = unit ? unit_scene_of(*system_) : nullptr;
    if (!scene || !logic::cell_passable(scene->floor(), unit->position())) {
        return;
    }
    static_cast<void>(facade_->driver()->push(facade_->pop_exclamation(unit->position())));
    // The hold makes ready_for_next_step false. As this runs before update_state, the player's
    // turn is already withheld in the same frame.
    hold_for(notice_hold_seconds);
}

void main_t::upkeep_player_turn() {
    const auto& hooks = scene_hooks();
    system_->turn_start_record.reset();
    // The marker lets the warnings run once for each turn number, although this is called on every
    // frame of the player's turn.
    if (system_->turn_start_marker != turn_->turn_number) {
        system_->turn_start_marker = turn_->turn_number;
        if (hooks.check_turn_warnings) {
            hooks.check_turn_warnings(*system_, false);
        }
    }
    if (system_->single_round) {
        // The flag is used up even when the conditions below fail, so the controlled units do not
        // act late in some other round.
        system_->single_round = false;
        if (turn_->target_rounds == 1 && has_player() && hooks.controlled_npc_actions) {
            hooks.controlled_npc_actions(*system_);
        }
    }
}

void main_t::read_held_keys(const inputter::state_t& /*state*/) {
    const allowances_t allowed = allowances();
    if (pointer_free()) {
        modifier_held = binding_held(*keycfg_, key_role::modifier, allowed) || mouse_down(DIApplication::x_button_1);
        direction_keys = 0;
        // Without the modifier the binding is still polled, but with nothing allowed.
        const allowances_t direction_allowed = modifier_held ? allowed : allowances_t{false, false};
        const bool force = modifier_held && mouse_pressed(DIApplication::x_button_1);
        const data::binding_result_t result = binding_state(*keycfg_, key_role::modifier, direction_allowed, force);
        // The low byte says that the binding fired and bit 8 that a release did it, so firing on
        // release gives 0x101. update_direction_and_overlays looks at the low byte alone.
        direction_keys = static_cast<std::uint16_t>((result.fired ? 1 : 0) | (result.by_release ? 0x100 : 0));
    } else {
        // Without a free pointer the modifier counts as held, and no direction press is reported.
        modifier_held = true;
        direction_keys = 0;
    }
    diagonal_held = binding_held(*keycfg_, key_role::diagonal, allowed);
}

void main_t::open_log_view_step(inputter::state_t& state) {
    if (!ready) {
        return;
    }
    std::int32_t step = 0;
    // A cycle request decides the step alone; the wheel and the keys are not read in that frame.
    if (state.fresh_input && cycle_request) {
        step = -1;
    } else if (state.fresh_input) {
        if (state.cursor != nullptr && state.cursor->wheel_steps() != wheel_mark) {
            const std::int32_t wheel = state.cursor->wheel_steps();
            // However far the wheel turned, it counts as one step: from mark 10 to 13 gives -1 and
            // a new mark of 13. The keys add to it, so wheel and key can make two steps together
            // or cancel out.
            step = wheel > wheel_mark ? -1 : 1;
            wheel_mark = wheel;
        }
        if (binding_triggered(*keycfg_, key_role::log_back, allowances())) {
            --step;
        }
        if (binding_triggered(*keycfg_, key_role::log_forward, allowances())) {
            ++step;
        }
    }
    if (step != 0) {
        think_pending = false;
        cycle_request = false;
        if (const auto& view = scene_hooks().log_view) {
            register_modal(state, view(*system_, step, {}));
        }
    }
}

void main_t::change_display_mode(inputter::state_t& state) {
    if (!player_turn) {
        return;
    }
    const auto& hooks = scene_hooks();
    if (result_open && state.fresh_input && key_triggered(manual_key)) {
        open_manual(state);
    }
    // Tested again because opening the manual just above may have changed the state.
    if (!(player_turn && result_open && state.fresh_input)) {
        return;
    }
    // The three inputs are summed, so the middle button and the previous-mode key pressed together
    // cancel out.
    std::int32_t delta = mouse_pressed(DIApplication::middle_button) ? 1 : 0;
    if (binding_triggered(*keycfg_, key_role::mode_previous, allowances())) {
        --delta;
    }
    if (binding_triggered(*keycfg_, key_role::mode_next, allowances())) {
        ++delta;
    }
    if (delta == 0) {
        return;
    }
    const auto& values = data::ivalue_table();
    std::int32_t mode = values.size() > display_mode_value ? values[display_mode_value] : 0;
    if (mode == 0) {
        mode = default_display_mode;
    }
    // The mode in force is read before and after the change, and the menu is closed and the game
    // saved only when it really differs. Without the hook both readings are 1, so the value is
    // stored and nothing else follows.
    const std::int32_t before = hooks.display_mode ? hooks.display_mode(*system_) : 1;
    const std::int32_t next = next_display_mode(mode, delta);
    data::set_ivalue(display_mode_value, next);
    if (hooks.set_display_mode) {
        hooks.set_display_mode(*system_, next);
    }
    const std::int32_t after = hooks.display_mode ? hooks.display_mode(*system_) : 1;
    if (after != before) {
        close_input(state, true);
        auto_save(false);
        // Makes fill_latches swallow the next repeat of a key that is still held while the run is
        // busy.
        latch_consumed = true;
    }
}

// The guide is made once and kept while the key is held, at the cell where the player stood when
// it was made. Releasing the key, losing the turn or a decided result removes it.
void main_t::update_diagonal_guide() {
    const auto unit = player();
    if (player_turn && result_open && diagonal_held && unit) {
        if (!diagonal_guide_ && scene_hooks().diagonal_guide) {
            diagonal_guide_ = scene_hooks().diagonal_guide(*system_, unit->position());
        }
    } else {
        diagonal_guide_.reset();
    }
}

void main_t::update_direction_and_overlays(inputter::state_t& state, bool handled) {
    // Read before decode_direction, so the test below sees the press as read_held_keys left it.
    const std::uint16_t keys_before = direction_keys;
    const std::int32_t direction = decode_direction(state);
    if (direction != -1) {
        const auto unit = player();
        const std::int32_t facing = unit ? unit->dir : -1;
        if (direction != facing && (keys_before & 0xFF) == 0 && modifier_held) {
            keycfg_->refresh_states(state.active, input_taken());
        }
        turn_player(direction, false);
    }
    update_pointer_facing();
    update_diagonal_guide();
    update_facing_overlay();
    update_facing_watch(!(player_turn && !handled));
}

// The order of the steps matters. Latches are filled before pending work can make the run busy,
// and update_state comes before the commands, which need this frame's player_turn. Each command
// step tests its own conditions, so most of them run even outside the player's turn.
void main_t::input(inputter::state_t& state) {
    // 1. The key bindings are in force while the scene has the focus.
    input_focused_ = state.top;
    inputters_ = state.inputters;
    if (!state.top || !state.runs) {
        release_bindings();
    } else {
        // Costs little on later frames, because it returns at once when the bindings are already
        // in force.
        register_bindings();
    }
    // 2. Keys pressed while busy are latched.
    fill_latches(state);
    // 3. Pending work.
    if (run_pending_work(state)) {
        // Leaves before the flags are refreshed, so ready and player_turn keep their values from
        // the last frame.
        return;
    }
    // 4 and 5. Script events and the show presentation.
    run_script_events(state);
    run_show_presentation();
    // 6. The loss and win watch.
    update_state(state);
    // 7. The cell under the pointer.
    if (state.cursor != nullptr) {
        const auto& cursor = state.cursor->cursor();
        const auto view = scene_hooks().pick_view ? scene_hooks().pick_view(*system_) : std::nullopt;
        const auto unit = player();
        const std::shared_ptr<inputter::node_t> focus = inputters_ != nullptr ? inputters_->focus() : nullptr;
        const bool captured = focus && focus.get() == static_cast<inputter::node_t*>(this);
        // Done outside the player's turn as well, because fill_latches uses this cell in the next
        // frame for clicks made while the run is busy.
        pick_cell(pick_, {cursor.position, captured}, view.value_or(pick_view_t{}), floor_grid_size().width,
                  floor_grid_size().height, unit ? std::optional(unit->rect) : std::nullopt);
    }
    // 8. The player's turn.
    if (player_turn) {
        upkeep_player_turn();
    }
    // 9. Typed debug commands.
    if (const auto& debug = scene_hooks().debug_commands; debug && debug(*this, state)) {
        return;
    }
    // 10. A result ends the floor run at the player's turn.
    if (player_turn && data::result_table().result != data::result_record_t::undecided) {
        suicide();
    }
    // 11 to 13.
    read_held_keys(state);
    update_hover_target();
    if (player_turn && system_->has_watched_npcs()) {
        system_->run_watched_npcs();
    }
    // 14. Move.
    bool handled = false;
    if (const move_decision_t decision = decode_move(state); decision.kind != 0) {
        handled = execute_move(state, decision);
    }
    // 15. Skill keys.
    if (const decoded_key_t skill = decode_skill_key(state, false); skill.value != 0) {
        // The call stands on the left of the or, so a move already handled cannot skip it.
        handled = use_skill_by_id(state, skill.value) || handled;
    }
    // 16. The automatic save waits for a free moment of the player's turn.
    if (auto_save_requested() && player_turn && !handled) {
        // A frame in which a move or skill was handled is passed over, and the request is looked
        // at again in a later frame.
        auto_save(false);
        if (const auto& save = scene_hooks().deferred_save) {
            save(*system_);
        }
    }
    // 17 and 18. The shortcut screen and its slots.
    if (decode_menu_key(state, false).value != 0) {
        open_shortcut_screen(state);
    }
    if (const decoded_key_t slot = decode_shortcut_slot(state, false); slot.value != 0) {
        think_pending = false;
        if (const auto& screen = scene_hooks().shortcut_screen) {
            // Slots are decoded from 1 because 0 means no key, while the screen counts from 0: key
            // value 3 opens slot 2.
            register_modal(state, screen(*this, 10, slot.value - 1));
        }
    }
    // 19. The player switch.
    if (const decoded_key_t next = decode_player_switch(state); next.value != 0) {
        switch_active_player(state, next);
    }
    // 20 and 21.
    open_log_view_step(state);
    change_display_mode(state);
    // 22. Direction and overlays.
    update_direction_and_overlays(state, handled);
}

void main_t::update_state(inputter::state_t& state) {
    // Saved before the refresh, so handle_win can tell a turn that has just begun from one already
    // running.
    const bool was_player_turn = player_turn;
    refresh_ready_flags(state);
    handle_loss(state);
    handle_win(state, was_player_turn);
}

void main_t::handle_loss(inputter::state_t& state) {
    if (!(watch_player && ready && !player_turn && !has_player())) {
        return;
    }
    // Cleared at once, so the loss is handled a single time and the question does not come up
    // again next frame.
    watch_player = false;
    const auto& hooks = scene_hooks();
    if (system_->finish_asap) {
        suicide();
    } else {
        const std::u16string& name = bt_text(text_group::names, data::ivalue_at(data::ivalue::player_id));
        std::u16string question = bt_text(text_group::general, loss_question_text);
        // The name is put in by plain replacement, so a percent sign in it has no effect. Only the
        // first placeholder is filled.
        if (const auto at = question.find(u"%s"); at != std::u16string::npos) {
            question.replace(at, 2, name);
        }
        const std::weak_ptr<Interface::query_msgbox_t> box =
            ask_log_view(question, bt_text(text_group::general, loss_answer_text), make_node_remover(weak_from_this()));
        // An open box becomes a blocker and keeps the run busy until it is answered. If no box
        // came up there is nothing to answer, so the run ends here.
        if (const auto shown = box.lock()) {
            hold_off_answers(*shown, now());
            add_blocker(box);
        } else {
            suicide();
        }
    }
    if (hooks.set_display_mode) {
        hooks.set_display_mode(*system_, hooks.display_mode ? hooks.display_mode(*system_) : 1);
    }
    // The new blocker makes the run busy, and refreshing here lets the rest of the frame see it.
    refresh_ready_flags(state);
}

void main_t::handle_win(inputter::state_t& state, bool was_player_turn) {
    // A watch of 1 is acted on only in the frame where the player's turn begins, while a higher
    // value also works in the middle of a turn. With 1 and a turn already running this returns;
    // with 2 it goes on.
    if (turn_->win_watch == 0 || !player_turn || (was_player_turn && turn_->win_watch <= 1)) {
        return;
    }
    for (const auto& [id, object] : system_->units()) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        if (unit != nullptr && scene_hooks().unit_pending && scene_hooks().unit_pending(*system_, *unit)) {
            // A unit that is still pending puts the check off to the start of the next player's
            // turn, so it is not repeated on every frame.
            turn_->win_watch = 1;
            return;
        }
    }
    // Cleared before the event is queued, so the win is announced once.
    turn_->win_watch = 0;
    const auto wait = facade_->driver()->push(facade_->wait_time(win_wait_seconds));
    const run_action_t after = system_->finish_asap ? make_floor_run_closer(weak_from_this()) : run_action_t{};
    // Pushed onto the wait and not onto the driver, so the event follows the two seconds. The run
    // is closed after it only when finish_asap is set; otherwise the action is empty.
    wait->push(facade_->adv_request(u"win_event", {}, after));
    refresh_ready_flags(state);
}

} // namespace velmora::battle
