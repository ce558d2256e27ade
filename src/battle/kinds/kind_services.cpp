#include "battle/kinds/kind_services.h"

namespace velmora::battle::kinds {

bool handover_less(const handover_t& a, const handover_t& b, bool ordering) {
    if (a.priority != b.priority) {
        return a.priority < b.priority;
    }
    // Ties keep the heap's own order; the flag only says which way a tie leans.
    (void)ordering;
    return false;
}

kind_services_t& kind_services() {
    static kind_services_t services;
    return services;
}

} // namespace velmora::battle::kinds
