#pragma once

#include "script/marshal.h"

#include <lua.hpp>

#include <cstddef>
#include <functional>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace script {

/// Gives C++ functions to scripts. A function's signature decides its argument checks and their error texts.
///
///     api.bind("SetVar", set_named_int);
///     api.bind("_haslink", [](std::u16string_view name) { return links().has(name); });
///
/// Every parameter is required, and a surplus argument is an error. Parameters, by value or const reference:
///  - bool: a boolean, or nil for false.
///  - integers, enums, float, double: a number, or a string that reads as one. Integers are truncated. What does not
///    fit an int32_t gives INT_MIN; a uint32_t takes the low 32 bits.
///  - string_view, string (the bytes) and u16string_view, u16string (from UTF-8): a string, a number, or nil for the
///    empty text. A view lasts for the call. std::optional of these tells nil apart.
///  - a pointer to a record: null for nil.
///
/// Results: void; bool; numbers and enums; narrow text (as it is), char8_t and wide text (as UTF-8); a record;
/// std::optional (nil); std::vector (a table from 1); std::pair and std::tuple (several results).
///
/// A function `int(lua_State*)` is raw: it works the stack itself and returns its number of results. That is the way to
/// optional arguments, tables and Lua functions.
///
/// A C++ exception in either kind becomes a script error. A lambda may capture only plain values and references.
class api_t {
public:
    /// Opens the tolua++ run-time on the state, unless that is open.
    explicit api_t(lua_State* state);

    template <class Function>
    void bind(const char* name, Function function) {
        static_assert(std::is_trivially_destructible_v<Function>, "Lua frees the function without destroying it");
        new (lua_newuserdata(state_, sizeof(Function))) Function(function);
        define(name, entry<Function>);
    }

    void constant(const char* name, double value);
    /// A global whose value the function pushes at each read, until a script assigns to it.
    void variable(const char* name, lua_CFunction get);
    /// Makes a type name known that has no class.
    void user_type(const char* name);

    /// Registers a struct whose copies scripts own, under its record_name.
    template <record_type Record>
    void record() {
        define_record(record_name<Record>, [](lua_State* state) {
            delete static_cast<Record*>(record_to_collect(state));
            return 0;
        });
    }

    /// Lets scripts read and write a number of a registered record.
    template <record_type Record, number_type Number>
    void field(const char* name, Number Record::*member) {
        using member_t = Number Record::*;
        const lua_CFunction get = [](lua_State* state) {
            return push(state, static_cast<Record*>(field_owner(state, record_name<Record>))->*bound<member_t>(state));
        };
        const lua_CFunction set = [](lua_State* state) {
            auto* owner = static_cast<Record*>(field_owner(state, record_name<Record>));
            owner->*bound<member_t>(state) = from_number<Number>(assigned_number(state));
            return 0;
        };
        new (lua_newuserdata(state_, sizeof(member_t))) member_t(member);
        define_field(record_name<Record>, name, get, set);
    }

    [[nodiscard]] lua_State* state() const { return state_; }

private:
    // The closures made here have two upvalues: a block with the C++ function or member, and the name.

    template <class T>
    static T& bound(lua_State* state) {
        return *static_cast<T*>(lua_touserdata(state, lua_upvalueindex(1)));
    }

    template <class Function>
    static int entry(lua_State* state) {
        using signature_t = decltype(std::function(std::declval<Function>()));
        try {
            if constexpr (std::is_same_v<signature_t, std::function<int(lua_State*)>>) {
                return bound<Function>(state)(state);
            } else {
                return call(state, bound<Function>(state), std::type_identity<signature_t>());
            }
        } catch (...) {
            return raise_as_script_error(state);
        }
    }

    template <class Function, class Result, class... Parameters>
    static int call(lua_State* state, Function& function, std::type_identity<std::function<Result(Parameters...)>>) {
        auto arguments =
            read_arguments<std::remove_cvref_t<Parameters>...>(state, std::index_sequence_for<Parameters...>());
        expect_no_argument(state, sizeof...(Parameters) + 1);
        if constexpr (std::is_void_v<Result>) {
            std::apply(function, std::move(arguments));
            return 0;
        } else {
            return push(state, std::apply(function, std::move(arguments)));
        }
    }

    template <class... Types, std::size_t... Index>
    static auto read_arguments([[maybe_unused]] lua_State* state, std::index_sequence<Index...>) {
        // Braces evaluate from left to right, so the first wrong argument is the one reported.
        return std::tuple<decltype(argument_t<Types>::read(state, 0))...>{argument_t<Types>::read(state, Index + 1)...};
    }

    void define(const char* name, lua_CFunction function);
    void define_record(const char* name, lua_CFunction collect);
    void define_field(const char* record, const char* name, lua_CFunction get, lua_CFunction set);

    static int raise_as_script_error(lua_State* state);
    static void* record_to_collect(lua_State* state);
    static void* field_owner(lua_State* state, const char* record);
    static double assigned_number(lua_State* state);

    lua_State* state_;
};

/// Binds one family of script functions.
using family_t = void (*)(api_t& api);

} // namespace script
