/*
 * Builds the node chains by which units enter, fade, die and leave the stage. Most of the bodies
 * push a branch on the incoming point and answer that same point, so what the caller pushes on the
 * answer does not wait for the branch; mirror_t answers the end of its chain instead. The two
 * removal orders look up the waits of the unit's record, fill in a removal_t and hand it to
 * remove_unit or hide_unit, which both end in vanish. Their token is carried along the chain and
 * released last, since the held death motion is tied to it.
 */
#include "battle/act/appearance_orders.h"

#include "battle/act/context.h"
#include "battle/unit/unit.h"
#include "core/driver/node.h"
#include "data/tables/unit.h"
#include "script/variables.h"

#include <limits>

namespace velmora::battle::act {
namespace {

constexpr std::int32_t death_motion = 7;
constexpr double extra_death_wait = 0.5;
constexpr std::int32_t removal_singly = 31;
constexpr std::int32_t mirror_singly = 46;
constexpr double mirror_wait = 0.5;
constexpr std::int32_t entry_mode = 1;
constexpr float entry_height = 10.0f;
constexpr double entry_subside_rate = 1.0;
constexpr std::int32_t entry_singly = 41;

// Above 0 the removal's own hook_result is ignored: reason 2 answers false even with it set, and
// reason 4 answers true even without it.
bool hook_result_of(const removal_t& removal) {
    if (removal.reason <= 0) {
        return removal.hook_result;
    }
    return removal.reason == static_cast<std::int32_t>(dead_reason::seized) ||
           removal.reason == static_cast<std::int32_t>(dead_reason::lost);
}

push_point_t wait_for_death_motion(Interface::interface_t& facade, push_point_t point, const removal_t& removal) {
    if (!removal.wait_motion) {
        return point;
    }
    // A motion of 1.2 s gives a wait of 1.7 s, or of 1.2 s with no_extra_wait. The length is asked
    // for while the chain is built, not when it plays.
    const double seconds =
        facade.motion_length(removal.unit, death_motion) + (removal.no_extra_wait ? 0 : extra_death_wait);
    return point->push(facade.wait_time(seconds));
}

push_point_t vanish(Interface::interface_t& facade, push_point_t point, const removal_t& removal,
                    std::shared_ptr<int> token) {
    point = point->push(facade.dead(removal.unit, removal.gone));
    // The release has to follow the dead command: letting the token go earlier would end the hold
    // before the actor is taken away.
    return point->push(facade.release(std::move(token)));
}

push_point_t after_delay(Interface::interface_t& facade, const push_point_t& in, double delay) {
    // A zero or negative delay adds no node at all.
    return delay > 0 ? push_point_t(in->push(facade.wait_time(delay))) : in;
}

} // namespace

hook_t<Interface::node_ptr(Interface::interface_t&, unit::unit_t&)>& unit_actor_pusher() {
    // One hook for the whole program, made at the first call, so connecting it does not depend on
    // the order in which static objects are set up. add_actor_t draws on it too.
    static hook_t<Interface::node_ptr(Interface::interface_t&, unit::unit_t&)> hook;
    return hook;
}

death_waits_t death_waits_of(std::int32_t data_id) {
    const info::unitinf_t* record = info::find_unitinf(data_id);
    if (record == nullptr) {
        return {};
    }
    // no_extra_wait matters only together with wait_motion; alone it changes nothing.
    return {.wait_motion = record->has(info::unit_flag_t::waits_for_death_motion),
            .no_extra_wait = record->has(info::unit_flag_t::no_extra_death_wait)};
}

push_point_t ask_removal_hook(Interface::interface_t& facade, const push_point_t& in, const removal_t& removal) {
    if (removal.no_hook) {
        return in;
    }
    const std::u16string label = removal.reason <= 0 ? u"kill" : u"seize";
    // Copied out so that the callback does not refer to the removal, which is a local of the
    // order's body and may be gone when the callback runs. The wait_adv below keeps the rest of
    // the chain back until the story is done.
    const std::int32_t data_id = removal.data_id;
    const bool result = hook_result_of(removal);
    return in
        ->push(facade.adv_request(label,
                                  [data_id, result] {
                                      set_named_int("BtlParam", data_id);
                                      set_named_int("BtlResult", result ? 1 : 0);
                                  },
                                  {}))
        ->push(facade.wait_adv());
}

push_point_t remove_unit(Interface::interface_t& facade, const push_point_t& in, const removal_t& removal,
                         std::shared_ptr<int> token) {
    push_point_t point = in;
    // An actor that is gone already has no motion to play or wait for, and its removal skips the
    // story hook as well.
    if (!removal.gone) {
        // Reason 3 leaves out the motion alone; the hook and the wait still apply. The motion
        // comes before the hook, so the actor is held in it while the story runs.
        if (removal.reason != static_cast<std::int32_t>(dead_reason::quiet_seize)) {
            point = point->push(facade.watched_motion(removal.unit, death_motion, token, token, false))
                        ->push(facade.watch_with_actor(removal.unit, token));
        }
        point = ask_removal_hook(facade, point, removal);
        point = wait_for_death_motion(facade, point, removal);
    }
    // Stands outside the check above, so the effect plays even when removal.gone is set; that flag
    // is separate from dead_reason::gone. In full, reason 4 with the hook, wait_motion and a 1.2 s
    // motion starts motion 7, asks "seize" with result 1, waits 1.7 s, plays entry 31 and then
    // vanishes.
    if (removal.reason == static_cast<std::int32_t>(dead_reason::lost) ||
        removal.reason == static_cast<std::int32_t>(dead_reason::gone)) {
        point = point->push(facade.rs_volume(removal_singly, {removal.area}, removal.unit, &removal.area));
    }
    return vanish(facade, point, removal, std::move(token));
}

push_point_t hide_unit(Interface::interface_t& facade, const push_point_t& in, const removal_t& removal,
                       std::shared_ptr<int> token) {
    push_point_t point = in;
    if (!removal.gone) {
        // Waits for the motion without starting it; dead_anime_t is an order that does. The
        // removal's reason, area and hook fields are not read on this path, so its caller may
        // leave them unset.
        point = wait_for_death_motion(facade, point, removal);
    }
    return vanish(facade, point, removal, std::move(token));
}

push_point_t dead_to_hide_t::body(Interface::interface_t& facade, const push_point_t& in) {
    const death_waits_t waits = death_waits_of(data_id);
    const removal_t removal{.unit = unit,
                            .data_id = data_id,
                            .area = area,
                            .no_hook = no_hook,
                            .hook_result = hook_result,
                            .gone = gone,
                            .reason = reason,
                            .wait_motion = waits.wait_motion,
                            .no_extra_wait = waits.no_extra_wait};
    remove_unit(facade, in, removal, std::make_shared<int>(0));
    return in;
}

push_point_t dead_to_hide_like_t::body(Interface::interface_t& facade, const push_point_t& in) {
    const death_waits_t waits = death_waits_of(data_id);
    const removal_t removal{.unit = unit,
                            .data_id = data_id,
                            .gone = gone,
                            .wait_motion = waits.wait_motion,
                            .no_extra_wait = waits.no_extra_wait};
    // The delay runs before the motion wait, so the two add up: a delay of 0.3 s and a 1.2 s
    // motion with the extra half second make the actor vanish after 2.0 s.
    hide_unit(facade, after_delay(facade, in, delay), removal, std::make_shared<int>(0));
    return in;
}

push_point_t dead_anime_t::body(Interface::interface_t& facade, const push_point_t& in) {
    // No release is pushed for this token: it is tied to the actor by watch_with_actor, and taking
    // the actor away is left to another order.
    auto token = std::make_shared<int>(0);
    after_delay(facade, in, delay)
        ->push(facade.watched_motion(unit, death_motion, token, token, false))
        ->push(facade.watch_with_actor(unit, token));
    return in;
}

push_point_t del_unit_actor_t::body(Interface::interface_t& facade, const push_point_t& in) {
    if (fade_time <= 0) {
        in->push(facade.erase_actor(unit));
        return in;
    }
    // The erase comes before the release, because the fade lasts while its token lives and an
    // early release could let the actor show again.
    auto token = std::make_shared<int>(0);
    in->push(facade.fade_actor(unit, token, {}, {}, 0, -1))
        ->push(facade.wait_time(fade_time))
        ->push(facade.erase_actor(unit))
        ->push(facade.release(std::move(token)));
    return in;
}

push_point_t add_unit_actor_t::body(Interface::interface_t& facade, const push_point_t& in) {
    const auto shown = unit.lock();
    if (!shown) {
        return in;
    }
    // The actor takes the unit's place as the presentation has it, not where the rules have moved it since.
    const math::rect_t own_area = shown->rect;
    const std::int32_t own_direction = shown->dir;
    // Only the place changes, not the size: a 2 by 2 unit that stands at (6, 6), with the order's
    // cell at (3, 4), gets its actor on the 2 by 2 area from (3, 4).
    shown->rect = math::rect_t::at(cell, {own_area.width(), own_area.height()});
    shown->dir = direction;
    push_point_t point = in->push(unit_actor_pusher()(facade, *shown));
    if (mode == entry_mode) {
        // Read while the unit still has its borrowed place, so the effect lands where the actor is
        // shown.
        const math::rect_t area = shown->rect;
        point = point->push(facade.set_height(shown->id(), entry_height))
                    ->push(facade.subside(shown->id(), entry_subside_rate))
                    ->push(facade.rs_volume(entry_singly, {area}, shown->id(), &area));
    }
    // Put back by hand, where add_actor_t leaves it to a destructor, so no return may be added
    // between the change and these lines.
    shown->rect = own_area;
    shown->dir = own_direction;
    return in;
}

push_point_t show_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.show_actor(unit, kept, from, to, priority));
    return in;
}

