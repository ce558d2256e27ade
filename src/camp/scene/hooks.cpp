/*
 * Holds the one hook table, built on its first use.
 */
#include "camp/scene/hooks.h"

namespace velmora::camp {

camp_hooks_t& camp_hooks() {
    static camp_hooks_t hooks;
    return hooks;
}

} // namespace velmora::camp
