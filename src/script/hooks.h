#pragma once

#include <functional>
#include <string_view>

struct lua_State;

/// The name of the process that each running label has on the process stack.
inline constexpr std::string_view script_process_name = "Script";

/// What the layers above give the script host. Set them before the first ReloadScript.
struct script_hooks_t {
    /// Registers the script API in a new state, before any script runs.
    std::function<void(lua_State*)> open_api;
    /// Registers the globals that come after "_global" has run. Called once for each state.
    std::function<void(lua_State*)> bind_late_globals;
    /// Starts the process of a label that was just entered. When empty, the label gets a process that only calls
    /// RunScript in every update.
    std::function<void()> start_process;
};

[[nodiscard]] script_hooks_t& script_hooks();
