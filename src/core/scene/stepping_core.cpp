/*
 * Lets go of a token placed in the keep-alive set at construction; later starts find it already
 * gone.
 */
#include "core/scene/stepping_core.h"

namespace velmora::core::stepping {

core_t::core_t(part_3d_i* part_3d, has_adv_t* script_calls)
    : core::core_t(part_3d, script_calls), start_token_(keep_alive().insert(std::make_shared<int>())) {}

void core_t::start() {
    start_token_.reset();
    take_cursor();
    restart_input();
    state_maker().swallow_next_frame();
}

} // namespace velmora::core::stepping
