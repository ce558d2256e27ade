/*
 * Keeps the one shared hook table in a function-local static, so it is built on the first call and
 * can be filled from any start-up code.
 */
#include "effect/classes/blow_hooks.h"

namespace efEffect {

blow_hooks_t& BlowHooks() {
    static blow_hooks_t hooks;
    return hooks;
}

} // namespace efEffect
