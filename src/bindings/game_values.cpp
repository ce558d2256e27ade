#include "bindings/families.h"
#include "data/dungeon_selectors.h"
#include "data/text/text_table.h"
#include "foundation/strings/conversions.h"
#include "store/items/equipment_name.h"
#include "store/state/script_values.h"

#include <cstdint>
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

} // namespace

void bind_game_values(script::api_t& api) {
    api.bind("DAT_GetSigned", ivalue_at);
    api.bind("DAT_SetSigned", set_ivalue);
    api.bind("DAT_GetUnsigned", get_unsigned);
    api.bind("DAT_SetUnsigned", set_unsigned);
    api.bind("DAT_GetReal", fvalue_at);
    api.bind("DAT_SetReal", set_fvalue);
    api.bind("DAT_GetString", get_string);
    api.bind("DAT_SetString", set_string);

    api.bind("DAT_ToName", [](std::int32_t id) { return bt_text(text_group::names, id); });
    api.bind("_DAT_GetEquipName", equipment_name);
    api.bind("DAT_IsMazeLike", [] { return dungeon_selectors().level > 0; });
    api.bind("DAT_GetMazeRank", [] { return dungeon_selectors().level; });
}

} // namespace bindings
