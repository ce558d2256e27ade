/*
 * Holds the single hook set, created empty on first use.
 */
#include "battle/resolve/hooks.h"

namespace velmora::battle::logic {

use_hooks_t& use_hooks() {
    static use_hooks_t hooks;
    return hooks;
}

} // namespace velmora::battle::logic
