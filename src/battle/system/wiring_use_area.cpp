/*
 * Routes resolution's question through a shared hook to the scene of the user's own battle, where
 * the area rules collect the entries.
 */
#include "battle/system/wiring_use_area.h"

#include "battle/resolve/unit_scene.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/unit.h"

namespace velmora::battle {

std::vector<logic::area_entry_t> collect_use_area(const logic::area_request_t& request) {
    if (request.user == nullptr || request.user->main() == nullptr) {
        return {};
    }
    // A battle may still have no scene for this user; the use then strikes nothing.
    const std::shared_ptr<logic::battle_scene_t> scene = unit_scene_of(*request.user->main());
    return scene ? logic::collect_area_entries(*scene, request) : std::vector<logic::area_entry_t>{};
}

void connect_use_area() {
    logic::use_hooks().collect_area = collect_use_area;
}

} // namespace velmora::battle
