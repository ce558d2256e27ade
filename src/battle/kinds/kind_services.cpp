#include "battle/kinds/kind_services.h"

namespace velmora::battle::kinds {

bool handover_less(const handover_entry_t& a, const handover_entry_t& b, bool) {
    return a.priority > b.priority;
}

kind_services_t& kind_services() {
    static kind_services_t services;
    return services;
}

} // namespace velmora::battle::kinds
