#pragma once

#include "platform/os/byte_io.h"
#include "script/frame.h"
#include "script/script_value.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The script host: the program's one Lua state, and the stack of labels that run in it. docs/scripts.md tells the
// protocol. Main thread only.
//
// A script path is what script_path() gives; labels are UTF-8. A failure is logged, and halts RunScript until the next
// call into a script. While there is no host, every function but the first two does nothing and answers false or
// nothing.

class CLuaScript;
struct lua_State;

/// Makes the host unless there is one: runs "_global", then the script function "reload", and "init" the first time.
bool ReloadScript();

/// Drops the host with its labels, and empties ScriptVarTable. The labels' processes are the caller's to release.
///
/// A script function may call this and ReloadScript, as loading a game does. The new host works at once. The old state
/// lives until the outermost call into it returns, and what that call asks for is ignored.
void CloseScriptHost();

/// Closes the host and forgets all that outlives one, for a new start in the same process. The hooks stay.
void reset_scripts();

/// Null while there is none. A holder keeps the host's Lua state open.
[[nodiscard]] std::shared_ptr<CLuaScript> script_host();
/// Null while there is no host. Do not keep it across a call into a script.
[[nodiscard]] lua_State* script_state();

/// The path of the script with this name.
[[nodiscard]] std::u16string script_path(std::u16string_view name);

/// Runs a script file, once for each Lua state.
bool LoadScript(std::u16string_view path);
/// Runs Lua source text or a precompiled chunk.
bool RunScriptBuffer(os::byte_view_t chunk, std::string_view chunk_name);
/// Calls a global function, and gives exactly result_count values. Nothing when it, or a call nested in it, failed.
std::optional<script_values_t> CallScriptFunction(std::string_view name, const script_values_t& arguments = {},
                                                  int result_count = 0);
/// A full collection.
void collect_script_garbage();

/// Whether a script has the label; without a path, the script of the top frame. False while no label runs.
[[nodiscard]] bool HasScriptLabel(std::optional<std::u16string_view> path, std::string_view label);

/// Whether a label could start: its script loads, has a jump function, and does not deny having the label. It needs no
/// running label, and a failure does not halt those that run.
[[nodiscard]] bool CanStartScriptLabel(std::u16string_view path, std::string_view label);

/// The context of a label that is run as a call.
inline constexpr std::string_view call_script_context = ": CallScript:";

/// Starts a label above the running ones. The context goes into the message for a missing script.
bool JumpScriptLabel(std::u16string_view path, std::string_view label, std::string_view context = call_script_context);
/// Starts a label in place of the top one, if any.
bool ExecScript(std::u16string_view path, std::string_view label);
/// The same within the script of the top frame.
bool JumpScript(std::string_view label);
/// One tick: runs the top label, and whichever it passes on to, until one waits or none is left.
bool RunScript();

/// The running labels, the top one last. The view ends with the next call into a script.
[[nodiscard]] std::span<const SScriptFrame> script_call_stack();
/// The script's base name and the label of the frame this far below the top.
[[nodiscard]] std::optional<std::u16string> GetFrameScriptName(std::size_t depth = 0);
[[nodiscard]] std::optional<std::string> GetFrameLabel(std::size_t depth = 0);

/// The errors since the latest call into a script began. RunScript is halted while there are any.
[[nodiscard]] int script_error_count();
