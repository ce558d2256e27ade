/*
 * Gives scripts their named variables under fixed function names, and a way to load a further
 * script. Each binding that takes a name passes through bind_named, which checks the name once so
 * that the plain functions behind it receive a real string view. Those functions work on two
 * separate tables, ScriptVarTable and GlobalVarTable, and InitGlobalVar empties just the second.
 */
#include "script/variables.h"
#include "bindings/families.h"
#include "foundation/system/log.h"
#include "platform/os/code_page.h"
#include "script/host.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace bindings {
namespace {

using script::slot_t;

/// Binds a function whose first argument is a name. Given nil for that, it logs an error and answers 0 or false.
template <class Result, class... Values>
void bind_named(script::api_t& api, const char* function_name, Result (*function)(std::string_view, Values...)) {
    // The capture is by value because the lambda may be called after bind_named has returned. It
    // copies the pointer function_name, not the text, so callers must pass a string that lives as
    // long as the binding, such as a literal.
    api.bind(function_name, [=](std::optional<std::string_view> name, Values... values) {
        if (!name) {
            DebugPrint("error: %s: the name is nil.", function_name);
            return Result();
        }
        return function(*name, values...);
    });
}

void set_named_real(std::string_view name, double value) {
    ScriptVarTable().set(name, slot_t::of_real(value));
}

void set_named_pair(std::string_view name, std::int32_t first, std::int32_t second) {
    ScriptVarTable().set(name, {first, second});
}

void set_global_int(std::string_view name, std::int32_t value) {
    GlobalVarTable().set(name, {value, 0});
}

bool include_script(std::string_view name) {
    return LoadScript(script_path(os::to_wide(name)));
}

} // namespace

void bind_variables(script::api_t& api) {
    using name_t = std::string_view;

    bind_named(api, "GetVar", get_named_int);
    bind_named(api, "GetVarF", GetNamedDouble);
    bind_named(api, "_GetVarB1st", get_named_int);
    // The unary plus turns the lambda into a plain function pointer; without it the compiler could
    // not deduce Result and Values.
    bind_named(
        api, "_GetVarB2nd", +[](name_t name) { return GetNamedPair(name).second; });
    bind_named(api, "SetVar", set_named_int);
    bind_named(api, "SetVarF", set_named_real);
    bind_named(api, "_SetVarB", set_named_pair);
    bind_named(
        api, "HasVar", +[](name_t name) { return ScriptVarTable().has(name); });
    bind_named(
        api, "EraseVar", +[](name_t name) { ScriptVarTable().erase(name); });

    api.bind("InitGlobalVar", [] { GlobalVarTable().clear(); });
    bind_named(
        api, "GetGlobalVar", +[](name_t name) { return GlobalVarTable().get(name).first; });
    bind_named(api, "SetGlobalVar", set_global_int);
    bind_named(
        api, "HasGlobalVar", +[](name_t name) { return GlobalVarTable().has(name); });

    bind_named(api, "_AddMemoryVerName", AddMemoryVarName);
    bind_named(api, "_include", include_script);
}

} // namespace bindings
