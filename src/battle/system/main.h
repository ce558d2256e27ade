#pragma once

#include "battle/kinds/kind_services.h"
#include "battle/system/key_roles.h"
#include "battle/system/picking.h"
#include "battle/system/play_turn_menu_hold.h"
#include "battle/system/run_callbacks.h"
#include "battle/system/support_table.h"
#include "core/node/inputter.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora::Interface {
class interface_t;
class query_msgbox_t;
} // namespace velmora::Interface
namespace velmora::data {
class KEYCFG;
}
namespace velmora::battle::logic {
struct use_floor_t;
}
namespace velmora::battle::unit {
class player_unit_t;
class unit_t;
class lower_t;
} // namespace velmora::battle::unit

namespace velmora::battle {

class system_t;
struct turn_record_t;
struct player_action_t;

/// A key or click remembered while the floor run was busy, with the time it came.
template <class Value>
struct latch_t {
    double time = std::numeric_limits<double>::lowest();
    Value value{};
    bool flag = false;
};

/// A direction asked for, as the input, the scene and the held-back direction keep it.
struct direction_request_t {
    /// 0 none, 1 held, 2 immediate.
    std::int32_t kind = 0;
    std::int32_t direction = -1;
    double time = 0;
};

/// What the move decision asks for.
struct move_decision_t {
    /// 0 nothing, 1 step, 2 act, 3 turn only.
    std::int32_t kind = 0;
    std::int32_t direction = -1;
    bool confirm = false;

