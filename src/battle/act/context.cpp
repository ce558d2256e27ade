/*
 * Decides where the commands of each order are hung, so that they start behind the commands they
 * depend on. A list gets one context, its orders execute in turn, and the commit ends it. In
 * between, the context carries state from order to order: the tails say what a unit's next chained
 * command goes behind, and the focus and the busy mode decide what a step waits for. The result
 * therefore depends on the order of the calls.
 */
#include "battle/act/context.h"

#include "core/driver/container.h"
#include "core/driver/node.h"
#include "interface/interface.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velmora::battle::act {
namespace {

/// The gate of a toppable order watches the front container for kind 2, the back one for any other.
constexpr std::int32_t front_gate_kind = 2;
/// A move step that ran before an action in the same list gives the acting unit this long to turn round.
constexpr double after_move_pause = 0.25;

// Zero stands for no unit and is dropped along with duplicates, so callers can pass a previous
// focus without testing it.
void add_unique(std::vector<gameid::UNIT_ID>& units, gameid::UNIT_ID unit) {
    if (unit != 0 && std::find(units.begin(), units.end(), unit) == units.end()) {
        units.push_back(unit);
    }
}

/// Where the order's commands start when they do not wait for a gate.
push_point_t ungated_point(Interface::interface_t& facade, const toppable_t& order) {
    // A list of targets wins over a single one. The gated case further down is reached only
    // without a target, since execute sends gated orders that have one to gate_point.
    if (!order.targets.empty()) {
        return facade.after_actors(order.targets);
    }
    if (order.target != 0) {
        return facade.after_actor(order.target);
    }
    if (order.gated) {
        return facade.driver();
    }
    return facade.front_driver()->barrier();
}

/// Waits until the targets' actors have done what was queued for them before this order.
push_point_t gate_point(Interface::interface_t& facade, const toppable_t& order) {
    auto token = std::make_shared<int>(0);
    // The wait goes onto the driver at once, while the release hangs behind the targets' commands.
    // Whatever is pushed after the returned point is held up until that release.
    push_point_t point = facade.driver()->push(facade.wait_watch(token));
    const bool front = order.kind == front_gate_kind;
    node_ptr after;
    if (order.targets.empty()) {
        after = front ? facade.after_actor(order.target) : facade.after_actor_back(order.target);
    } else {
        after = front ? facade.after_actors(order.targets) : facade.after_actors_back(order.targets);
    }
    // The release holds the only lasting copy: the token expires when the targets' commands have run.
    after->push(facade.release(std::move(token)));
    return point;
}

} // namespace

// The count lives as long as the program, unlike the context, so it carries over from one list to
// the next.
std::int32_t& move_run_streak() {
    static std::int32_t streak = 0;
    return streak;
}

void toppable_t::execute(act_context_t& context) {
    if (!ready()) {
        return;
    }
    Interface::interface_t& facade = *context.facade;
    const bool has_target = target != 0 || !targets.empty();
    push_point_t point;
    bool continued = false;
    if (has_target && chained) {
        // Set even when the lookup finds no tail: the order then starts at a new point, but its
        // result still opens the chain for its targets.
        continued = true;
        point = context.tails[target];
    }
    if (!point) {
        // Merges the two so that only one is in use: target 7 with the list {8} becomes the list
        // {8, 7} and target 0. A chained order then gives both units the new tail below.
        if (target != 0 && !targets.empty()) {
            targets.push_back(std::exchange(target, 0));
        }
        point = gated && has_target ? gate_point(facade, *this) : ungated_point(facade, *this);
    }
    // Set only while body runs, because the context ends with its list and the order may live
    // longer.
    this->context = &context;
    push_point_t out = body(facade, point);
    this->context = nullptr;
    if (continued && out) {
        if (target != 0) {
            context.tails[target] = out;
        }
        for (const gameid::UNIT_ID id : targets) {
            context.tails[id] = out;
        }
    }
    pending = false;
}

void turnend_t::execute(act_context_t& /*context*/) {
    if (reset_run) {
        move_run_streak() = 0;
    }
}

bool discard_t::ready() {
    return !objects.empty();
}

push_point_t discard_t::body(Interface::interface_t& facade, const push_point_t& in) {
    std::vector<Interface::held_t> kept(objects.begin(), objects.end());
    in->push(facade.release_all(std::move(kept)));
    // Hands back the point it was given, so what follows does not queue behind the release.
    return in;
}

push_point_t waited_discard_t::body(Interface::interface_t& facade, const push_point_t& in) {
    if (delay > 0) {
        discard_t::body(facade, in->push(facade.wait_time(delay)));
    } else {
        discard_t::body(facade, in);
    }
    // Followers hang on the original point as well and do not sit out the delay.
    return in;
}

bool act_context_t::flush_counted(const push_point_t& point) {
    if (!join_token) {
        return false;
    }
    point->push(facade->release(std::move(join_token)));
    join_token.reset();
    return true;
}

void act_context_t::add_counted(const push_point_t& point, gameid::UNIT_ID unit,
                                std::shared_ptr<Interface::warp_t> warp) {
    // The previous token goes first, so each warp gets one of its own. The new token stays pending
    // until the next flush or the commit.
    flush_counted(point);
    if (!warp) {
        return;
    }
    if (!join_token) {
        join_token = std::make_shared<int>(0);
    }
    point->push(facade->warp(unit, std::move(warp), join_token));
    counted = true;
}

