/*
 * Fills the hooks through which skill resolution reaches the multi-roll, warping and defeat rules.
 * The lambdas capture nothing, so they depend on no object's lifetime, and calling this again just
 * assigns them anew.
 */
#include "battle/ai/connect.h"
#include "battle/ai/defeat_lines.h"
#include "battle/ai/use_time.h"
#include "battle/logic/warping.h"
#include "battle/resolve/hooks.h"
#include "battle/unit/kinds.h"

namespace velmora::battle::ai {

void connect_use_rules() {
    logic::use_hooks_t& hooks = logic::use_hooks();
    hooks.chance_roll_228 = [](std::int32_t count) { return chance_roll_228(count) != 0; };
    hooks.make_warping = [](const logic::warp_locate_t& place, const std::shared_ptr<unit::unit_t>& owner,
                            const std::shared_ptr<unit::unit_t>& warper) {
        return std::make_shared<logic::warping_t>(place, owner, warper);
    };
    // The target's class picks one of three exclusive paths: a player records the run's result, a
    // companion is noted as fallen, and other units go to the general defeat rules with callbacks
    // built from the order. The killer may be null, so its record is read only after a test.
    hooks.on_unit_defeated = [](act::action_t& order, unit::unit_t* killer, unit::unit_t& target, std::int32_t mark) {
        if (dynamic_cast<unit::player_unit_t*>(&target) != nullptr) {
            record_run_result(killer, target, 0, killer != nullptr ? killer->record() : nullptr);
            return;
        }
        if (dynamic_cast<unit::valet_unit_t*>(&target) != nullptr) {
            note_fallen_companion(target);
            return;
        }
        on_unit_defeated(killer, target, mark, defeat_handler_callbacks(order));
    };
    hooks.relocate_warper = [](logic::warping_t& warping) { warping.relocate(); };
    hooks.warping_owner = [](logic::warping_t& warping) { return warping.owner(); };
}

} // namespace velmora::battle::ai
