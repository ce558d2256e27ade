/*
 * Holds one shared hook table, created on the first call.
 */
#include "effect/classes/sibling_hooks.h"

namespace efEffect {

sibling_hooks_t& SiblingHooks() {
    static sibling_hooks_t hooks;
    return hooks;
}

} // namespace efEffect
