#pragma once

#include "battle/act/part.h"
#include "klib/kdl_value.h"

#include <cstdint>
#include <memory>

/// Timed parts that move actors up and down: hit targets warp away or in, the user rises, falls onto the effect area
/// and hops home, or is tossed in place. What a unit carries along is set down on its cells first.
namespace velmora::battle::act {

class warp_t final : public part_t {
public:
    static constexpr std::int32_t warp_out = 1;
    static constexpr std::int32_t warp_in = 2;

    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    /// 1 out, 2 in; any other value does nothing.
    std::int32_t mode = 0;
};

class rise_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    /// Handed to the launch, which takes it as its rate.
    double rise_time = 1.0;
};

class fall_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    /// Handed to the subside, which takes it as its rate.
    double fall_time = 1.0;
    double pause = 0;
    double hop_time = 0.5;
    float hop_height = 1.0f;
};

class toss_t final : public part_t {
public:
    static std::shared_ptr<part_t> make(kdl_cursor_t& arguments, std::uint32_t flags);

    void emit(std::array<push_point_t, 2>& points, Interface::interface_t& facade, action_t& performance,
              double seconds, timing_t& timing, std::int32_t motion, bool skip) override;

    float height = 1.0f;
    double toss_time = 1.0;
    /// The share of the arc played: 1 up and down, 0.5 up only.
    double span = 1.0;
};

} // namespace velmora::battle::act
