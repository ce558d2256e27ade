#include "bindings/families.h"

#include <utility>
#include <vector>

namespace bindings {
namespace {

// The game keeps no such records. Scripts may ask for them all the same, with any arguments.

int two_zeros(lua_State* state) {
    return script::push(state, std::pair(0, 0));
}

int empty_list(lua_State* state) {
    return script::push(state, std::vector<int>());
}

} // namespace

void bind_dungeon_records(script::api_t& api) {
    api.bind("BTL_GetZakoLevel", two_zeros);
    api.bind("_BTL_GetDungeonReminiscences", two_zeros);
    api.bind("_BTL_GetReminiscenceNumbers", empty_list);
    api.bind("BTL_ResetDisableZako", [](lua_State*) { return 0; });
}

} // namespace bindings
