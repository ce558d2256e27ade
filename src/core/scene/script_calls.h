#pragma once

#include "core/node/state.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CProcess;

namespace velmora::core {

class core_t;
class keep_alive_list_t;

/// What the story scenes give the queue of script calls.
struct script_call_hooks_t {
    /// Switches the auto mode and the skip mode off.
    std::function<void()> end_modes;
    /// Runs a label as a call, and answers whether it has started. While this is empty none does.
    std::function<bool(std::u16string_view path, std::string_view label)> call_script;
};

[[nodiscard]] script_call_hooks_t& script_call_hooks();

struct call_request_t {
    /// The script's name; empty for the script that made the scene.
    std::u16string script{};
    std::string label{};
    /// Runs just before the call.
    std::function<void()> before{};
    /// Runs when the scene next has input, unless the label is missing and another request follows.
    std::function<void()> after{};
};

/// A base for a scene that plays story scenes in the middle of its own work, one after the other. The scene does not
/// count as over while any waits or plays.
class has_adv_t {
public:
    has_adv_t();
    has_adv_t(const has_adv_t&) = delete;
    has_adv_t& operator=(const has_adv_t&) = delete;
    /// Runs an after-function that is still due.
    ~has_adv_t();

    void queue_call(call_request_t request) { queue_.push_back(std::move(request)); }
    [[nodiscard]] std::size_t queued_calls() const { return queue_.size(); }
    /// From when the core first sees a request until the last has played and the scene has been drawn on top again.
    [[nodiscard]] bool calls_in_progress() const { return token_ != nullptr; }
    /// Whether any call has been started yet.
    [[nodiscard]] bool call_started() const { return started_; }
    /// The path of the innermost script, test scripts apart, that was running when the scene was made.
    [[nodiscard]] const std::u16string& default_script() const { return default_script_; }

    /// Starts the oldest request that can be started, and drops those before it. False when there was none.
    bool run_next();

private:
    friend class core_t;

    /// Before the core's steps, and after each. True when a call has started. With an owner, that must be on top.
    bool check(const CProcess* owner, const inputter::state_t& state, keep_alive_list_t& keep_alive);
    void check_draw(const CProcess& owner, core_t& core);
    void keep_scene_alive(keep_alive_list_t& keep_alive);
    void run_after();

    std::u16string default_script_;
    std::deque<call_request_t> queue_;
    std::function<void()> after_;
    bool started_ = false;
    std::shared_ptr<const void> token_;
};

} // namespace velmora::core
