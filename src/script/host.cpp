/*
 * Owns the single script host and offers it to the program as free functions. ReloadScript creates
 * the host, runs the global script, binds the late globals and calls the script's start functions;
 * CloseScriptHost takes it down. In between, the host reports its events to a callback that keeps
 * the process stack in step with the running labels. Without a host, the functions that forward to
 * it answer false, nothing or 0.
 */
#include "script/host.h"

#include "device/d3d/app.h"
#include "foundation/files/file_kinds.h"
#include "process/process.h"
#include "script/hooks.h"
#include "script/library/libraries.h"
#include "script/lua/stack.h"
#include "script/lua_script.h"
#include "script/variables.h"

#include <utility>

namespace {

struct host_owner_t {
    std::shared_ptr<CLuaScript> host;
    bool init_has_run = false;
};

/// Never destroyed: closing a state runs scripts, which must not meet a half-destroyed program.
host_owner_t& owner() {
    static auto& owner = *new host_owner_t;
    return owner;
}

class plain_script_process_t final : public CProcess {
public:
    plain_script_process_t() : CProcess(std::string(script_process_name)) {}

    bool update(double /*seconds*/) override {
        RunScript();
        return true;
    }

    void draw() override { D3D_Device().clear(D3DCLEAR_TARGET, 0xff000000); }
};

void start_script_process() {
    if (script_hooks().start_process) {
        script_hooks().start_process();
    } else {
        StartProcess<plain_script_process_t>();
    }
}

/// Keeps one process on the process stack for each running label.
bool ScriptProcessCallback(script_event_t event, bool /*outcome*/) {
    // Only the returned event gives an answer that can be false: whether a script process is on
    // top. A popped frame releases whichever process is on top, so the label's own has to be there
    // at that moment.
    switch (event) {
    case script_event_t::returned: return IsTopProcess(script_process_name);
    case script_event_t::frame_pushed: start_script_process(); break;
    case script_event_t::frame_popped: ReleaseTopProcess(); break;
    case script_event_t::executed:
    case script_event_t::entered:
    case script_event_t::jumped: break;
    }
    return true;
}

void bind_to_global_for_lua(lua_State* state) {
    script::bind_host_globals(state);
    if (script_hooks().bind_late_globals) {
        // The key marks the state as done, so binding again does not repeat the late globals.
        velmora::lua::bind_once(state, "_velmora::bind_to_global_for_lua", script_hooks().bind_late_globals);
    }
}

const SScriptFrame* frame_at(std::size_t depth) {
    const std::span<const SScriptFrame> frames = script_call_stack();
    // Depth 0 is the last frame. With 3 frames, depth 2 gives index 0 and depth 3 gives null;
    // testing first keeps the unsigned subtraction from wrapping.
    return depth < frames.size() ? &frames[frames.size() - 1 - depth] : nullptr;
}

} // namespace

bool ReloadScript() {
    if (owner().host) {
        return true;
    }
    const auto host = std::make_shared<CLuaScript>();
    // Stored before any script runs, so that the free functions already find the host while
    // "_global" loads, and a nested ReloadScript returns at once.
    owner().host = host;
    host->set_callback(ScriptProcessCallback);
    host->LoadScript(script_path(u"_global"));
    bind_to_global_for_lua(host->state());
    host->CallScriptFunction("reload");
    // The flag is set before the call and outlives CloseScriptHost. Closing and reloading
    // therefore calls "reload" again but not "init"; only reset_scripts() brings that back.
    if (!std::exchange(owner().init_has_run, true)) {
        host->CallScriptFunction("init");
    }
    AddDefaultMemoryVars();
    return true;
}

void CloseScriptHost() {
    // The owner is emptied first, so scripts that run during the closing find no host through
    // these functions. The local pointer keeps the object alive until retire() is done.
    if (const auto host = std::exchange(owner().host, nullptr)) {
        host->retire();
    }
    ScriptVarTable().clear();
}

void reset_scripts() {
    CloseScriptHost();
    owner().init_has_run = false;
    reset_script_variables();
}

// Gives out a share in the host, not a bare pointer. The functions below hold one during their
// call, so a script that closes the host does not destroy it beneath them.
std::shared_ptr<CLuaScript> script_host() {
    return owner().host;
}

lua_State* script_state() {
    return owner().host ? owner().host->state() : nullptr;
}

std::u16string script_path(std::u16string_view name) {
    return CreateFileName(FILE_KIND::compiled_script, name);
}

bool LoadScript(std::u16string_view path) {
    const auto host = script_host();
    return host && host->LoadScript(path);
}

bool RunScriptBuffer(os::byte_view_t chunk, std::string_view chunk_name) {
    const auto host = script_host();
    return host && host->RunScriptBuffer(chunk, chunk_name);
}

std::optional<script_values_t> CallScriptFunction(std::string_view name, const script_values_t& arguments,
                                                  int result_count) {
    const auto host = script_host();
    return host ? host->CallScriptFunction(name, arguments, result_count) : std::nullopt;
}

void collect_script_garbage() {
    if (const auto host = script_host()) {
        // Protected, as a script's finaliser may raise an error.
        const velmora::lua::stack_top_guard_t guard(host->state());
        // A failed call leaves its error message on the stack, which the guard removes. lua_gc
        // returns 0 for a full collection, and that serves as the number of results.
        lua_cpcall(
            host->state(), [](lua_State* state) { return lua_gc(state, LUA_GCCOLLECT, 0); }, nullptr);
    }
}

bool HasScriptLabel(std::optional<std::u16string_view> path, std::string_view label) {
    const auto host = script_host();
    return host && host->HasScriptLabel(path, std::string(label));
}

bool CanStartScriptLabel(std::u16string_view path, std::string_view label) {
    const auto host = script_host();
    return host && host->CanStartScriptLabel(std::u16string(path), std::string(label));
}

bool JumpScriptLabel(std::u16string_view path, std::string_view label, std::string_view context) {
    const auto host = script_host();
    // Path and label are copied before the host is entered, so views into a running frame's texts
    // do no harm when the frames change. The context stays a view, and has to last for the call.
    return host && host->JumpScriptLabel(std::u16string(path), std::string(label), context);
}

bool ExecScript(std::u16string_view path, std::string_view label) {
    const auto host = script_host();
    return host && host->ExecScript(std::u16string(path), std::string(label));
}

bool JumpScript(std::string_view label) {
    const auto host = script_host();
    return host && host->JumpScript(std::string(label));
}

bool RunScript() {
    const auto host = script_host();
    return host && host->RunScript();
}

// The span only borrows the host's frames. Ask again after anything that may enter or leave a
// label, or close the host.
std::span<const SScriptFrame> script_call_stack() {
    return owner().host ? owner().host->frames() : std::span<const SScriptFrame>();
}

std::optional<std::u16string> GetFrameScriptName(std::size_t depth) {
    const SScriptFrame* frame = frame_at(depth);
    // Returns a copy, which stays good after the frame has gone.
    return frame ? std::optional(frame->base_name) : std::nullopt;
}

std::optional<std::string> GetFrameLabel(std::size_t depth) {
    const SScriptFrame* frame = frame_at(depth);
    return frame ? std::optional(frame->label) : std::nullopt;
}

int script_error_count() {
    // The count belongs to the present host, so a new host brings its own.
    return owner().host ? owner().host->error_count() : 0;
}
