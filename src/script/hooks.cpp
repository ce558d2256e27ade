/*
 * Holds the one set of hooks, empty until somebody fills it.
 */
#include "script/hooks.h"

script_hooks_t& script_hooks() {
    static script_hooks_t hooks;
    return hooks;
}
