/*
 * Keeps the floor run's lifetime and decides when it may take its next step. Readiness is put
 * together from the driver's queue, the blockers, the script calls, the turn record and a hold
 * time; refresh_ready_flags turns it into the ready and player_turn flags that the input steps
 * read. Key bindings are added and removed as a set of three ids, where 0 means not registered.
 * The free functions at the end answer for the current battle's run and give false when there is
 * none.
 */
#include "battle/system/debug_lines.h"
#include "battle/system/event_serial.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "core/scene/skip_input.h"
#include "data/text/text_table.h"
#include "device/input/di_application.h"
#include "device/input/key_overrides.h"
#include "foundation/util/grid.h"
#include "interface/hud/message_boxes.h"
#include "interface/interface.h"
#include "platform/os/clock.h"
#include "process/cursor/auto_move.h"
#include "store/keys/key_config.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle {

namespace {

/// btText group 0: what a kind-1 floor says when its run starts.
constexpr std::int32_t floor_notice_text = 6;
constexpr std::int32_t notice_floor_mode = 1;

input_info::four_keys_t four_keys(const data::KEYCFG::direction_set_t& keys) {
    return {keys[0], keys[1], keys[2], keys[3]};
}

std::uint32_t floor_width() {
    return floor_grid_size().width;
}

std::uint32_t floor_height() {
    return floor_grid_size().height;
}

} // namespace

main_t::main_t(system_t& system, turn_record_t& turn)
    : keycfg_(&data::KEYCFG::instance()), system_(&system), facade_(&system.facade()), turn_(&turn) {
    system.enter(shared_from_this());
    system.keep_alive().insert(shared_from_this());

    auto& debug = system.debug();
    // The suppliers capture this and read the run's state when they are called, so none may be
    // called once the run is gone. What raw_push returns is kept in the run.
    debug_suppliers_.push_back(debug.raw_push([this](std::u16string& line) { line = debug_pointer_line(pick_); }));
    debug_suppliers_.push_back(debug.raw_push(
        [this](std::u16string& line) { line = debug_floor_line(pick_, floor_width(), floor_height()); }));
    debug_suppliers_.push_back(debug.raw_push(
        [this](std::u16string& line) { line = debug_cell_line(pick_, *turn_, floor_width(), floor_height()); }));

    if (system.floor_mode == notice_floor_mode) {
        const std::u16string& text = bt_text(text_group::general, floor_notice_text);
        // An empty text leaves out both the log line and the box. The box becomes a blocker, so
        // the run stays busy while it is open.
        if (!text.empty()) {
            facade_->driver()->push(facade_->push_log(event_serial(), text));
            add_blocker(Interface::make_notice_msgbox(system, text, {}));
        }
    }
}

main_t::~main_t() {
    release_bindings();
}

void main_t::on_suicide(bool /*with_core*/) {}

double main_t::now() const {
    return os::clock_seconds();
}

// Blockers are pruned from the back only. An expired one under a live one stays in the list, but
// the answer is still right, since the live one alone means busy; both go once it expires.
bool main_t::is_busy() const {
    auto& blockers = const_cast<std::vector<std::weak_ptr<const void>>&>(blockers_);
    while (!blockers.empty() && blockers.back().expired()) {
        blockers.pop_back();
    }
    const auto driver = facade_->driver();
    const bool driver_idle = !driver || driver->empty();
    const bool scripts_idle = system_->queued_calls() == 0 && !system_->calls_in_progress();
    return !(driver_idle && blockers.empty() && scripts_idle);
}

// During the player's turn the answer is true without looking at the driver, the blockers or the
// hold time.
bool main_t::is_idle() const {
    if (player_turn) {
        return true;
    }
    return turn_->caught_up() && !is_busy() && now() > hold_until_;
}

bool main_t::has_pending_turn() const {
    // Waiting lowers count even while the run is busy, unlike turn steps still to be made.
    if (pending_lowers_) {
        return true;
    }
    return !turn_->caught_up() && !is_busy();
}

bool main_t::ready_for_next_step() const {
    return turn_->caught_up() && !is_busy() && now() > hold_until_;
}

bool main_t::input_ready(const inputter::state_t& state) const {
    return state.active && state.input && ready_for_next_step();
}

bool main_t::has_player() const {
    return system_->player() != nullptr;
}

std::shared_ptr<unit::player_unit_t> main_t::player() const {
    return system_->player();
}

