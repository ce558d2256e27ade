#pragma once

#include "core/node/inputter.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace velmora::Interface {
class interface_t;
}
namespace velmora::battle::logic {
struct use_floor_t;
}

namespace velmora::battle {

class system_t;
struct turn_record_t;

/// The play of one floor: it takes the frame's input, decides what the player's commands are, drives the turn
/// sequence and the queued work of the scene, and removes itself once the battle has a result. The scene keeps only a
/// weak reference; the core's containers keep it alive.
class main_t final : public suicider::node_t,
                     public suicider::has_on_suicide,
                     public inputter::node_t,
                     public pre_shared::enable_pre_shared_from_this<main_t> {
public:
    class lowers_t;

    main_t(system_t& system, turn_record_t& turn);
    ~main_t() override;

    /// The per-frame step.
    void input(inputter::state_t& state) override;
    void on_suicide(bool with_core) override;

    /// Waiting for the player, or caught up, not busy and past the hold.
    [[nodiscard]] bool is_idle() const;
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
    void release_bindings();
    [[nodiscard]] bool has_player() const;

    [[nodiscard]] system_t& system() const { return *system_; }
    [[nodiscard]] Interface::interface_t& facade() const { return *facade_; }
    [[nodiscard]] turn_record_t& turn() const { return *turn_; }
    /// The floor-object index, made on first use.
    [[nodiscard]] lowers_t& lowers();
    /// What skill resolution keeps from one use to the next, made on first use.
    [[nodiscard]] logic::use_floor_t& resolution();

    bool ready = false;
    bool player_turn = false;
    bool result_open = false;
    bool watch_player = true;
    std::int32_t lower_phase = 0;
    bool think_pending = false;
    /// Before the first frame of the player's turn, every latch reads as never.
    static constexpr double never = std::numeric_limits<double>::lowest();

private:
    system_t* system_;
    Interface::interface_t* facade_;
    turn_record_t* turn_;
    std::vector<std::weak_ptr<const void>> blockers_;
    std::shared_ptr<lowers_t> lowers_;
    std::shared_ptr<logic::use_floor_t> resolution_;
    double hold_until_ = 0;
    double last_action_time_ = 0;
    std::uint32_t dir_keys_id_1_ = 0;
    std::uint32_t dir_keys_id_2_ = 0;
    std::uint32_t skip_keys_id_ = 0;
};

/// For the turn presentation and the AI: the current floor run's answers, false without one.
[[nodiscard]] bool current_run_ready();
[[nodiscard]] bool current_run_auto_moving();

} // namespace velmora::battle
