#pragma once

#include "platform/os/byte_io.h"
#include "script/frame.h"
#include "script/script_value.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

/// What the host tells about its stack of labels.
enum class script_event_t {
    // The end of an operation. One that is a step of another is not told.
    executed,
    entered,
    jumped,
    /// A label has returned. The answer says whether the label below goes on now.
    returned,
    frame_pushed,
    frame_popped,
};

/// Gets the outcome of the operation, where there is one.
using ScriptHostCallback = std::function<bool(script_event_t event, bool outcome)>;

/// One Lua state with its stack of labels. The program reaches it through host.h, which documents the operations.
///
/// Any call into a script may come back here, to change the stack or to retire this host. So the caller holds a shared
/// pointer for the length of an operation, and no reference to a frame is kept across a call.
class CLuaScript {
public:
    /// Opens a state with the libraries and the script API. Throws std::bad_alloc when Lua has no memory for one.
    CLuaScript();

    void set_callback(ScriptHostCallback callback) { callback_ = std::move(callback); }
    /// Drops the labels and the callback for good. Operations that are under way end without further effect.
    void retire();

    [[nodiscard]] lua_State* state() const { return state_.get(); }
    [[nodiscard]] std::span<const SScriptFrame> frames() const { return frames_; }
    [[nodiscard]] int error_count() const { return error_count_; }

    bool LoadScript(std::u16string_view path);
    bool RunScriptBuffer(os::byte_view_t chunk, std::string_view chunk_name);
    std::optional<script_values_t> CallScriptFunction(std::string_view name, const script_values_t& arguments = {},
                                                      int result_count = 0);

    // Paths and labels come by value, as they often are those of a frame that is about to go.
    bool HasScriptLabel(std::optional<std::u16string_view> path, std::string label);
    bool CanStartScriptLabel(std::u16string path, std::string label);
    bool JumpScriptLabel(std::u16string path, std::string label, std::string_view context);
    bool ExecScript(std::u16string path, std::string label);
    bool JumpScript(std::string label);
    bool RunScript();

private:
    enum class step_t { go_on, wait, failed };

    void log_error(std::string_view context, std::string_view message);
    void LogScriptError(int status, std::string_view context);

    bool tell(script_event_t event, bool outcome = false);
    bool tell_end(script_event_t event, bool outcome);
    template <class Operation>
    bool as_inner_step(Operation operation);

    void pop_frame();
    step_t run_top_label();
    step_t pass_on(char code, const ScriptValue& script, const ScriptValue& label);
    step_t return_to_caller();

    std::unique_ptr<lua_State, void (*)(lua_State*)> state_;
    std::vector<SScriptFrame> frames_;
    std::set<std::u16string, std::less<>> loaded_;
    ScriptHostCallback callback_;
    int error_count_ = 0;
    bool notify_ = true;
    bool retired_ = false;
};
