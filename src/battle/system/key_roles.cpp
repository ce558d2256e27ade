/*
 * Each test fetches the role's binding from the key configuration and asks it with the frame's
 * allowances turned into sources; the pressed test alone takes no force flag.
 */
#include "battle/system/key_roles.h"

namespace velmora::battle {

bool binding_held(data::KEYCFG& keys, std::int32_t role, allowances_t allowed, bool force) {
    return keys.binding(role).is_held(allowed.sources(), force);
}

bool binding_triggered(data::KEYCFG& keys, std::int32_t role, allowances_t allowed) {
    return keys.binding(role).is_pressed(allowed.sources());
}

data::binding_result_t binding_state(data::KEYCFG& keys, std::int32_t role, allowances_t allowed, bool force) {
    return keys.binding(role).binding_state(allowed.sources(), force);
}

} // namespace velmora::battle
