/*
 * Turns changes to units' actors into nodes on an action's presentation. Each execute asks
 * moment_of for the point of its time, gives up quietly when there is none, and hangs facade
 * commands from it. A command pushed on the result of another push follows that one, while two
 * pushed on the same point are separate branches; much of the timing here rests on that
 * difference. add_actor_t is the involved one: it shows the unit where it stood when the suborder
 * was made, by moving the unit for as long as the nodes are being built.
 */
#include "battle/act/actor_suborders.h"

#include "battle/act/action.h"
#include "battle/act/appearance_orders.h"
#include "battle/act/marker_suborders.h"
#include "battle/unit/unit.h"
#include "core/driver/node.h"

#include <limits>

namespace velmora::battle::act {
namespace {

constexpr float drop_height = 10.0f;
constexpr double drop_rate = 1.0;
constexpr std::int32_t landing_mark = 41;
constexpr double appear_wait = 0.2;
constexpr double fade_in_wait = 1.0;
constexpr std::int32_t endless = -1;
constexpr std::int32_t entry_priority = 5;

/// The unit's area and direction as they were, put back however the body ends.
class shown_place_t {
public:
    // The old area is saved before the rect changes, and the size is kept: a 2 by 1 unit now at
    // (7, 3) and shown at (4, 3) covers 2 by 1 from (4, 3) until the destructor puts it back. The
    // unit is held by reference, so it has to outlive this object.
    shown_place_t(unit::unit_t& unit, math::point_t cell, std::int32_t dir)
        : unit_(unit), area_(unit.rect), dir_(unit.dir) {
        unit.rect = math::rect_t::at(cell, area_.size());
        unit.dir = dir;
    }
    // A copy would put the old place back a second time, maybe over a newer one.
    shown_place_t(const shown_place_t&) = delete;
    shown_place_t& operator=(const shown_place_t&) = delete;
    ~shown_place_t() {
        unit_.rect = area_;
        unit_.dir = dir_;
    }

private:
    unit::unit_t& unit_;
    math::rect_t area_;
    std::int32_t dir_;
};

node_ptr push_actor(Interface::interface_t& facade, unit::unit_t& unit) {
    return unit_actor_pusher()(facade, unit);
}

} // namespace

// The shown unit must not be null, as its cell and facing are read here. They are copied so that
// later moves do not change where the actor appears; unit_ref holds the unit so that the weak
// pointer can still be locked in execute.
add_actor_t::add_actor_t(const std::shared_ptr<unit::unit_t>& shown, gameid::UNIT_ID shown_id, double hp, double max_hp,
                         std::vector<std::int32_t>&& shown_conditions, std::vector<Interface::aura_t>&& shown_passives,
                         std::int32_t entry_style, std::uint8_t flag, std::shared_ptr<const void>&& kept)
    : unit(shown), shown_cell(shown->position()), shown_dir(shown->dir), id(shown_id), shown_hp(hp), shown_max(max_hp),
      conditions(std::move(shown_conditions)), passives(std::move(shown_passives)), entry(entry_style),
      entry_flag(flag), unit_ref(shown) {
    if (kept) {
        keep.push_back(std::move(kept));
    }
}

void add_actor_t::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    const std::shared_ptr<unit::unit_t> shown = unit.lock();
    const push_point_t point = moment_of(performance, timing.at_contact);
    if (!shown || !point) {
        return;
    }
    // Declared after the locked pointer, so it is destroyed first and the unit is still alive when
    // its place is restored.
    const shown_place_t place(*shown, shown_cell, shown_dir);
    body(facade, *shown, point);
}

push_point_t add_actor_t::body(Interface::interface_t& facade, unit::unit_t& shown, push_point_t point) {
    // The references pass to the nodes; were keep not cleared, the suborder itself would hold the
    // objects past their release.
    std::vector<Interface::held_t> kept(keep.begin(), keep.end());
    keep.clear();
    const math::rect_t area = shown.rect;
    switch (entry) {
    case 1:
        // From here on the point is the actor's own node, so the footer and conditions pushed last
        // do not wait for the drop chain.
        point = point->push(push_actor(facade, shown));
        point->push(facade.set_height(id, drop_height))
            ->push(facade.release_all(std::move(kept)))
            ->push(facade.subside(id, /*rate=*/drop_rate))
            ->push(facade.rs_volume(landing_mark, {area}, id, &area));
        break;
    case 2:
    case 3:
        // The effect and the 0.2 s wait hang from the same point, so the actor's delay counts from
        // the start of the effect, not from its end.
        point->push(facade.rs_volume(entry == 2 ? 35 : 32, {area}, id, &area))
            ->push(facade.release_all(std::move(kept)));
        point = point->push(facade.wait_time(appear_wait))->push(push_actor(facade, shown));
        break;
    case 5:
        point = point->push(push_actor(facade, shown));
        point->push(facade.motion(id, "ENTRY", true, nullptr, entry_priority, 0.0));
        break;
    default: {
        point->push(facade.release_all(std::move(kept)));
        point = point->push(push_actor(facade, shown));
        if (entry == 4) {
            // The fade to alpha 0 holds while the token lives. The release node takes over the
            // local reference, so the hold lasts through the 1.0 s wait.
            auto token = std::make_shared<int>(0);
            point->push(facade.fade_actor(id, token, {}, {}, endless, 0.0))
                ->push(facade.wait_time(fade_in_wait))
                ->push(facade.release(std::move(token)));
        }
        break;
    }
    }
    // A fade that is still held is laid on the new actor too, which would otherwise show while
    // that fade is on.
    if (const std::shared_ptr<const void> fade = fade_token.lock()) {
        point->push(facade.fade_actor(id, fade, {}, {}, endless, 0.0));
    }
    point->push(facade.footer_hp(id, shown_hp, shown_max, 0))->push(facade.actor_condition(id, conditions, passives));
    return point;
}

void hide_actor_t::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    const push_point_t point = moment_of(performance, timing.at_contact);
    if (!point) {
        return;
    }
    // The new token replaces one set by the caller and stays in the member, so it lives at least
    // as long as this suborder. Without own_token the fade is tied to the caller's token.
    if (own_token) {
        token = std::make_shared<int>(0);
        point->push(facade.watch_with_actor(id, token));
    }
    point->push(facade.fade_actor(id, token, {}, {}, endless, 0.0));
}

void modify_actor_s::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    push_point_t point = moment_of(performance, at_start ? 0.0 : timing.at_contact);
    if (!point) {
        return;
    }
    // With a shape the footer follows the reshaping; without one it hangs straight from the
    // moment.
    if (shape) {
        point = point->push(facade.modify_actor(id, *shape));
    }
    if (footer.text.empty()) {
        point->push(facade.footer_hp(id, footer.value, footer.maximum, footer.mode));
    } else {
        point->push(facade.footer_text(id, footer.text));
    }
}

void dash_actor_t::execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    push_point_t point = moment_of(performance, timing.at_end);
    if (!point) {
        return;
    }
    if (look) {
        // Moving the point on chains the turn and the move behind the view. The view covers a
        // single cell, whatever the unit's size.
        point =
            point->push(facade.unfocus())
                ->push(facade.view_cell(id, math::rect_t::at(cell, {1, 1}), std::numeric_limits<float>::quiet_NaN()));
    }
    point->push(facade.turn_actor(id, dir, false, false))->push(facade.set_cell(id, cell));
}

} // namespace velmora::battle::act
