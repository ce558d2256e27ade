#include "bindings/families.h"
#include "data/dungeon_selectors.h"
#include "data/text/text_table.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/log.h"
#include "store/items/equipment_name.h"
#include "store/state/script_values.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bindings {
namespace {

using namespace velmora;
using namespace velmora::data;

std::uint32_t get_unsigned(std::uint32_t index) {
    return static_cast<std::uint32_t>(ivalue_at(index));
}

void set_unsigned(std::uint32_t index, std::uint32_t value) {
    set_ivalue(index, static_cast<std::int32_t>(value));
}

std::u16string get_string(std::uint32_t index) {
    return acp_to_wide(svalue_at(index));
}

void set_string(std::uint32_t index, std::u16string_view text) {
    set_svalue(index, string_t(wide_to_acp(text)));
}

/// A script's number as an element's index. Beyond 32 bits it would wrap round onto another element, so it names none.
std::optional<std::uint32_t> index_from(double number) {
    constexpr double end = 4294967296.0;
    const double index = std::trunc(number);
    return index >= 0 && index < end ? std::optional(static_cast<std::uint32_t>(index)) : std::nullopt;
}

/// Binds a function whose first argument is an index. Without an element, a reader gives zero or the empty text, and a
/// writer logs the mistake and changes nothing.
template <class Result, class... Values>
void bind_indexed(script::api_t& api, const char* function_name, Result (*function)(std::uint32_t, Values...)) {
    api.bind(function_name, [=](double number, Values... values) {
        if (const std::optional<std::uint32_t> index = index_from(number)) {
            return function(*index, values...);
        }
        if constexpr (sizeof...(Values) > 0) {
            DebugPrint("%s: error. index(%g) is out of range.", function_name, number);
        }
        return Result();
    });
}

} // namespace

void bind_game_values(script::api_t& api) {
    bind_indexed(api, "DAT_GetSigned", ivalue_at);
    bind_indexed(api, "DAT_SetSigned", set_ivalue);
    bind_indexed(api, "DAT_GetUnsigned", get_unsigned);
    bind_indexed(api, "DAT_SetUnsigned", set_unsigned);
    bind_indexed(api, "DAT_GetReal", fvalue_at);
    bind_indexed(api, "DAT_SetReal", set_fvalue);
    bind_indexed(api, "DAT_GetString", get_string);
    bind_indexed(api, "DAT_SetString", set_string);

    api.bind("DAT_ToName", [](std::int32_t id) { return bt_text(text_group::names, id); });
    api.bind("_DAT_GetEquipName", equipment_name);
    api.bind("DAT_IsMazeLike", [] { return dungeon_selectors().level > 0; });
    api.bind("DAT_GetMazeRank", [] { return dungeon_selectors().level; });
}

} // namespace bindings
