/*
 * Puts the battle's shared hook objects back to their default state. They outlive a single test,
 * so what one test connects would otherwise still act in the next.
 */
#include "battle/support/rule_hooks.h"

#include "battle/ai/battle_floor.h"
#include "battle/ai/defeat_rules.h"
#include "battle/ai/placement.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/kinds/kind_services.h"
#include "battle/logic/steps.h"
#include "battle/logic/strike.h"
#include "battle/resolve/hooks.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/scene_hooks.h"
#include "battle/turn/npc_order.h"
#include "battle/turn/npc_phase.h"
#include "battle/turn/phase_services.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/unit_hooks.h"

namespace test {

void reset_battle_rule_hooks() {
    using namespace velmora::battle;
    // Assigning through the returned reference replaces the whole object, so members that were set
    // one by one are cleared together. A newly added hook object needs its own line here.
    scene_hooks() = {};
    unit::unit_hooks() = {};
    npc_driver_hooks() = {};
    ai::think_hooks() = {};
    ai::predicate_hooks() = {};
    ai::skill_use_hooks() = {};
    turn::npc_phase_services() = {};
    turn::engagement_rule() = {};
    turn::phase_service_hooks() = {};
    turn::turn_hooks() = {};
    logic::strike_hooks() = {};
    logic::step_hooks() = {};
    kinds::kind_services() = {};
    ai::defeat_hooks() = {};
    logic::use_hooks() = {};
}

} // namespace test
