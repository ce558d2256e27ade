// The half of CLuaScript that speaks the label protocol of docs/scripts.md.

#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "script/host.h"
#include "script/lua/stack.h"
#include "script/lua_script.h"

#include <ranges>
#include <utility>

namespace {

// JumpScriptLabel puts this straight behind the word "error", hence the leading colon: "error:
// ExecScript: script is not found."
constexpr std::string_view exec_script_context = ": ExecScript:";

// A loop function answers with a code, a script and a label. Only the first letter of the code
// counts, so "jump" and "j" mean the same.
constexpr char jump_code = 'j';
constexpr char exec_code = 'e';
constexpr char call_code = 'c';
constexpr char return_code = 'r';
constexpr int loop_result_count = 3;

/// The role is "exist", "jump" or "loop".
std::string protocol_function(const SScriptFrame& frame, std::string_view role) {
    // With the call name "menu" and the role "jump" this gives "_menu_jump_".
    return ("_" + frame.call_name + "_").append(role) + "_";
}

void log_call_stack(std::span<const SScriptFrame> frames) {
    if (!debug_output_flag()) {
        return;
    }
    DebugPrint("-- Script call stack");
    for (const SScriptFrame& frame : std::views::reverse(frames)) {
        DebugPrintUtf8("%s[%s]:", ShownPath(script_path(frame.base_name)), frame.label);
    }
    DebugPrint("--");
}

} // namespace

bool CLuaScript::tell(script_event_t event, bool outcome) {
    // A copy, as the callback may retire this host.
    const ScriptHostCallback callback = callback_;
    // Without a callback the answer is true, so return_to_caller goes on to the caller.
    return !callback || callback(event, outcome);
}

bool CLuaScript::tell_end(script_event_t event, bool outcome) {
    if (notify_) {
        tell(event, outcome);
    }
    return outcome;
}

// Runs one operation as part of a larger one, so that only the outermost tells its end event: a
// JumpScript that succeeds tells frame_popped, frame_pushed and jumped, but neither executed nor
// entered. Putting back the earlier value, rather than true, keeps nested steps silent.
template <class Operation>
bool CLuaScript::as_inner_step(Operation operation) {
    const bool notify = std::exchange(notify_, false);
    const bool outcome = operation();
    notify_ = notify;
    return outcome;
}

void CLuaScript::pop_frame() {
    if (!frames_.empty()) {
        frames_.pop_back();
        tell(script_event_t::frame_popped);
    }
}

bool CLuaScript::HasScriptLabel(std::optional<std::u16string_view> path, std::string label) {
    if (frames_.empty()) {
        return false;
    }
    const SScriptFrame frame(path.value_or(frames_.back().script), label);
    if (!LoadScript(frame.script)) {
        return false;
    }
    const auto results = CallScriptFunction(protocol_function(frame, "exist"), {std::move(label)}, 1);
    // A failed call counts as not having the label. CanStartScriptLabel takes the same failure as
    // no denial.
    return results && results->front().boolean();
}

bool CLuaScript::CanStartScriptLabel(std::u16string path, std::string label) {
    const SScriptFrame frame(path, label);
    const auto defines = [&](std::string_view role) {
        const velmora::lua::stack_top_guard_t guard(state());
        velmora::lua::push_global(state(), protocol_function(frame, role));
        return !lua_isnil(state(), -1);
    };
    const auto denies_label = [&] {
        const auto results = CallScriptFunction(protocol_function(frame, "exist"), {std::move(label)}, 1);
        return results && !results->front().boolean();
    };
    // Putting this count back at the end leaves RunScript as it was, halted or not, whatever the
    // calls below do to it.
    const int errors = error_count_;
    const bool can_start = LoadScript(path) && defines("jump") && !(defines("exist") && denies_label());
    error_count_ = errors;
    return can_start;
}

