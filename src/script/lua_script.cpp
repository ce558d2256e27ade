#include "script/lua_script.h"

#include "foundation/files/base_folders.h"
#include "foundation/files/file_lookup.h"
#include "foundation/files/language_folder.h"
#include "foundation/system/log.h"
#include "script/hooks.h"
#include "script/library/libraries.h"
#include "script/lua/chunk.h"
#include "script/lua/stack.h"
#include "script/traceback.h"

#include <new>

namespace {

constexpr std::string_view module_name = "LuaScript";

/// Lua cuts a long chunk name at its end, so under a full path no message would name the file.
std::string chunk_name_of(std::u16string_view path) {
    std::u16string name(below_program_folder(path).value_or(path));
    if (const std::size_t point = name.find(localization_point); point != std::u16string::npos) {
        name.erase(point, localization_point.size());
    }
    return os::to_utf8(name);
}

std::string calling_context(std::string_view function_name) {
    return os::format_utf8("calling function<%s>", function_name);
}

/// Gives the handler's stack index, and makes room for as many more values.
int push_traceback_handler(lua_State* state, std::size_t room) {
    if (!lua_checkstack(state, static_cast<int>(room) + LUA_MINSTACK)) {
        throw std::bad_alloc();
    }
    lua_pushcfunction(state, TracebackHandler);
    return lua_gettop(state);
}

} // namespace

CLuaScript::CLuaScript() : state_(luaL_newstate(), lua_close) {
    if (!state_) {
        throw std::bad_alloc();
    }
    luaL_openlibs(state());
    script::open_print(state());
    script::open_bit_libraries(state());
    script::open_coroutine_resume(state());
    if (script_hooks().open_api) {
        script_hooks().open_api(state());
    }
}

void CLuaScript::retire() {
    retired_ = true;
    frames_.clear();
    callback_ = nullptr;
}

bool CLuaScript::LoadScript(std::u16string_view path) {
    if (loaded_.contains(path)) {
        return true;
    }
    std::u16string own_path(path);
    const std::optional<os::bytes_t> chunk = LoadFile(own_path);
    if (!chunk || chunk->empty()) {
        DebugPrintW(u"error: LoadScript: script is not found. %s", ShownPath(own_path));
        return false;
    }
    if (!RunScriptBuffer(*chunk, chunk_name_of(own_path))) {
        return false;
    }
    loaded_.insert(std::move(own_path));
    return true;
}

bool CLuaScript::RunScriptBuffer(os::byte_view_t chunk, std::string_view chunk_name) {
    error_count_ = 0;
    const velmora::lua::stack_top_guard_t guard(state());
    const int handler = push_traceback_handler(state(), 1);
    if (const int status = velmora::lua::load_chunk(state(), chunk, chunk_name); status != 0) {
        LogScriptError(status, "loading buffer");
    } else if (const int outcome = lua_pcall(state(), 0, 0, handler); outcome != 0) {
        LogScriptError(outcome, "executing buffer");
    }
    return error_count_ == 0;
}

std::optional<script_values_t> CLuaScript::CallScriptFunction(std::string_view name, const script_values_t& arguments,
                                                              int result_count) {
    error_count_ = 0;
    const velmora::lua::stack_top_guard_t guard(state());
    const int handler = push_traceback_handler(state(), arguments.size() + result_count);
    velmora::lua::push_global(state(), name);
    if (!lua_isfunction(state(), -1)) {
        log_error(calling_context(name), "the function not found.");
        return std::nullopt;
    }
    const int argument_count = push_script_values(state(), arguments);
    if (const int status = lua_pcall(state(), argument_count, result_count, handler); status != 0) {
        LogScriptError(status, calling_context(name));
    }
    if (error_count_ != 0) {
        return std::nullopt;
    }
    return pop_script_values(state(), result_count);
}

void CLuaScript::log_error(std::string_view context, std::string_view message) {
    DebugPrintUtf8("%s : %s : %s", module_name, context, message);
    ++error_count_;
}

void CLuaScript::LogScriptError(int status, std::string_view context) {
    log_error(context, ScriptErrorText(state(), status));
}
