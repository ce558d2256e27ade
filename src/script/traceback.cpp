#include "script/traceback.h"

#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/os/path.h"
#include "script/host.h"
#include "script/lua/stack.h"
#include "script/marshal.h"
#include "script/value_text.h"

#include <string_view>

namespace {

/// An endless recursion has many thousands.
constexpr int most_levels = 100;

std::string_view status_text(int status) {
    switch (status) {
    case LUA_ERRRUN: return "SCRIPT RUNTIME ERROR";
    case LUA_ERRSYNTAX: return "SCRIPT SYNTAX ERROR";
    case LUA_ERRMEM: return "SCRIPT MEMORY ERROR";
    case LUA_ERRFILE: return "SCRIPT FILE ERROR";
    default: return "";
    }
}

std::string with_backslashes(std::string_view text) {
    std::string result;
    for (std::size_t at = 0; at < text.size(); ++at) {
        result += text[at] == '/' ? '\\' : text[at];
        if (text.substr(at).starts_with("/\\")) {
            ++at;
        }
    }
    return result;
}

std::string source_text(const lua_Debug& level) {
    const bool is_file = level.source[0] == '@';
    if (!is_file) {
        return '"' + std::string(level.short_src) + '"';
    }
    const std::string file = with_backslashes(level.short_src);
    const std::u16string name = os::from_utf8(file);
    const quiet_debug_scope_t quiet;
    const std::u16string path = os::is_relative(name) ? script_path(name) : u"";
    return path.empty() ? file : os::to_utf8(FindDataFile(path));
}

/// Writes the level lines of a thread. Values are moved to the working state and looked at there, as a thread that
/// died of an error can run no "__tostring".
class call_stack_writer_t {
public:
    call_stack_writer_t(lua_State* state, lua_State* thread) : state_(state), thread_(thread) {}

    std::string write() {
        if (!lua_checkstack(state_, LUA_MINSTACK) || !lua_checkstack(thread_, 2)) {
            return {};
        }
        lua_Debug level;
        for (int depth = 0, written = 0; lua_getstack(thread_, depth, &level); ++depth) {
            lua_getinfo(thread_, "S", &level);
            const std::string_view kind = level.what;
            if (kind == "tail" || (kind == "C" && written == 0)) {
                continue;
            }
            text_ += written == 0 ? "" : "\r\n";
            if (++written > most_levels) {
                return text_ + "...";
            }
            write_level(level);
        }
        return text_;
    }

private:
    void write_level(lua_Debug& level) {
        const velmora::lua::stack_top_guard_t guard(state_);
        lua_getinfo(thread_, "lunf", &level);
        lua_xmove(thread_, state_, 1);
        text_ += source_text(level);
        if (level.currentline > 0) {
            text_ += '(' + std::to_string(level.currentline) + ')';
        }
        text_ += ':';
        if (level.name) {
            text_ += ' ' + std::string(level.name) + "()";
        }
        for (int number = 1; const char* name = lua_getupvalue(state_, -1, number); ++number) {
            write_and_pop_variable(name);
        }
        for (int number = 1; const char* name = lua_getlocal(thread_, &level, number); ++number) {
            lua_xmove(thread_, state_, 1);
            write_and_pop_variable(name);
        }
    }

    void write_and_pop_variable(std::string_view name) {
        if (!name.empty() && name.front() != '(' && name.front() != '_') {
            text_ += ' ' + std::string(name) + '=' + DumpScriptValue(state_, -1);
        }
        lua_pop(state_, 1);
    }

    lua_State* state_;
    lua_State* thread_;
    std::string text_;
};

} // namespace

int TracebackHandler(lua_State* state) {
    const std::string traceback = BuildTraceback(state);
    lua_settop(state, 0);
    return script::push(state, traceback);
}

std::string BuildTraceback(lua_State* state, lua_State* thread) {
    const char* message = lua_tostring(state, -1);
    const std::string first_line = message ? with_backslashes(message) : "unknown error";
    const std::string levels = call_stack_writer_t(state, thread ? thread : state).write();
    return first_line + "\r\n-- Lua call stack\r\n" + levels + "--\r\n";
}

std::string ScriptErrorText(lua_State* state, int status) {
    const char* message = lua_tostring(state, -1);
    return os::format_utf8("%s : %s", status_text(status), message ? message : "");
}