push_point_t hide_t::body(Interface::interface_t& facade, const push_point_t& in) {
    in->push(facade.fade_actor(unit, kept, from, to, priority, alpha));
    return in;
}

push_point_t hides_t::body(Interface::interface_t& facade, const push_point_t& in) {
    for (const entry_t& entry : entries) {
        // Entries whose kept object has gone by the time the nodes are built are skipped. The
        // others are not used up, so running the order again fades them again.
        if (!entry.kept.expired()) {
            in->push(facade.fade_actor(entry.unit, entry.kept, {}, {}, priority, entry.alpha));
        }
    }
    return in;
}

push_point_t mirror_t::body(Interface::interface_t& facade, const push_point_t& in) {
    // The focus is cleared while the nodes are built, not when they play; unit 0 also turns
    // direct_next off.
    if (context != nullptr) {
        context->focus_kind = 0;
        context->focus_extra = 0;
        context->focus_point.reset();
        context->focused_units.clear();
        context->direct_next = unit != 0;
    }
    // The last point is answered here, so what is pushed on it waits out the 0.5 s after the
    // effect.
    return in->push(facade.sound("ef906", 1.0f))
        ->push(facade.rs_volume(mirror_singly, {area}, unit, &area))
        ->push(facade.wait_time(mirror_wait));
}

} // namespace velmora::battle::act
