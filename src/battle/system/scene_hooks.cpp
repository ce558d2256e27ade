/*
 * Keeps the one scene hook table, created empty on first use.
 */
#include "battle/system/scene_hooks.h"

namespace velmora::battle {

scene_hooks_t& scene_hooks() {
    static scene_hooks_t hooks;
    return hooks;
}

} // namespace velmora::battle
