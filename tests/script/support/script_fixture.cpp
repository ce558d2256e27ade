/*
 * Runs Lua snippets in a script host and turns their results into text that a test can compare.
 * The constructor saves the hooks, installs its own and loads an empty "_global"; the destructor
 * undoes this. Between the two, eval() runs code in the host's state, while write() and
 * write_labels() put script files where the host finds them.
 */
#include "script/support/script_fixture.h"

#include "platform/os/format.h"
#include "process/process.h"
#include "script/frame.h"
#include "script/host.h"
#include "script/lua/stack.h"
#include "script/lua_script.h"
#include "script/value_text.h"

namespace test {
namespace {

constexpr std::string_view empty_global = "function reload() end function init() end "
                                          "function initialized() end function load_init() end";

/// On one line, so that the line numbers of the source stay as they are.
constexpr std::string_view label_protocol =
    "local label = {} do local name, runs = '%s', {} "
    "_G['_' .. name .. '_exist_'] = function(l) return label[l] ~= nil end "
    "_G['_' .. name .. '_jump_'] = function(l) runs[l] = coroutine.create(label[l]) end "
    "_G['_' .. name .. '_loop_'] = function(l) "
    "  local run = runs[l] "
    "  local ok, code, script, next_label = coroutine_resume(run) "
    "  if not ok then error(code, 0) end "
    "  if coroutine.status(run) == 'dead' then return 'r' end "
    "  return code, script, next_label "
    "end end ";

// Cuts up to the first space: "eval:1: boom" becomes "boom". A message from another chunk keeps
// its position.
std::string without_position(std::string_view message) {
    constexpr std::string_view source = "eval:";
    return std::string(message.starts_with(source) ? message.substr(message.find(' ') + 1) : message);
}

int load(lua_State* state, const std::string& code) {
    return luaL_loadbuffer(state, code.data(), code.size(), "=eval");
}

} // namespace

scripts_t::scripts_t(const game_files_t& files, std::vector<script::family_t> families)
    : files_(files), previous_hooks_(script_hooks()) {
    reset_scripts();
    if (!families.empty()) {
        // Set before ReloadScript() below. The lambda owns the families, as it outlives the
        // constructor.
        script_hooks().open_api = [families = std::move(families)](lua_State* state) {
            script::api_t api(state);
            for (const script::family_t bind_family : families) {
                bind_family(api);
            }
        };
    }
    write("_global", empty_global);
    ReloadScript();
}

scripts_t::~scripts_t() {
    ReleaseAllProcesses();
    reset_scripts();
    script_hooks() = previous_hooks_;
}

std::string scripts_t::eval(std::string_view code) const {
    ReloadScript();
    const auto host = script_host();
    lua_State* state = host->state();
    const velmora::lua::stack_top_guard_t guard(state);
    // "x = 1" does not compile behind "return ", so its message is popped and the bare code is
    // tried.
    int status = load(state, "return " + std::string(code));
    if (status != 0) {
        lua_pop(state, 1);
        status = load(state, std::string(code));
    }
    // A failed compilation skips the call; either failure leaves its message on top of the stack.
    if (status != 0 || lua_pcall(state, 0, LUA_MULTRET, 0) != 0) {
        return "error: " + (lua_isstring(state, -1) ? without_position(lua_tostring(state, -1)) : "");
    }
    std::string results;
    for (int index = guard.top() + 1; index <= lua_gettop(state); ++index) {
        results += (results.empty() ? "" : ", ") + DumpScriptValue(state, index);
    }
    return results;
}

void scripts_t::write(std::string_view name, std::string_view source) const {
    files_.write("script/" + std::string(name) + ".scb", source);
}

// The functions are global and carry the frame's call name: for "story" the host finds
// _story_jump_ and the like. The table `label` stays local to the file, and the source is appended
// behind it on the same line.
void scripts_t::write_labels(std::string_view name, std::string_view source) const {
    const SScriptFrame frame(os::from_utf8(name), "");
    write(name, os::format_utf8(label_protocol, frame.call_name).append(source));
}

} // namespace test