    friend bool operator==(const move_decision_t&, const move_decision_t&) = default;
};

/// A decoded key: what it asks for and whether it fired when its key came up.
struct decoded_key_t {
    std::int32_t value = 0;
    bool held = false;
};

/// What the pointer hovers over.
struct hover_t {
    static constexpr std::int32_t recompute = std::numeric_limits<std::int32_t>::min();
    bool valid = false;
    /// The path overlay toward the hovered cell, while there is one.
    std::shared_ptr<void> path;
    std::int32_t cell_x = recompute;
    std::int32_t cell_y = recompute;
    math::rect_t rect;
    bool inside_player = false;
    bool pointer_moved = false;
};

/// A rectangle that the player entered; worked off by the floor-objects step.
struct trail_entry_t {
    math::rect_t rect;
    bool stepped = false;
};

/// The 0.1 s watch of the player's facing, which shows the attack range toward a unit that can be hit.
struct facing_watch_t {
    double time = 0;
    std::int32_t direction = -1;
    std::shared_ptr<void> overlay;
};

/// The player walking by itself, and the followers' moves to show.
struct auto_move_t {
    std::int32_t remaining = 0;
    math::point_t last_cell{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
    std::map<std::int32_t, math::point_t> follower_moves;
};

/// The play of one floor: it takes the frame's input, decides what the player's commands are, drives the turn
/// sequence and the queued work of the scene, and removes itself once the battle has a result. The scene keeps only a
/// weak reference; the core's containers keep it alive.
class main_t final : public suicider::node_t,
                     public suicider::has_on_suicide,
                     public inputter::node_t,
                     public pre_shared::enable_pre_shared_from_this<main_t> {
public:
    class lowers_t;
    /// The objects under the player that the floor-objects step still has to deal with.
    struct pending_lowers_t;

    /// Kept for 0.3 s, then dropped.
    static constexpr double latch_seconds = 0.3;
    /// Before the first frame of the player's turn, every latch reads as never.
    static constexpr double never = std::numeric_limits<double>::lowest();

    main_t(system_t& system, turn_record_t& turn);
    ~main_t() override;

    /// The per-frame step.
    void input(inputter::state_t& state) override;
    void on_suicide(bool with_core) override;

    /// Waiting for the player, or caught up, not busy and past the hold.
    [[nodiscard]] bool is_idle() const;
    /// The input of a committed step ends: what is latched or held goes.
    void close_step_input(inputter::state_t& state) { close_input(state, false); }
    /// A blocker lives, the stage has work, a script request is queued, or the scene waits to be on top again.
    [[nodiscard]] bool is_busy() const;
    [[nodiscard]] bool has_pending_turn() const;
    [[nodiscard]] bool ready_for_next_step() const;
    [[nodiscard]] bool input_ready(const inputter::state_t& state) const;
    void refresh_ready_flags(const inputter::state_t& state);
    /// Holds the floor run while the object lives: a notice, a screen, a token.
    void add_blocker(std::weak_ptr<const void> blocker);
    /// Stays busy until that many seconds from now; NaN holds nothing.
    void hold_for(double seconds);
    /// The clock's time that the floor run holds until.
    [[nodiscard]] double hold_until() const { return hold_until_; }
    /// The objects under the player that the floor-objects step still had to deal with are forgotten.
    void release_pending_objects() { pending_lowers_.reset(); }
    void release_bindings();
    [[nodiscard]] bool has_player() const;
    [[nodiscard]] std::shared_ptr<unit::player_unit_t> player() const;

    // The loss and win watch.
    void update_state(inputter::state_t& state);

    // Input decoding.
    void update_hover_target();
    decoded_key_t decode_menu_key(inputter::state_t& state, bool decide);
    decoded_key_t decode_shortcut_slot(inputter::state_t& state, bool decide);
    decoded_key_t decode_skill_key(inputter::state_t& state, bool decide);
    decoded_key_t decode_player_switch(inputter::state_t& state);
    void switch_active_player(inputter::state_t& state, decoded_key_t result);
    [[nodiscard]] std::int32_t accept_direction(const direction_request_t& request, bool repeat_ok);
    std::int32_t decode_direction(inputter::state_t& state);
    move_decision_t decode_move(inputter::state_t& state);
    void turn_player(std::int32_t direction, bool clear_pick);
    void update_pointer_facing();
    void update_facing_overlay();
    void update_facing_watch(bool reset);
    void close_input(inputter::state_t& state, bool play_sound);
    bool register_blocker(const std::shared_ptr<void>& node, bool play_sound);
    bool register_modal(inputter::state_t& state, const std::shared_ptr<void>& node);
    void open_manual(inputter::state_t& state);

    /// A yes/no box whose yes first opens the battle log and finishes when it closes; no finishes at once. The finish
    /// is handed the stage's driver to push onto. Empty when no box was made.
    std::weak_ptr<Interface::query_msgbox_t>
    ask_log_view(std::u16string_view first, std::u16string_view second, push_step_t finish,
                 std::function<void(const std::shared_ptr<void>&)> opening = {});

    // Actions.
    bool execute_move(inputter::state_t& state, move_decision_t decision);
    void open_shortcut_screen(inputter::state_t& state);
    bool use_skill_by_id(inputter::state_t& state, std::int32_t id);
    /// The turn step of the floor-objects step.
    void turn_step();
    void apply_action(unit::unit_t& unit, inputter::state_t& state, player_action_t& action);
    void run_action(unit::unit_t& unit, inputter::state_t& state, player_action_t& action);
    /// The unit performs a skill that a use queued or handed over, as an action of its own.
    void perform_skill(unit::unit_t& unit, inputter::state_t& state, const info::skillinf_t* skill);
    /// One phase of the floor-objects step.
    void step_floor_objects();

    [[nodiscard]] system_t& system() const { return *system_; }
    [[nodiscard]] Interface::interface_t& facade() const { return *facade_; }
    [[nodiscard]] turn_record_t& turn() const { return *turn_; }
    [[nodiscard]] data::KEYCFG& keycfg() const { return *keycfg_; }
    /// The floor-object index, made on first use.
    [[nodiscard]] lowers_t& lowers();
    [[nodiscard]] bool has_lowers() const { return lowers_ != nullptr; }
    /// What skill resolution keeps from one use to the next, made on first use.
    [[nodiscard]] logic::use_floor_t& resolution();
    [[nodiscard]] const pick_record_t& pick() const { return pick_; }
    /// The allowances of the frame, as the step reads them.
    [[nodiscard]] allowances_t allowances() const;
    /// A held pad trigger takes the input: the shortcut bindings then refresh as not free.
    [[nodiscard]] static bool input_taken();

    bool ready = false;
    bool player_turn = false;
    bool cycle_request = false;
    bool result_open = false;
    bool watch_player = true;
    std::int32_t pointer_gesture = 0;
    std::int32_t lower_phase = 0;
    bool think_pending = false;
    bool modifier_held = false;
    std::uint16_t direction_keys = 0;
    bool diagonal_held = false;
    bool latched = false;
    bool latch_consumed = false;
    latch_t<std::int32_t> latch_cell{never, -1, false};
    latch_t<std::uint16_t> latch_step;
    latch_t<std::uint16_t> latch_menu;
    latch_t<std::int32_t> latch_shortcut;
    latch_t<std::int32_t> latch_skill;
    /// A tap of a key shared with the attack attacks; a hold opens the menu.
    menu_hold_t menu_hold;
    hover_t hover;
    math::vec2_t pick_point{-1, -1};
    std::vector<trail_entry_t> trail;
    facing_watch_t facing_watch;
    std::unique_ptr<auto_move_t> auto_move;
    /// The skills that effects of a use queued to follow it.
    kinds::follow_up_queues_t follow_ups;
    std::unique_ptr<direction_request_t> pending_direction;
    double last_action_time = 0;
    std::int32_t wheel_mark = 0;

    // The game-state interface's caches of the player's level entries, kept while the level stays.
    std::shared_ptr<void> io_caches;
    /// The support skills that may fire on this floor; it follows the player's highest level by itself, so a
    /// question asked of a const floor run may rebuild it.
    mutable support_table_t support_skills;

private:
    void register_bindings();
    void fill_latches(inputter::state_t& state);
    void clear_latches();
    /// Answers true when the rest of the step is to be skipped.
    bool run_pending_work(inputter::state_t& state);
    void run_script_events(inputter::state_t& state);
    void run_show_presentation();
    void upkeep_player_turn();
    void read_held_keys(const inputter::state_t& state);
    void open_log_view_step(inputter::state_t& state);
    void change_display_mode(inputter::state_t& state);
    void update_direction_and_overlays(inputter::state_t& state, bool handled);
    void update_diagonal_guide();
    void handle_loss(inputter::state_t& state);
    void handle_win(inputter::state_t& state, bool was_player_turn);
    /// Whether the pointer is the floor's: no screen in front of the floor, whose menus move the pointer to their
    /// rows, and no other inputter holding it.
    [[nodiscard]] bool pointer_free() const;
    [[nodiscard]] double now() const;
    /// Reads and clears a latch; true when it held a value that came at most 0.3 s ago.
    template <class Value>
    bool take_latch(latch_t<Value>& latch, Value& value, bool& flag) {
        const bool fresh = now() - latch.time <= latch_seconds;
        value = latch.value;
        flag = latch.flag;
        latch.value = Value{};
        latch.flag = false;
        return fresh && value != Value{};
    }

    data::KEYCFG* keycfg_;
    system_t* system_;
    Interface::interface_t* facade_;
    std::vector<std::shared_ptr<void>> debug_suppliers_;
    std::vector<std::weak_ptr<const void>> blockers_;
    turn_record_t* turn_;
    pick_record_t pick_;
    std::shared_ptr<pending_lowers_t> pending_lowers_;
    std::shared_ptr<lowers_t> lowers_;
    std::shared_ptr<logic::use_floor_t> resolution_;
    std::shared_ptr<void> rotate_overlay_;
    std::shared_ptr<void> diagonal_guide_;
    /// The pointer's shape while the player aims with it.
    std::shared_ptr<const std::int32_t> pointer_request_;
    double hold_until_ = 0;
    /// The pointer repeat of the move decision.
    double pointer_repeat_time_ = 0;
    std::uint32_t dir_keys_id_1_ = 0;
    std::uint32_t dir_keys_id_2_ = 0;
    std::uint32_t skip_keys_id_ = 0;
    bool input_focused_ = false;
    /// The core's input nodes as the last step saw them, for the pointer's capture.
    inputter::container_t* inputters_ = nullptr;

    friend class main_test_access_t;
};

/// For the turn presentation and the AI: the current floor run's answers, false without one.
[[nodiscard]] bool current_run_ready();
[[nodiscard]] bool current_run_auto_moving();

} // namespace velmora::battle
