/*
 * Builds a battle for tests with the stage's facade and the caller's connections in place before
 * the system is made. Teardown releases the system first and then empties the hooks.
 */
#include "battle/support/stage_scene_fixture.h"

#include "battle/act/performance_builder.h"
#include "battle/system/connect_stage_facade.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "interface/actor/steps.h"
#include "interface/actor/warp_executor.h"

namespace test {

using namespace velmora;

stage_scene_test_t::stage_scene_test_t(void (*connect)()) {
    battle::scene_hooks() = {};
    battle::connect_stage_facade();
    // Runs after the facade is connected, so the caller can replace what that step set.
    connect();
    system = pre_shared::make<battle::system_t>(false, true);
}

stage_scene_test_t::~stage_scene_test_t() {
    system.reset();
    battle::scene_hooks() = {};
    Interface::step_hooks() = {};
    Interface::warp_hooks() = {};
    battle::act::battle_fast_forward() = {};
}

} // namespace test
