/*
 * Orders companion panels and carries out their deferred relocation: both advance and on_drive end
 * the node through suicide, and the work itself happens in on_suicide.
 */
#include "interface/hud/valets.h"

#include "interface/hud/cockpit.h"

namespace velmora::Interface {

bool valet_order_less(const valet_entry_t& a, const valet_entry_t& b) {
    if (a.order == b.order && a.order_flag == b.order_flag) {
        if (a.actor_id != b.actor_id) {
            return a.actor_id < b.actor_id;
        }
        return std::less<>{}(a.panel.get(), b.panel.get());
    }
    if (a.order_flag != b.order_flag) {
        return !a.order_flag;
    }
    return a.order < b.order;
}

void valet_relocater_t::advance(const inputter::state_t& /*state*/) {
    static_cast<void>(suicide());
}

void valet_relocater_t::on_suicide(bool with_core) {
    if (with_core || !pending) {
        return;
    }
    // Cleared before the call, so an ending that arrives during the relocation does not start it
    // again.
    pending = false;
    root_->relocate_valets(immediate);
}

bool valet_relocater_t::on_drive() {
    return suicide();
}

} // namespace velmora::Interface
