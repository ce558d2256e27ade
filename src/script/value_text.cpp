/*
 * Turns a Lua value into text with one recursive writer that appends to a single string. A table
 * or a userdata is opened only while the values already open around it, the depth and the Lua
 * stack allow it; otherwise its address stands for it. A table writes its sequence first and its
 * other keys after that, and the length reached so far is tested before each entry. Tables are
 * read raw, so the one script code that runs is a userdata's own description, in a protected call.
 */
#include "script/value_text.h"

#include "platform/os/format.h"
#include "script/lua/stack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t deepest_table = 16;
/// Tables stop at the first entry that starts beyond this. A local may well hold all of the globals.
constexpr std::size_t longest_text = 2048;

std::string address_text(const void* address) {
    return os::format("%08llX", reinterpret_cast<std::uintptr_t>(address));
}

/// Takes absolute stack indexes.
class value_writer_t {
public:
    value_writer_t(lua_State* state, bool expand_nested) : state_(state), expand_nested_(expand_nested) {}

    [[nodiscard]] const std::string& text() const { return text_; }

    void write(int index, bool expand) {
        switch (lua_type(state_, index)) {
        case LUA_TNONE: text_ += "none"; break;
        case LUA_TNIL: text_ += "nil"; break;
        case LUA_TBOOLEAN: text_ += lua_toboolean(state_, index) ? "true" : "false"; break;
        case LUA_TLIGHTUSERDATA: text_ += '<' + address_of(index) + '>'; break;
        // Read as a number because lua_tostring would turn the value on the stack into a string,
        // and a key changed that way confuses lua_next.
        case LUA_TNUMBER: text_ += os::format("%g", lua_tonumber(state_, index)); break;
        case LUA_TSTRING: text_ += '"' + std::string(lua_tostring(state_, index)) + '"'; break;
        case LUA_TTABLE: write_table(index, expand && can_enter(index)); break;
        case LUA_TFUNCTION: text_ += "fun(" + address_of(index) + ')'; break;
        case LUA_TUSERDATA: write_userdata(index, expand && can_enter(index)); break;
        case LUA_TTHREAD: text_ += "co(" + address_of(index) + ')'; break;
        default: text_ += "unknown"; break;
        }
    }

private:
    [[nodiscard]] std::string address_of(int index) const { return address_text(lua_topointer(state_, index)); }

    // Refuses a value that is already open further out, so a cycle ends at its address, while a
    // table met twice side by side is written twice. The stack check reserves room for the pushes
    // of one more level.
    [[nodiscard]] bool can_enter(int index) const {
        return entered_.size() < deepest_table && std::ranges::count(entered_, lua_topointer(state_, index)) == 0 &&
               lua_checkstack(state_, LUA_MINSTACK);
    }

    void write_nested(int below_top = 0) { write(lua_gettop(state_) - below_top, expand_nested_); }

    void write_table(int index, bool expand) {
        text_ += '{';
        if (expand) {
            // write_entries can return with a key and a value still on the stack, and leaves them
            // to this guard.
            const velmora::lua::stack_top_guard_t guard(state_);
            entered_.push_back(lua_topointer(state_, index));
            write_entries(index);
            entered_.pop_back();
        } else {
            text_ += address_of(index);
        }
        text_ += '}';
    }

    void write_entries(int table) {
        const int length = static_cast<int>(lua_objlen(state_, table));
        for (int key = 1; key <= length; ++key) {
            if (!begin_entry(key == 1 ? "" : ",")) {
                return;
            }
            lua_rawgeti(state_, table, key);
            write_nested();
            lua_pop(state_, 1);
        }
        // The wider gap parts the sequence from the rest: {10, 20, x = 1} becomes {10,20, "x"=1}.
        const char* separator = length > 0 ? ", " : "";
        // lua_next needs the previous key on top, so each round pops the value alone, after a
        // skipped key too.
        for (lua_pushnil(state_); lua_next(state_, table); lua_pop(state_, 1)) {
            if (is_sequence_key(-2, length)) {
                continue;
            }
            if (!begin_entry(separator)) {
                return;
            }
            write_nested(1);
            text_ += '=';
            write_nested();
            separator = ",";
        }
    }

    // A key that is no number counts as 0, which lies outside the sequence. With a length of 3,
    // the key 2 has been written already, but 2.5 and 4 have not.
    [[nodiscard]] bool is_sequence_key(int index, int length) const {
        const double key = lua_type(state_, index) == LUA_TNUMBER ? lua_tonumber(state_, index) : 0;
        return key >= 1 && key <= length && key == std::floor(key);
    }

    /// False when there is no room for it.
    bool begin_entry(const char* separator) {
        // The separator goes in before the test, so a list cut after its first entry ends in
        // ",...". An entry that starts just below the limit may run past it.
        text_ += separator;
        const bool has_room = text_.size() < longest_text;
        text_ += has_room ? "" : "...";
        return has_room;
    }

    void write_userdata(int index, bool expand) {
        text_ += '<' + address_of(index) + ',' + std::to_string(lua_objlen(state_, index));
        const velmora::lua::stack_top_guard_t guard(state_);
        if (expand && push_description(index)) {
            text_ += ',';
            if (lua_type(state_, -1) == LUA_TSTRING) {
                text_ += lua_tostring(state_, -1);
            } else {
                // Marked as open, so that a "__tostring" which returns the userdata itself is not
                // called again without end.
                entered_.push_back(lua_topointer(state_, index));
                write_nested();
                entered_.pop_back();
            }
        }
        text_ += '>';
    }

    // An error in the script's method is caught by the protected call and only leaves out the
    // description.
    bool push_description(int userdata) {
        if (!luaL_getmetafield(state_, userdata, "__tostring")) {
            return false;
        }
        lua_pushvalue(state_, userdata);
        return lua_pcall(state_, 1, 1, 0) == 0;
    }

    lua_State* state_;
    bool expand_nested_;
    std::vector<const void*> entered_;
    std::string text_;
};

} // namespace

std::string DumpScriptValue(lua_State* state, int index, dump_options_t options) {
    value_writer_t writer(state, options.expand_nested);
    // The index has to be absolute, as one such as -1 would mean another value after the first
    // push.
    writer.write(velmora::lua::stack_ref_t(state, index).index, options.expand);
    return writer.text();
}
