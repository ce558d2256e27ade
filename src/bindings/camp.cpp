/*
 * Binds the one script function that opens a camp screen. Its first argument picks the kind of
 * facility; the second is read only for the shop and the exchange, as a list of ids, and for the
 * barn, as a background name. The facility is built first and then handed to camp::open_facility,
 * whose success is the script's answer.
 */
#include "bindings/families.h"
#include "camp/facility/facilities.h"
#include "camp/scene/camp_process.h"
#include "foundation/strings/conversions.h"
#include "platform/math/convert.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bindings {
namespace {

using namespace velmora;

// Scripts pass these numbers as they are, so renumbering them would make existing scripts open the
// wrong screen.
enum class camp_kind_t : std::int32_t {
    hub = 1,
    shop = 2,
    refinery = 3,
    storage = 4,
    delivery = 5,
    exchange = 6,
    barn = 7,
};

// The shop and the exchange come from the same make_shop call and differ only in this mode.
constexpr std::int32_t shop_mode = 0;
constexpr std::int32_t exchange_mode = 2;

// A missing argument gives 0, which is no camp_kind_t, so a bare _DAT_Camp() answers false.
std::int32_t optional_int(lua_State* state, int index) {
    return lua_isnumber(state, index) ? math::to_int(lua_tonumber(state, index)) : 0;
}

/// A table gives the numbers at 1 to its length, a number a single id, anything else none.
std::vector<std::int32_t> id_list(lua_State* state, int index) {
    std::vector<std::int32_t> ids;
    if (lua_istable(state, index)) {
        const int length = static_cast<int>(lua_objlen(state, index));
        for (int position = 1; position <= length; ++position) {
            lua_rawgeti(state, index, position);
            // Other entries are skipped, so { 5, true, 7 } gives 5 and 7.
            if (lua_isnumber(state, -1)) {
                ids.push_back(math::to_int(lua_tonumber(state, -1)));
            }
            lua_pop(state, 1);
        }
    } else if (lua_isnumber(state, index)) {
        ids.push_back(math::to_int(lua_tonumber(state, index)));
    }
    return ids;
}

/// A string, or a number in its text form; anything else gives an empty name.
std::u16string background_name(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER) {
        return {};
    }
    // lua_tolstring changes a number into a string in place, so it works on a copy and the
    // argument keeps its type. The name must be converted before the pop, while the stack still
    // holds the text.
    lua_pushvalue(state, index);
    std::size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    std::u16string name = utf8_to_wide(std::string_view(text, length));
    lua_pop(state, 1);
    return name;
}

std::shared_ptr<camp::facilitator_t> facility_of_kind(lua_State* state, std::int32_t kind) {
    // A number outside the enum matches no case and ends in the null below.
    switch (static_cast<camp_kind_t>(kind)) {
    case camp_kind_t::hub: return std::make_shared<camp::camp_t>(camp::camp_t::opened_by_t::script);
    case camp_kind_t::shop: return camp::make_shop(shop_mode, id_list(state, 2));
    case camp_kind_t::refinery: return std::make_shared<camp::refinery_t>();
    case camp_kind_t::storage: return std::make_shared<camp::storage_t>();
    case camp_kind_t::delivery: return std::make_shared<camp::delivery_t>();
    case camp_kind_t::exchange: return camp::make_shop(exchange_mode, id_list(state, 2));
    case camp_kind_t::barn: return std::make_shared<camp::barn_t>(background_name(state, 2));
    }
    return nullptr;
}

/// _DAT_Camp(kind [, arg]): true when a camp screen runs.
int open_camp(lua_State* state) {
    std::shared_ptr<camp::facilitator_t> facility = facility_of_kind(state, optional_int(state, 1));
    const bool opened = facility && camp::open_facility(std::move(facility));
    // Clears the arguments, which are no longer needed once the facility is built.
    lua_settop(state, 0);
    lua_pushboolean(state, opened);
    return 1;
}

} // namespace

void bind_camp(script::api_t& api) {
    api.bind("_DAT_Camp", open_camp);
}

} // namespace bindings
