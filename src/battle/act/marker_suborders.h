#pragma once

#include "battle/act/suborder.h"
#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

/// Suborders of an action that update the units' markers, the detection value, the scope panel and the floor map's
/// touched cells, and that start or end a hug, each at its moment of the performance.
namespace velmora::battle::act {

class scope_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::int32_t range = 0;
    std::weak_ptr<const void> watched;
    bool on = false;
};

class marker_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::set<gameid::UNIT_ID> units;
    /// At the second time instead of the seventh.
    bool early = false;
};

class marker_blind_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    bool blind = false;
};

class reset_marker_t final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    bool with_detect = false;
    std::int32_t detect = 0;
    std::set<gameid::UNIT_ID> units;
};

class update_marker_t final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    bool with_detect = false;
    std::int32_t detect = 0;
    bool floor_flag = false;
    /// Seconds after the ninth time; NaN updates at the second time.
    double delay = std::numeric_limits<double>::quiet_NaN();
};

/// Just before the second time: its moment is the next double towards 0.
class update_detect_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::int32_t detect = 0;
};

class hide_marker_t final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    std::weak_ptr<const void> target;
};

class begin_hug_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    gameid::UNIT_ID id = 0;
    gameid::UNIT_ID partner = 0;
    bool flag = false;
};

class end_hug_so final : public suborder_t {
public:
    void execute(Interface::interface_t& facade, action_t& performance, timing_t& timing) override;

    gameid::UNIT_ID id = 0;
    math::point_t cell;
    std::int32_t dir = 0;
};

/// The next double from the time towards 0: reached with the time's own point, never after it. 0 and NaN stay.
[[nodiscard]] double just_before(double seconds);
/// The point of the performance's stage track at the time; none while it does not play. A NaN time is 0.
[[nodiscard]] push_point_t moment_of(action_t& performance, double seconds);

} // namespace velmora::battle::act