bool CLuaScript::JumpScriptLabel(std::u16string path, std::string label, std::string_view context) {
    if (!LoadScript(path)) {
        DebugPrintUtf8("error%s script is not found. %s[%s]", context, ShownPath(path), label);
        log_call_stack(frames_);
        return false;
    }
    // Loading runs script code, which may have closed this host; then no frame is pushed.
    if (retired_) {
        return false;
    }
    // The frame goes up before the jump function runs, so the script finds itself on top of the
    // stack, and a failure of that function does not take it down. The function's name is a string
    // of its own, as the call may change frames_.
    const std::string jump_function = protocol_function(frames_.emplace_back(path, label), "jump");
    const bool entered = CallScriptFunction(jump_function, {std::move(label)}).has_value();
    tell(script_event_t::frame_pushed, entered);
    return tell_end(script_event_t::entered, entered);
}

bool CLuaScript::ExecScript(std::u16string path, std::string label) {
    // The old frame goes before the new script is loaded, so a missing script does not bring it
    // back. The path is taken by value because JumpScript passes it from the very frame that is
    // dropped here.
    pop_frame();
    const bool entered =
        as_inner_step([&] { return JumpScriptLabel(std::move(path), std::move(label), exec_script_context); });
    return tell_end(script_event_t::executed, entered);
}

bool CLuaScript::JumpScript(std::string label) {
    if (frames_.empty()) {
        DebugPrintUtf8("error: JumpScript: script is not found. [%s]", label);
        return false;
    }
    const bool entered = as_inner_step([&] { return ExecScript(frames_.back().script, std::move(label)); });
    return tell_end(script_event_t::jumped, entered);
}

bool CLuaScript::RunScript() {
    if (error_count_ != 0) {
        return false;
    }
    step_t step = step_t::go_on;
    // Each pass runs the label that is then on top, so a jump takes effect within the same tick.
    // An empty stack is a success.
    while (step == step_t::go_on && !frames_.empty()) {
        step = run_top_label();
    }
    if (step == step_t::failed) {
        // Halts the following ticks even where no Lua error was counted, as with an unknown code.
        ++error_count_;
    }
    return step != step_t::failed;
}

CLuaScript::step_t CLuaScript::run_top_label() {
    const auto results =
        CallScriptFunction(protocol_function(frames_.back(), "loop"), {frames_.back().label}, loop_result_count);
    if (!results) {
        return step_t::failed;
    }
    const ScriptValue& first = results->front();
    // The script may have emptied the stack during the call, and pass_on reads the top frame.
    if (first.is_nil() || frames_.empty()) {
        return step_t::wait;
    }
    const std::string_view code = first.text().substr(0, 1);
    switch (code.empty() ? '\0' : code.front()) {
    case jump_code:
    case exec_code:
    case call_code: return pass_on(code.front(), (*results)[1], (*results)[2]);
    case return_code: return return_to_caller();
    default:
        DebugPrintUtf8("error: RunScript: result code error. %s", code);
        DebugPrintUtf8("%s", first.text());
        log_call_stack(frames_);
        return step_t::failed;
    }
}

CLuaScript::step_t CLuaScript::pass_on(char code, const ScriptValue& script, const ScriptValue& label) {
    // A jump stays within its script, so it needs only the label.
    if (label.is_nil() || (script.is_nil() && code != jump_code)) {
        DebugPrint("error: RunScript: the %s is nil. %c", label.is_nil() ? "label" : "script", code);
        log_call_stack(frames_);
        return step_t::failed;
    }
    const SScriptFrame& top = frames_.back();
    // An empty text stands for the current label or script: "e", "" and "start" replace the frame
    // with this same script at "start". Both values are worked out before the call, since
    // ExecScript drops the frame that top refers to.
    const std::string next_label(label.text().empty() ? top.label : label.text());
    const auto next_path = [&] {
        return script_path(script.text().empty() ? top.base_name : os::from_utf8(script.text()));
    };
    const bool entered = code == jump_code   ? JumpScript(next_label)
                         : code == exec_code ? ExecScript(next_path(), next_label)
                                             : JumpScriptLabel(next_path(), next_label, call_script_context);
    return entered ? step_t::go_on : step_t::failed;
}

CLuaScript::step_t CLuaScript::return_to_caller() {
    pop_frame();
    if (!tell(script_event_t::returned) || frames_.empty()) {
        return step_t::wait;
    }
    // The caller does not resume where it stopped: its frame is replaced by a new one with the
    // same label, whose jump function runs again.
    return as_inner_step([&] { return JumpScript(frames_.back().label); }) ? step_t::go_on : step_t::failed;
}
