/*
 * Keeps the single shared table of hooks, created on first use.
 */
#include "battle/kinds/kind_services.h"

namespace velmora::battle::kinds {

kind_services_t& kind_services() {
    static kind_services_t services;
    return services;
}

} // namespace velmora::battle::kinds
