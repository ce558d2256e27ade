/*
 * Keeps the last answer of a script function and asks again only while the stale flag is set.
 * Settings that are handed in count as a fresh answer until the next invalidation.
 */
#include "store/state/storage_settings.h"

#include "platform/math/convert.h"
#include "script/host.h"
#include "script/lua/call.h"

#include <optional>

namespace velmora::data {
namespace {

storage_settings_t settings;
bool stale = true;

std::optional<storage_settings_t> call_storage_settings(lua_State* state) {
    lua::call_t call(state);
    lua::push_global(state, "DAT_GetStorageSettings");
    const lua::call_result_t result = call.invoke();
    const auto is_number = [&](int number) { return lua_isnumber(state, result.index(number)) != 0; };
    const auto integer = [&](int number) { return math::to_int(lua_tonumber(state, result.index(number))); };
    // The results are looked at only after a call that succeeded. More than three are accepted and
    // the rest ignored; Lua also takes a string such as "20" for a number.
    if (!result.ok() || result.count() < 3 || !is_number(0) || !is_number(1) || !is_number(2)) {
        return std::nullopt;
    }
    return storage_settings_t{integer(0), integer(1), integer(2), true};
}

} // namespace

storage_settings_t storage_settings() {
    // Without a script state the flag stays set, so a later call still asks.
    if (lua_State* const state = script_state(); state && stale) {
        // Cleared before the call, so a script that comes back here gets the old settings instead
        // of calling itself without end. A failed call is not repeated either.
        stale = false;
        settings = call_storage_settings(state).value_or(settings);
    }
    return settings;
}

void invalidate_storage_settings() {
    stale = true;
}

void set_storage_settings(const storage_settings_t& given) {
    settings = given;
    stale = false;
}

} // namespace velmora::data
