#pragma once

#include "core/debug/debug.h"
#include "core/draw/node.h"
#include "core/node/advancer.h"
#include "core/node/inputter.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "core/scene/holds.h"
#include "core/scene/state_maker.h"
#include "device/input/input_info.h"
#include "foundation/util/hook.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class CProcess;

namespace velmora::core {

class has_adv_t;
class part_3d_i;

/// What the camp and the battle are built on: it owns a scene's containers, and steps and draws the nodes in them.
/// Make a scene with pre_shared::make, and run it with a process wrapper. docs/scene-core.md has the whole picture.
struct see_through_hooks_t {
    /// A see-through scene has drawn the process beneath it, and is about to draw over it.
    hook_t<void()> beneath_drawn;
};
[[nodiscard]] see_through_hooks_t& see_through_hooks();

class core_t : public pre_shared::enable_pre_shared_from_this<core_t> {
public:
    using state_maker_t = core::state_maker_t;
    using settings_hook_fn = std::function<void(core_t&)>;

    /// The parts are further bases of the scene. The constructor does not touch them.
    explicit core_t(part_3d_i* part_3d = nullptr, has_adv_t* script_calls = nullptr);
    virtual ~core_t();

    /// Binds the 3D part and starts the input afresh. The scene calls it once it is built.
    virtual void resume();
    virtual void settle() { fresh_ = false; }
    /// Fast-forward has started or ended.
    virtual void on_boost(bool /*boosted*/) {}
    /// What fast-forward multiplies time by. With 1 or less there is none.
    [[nodiscard]] virtual double boost_rate() const { return 5; }

    // For the process that runs the core.

    /// One frame, which is one step or several. In each the input nodes run, then the advancer nodes.
    void advance(CProcess& owner, bool input_blocked, double seconds);
    /// False when nothing in the keep-alive list is left, which means that the scene is over.
    bool draw(CProcess& owner);
    /// A message of the main window. It is never used up.
    void on_message(std::uint32_t message, std::uintptr_t wparam);

    // The containers do not own their nodes; the suicider list does.

    [[nodiscard]] velmora::draw::container_t& drawers() { return drawers_; }
    [[nodiscard]] advancer::container_t& advancers() { return advancers_; }
    [[nodiscard]] inputter::container_t& inputters() { return inputters_; }
    [[nodiscard]] suicider::list_t& suiciders() { return suiciders_; }
    [[nodiscard]] keep_alive_list_t& keep_alive() { return keep_alive_; }

    /// Puts a node into each of the first four of those that its static type belongs in, and hands it back.
    template <class Node>
    std::shared_ptr<Node> enter(std::shared_ptr<Node> node);

    /// Keeps an object until the frame is drawn, or the next one is advanced.
    void defer_release(std::shared_ptr<const void> object) { deferred_.add(std::move(object)); }
    /// Keeps it for some seconds of real time, and one frame more.
    void hold_for(double seconds, std::shared_ptr<const void> object) { timed_holds_.add(seconds, std::move(object)); }
    /// Keeps it as long as the core lives.
    void hold(std::shared_ptr<const void> object) { held_.add(std::move(object)); }

    /// For at least this long, frames are cut into short steps with input between them, so that work which needs a
    /// number of steps is done sooner.
    void boost_advance(double seconds);
    /// Asks for one more step in this frame, in which next to no time passes.
    void step_again() { step_again_ = true; }
    /// Uses up this frame's input, and ignores what comes in the next quarter of a second.
    void suppress_input() { state_maker_->suppress_input(); }

    /// The hook runs after each change of the settings, for as long as the caller keeps the result.
    [[nodiscard]] std::shared_ptr<void> add_settings_hook(settings_hook_fn hook);

    /// Shows the nearest visible process below in place of a black background. The scene's own nodes are then
    /// menus over that process: the frame's save picture, when one is due, is taken of that process alone, before
    /// they draw (see_through_hooks()).
    void set_see_through(bool see_through) { see_through_ = see_through; }

    [[nodiscard]] state_maker_t& state_maker() { return *state_maker_; }
    [[nodiscard]] const input_info::input_inf_t& cursor() const { return cursor_; }
    [[nodiscard]] debugdraw::debug_t& debug() { return debug_; }
    [[nodiscard]] part_3d_i* part_3d() const { return part_3d_; }
    [[nodiscard]] has_adv_t* script_calls() const { return script_calls_; }
    /// The process that last advanced the core; null before that, and once it is gone.
    [[nodiscard]] std::shared_ptr<CProcess> owner() const { return owner_.lock(); }
    /// On the monotonic clock.
    [[nodiscard]] double birth_time() const { return birth_time_; }
    /// Whether the latest frame was fast-forwarded.
    [[nodiscard]] bool boosted() const { return boosted_; }
    /// True until settle().
    [[nodiscard]] bool fresh() const { return fresh_; }

protected:
    /// Ends every node and lets go of all that is held. The destructor does this, but by then the scene's own members
    /// and its parts are gone: a scene whose nodes need those as they end calls it from its own destructor.
    void release_nodes();
    /// Has the cursor service follow this core's pointer.
    void take_cursor();
    static void restart_input();

private:
    class advance_booster_t;

    void advance_whole(CProcess& owner, inputter::state_t& state);
    void advance_in_sub_steps(CProcess& owner, inputter::state_t& state);
    // These three answer true when a script call has taken over, which ends the frame.
    bool step(CProcess& owner, inputter::state_t& state);
    bool run_extra_steps(CProcess& owner, inputter::state_t& state);
    bool start_script_call(CProcess& owner, const inputter::state_t& state);
    void offer_input(inputter::state_t& state);

    void draw_background(CProcess& owner);
    void draw_nodes();
    void run_settings_hooks();
    void release_holdings();

    part_3d_i* part_3d_;
    has_adv_t* script_calls_;
    std::weak_ptr<CProcess> owner_;
    std::shared_ptr<state_maker_t> state_maker_;
    keep_alive_list_t keep_alive_;
    velmora::draw::container_t drawers_;
    advancer::container_t advancers_;
    inputter::container_t inputters_;
    input_info::input_inf_t cursor_;
    debugdraw::debug_t debug_;
    std::weak_ptr<advance_booster_t> booster_;
    std::vector<std::weak_ptr<settings_hook_fn>> settings_hooks_;
    suicider::list_t suiciders_;
    hold_list_t deferred_;
    timed_holds_t timed_holds_;
    hold_list_t held_;
    double birth_time_;
    bool vsync_off_;
    bool boosted_ = false;
    /// There has been an advance since the last draw.
    bool advanced_ = false;
    bool fresh_ = true;
    bool step_again_ = false;
    bool see_through_ = false;
};

template <class Node>
std::shared_ptr<Node> core_t::enter(std::shared_ptr<Node> node) {
    if constexpr (std::is_base_of_v<velmora::draw::node_t, Node>) {
        drawers_.insert(node);
    }
    if constexpr (std::is_base_of_v<advancer::node_t, Node>) {
        advancers_.insert(node);
    }
    if constexpr (std::is_base_of_v<inputter::node_t, Node>) {
        inputters_.insert(node);
    }
    if constexpr (std::is_base_of_v<suicider::node_t, Node>) {
        suiciders_.adopt(node);
    }
    return node;
}

} // namespace velmora::core
