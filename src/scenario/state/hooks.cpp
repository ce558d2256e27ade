/*
 * Holds the program's one set of scene hooks, created at the first call.
 */
#include "scenario/state/hooks.h"

namespace scenario {

hooks_t& hooks() {
    static hooks_t connected;
    return connected;
}

} // namespace scenario