bool act_context_t::restore_view(const push_point_t& point) {
    if (!view_pending) {
        return false;
    }
    // Cleared so that a later call, such as the one from commit, does not turn the view a second
    // time.
    view_pending = false;
    point->push(facade->unfocus())
        ->push(facade->view_cell(view_arg, view_cell, std::numeric_limits<float>::quiet_NaN()));
    return true;
}

// The view is restored before the counted commands are released, each behind a barrier of the
// front driver. Clearing the tails and the focus point afterwards keeps later steps from hanging
// onto this list's nodes.
void act_context_t::commit() {
    if (view_pending) {
        restore_view(facade->front_driver()->barrier());
    }
    if (join_token) {
        flush_counted(facade->front_driver()->barrier());
    }
    join_token.reset();
    focused_units.clear();
    focus_point.reset();
    alt_follow.reset();
    follow.reset();
    tails.clear();
}

act_context_t::focus_change_t act_context_t::set_focus(std::int32_t kind, gameid::UNIT_ID unit, std::int32_t extra) {
    constexpr std::int32_t moving = 1;
    constexpr std::int32_t acting = 2;
    focus_change_t change;
    change.already_focused = kind == moving && focused_units.contains(unit);
    // Reads the old focus before it is overwritten. A move after a move reports no previous unit,
    // so it does not wait for the other one: moves of 3 and 4 and then an action of 5 report 0, 0
    // and 4.
    change.previous = focus_kind == kind && kind != acting ? 0 : focus_unit;
    focus_unit = unit;
    focus_kind = kind;
    focus_extra = extra;
    focus_point.reset();
    if (kind == moving) {
        focused_units.insert(unit);
    } else {
        focused_units.clear();
    }
    return change;
}

// The point is the caller's own variable: with a follow-up it ends up behind that node and a
// stopper made from the old point. A detached step keeps its point and only records it as the
// tail.
push_point_t act_context_t::bind_step(push_point_t& point, gameid::UNIT_ID unit, bool detached, bool use_alt) {
    if (!detached) {
        const node_ptr& next = use_alt && alt_follow ? alt_follow : follow;
        if (next) {
            const push_point_t incoming = point;
            incoming->push(next);
            point = next->push(driver::make_driver_stopper(incoming));
        }
    }
    tails[unit] = point;
    return point;
}

push_point_t act_context_t::begin_move_step(gameid::UNIT_ID unit) {
    busy_mode = 1;
    const focus_change_t change = set_focus(1, unit, 0);
    std::vector<gameid::UNIT_ID> actors;
    add_unique(actors, unit);
    add_unique(actors, change.previous);
    push_point_t point;
    // A unit that is new to the moving group waits on the front driver. One already in the group,
    // or a step with direct_next set, hangs straight on the actors, and the flag is used up by
    // that one step.
    if (!change.already_focused && !direct_next) {
        point = facade->front_driver()->push(facade->wait_node(facade->after_actors_back(actors)));
    } else {
        direct_next = false;
        point = facade->after_actors(actors);
    }
    return bind_step(point, unit, false, false);
}

push_point_t act_context_t::begin_action_step(gameid::UNIT_ID unit, const std::vector<gameid::UNIT_ID>& target_units,
                                              std::int32_t extra, bool alternate) {
    const std::int32_t before = std::exchange(busy_mode, 2);
    bool continued = false;
    push_point_t point;
    // Has to be tested before set_focus, which overwrites focus_extra and drops focus_point. A
    // nonzero extra equal to the last action's takes up that step's starting point, provided the
    // node still exists.
    if (extra != 0 && extra == focus_extra && focus_kind == 2) {
        point = focus_point.lock();
        continued = point != nullptr;
    }
    const focus_change_t change = set_focus(2, unit, extra);
    if (!continued) {
        if (alternate) {
            point = facade->after_actor_back(unit);
        } else {
            std::vector<gameid::UNIT_ID> actors;
            add_unique(actors, unit);
            add_unique(actors, change.previous);
            for (const gameid::UNIT_ID target : target_units) {
                add_unique(actors, target);
            }
            if (direct_next) {
                point = facade->after_actors(actors);
            } else {
                point = facade->front_driver()->push(facade->wait_node(facade->after_actors_back(actors)));
            }
        }
    }
    if (before == 1) {
        point = point->push(facade->wait_time(after_move_pause));
    }
    direct_next = false;
    // Saved before bind_step moves the point, so a continued step starts beside this one and not
    // behind its follow-up.
    focus_point = point;
    // A continued step counts as detached, which keeps the follow-up from being hung on the same
    // point twice.
    return bind_step(point, unit, continued, alternate);
}

void run_orders(Interface::interface_t& facade, const order_list_t& orders) {
    act_context_t context(facade);
    // An order that throws still leaves the lead and the warp hold behind everything queued so far.
    struct commit_on_exit_t {
        // The guard is declared after the context and so is destroyed first, while the context is
        // still whole. Its destructor is noexcept by default: an exception leaving commit would
        // end the program.
        act_context_t& context;
        ~commit_on_exit_t() { context.commit(); }
    } commit_on_exit{context};
    for (const auto& order : orders) {
        if (order) {
            order->execute(context);
        }
    }
}

} // namespace velmora::battle::act
