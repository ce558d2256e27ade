/*
 * Plays queued story scenes from within a core's scene. The core calls check() around its steps:
 * it runs the after-function that is due, then starts the next request. A token in the core's
 * keep-alive list holds the scene open from the first request seen until check_draw() finds the
 * queue empty and the scene on top.
 */
#include "core/scene/script_calls.h"

#include "core/scene/core.h"
#include "platform/os/unicode.h"
#include "process/process.h"
#include "script/host.h"

#include <ranges>
#include <utility>

namespace velmora::core {
namespace {

bool is_test_script(std::u16string_view name) {
    return os::equal_ignoring_case(name, u"battle_test") || os::equal_ignoring_case(name, u"test");
}

std::u16string find_default_script() {
    const std::span<const SScriptFrame> frames = script_call_stack();
    // Goes from the innermost frame outwards, skips test scripts, and stops at a frame without a
    // script. If that yields nothing, the innermost frame's script serves, even a test script.
    for (const SScriptFrame& frame : frames | std::views::reverse) {
        if (frame.script.empty()) {
            break;
        }
        if (!is_test_script(frame.base_name)) {
            return frame.script;
        }
    }
    return frames.empty() ? std::u16string() : frames.back().script;
}

bool is_on_top(const CProcess& process) {
    return TopProcess().get() == &process;
}

} // namespace

script_call_hooks_t& script_call_hooks() {
    static script_call_hooks_t hooks;
    return hooks;
}

has_adv_t::has_adv_t() : default_script_(find_default_script()) {}

has_adv_t::~has_adv_t() {
    // The after-function runs while the token still lives, and garbage is collected only when both
    // are done with.
    run_after();
    token_.reset();
    collect_script_garbage();
}

bool has_adv_t::check(const CProcess* owner, const inputter::state_t& state, keep_alive_list_t& keep_alive) {
    if (!state.input) {
        return false;
    }
    keep_scene_alive(keep_alive);
    // Must come before run_next(), which overwrites after_. Requests that the function queues can
    // start in this same check.
    run_after();
    return !queue_.empty() && (!owner || is_on_top(*owner)) && run_next();
}

void has_adv_t::check_draw(const CProcess& owner, core_t& core) {
    keep_scene_alive(core.keep_alive());
    if (queue_.empty() && token_ && is_on_top(owner)) {
        token_.reset();
        // The press that ended the story scene must not act here too.
        core.suppress_input();
    }
}

bool has_adv_t::run_next() {
    const script_call_hooks_t& hooks = script_call_hooks();
    while (!queue_.empty()) {
        call_request_t request = std::move(queue_.front());
        // Taken off the queue before its functions run, so that these may queue more requests.
        queue_.pop_front();
        // Stored before the call is tried. If the call fails, the next request replaces it; if
        // there is none, it still runs at the next check with input.
        after_ = std::move(request.after);
        if (request.before) {
            request.before();
        }
        if (hooks.end_modes) {
            hooks.end_modes();
        }
        const std::u16string path = request.script.empty() ? default_script_ : script_path(request.script);
        // While the hook is empty, the loop runs through the queue and drops each request, though
        // their before-functions still run.
        if (hooks.call_script && hooks.call_script(path, request.label)) {
            started_ = true;
            return true;
        }
    }
    return false;
}

void has_adv_t::keep_scene_alive(keep_alive_list_t& keep_alive) {
    // One token serves the whole queue. The list refers to it weakly, so resetting token_ is
    // enough to let the scene end.
    if (!queue_.empty() && !token_) {
        token_ = keep_alive.insert(std::make_shared<int>());
    }
}

void has_adv_t::run_after() {
    // Emptied before the call, so that the function runs once even if it leads back here.
    if (const auto after = std::exchange(after_, nullptr)) {
        after();
    }
}

} // namespace velmora::core
