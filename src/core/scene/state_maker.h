#pragma once

#include "core/node/state.h"
#include "process/system_menus.h"

#include <cstdint>
#include <memory>
#include <vector>

class CProcess;

namespace velmora::core {

class core_t;

/// Decides how much time and what input a scene gets in a frame. All the cores that are alive share one, so that a
/// press which closed one scene does not act in the next.
class state_maker_t {
public:
    /// How long input stays stale after the scene gets it back.
    static constexpr double grace_seconds = 0.25;

    /// The one in use, or a new one when no core holds any.
    [[nodiscard]] static std::shared_ptr<state_maker_t> shared();

    state_maker_t();
    state_maker_t(const state_maker_t&) = delete;
    state_maker_t& operator=(const state_maker_t&) = delete;

    /// The state for one frame of a core, without the pointers into that core. Calls its on_boost().
    [[nodiscard]] inputter::state_t make(const CProcess& owner, bool input_blocked, core_t& core, double seconds);

    /// Makes a state the one that suppress_input() acts on, for as long as it lives.
    class current_scope_t {
    public:
        current_scope_t(state_maker_t& maker, inputter::state_t& state);
        current_scope_t(const current_scope_t&) = delete;
        current_scope_t& operator=(const current_scope_t&) = delete;
        ~current_scope_t();

    private:
        state_maker_t& maker_;
        inputter::state_t* outer_;
    };

    /// Uses up this frame's input, and ignores what comes in the next quarter of a second.
    void suppress_input();
    /// Only the second half of that.
    void start_grace();
    void on_activate(bool active);

    /// The next frame in which time has passed gets none: for after a slow load.
    void swallow_next_frame() { swallow_ = true; }
    /// Multiplies the time of the scene on top.
    void set_time_scale(double scale) { time_scale_ = scale; }

    /// No scene runs while the token lives. It takes the place of an earlier one.
    void block_input(std::weak_ptr<const void> token) { blocker_ = std::move(token); }
    [[nodiscard]] bool blocked() const { return !blocker_.expired(); }

    /// There is no fast-forward while any such token lives.
    void block_boost(std::weak_ptr<const void> token);
    [[nodiscard]] bool boost_blocked() const;

private:
    struct frame_time_t {
        double seconds = 0;
        bool boosted = false;
    };

    [[nodiscard]] frame_time_t scale_time(double seconds, bool top, const core_t& core);
    [[nodiscard]] bool take_new_poll();

    double time_scale_ = 1;
    bool swallow_ = true;
    /// The next state counts the window as inactive.
    bool reset_ = false;
    bool boosting_ = false;
    double grace_ = 0;
    std::uint32_t last_poll_ = 0;
    std::weak_ptr<const void> blocker_;
    std::vector<std::weak_ptr<const void>> boost_blockers_;
    inputter::state_t* current_ = nullptr;
    message_hook_t menu_hook_;
};

} // namespace velmora::core
