#include "battle/system/wiring_resolution.h"

#include "battle/resolve/hooks.h"
#include "battle/resolve/support.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/turn/floor_clearing.h"
#include "store/state/reset.h"
#include "stratum/stratum.h"

namespace velmora::battle {
namespace {

std::vector<gameid::UNIT_ID> remove_kind4_objects(main_t& run) {
    system_t& system = run.system();
    turn::floor_clearing_t floor{&system.floor_objects_for_clearing(), &system.floor_object_generation_for_clearing(),
                                 &system.units_for_clearing()};
    std::vector<gameid::UNIT_ID> removed = turn::take_kind4_objects(floor);
    // The index by cell must not keep what the list lost.
    if (run.has_lowers()) {
        for (const gameid::UNIT_ID id : removed) {
            (void)run.lowers().remove(id);
        }
    }
    return removed;
}

} // namespace

void connect_support_reset() {
    static bool connected = false;
    if (connected) {
        return;
    }
    connected = true;
    // Support rolls draw from streams seeded by the game state: a reset or a load starts them again.
    data::store_hooks().clear_caches = [before = std::function<void()>(data::store_hooks().clear_caches)] {
        if (before) {
            before();
        }
        logic::reset_support_streams();
    };
}

void connect_resolution_floor() {
    connect_support_reset();
    logic::use_hooks_t& hooks = logic::use_hooks();
    hooks.floor_width = [](const main_t& run) {
        const auto& floor = run.system().floor();
        return floor ? floor->width() : 0;
    };
    hooks.remove_kind4_objects = remove_kind4_objects;
}

} // namespace velmora::battle
