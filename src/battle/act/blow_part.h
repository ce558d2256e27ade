#pragma once

#include "battle/act/part.h"
#include "klib/kdl_value.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>

namespace velmora::battle::act {

/// Targets blown away: each flies from where the act found it to where the rules left it, or bumps against what
/// stopped it, and the units it crashes into are blown in turn when they are hit. The blow never asks for the measure
/// pass itself; when another part of its motion does, it works out the flights and lengthens the act by them.
class blow_t final : public part_t {
public:
    /// The reach of a bump in cells, and the factor of a flight's lead.
    static constexpr float bump_factor = 0.9f;
    /// Added after each flight.
    static constexpr double settle = 0.15;

    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void measure(Interface::interface_t& facade, action_t& performance, double seconds, timing_t& timing) override;
    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    /// The seconds of a flight from one cell to another.
    [[nodiscard]] double flight_time(math::point_t from, math::point_t to) const;
    /// The lead of a flight in a direction; none without one.
    [[nodiscard]] static double lead(std::int32_t direction);

    /// Seconds of flight a cell.
    double speed = 0;
    /// Blown units face their direction while they fly, and turn to it before a bump.
    bool turn = false;
    /// The flight time grows with the cube root of the distance.
    bool cube_root = false;
};

} // namespace velmora::battle::act
