/*
 * Decides what a bogey does in one think, through a chain of early exits that each answer
 * `nothing`, and at the end a single skill request to the floor. The exits let it go on only while
 * the player is the acting unit. The controller's passive state is brought up to date before the
 * later exits, while the store counts are written after a use that took effect.
 */
#include "battle/act/action.h"
#include "battle/ai/placement.h"
#include "battle/ai/think_kinds.h"
#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"

namespace velmora::battle::ai {
namespace {

constexpr std::int32_t passive28 = 28;
constexpr std::int32_t blinding_passive = 29;
/// Actions of this category are the bogey's own: it does not answer them.
constexpr std::uint32_t own_action_category = 0x14000000;

} // namespace

std::int32_t think_bogey(npc_floor_t& floor, unit::bogey_unit_t& bogey, const think_args_t& args) {
    if (!args.act_allowed) {
        return think_result::nothing;
    }
    auto& log = logic::controller_of(bogey);
    // The reset comes before the sign test, so a negative state left over from the passive cannot
    // hold back a bogey that no longer has it.
    if (!bogey.has_passive(passive28)) {
        log.passive28_state = 0;
    }
    if (log.passive28_state < 0) {
        return think_result::nothing;
    }
    const auto acting = floor.acting_unit();
    const auto player = floor.player();
    // Without the null test, a missing acting unit and a missing player would compare equal and
    // pass.
    if (!acting || acting != player) {
        return think_result::nothing;
    }
    if (args.step_action) {
        // The top byte decides: an id of 0x14000005 masks to 0x14000000 and ends the think. An
        // expired action locks to null and blocks nothing.
        if (const auto action = args.step_action->lock();
            action && (static_cast<std::uint32_t>(action->skill.id) & 0xff000000u) == own_action_category) {
            return think_result::nothing;
        }
    }
    const bool blind = bogey.has_passive(blinding_passive);
    auto& ai = logic::ai_of(bogey);
    if (args.mode == 2 && ai.passed_mark) {
        return think_result::nothing;
    }
    if (args.pass == think_pass_t::mark || floor.sacrifice_mark() != 0) {
        return think_result::nothing;
    }
    if (args.pass < think_pass_t::act || !unit_can_act(bogey)) {
        return think_result::nothing;
    }
    think_use_t use;
    use.orders = args.orders;
    use.step_action = args.step_action;
    use.unit = &bogey;
    use.player = args.player;
    use.mode = args.mode;
    use.in_place = blind;
    use.treatment = think_treatment_t::own_cells;
    const std::int32_t result = floor.use_skill(use);
    if (result != 0) {
        const auto marks = floor.marks();
        ai.store_count_a = marks.party_count;
        ai.store_count_b = marks.valet_count;
        return result;
    }
    return think_result::nothing;
}

} // namespace velmora::battle::ai
