#include "battle/system/links_setup.h"

#include "battle/system/battle_setup_hooks.h"
#include "battle/system/floor_items.h"
#include "battle/system/system.h"

namespace velmora::battle {

void connect_setup_links() {
    setup_hooks().add_initial_items = [](system_t& system) { return add_initial_items(system, false); };
    // The script gives the start slot, the seconds, the requesting unit and the exclude flag in that order.
    setup_hooks().add_reward_item = [](system_t& system, math::point_t cell, std::int32_t start, float seconds,
                                       std::int32_t request, bool exclude) {
        return add_reward_item(system, cell, start, request, exclude, seconds);
    };
}

} // namespace velmora::battle
