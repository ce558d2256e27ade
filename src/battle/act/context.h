#pragma once

#include "battle/act/order.h"
#include "platform/math/geometry.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace velmora::Interface {
struct warp_t;
}

namespace velmora::battle::act {

/// The state of one list of orders while it executes: the chain tails of the units, the focus of the view and the
/// counted commands. Nothing of it outlives the commit, so chains never continue from one list into the next.
class act_context_t {
public:
    explicit act_context_t(Interface::interface_t& facade) : facade(&facade) {}

    /// Ends the context; every list is executed between construction and commit.
    void commit();

    /// Pushes the pending counted commands after the point; true when there were any.
    bool flush_counted(const push_point_t& point);
    /// Flushes what is pending, then shows the warp record's move once its object is there; null only flushes.
    void add_counted(const push_point_t& point, gameid::UNIT_ID unit, std::shared_ptr<Interface::warp_t> warp);
    /// Turns the view back to where the context began; true when it was pending.
    bool restore_view(const push_point_t& point);

    struct focus_change_t {
        gameid::UNIT_ID previous = 0;
        bool already_focused = false;
    };
    focus_change_t set_focus(std::int32_t focus_kind, gameid::UNIT_ID unit, std::int32_t extra);

    /// Hangs the running step's follow-up after the point, unless detached, and makes the result the unit's tail.
    push_point_t bind_step(push_point_t& point, gameid::UNIT_ID unit, bool detached, bool use_alt);
    /// Where a moving or standing unit's step starts: beside the other moving units, after everything else.
    push_point_t begin_move_step(gameid::UNIT_ID unit);
    /// Where an acting unit's step starts: after its own, the previous focus's and the targets' commands.
    push_point_t begin_action_step(gameid::UNIT_ID unit, const std::vector<gameid::UNIT_ID>& target_units,
                                   std::int32_t extra, bool alternate);

    Interface::interface_t* facade;
    std::map<gameid::UNIT_ID, push_point_t> tails;
    /// Follow-up nodes of the running busy step.
    node_ptr follow;
    node_ptr alt_follow;
    bool counted = false;
    gameid::UNIT_ID focus_unit = 0;
    /// 1 a moving unit, 2 an acting unit, 0 none.
    std::int32_t focus_kind = 0;
    std::int32_t focus_extra = 0;
    std::weak_ptr<driver::has_push_t> focus_point;
    bool direct_next = false;
    std::set<gameid::UNIT_ID> focused_units;
    /// 0 none, 1 a move step ran, 2 an action step ran.
    std::int32_t busy_mode = 0;
    math::rect_t view_cell;
    gameid::UNIT_ID view_arg = 0;
    bool view_pending = false;
    std::shared_ptr<int> join_token;
};

} // namespace velmora::battle::act