void main_t::refresh_ready_flags(const inputter::state_t& state) {
    const bool r = state.active && state.input && ready_for_next_step();
    bool p = r && has_player();
    // Takes the wheel position at the moment the run becomes ready, so notches turned while it was
    // busy do not open the log view.
    if (r && !ready && state.cursor != nullptr) {
        wheel_mark = state.cursor->wheel_steps();
    }
    ready = r;
    if (!(p && player_turn)) {
        // Stopping the cursor's automatic move uses up this call, so the player's turn begins on a
        // later one.
        if (p && cursor_auto_moving()) {
            cancel_cursor_auto_move();
            p = false;
        }
        if (p && !player_turn) {
            last_action_time = 0.0;
            direction_keys = 0;
            pending_direction.reset();
            hover.cell_x = hover_t::recompute;
            keycfg_->refresh_states(state.active, input_taken());
            // A left button still down keeps its gesture, so a press that spans the start of the
            // turn carries on.
            if (!DIApplication::get() || !DIApplication::get()->mouse_buttons().down(DIApplication::left_button)) {
                pointer_gesture = 0;
            }
            if (turn_->first_turn) {
                // Cleared before the hook is tested, so the opening voices get one chance even
                // when no hook is set.
                turn_->first_turn = false;
                if (auto& voices = scene_hooks().opening_voices) {
                    voices(*system_);
                }
            }
        }
        player_turn = p;
    }
    result_open = data::result_table().result == data::result_record_t::undecided;
}

void main_t::add_blocker(std::weak_ptr<const void> blocker) {
    blockers_.push_back(std::move(blocker));
}

// A shorter hold never cuts a longer one: with a hold until 10.0, asking for 0.2 at 9.5 leaves
// 10.0. NaN is turned away because now() > hold_until_ would then be false for good.
void main_t::hold_for(double seconds) {
    if (std::isnan(seconds)) {
        return;
    }
    const double until = now() + seconds;
    hold_until_ = std::isnan(hold_until_) ? until : std::max(hold_until_, until);
}

// Called each frame with focus, so the early return avoids relinking when all three are in place.
// The lambdas capture the key configuration, not the run, and read the keys when called.
void main_t::register_bindings() {
    if (skip_keys_id_ != 0 && dir_keys_id_1_ != 0 && dir_keys_id_2_ != 0) {
        return;
    }
    keycfg_->relink();
    data::KEYCFG* keys = keycfg_;
    if (skip_keys_id_ == 0) {
        skip_keys_id_ = core::skip_bindings().add([keys] {
            const data::keycfg_binding_t& skip = keys->binding(key_role::skip);
            return core::skip_binding_t{skip.key, skip.pad};
        });
    }
    if (dir_keys_id_1_ == 0) {
        dir_keys_id_1_ = input_info::four_way_overrides().add([keys] { return four_keys(keys->directions[0]); });
    }
    if (dir_keys_id_2_ == 0) {
        dir_keys_id_2_ = input_info::diagonal_overrides().add([keys] { return four_keys(keys->directions[1]); });
    }
}

// Zeroing the ids makes a second call harmless, as when the destructor follows a frame without
// focus, and lets register_bindings add them again.
void main_t::release_bindings() {
    if (skip_keys_id_ != 0) {
        core::skip_bindings().remove(skip_keys_id_);
    }
    if (dir_keys_id_1_ != 0) {
        input_info::remove_key_override(input_info::four_way_overrides(), dir_keys_id_1_);
    }
    if (dir_keys_id_2_ != 0) {
        input_info::remove_key_override(input_info::diagonal_overrides(), dir_keys_id_2_);
    }
    skip_keys_id_ = dir_keys_id_1_ = dir_keys_id_2_ = 0;
}

// Built from the floor's objects on the first call. Objects that join the floor afterwards are not
// picked up here.
main_t::lowers_t& main_t::lowers() {
    if (!lowers_) {
        lowers_ = std::make_shared<lowers_t>();
        for (const auto& entry : system_->floor_objects()) {
            lowers_->add(entry.object);
        }
    }
    return *lowers_;
}

bool current_run_ready() {
    const system_t* system = system_t::current();
    const auto run = system != nullptr ? system->run() : nullptr;
    return run && run->ready_for_next_step();
}

bool current_run_auto_moving() {
    const system_t* system = system_t::current();
    const auto run = system != nullptr ? system->run() : nullptr;
    return run && run->auto_move != nullptr;
}

} // namespace velmora::battle
