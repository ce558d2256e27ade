#include "battle/system/trap_action.h"

#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"

namespace velmora::battle {
namespace {

/// A facing of 8 or more leaves the actor as it stands.
constexpr std::int32_t keep_facing = 8;
/// Reached: the subject shows no miss mark.
constexpr std::int32_t reached = 2;

} // namespace

const info::skillinf_t& trap_action_definition() {
    static const info::skillinf_t definition{};
    return definition;
}

std::shared_ptr<act::action_t> make_trap_action(const unit::ltrap_t& trap, const unit::player_unit_t& player) {
    act::user_t user;
    user.id = trap.id();
    user.data = trap.record();
    user.data_id = trap.record() != nullptr ? trap.record()->id : 0;
    user.area = trap.area();
    user.shown_area = trap.area();
    user.direction = keep_facing;
    // A floor object has no voice.
    user.held = true;
    auto action = act::make_act_action(user, 0, true, nullptr, 0, trap_action_definition(), 0);
    act::subject_t& subject = action->subjects.emplace_back(player);
    subject.hit_grade = reached;
    return action;
}

} // namespace velmora::battle
