/*
 * Turns walking, standing and instant-placement orders into chains of facade commands. A leading
 * step notes its kind in the shared streak, and followers read it to last as long as the leader,
 * so the leader has to execute before them. Where separate chains must meet, one releases a token
 * that the other waits for.
 */
#include "battle/act/move_orders.h"

#include "battle/act/context.h"
#include "core/driver/container.h"
#include "core/driver/node.h"
#include "interface/interface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace velmora::battle::act {
namespace {

constexpr double sqrt2 = 1.4142135623730951;
/// 0.25 × √2 and 0.25 / √2: a follower's step as long as the leader's of the other kind.
constexpr double straight_after_diagonal = 0.3535533905932738;
constexpr double diagonal_after_straight = 0.17677669529663687;
constexpr double fast_factor = 0.49;
constexpr double faster_factor = 0.3233333333333333;
/// Followers arrive a hair before the leader.
constexpr double follower_factor = 0.9999;
constexpr std::int32_t run_motion = 111;
/// The double one unit in the last place below 0.275: the least a standing step lasts.
constexpr double least_still = 0.27499999999999997;
constexpr double least_run_on = 0.375;
constexpr std::int32_t keep_direction = -1;

bool is_diagonal(std::int32_t direction) {
    return direction % 2 != 0;
}

} // namespace

double move_t::pace() {
    const bool diagonal = is_diagonal(dir);
    std::int32_t& streak = move_run_streak();
    double seconds = standard_pace;
    if (!std::isnan(step_time)) {
        // A given time covers the whole step, so 0.5 on a diagonal becomes about 0.354 per cell
        // length. The speed factors are not applied to it.
        seconds = diagonal ? step_time / sqrt2 : step_time;
    } else {
        // A diagonal step covers √2 cell lengths. Behind a straight leader a diagonal follower
        // gets 0.1768, and 0.1768 × 1.414 is again 0.25 s; behind a diagonal leader a straight one
        // takes 0.3536 s. A streak of 0 means no leading step is noted, so the standard pace
        // stays.
        if (!leading && streak != 0 && (streak > 0) != diagonal) {
            seconds = diagonal ? diagonal_after_straight : straight_after_diagonal;
        }
        if (speed == 1) {
            seconds *= fast_factor;
        } else if (speed == 2) {
            seconds *= faster_factor;
        }
    }
    if (leading) {
        // Only the sign is read back by followers: positive for diagonal, negative for straight.
        streak = diagonal ? 1 : -1;
    } else {
        seconds *= follower_factor;
    }
    return seconds;
}

void move_t::execute(act_context_t& context) {
    Interface::interface_t& facade = *context.facade;
    push_point_t step = context.begin_move_step(id);
    const double seconds = pace();
    std::shared_ptr<int> token;
    if (with_token) {
        token = std::make_shared<int>(0);
        step = step->push(facade.track(token));
    }
    if (follow != 0) {
        step = step->push(facade.focus(follow));
    }
    const node_ptr walked = step->push(facade.turn_actor(id, dir, false, false))->push(facade.run(id, cell, seconds));
    if (token) {
        // The token expires when the walk ends.
        walked->push(facade.release(std::move(token)));
    }
}

void still_t::execute(act_context_t& context) {
    Interface::interface_t& facade = *context.facade;
    auto running_token = std::make_shared<int>(0);
    auto turned_token = std::make_shared<int>(0);
    const double run_length = facade.animation_length(id, "RUN2");
    push_point_t step = context.begin_move_step(id);
    if (dir != keep_direction) {
        step = step->push(facade.turn_actor(id, dir, false, false));
    }
    // Commands pushed on this one point start together after the turn, so the release sets off the
    // driver chain below while the motion and the shortest wait already run.
    step->push(facade.release(turned_token));
    if (running) {
        step->push(facade.watched_motion(id, run_motion, running_token, nullptr, false));
    } else {
        step->push(facade.wait_watch(running_token));
    }
    step->push(facade.wait_time(least_still));
    // Once the turn is shown, the actor runs on for a while before the step lets go.
    const double run_on = std::min(run_length, std::max(run_length / 2, least_run_on));
    // Hangs on the driver, beside the step, and ends it by releasing the running token. A RUN2
    // length of 1.0 gives a run-on of 0.5 s, 0.6 gives 0.375 and 0.3 gives 0.3, never more than
    // the full length.
    facade.driver()
        ->push(facade.wait_watch(turned_token))
        ->push(facade.wait_time(run_on))
        ->push(facade.release(std::move(running_token)));
}

push_point_t imm_move_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.turn_actor(id, dir, false, false))
        ->push(facade.set_cell(id, cell))
        ->push(facade.subside(id, /*rate=*/std::numeric_limits<float>::max()));
    return in;
}

} // namespace velmora::battle::act
