#pragma once

#include "interface/actor/motion_math.h"
#include "interface/command.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>

/// The commands that carry an actor across the floor or through the air. Positions are world units, 5 to a cell;
/// heights are y, 0 on the floor; times are seconds of the stage's advance.
namespace velmora::Interface {

class sustained_move_actor_command_t : public sustained_actor_command_t {
protected:
    using sustained_actor_command_t::sustained_actor_command_t;
};

/// From where the actor stands to the centre of a cell. The unit's logical cell is the destination from the start.
/// A move that overruns its time leaves the overrun on the actor, and the actor's next move begins by catching it
/// up, so that a walk of many moves keeps its pace.
class horizontal_move_t : public sustained_move_actor_command_t, public advancer::node_t {
public:
    /// A negative duration is seconds per 5 units of distance.
    horizontal_move_t(implement_t* owner, gameid::UNIT_ID unit, math::point_t destination, double duration,
                      double exponent);

    void advance(const inputter::state_t& state) override;

    [[nodiscard]] double duration() const { return duration_; }
    /// Steps that catch up more than this lose the rest.
    static constexpr double longest_catch_up = 1.0 / 30;
    /// How long before its end a move asks the scene to keep advancing.
    static constexpr double early_lead = 0.1;
    static constexpr double boost_tail = 0.2;

protected:
    void begin(actor_t& actor) override;
    void end_with(actor_t* actor) override;

private:
    void step(actor_t& actor, double seconds);

    std::shared_ptr<std::int32_t> moving_token_;
    math::point_t destination_cell_;
    math::vec3_t start_;
    math::vec3_t destination_;
    double elapsed_ = 0;
    double early_point_;
    double duration_;
    double exponent_;
};

/// A horizontal move at an even pace.
class fly_t final : public horizontal_move_t {
public:
    /// A negative duration is 0.
    fly_t(implement_t* owner, gameid::UNIT_ID unit, math::point_t destination, double duration);
};

class animated_horizontal_move_t : public horizontal_move_t {
protected:
    using horizontal_move_t::horizontal_move_t;
};

/// A walk to a cell at seconds per cell, with the running motion.
class run_t final : public animated_horizontal_move_t {
public:
    /// A speed of 0 or less arrives at once.
    run_t(implement_t* owner, gameid::UNIT_ID unit, math::point_t destination, double seconds_per_cell);

    static constexpr std::int32_t motion_state = 111;
    /// A one-off run motion no longer than this plays once over the move.
    static constexpr double longest_one_off = 10.0;
    static constexpr double release_seconds = 0.1;

private:
    void begin(actor_t& actor) override;
    void end_with(actor_t* actor) override;

    std::shared_ptr<const void> run_handle_;
};

/// A height that goes from one value to another over a time, at a rate.
class vertical_move_t : public sustained_actor_command_t {
protected:
    vertical_move_t(implement_t* owner, gameid::UNIT_ID unit, double duration, double exponent, double rate, float from,
                    float to);

    /// True once the move is done.
    bool step(actor_t& actor, double seconds);
    virtual void on_height(actor_t& /*actor*/, float /*height*/) {}

private:
    double elapsed_ = 0;
    double duration_;
    double exponent_;
    double rate_;
    float from_;
    float to_;
};

/// Straight up out of the stage, from the floor to height 60.
class launch_t final : public vertical_move_t, public advancer::node_t {
public:
    launch_t(implement_t* owner, gameid::UNIT_ID unit, double rate);

    void advance(const inputter::state_t& state) override;

    /// sqrt(60) / sqrt(25) tenths of a second.
    static constexpr double duration = 0.1549193338482967;
    static constexpr float top = 60.0f;
};

/// A hop in place: the height follows 4 h w (1 - w) for w running from 0 to the span over the duration, so a span
/// of 1 comes back to the floor and 0.5 stays at the top.
class toss_t final : public sustained_actor_command_t, public advancer::node_t {
public:
    toss_t(implement_t* owner, gameid::UNIT_ID unit, float height, double span, double duration);

    void advance(const inputter::state_t& state) override;

private:
    double elapsed_ = 0;
    double duration_;
    double span_;
    parabola_t<double> curve_;
};

/// A fall under gravity, integrated in steps of 1/120 of scaled time, until the floor height. Each step adds g h to
/// the velocity and takes the velocity itself off the height.
class fall_t : public sustained_actor_command_t, public advancer::node_t {
public:
    void advance(const inputter::state_t& state) override;

    static constexpr double gravity = 9.80665;
    static constexpr double steps_per_second = 120;

protected:
    fall_t(implement_t* owner, gameid::UNIT_ID unit, float floor, double rate);

    virtual void on_height(actor_t& /*actor*/, float /*height*/) {}

private:
    float floor_;
    double velocity_ = 0;
    double accumulator_ = 0;
    double rate_;
};

/// Lands a raised unit on the floor.
class subside_t final : public fall_t {
public:
    subside_t(implement_t* owner, gameid::UNIT_ID unit, double rate);
};

/// Lets a unit fall through the floor; its shadow stays on the floor while it goes.
class drop_t final : public fall_t {
public:
    drop_t(implement_t* owner, gameid::UNIT_ID unit, double rate);

    static constexpr float bottom = -52.5f;

private:
    void on_height(actor_t& actor, float height) override;
    void end_with(actor_t* actor) override;

    std::shared_ptr<float> level_override_;
};

/// While the watched object lives, the actor grows with its height: by the target scale at the reference height,
/// by the root of the height's share below it. Then the scale goes back to 1.
class hiscale_t final : public sustained_actor_command_t, public advancer::node_t {
public:
    hiscale_t(implement_t* owner, gameid::UNIT_ID unit, std::weak_ptr<const void> watched, float height, float scale);

    void advance(const inputter::state_t& state) override;

private:
    std::weak_ptr<const void> watched_;
    float root_;
    float scale_;
};

[[nodiscard]] node_ptr make_fly(implement_t* owner, gameid::UNIT_ID unit, math::point_t destination, double duration);

} // namespace velmora::Interface
