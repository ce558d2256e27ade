/*
 * Answers script calls straight from the Lua stack: a function either pushes a new result or
 * returns values that already lie there. bind_host_globals puts them under the names that scripts
 * use. Text arrives as UTF-8 and becomes UTF-16 where file patterns, marks or tags are handled. No
 * state is shared between calls.
 */
#include "foundation/files/file_kinds.h"
#include "foundation/strings/graphemes.h"
#include "platform/os/file.h"
#include "platform/os/unicode.h"
#include "script/api.h"
#include "script/library/libraries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {
namespace {

/// Empty for nil.
std::string_view text_at(lua_State* state, int index) {
    // Nil gives a null pointer and length 0, which make an empty view. Otherwise the view points
    // into Lua's own string, so use it only while the value stays on the stack.
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return {text, length};
}

// Folder listings

int push_listing(lua_State* state, bool folders) {
    const int count = lua_gettop(state);
    // The pattern is the last argument, and those before it go unread.
    const std::u16string pattern = os::from_utf8(count > 0 ? luaL_checkstring(state, count) : "*");
    std::vector<std::u16string> names;
    for (const os::file_info_t& entry : os::find_files(CreateFileName(FILE_KIND::plain, pattern))) {
        if (entry.is_folder == folders && !entry.is_hidden()) {
            names.push_back(entry.name);
        }
    }
    return push(state, names);
}

// Argument lists

std::int64_t leading_number(lua_State* state) {
    return math::to_int(lua_tonumber(state, 1));
}

int argv(lua_State* state) {
    const int count = lua_gettop(state) - 1;
    const std::int64_t given = leading_number(state);
    // The values start at stack index 2, behind the number. With three of them, -1 becomes 3 + 1 -
    // 1 = 3, so index 4, the last one. 0 and numbers out of range give nil.
    const std::int64_t number = given < 0 ? count + 1 + given : given;
    if (number >= 1 && number <= count) {
        lua_pushvalue(state, static_cast<int>(number) + 1);
    } else {
        lua_pushnil(state);
    }
    return 1;
}

int reduce(lua_State* state) {
    if (lua_gettop(state) == 0) {
        return luaL_error(state, "There is nothing in the arguments.");
    }
    const int count = lua_gettop(state) - 1;
    const std::int64_t given = leading_number(state);
    const int kept = static_cast<int>(std::max<std::int64_t>(count - std::abs(given), 0));
    if (given < 0) {
        lua_settop(state, 1 + kept);
    }
    // Lua takes results from the top of the stack, so returning fewer drops values from the front.
    // With "a", "b" and "c", 1 gives "b" and "c", while -1 first cuts the stack to three entries
    // and gives "a" and "b". A number beyond the count gives nothing.
    return kept;
}

int nil_coalescing(lua_State* state) {
    for (int index = 1; index <= lua_gettop(state); ++index) {
        // false is not nil, so it can be the answer.
        if (!lua_isnil(state, index)) {
            lua_settop(state, index);
            return 1;
        }
    }
    return luaL_error(state, "There is no non-nil arguments.");
}

// Numbers

template <class Test>
int test_number(lua_State* state, Test test) {
    // lua_type does not convert, so numeric text answers false.
    return push(state, lua_type(state, 1) == LUA_TNUMBER && test(lua_tonumber(state, 1)));
}

// Texts

/// The length of the choice mark at the start: one of "*@+!", or "&", perhaps a sign, and any one character.
std::size_t mark_length(std::u16string_view text) {
    if (text.find_first_of(u"*@+!") == 0) {
        return 1;
    }
    if (text.size() < 2 || text.front() != u'&') {
        return 0;
    }
    // A sign counts as one only when a character follows it: "&+1" is 3 long, while in "&+" the
    // plus is itself the character.
    const bool has_sign = text.size() > 2 && (text[1] == u'+' || text[1] == u'-');
    std::size_t end = has_sign ? 2 : 1;
    os::next_code_point(text, end);
    return end;
}

/// The length of the colour or icon tag at the start: ASCII letters and digits, in square brackets or braces.
std::size_t tag_length(std::u16string_view text) {
    // The text must not be empty. "[red]" gives 5 and "[]" gives 2, while "[red}", "[a b]" and an
    // unclosed bracket give 0.
    if (text.front() != u'[' && text.front() != u'{') {
        return 0;
    }
    const std::size_t end =
        text.find_first_not_of(u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 1);
    const char16_t closing = text.front() == u'[' ? u']' : u'}';
    return end != std::u16string_view::npos && text[end] == closing ? end + 1 : 0;
}

std::u16string_view without_leading_marks(std::u16string_view text) {
    // Marks can follow one another: "*&1Yes" loses "*", then "&1", and leaves "Yes".
    while (const std::size_t length = mark_length(text)) {
        text.remove_prefix(length);
    }
    return text;
}

std::u16string without_tags(std::u16string_view text) {
    std::u16string result;
    while (!text.empty()) {
        const std::size_t length = tag_length(text);
        if (length == 0) {
            result += text.front();
        }
        // What is kept is not searched again: "[a[b]]" becomes "[a]".
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return result;
}

int remove_no_print_char(lua_State* state) {
    const std::u16string printable = GRAPHEME::printable_text(os::from_utf8(text_at(state, 1)));
    // Leading marks go before the tags do, so a mark behind a tag stays: printable text "[red]*x"
    // ends as "*x".
    return push(state, without_tags(lua_toboolean(state, 2) ? without_leading_marks(printable) : printable));
}

int to_character_array(lua_State* state) {
    std::vector<std::string_view> bytes;
    // The loop variable must be a reference, so that each view points at the byte in Lua's string
    // and not at a copy. The split is by bytes: a character of two UTF-8 bytes gives two entries.
    for (const char& byte : text_at(state, 1)) {
        bytes.emplace_back(&byte, 1);
    }
    return push(state, bytes);
}

int to_grapheme_array(lua_State* state) {
    const std::string_view text = text_at(state, 1);
    std::vector<std::string_view> graphemes;
    GRAPHEME::EnumGraphemesUtf8(text, [&](const GRAPHEME::SSEGMENT& segment) {
        graphemes.push_back(segment.of(text));
        return true;
    });
    return push(state, graphemes);
}

} // namespace

void bind_host_globals(lua_State* lua) {
    api_t api(lua);
    api.bind("_find_file", [](lua_State* state) { return push_listing(state, false); });
    api.bind("_find_dir", [](lua_State* state) { return push_listing(state, true); });
    // Nil arguments count too, even at the end of the list.
    api.bind("_argc", [](lua_State* state) { return push(state, lua_gettop(state)); });
    api.bind("_argv", argv);
    api.bind("_reduce", reduce);
    api.bind("_nil_coalescing", nil_coalescing);
    api.bind("_remove_no_print_char", remove_no_print_char);
    // std::isfinite is overloaded, so a lambda has to pick the version for double.
    api.bind("IsFinite",
             [](lua_State* state) { return test_number(state, [](double x) { return std::isfinite(x); }); });
    api.bind("IsInfinite", [](lua_State* state) { return test_number(state, [](double x) { return std::isinf(x); }); });
    api.bind("IsNaN", [](lua_State* state) { return test_number(state, [](double x) { return std::isnan(x); }); });
    api.bind("ToCharacterArray", to_character_array);
    api.bind("ToGraphemeArray", to_grapheme_array);
}

} // namespace script
