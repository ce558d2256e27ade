#pragma once

#include "battle/act/order.h"
#include "interface/stage_timeline.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora::battle::act {

class action_t;

/// The reference times of one performance, in seconds from its start.
struct timing_t {
    struct delay_t;

    double at_begin = 0;
    double at_contact = 0;
    double at_impact = 0;
    double at_end = 0;
    double at_tail = 0;
    double at_throw = 0;
    double at_react = 0;
    double at_land = 0;
    double at_settle = 0;
    double react_gap = 0;
    /// The user's walk time.
    double flight = 0;
    /// Set by the step part while the parts are measured.
    bool from_zero = false;
    std::shared_ptr<delay_t> prelude;
};

/// The user's walk during an act, made by the part that measures it: how long it lasts, when it starts, and the pose
/// held meanwhile.
struct timing_t::delay_t {
    double duration = 0;
    double start = 0;
    std::string motion;
    std::int32_t kind = 0;
};

/// A timeline of a performance: points reached some seconds after its start, made on first use. A performance keeps
/// two, the user's movement (the actor's track) and everything else (the stage's track).
using timeline_t = Interface::stage_timeline_t::track_t;

/// Something an action plays at one of its moments. Owned by the action, never by the context.
class suborder_t {
public:
    suborder_t() = default;
    suborder_t(const suborder_t&) = delete;
    suborder_t& operator=(const suborder_t&) = delete;
    virtual ~suborder_t() = default;

    virtual void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) = 0;
};

using suborder_list_t = std::vector<std::unique_ptr<suborder_t>>;

/// A suborder placed by a selector on the stage's track: 1 the first time, 2 the sixth, 3 the second, 4 the seventh,
/// 5 the third, 6 the fourth, 7 the ninth, 8 the ninth and a frame, anything else the start.
class timing_suborder_t : public suborder_t {
public:
    explicit timing_suborder_t(std::int32_t at) : selector(at) {}

    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) final;

    std::int32_t selector;

protected:
    virtual void body(Interface::interface_t& facade, const push_point_t& point) = 0;
};

/// The time that a selector names.
[[nodiscard]] double selected_time(std::int32_t selector, const timing_t& timing);

} // namespace velmora::battle::act
