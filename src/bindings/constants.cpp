/*
 * Gives scripts two user types, a few fixed numbers and a NaN.
 */
#include "bindings/families.h"

#include <limits>

namespace bindings {

void bind_constants(script::api_t& api) {
    api.user_type("const");
    api.user_type("BOOL");

    api.constant("EFFTEST_H", 1);
    api.constant("EFFRSL_NONE", 0);
    api.constant("EFFRSL_MENU", 1);
    api.constant("EFFRSL_EVENT", 2);
    api.constant("EFFRSL_DEBUG", 99);
    api.constant("TAG_Map", -1);
    api.constant("TAG_Player", -10);
    api.constant("TAG_Camera", -20);

    // A NaN is unequal even to itself, so scripts cannot find it with a plain comparison.
    api.variable("QuietNaN",
                 [](lua_State* state) { return script::push(state, std::numeric_limits<double>::quiet_NaN()); });
}

} // namespace bindings
