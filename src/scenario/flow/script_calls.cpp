/*
 * Chooses a script and a label and hands them to the script host, either in place of the innermost
 * label or above it. Both ways pass through prepare_script(), which reloads the script and resets
 * the wheel first. A restart is only noted in a flag, which restart_if_requested() acts on later.
 */
#include "scenario/flow/script_calls.h"

#include "scenario/flow/reset.h"
#include "scenario/state/reader_input.h"
#include "script/host.h"

#include <string>

namespace scenario {
namespace {

constexpr std::u16string_view start_script_name = u"start";

bool restart_requested = false;

std::optional<std::u16string> prepare_script(std::optional<std::u16string_view> path) {
    ReloadScript();
    wheel().reset();
    if (path) {
        return std::u16string(*path);
    }
    // The name is copied out of the frame, which may be gone once another script starts. With no
    // frame there is no script, and the callers return false.
    const auto frames = script_call_stack();
    return frames.empty() ? std::nullopt : std::optional(frames.back().script);
}

} // namespace

bool start_script(std::optional<std::u16string_view> path, std::string_view label) {
    const std::optional<std::u16string> script = prepare_script(path);
    return script && ExecScript(*script, label);
}

bool call_script(std::optional<std::u16string_view> path, std::string_view label) {
    const std::optional<std::u16string> script = prepare_script(path);
    // A label the script lacks starts nothing: a frame pushed for it would never run, and the scene waiting for the
    // call would wait for good.
    return script && CanStartScriptLabel(*script, label) && JumpScriptLabel(*script, label);
}

bool run_start_script() {
    return start_script(script_path(start_script_name), "top");
}

bool exec_script() {
    ResetScene();
    return start_script(script_path(start_script_name), "restart");
}

void request_restart() {
    restart_requested = true;
}

void restart_if_requested() {
    if (restart_requested) {
        // The ResetScene() in exec_script() clears the flag, so several requests in one frame make
        // one restart.
        exec_script();
    }
}

void forget_restart_request() {
    restart_requested = false;
}

} // namespace scenario
