/*
 * Passes a record's execute on to the one player hook that all records share.
 */
#include "battle/act/records.h"

namespace velmora::battle::act {

hook_t<void(const recorded_t&, Interface::interface_t&, action_t&, timing_t&)>& recorded_player() {
    // Built on the first call, so it exists whenever someone connects it.
    static hook_t<void(const recorded_t&, Interface::interface_t&, action_t&, timing_t&)> player;
    return player;
}

void recorded_t::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    recorded_player()(*this, facade, performance, timing);
}

} // namespace velmora::battle::act
