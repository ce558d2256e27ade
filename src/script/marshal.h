#pragma once

#include "platform/math/convert.h"
#include "platform/os/code_page.h"

#include <lua.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

/// How C++ values cross to and from the Lua stack. api.h lists the types.
namespace script {

/// Specialise this, with a literal, for a struct that api_t::record() registers.
template <class Record>
inline constexpr const char* record_name = nullptr;

template <class T>
concept record_type = (record_name<T> != nullptr);

template <class T>
concept number_type = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::same_as<T, bool>;

/// The low 32 bits of the number's whole part.
[[nodiscard]] std::uint32_t ToBits32(double number);

template <number_type T>
[[nodiscard]] T from_number(double number) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(from_number<std::underlying_type_t<T>>(number));
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(number);
    } else if constexpr (sizeof(T) > sizeof(std::int32_t)) {
        return static_cast<T>(math::to_int64(number));
    } else if constexpr (std::is_unsigned_v<T>) {
        return static_cast<T>(ToBits32(number));
    } else {
        return static_cast<T>(math::to_int(number));
    }
}

// Arguments of a function that api_t bound. A wrong one raises the script error that names the function.

[[nodiscard]] double number_argument(lua_State* state, int index);
[[nodiscard]] bool boolean_argument(lua_State* state, int index);
/// Null for nil.
[[nodiscard]] const char* string_argument(lua_State* state, int index);
/// Null for nil.
[[nodiscard]] void* record_argument(lua_State* state, int index, const char* name);
void expect_no_argument(lua_State* state, int index);
/// For a raw function that reads a table: raises unless the argument is one.
void table_argument(lua_State* state, int index);

/// read() gives what a parameter of type T is made from.
template <class T>
struct argument_t;

template <number_type T>
struct argument_t<T> {
    static T read(lua_State* state, int index) { return from_number<T>(number_argument(state, index)); }
};

template <>
struct argument_t<bool> {
    static bool read(lua_State* state, int index) { return boolean_argument(state, index); }
};

template <class T>
concept narrow_text = std::same_as<T, std::string_view> || std::same_as<T, std::string>;

template <class T>
concept wide_text = std::same_as<T, std::u16string_view> || std::same_as<T, std::u16string>;

template <narrow_text T>
struct argument_t<T> {
    static T read(lua_State* state, int index) {
        const char* text = string_argument(state, index);
        return text ? T(text) : T();
    }
};

template <wide_text T>
struct argument_t<T> {
    static std::u16string read(lua_State* state, int index) {
        return os::from_utf8(argument_t<std::string_view>::read(state, index));
    }
};

template <class T>
requires narrow_text<T> || wide_text<T>
struct argument_t<std::optional<T>> {
    static auto read(lua_State* state, int index) {
        return lua_isnil(state, index) ? std::nullopt : std::optional(argument_t<T>::read(state, index));
    }
};

template <class T>
requires record_type<std::remove_const_t<T>>
struct argument_t<T*> {
    static T* read(lua_State* state, int index) {
        return static_cast<T*>(record_argument(state, index, record_name<std::remove_const_t<T>>));
    }
};

/// The script takes over the record, which was made with new.
void push_owned_record(lua_State* state, void* record, const char* name);

template <class T, template <class...> class Template>
inline constexpr bool is_instance_of = false;

template <template <class...> class Template, class... Arguments>
inline constexpr bool is_instance_of<Template<Arguments...>, Template> = true;

/// Pushes a result, and returns the number of Lua values that it made.
template <class T>
int push(lua_State* state, const T& value) {
    if constexpr (is_instance_of<T, std::tuple> || is_instance_of<T, std::pair>) {
        int count = 0;
        std::apply([&](const auto&... member) { ((count += script::push(state, member)), ...); }, value);
        return count;
    } else if constexpr (is_instance_of<T, std::optional>) {
        if (value) {
            return script::push(state, *value);
        }
        lua_pushnil(state);
    } else if constexpr (is_instance_of<T, std::vector>) {
        lua_createtable(state, static_cast<int>(value.size()), 0);
        for (int key = 0; const auto& element : value) {
            script::push(state, element);
            lua_rawseti(state, -2, ++key);
        }
    } else if constexpr (std::same_as<T, bool>) {
        lua_pushboolean(state, value);
    } else if constexpr (number_type<T>) {
        lua_pushnumber(state, static_cast<lua_Number>(value));
    } else if constexpr (record_type<T>) {
        push_owned_record(state, new T(value), record_name<T>);
    } else if constexpr (std::convertible_to<const T&, std::u16string_view>) {
        script::push(state, os::to_utf8(value));
    } else if constexpr (std::convertible_to<const T&, std::u8string_view>) {
        script::push(state, os::as_chars(value));
    } else {
        const std::string_view text = value;
        lua_pushlstring(state, text.empty() ? "" : text.data(), text.size());
    }
    return 1;
}

} // namespace script
