#pragma once

#include "core/node/suicider.h"
#include "interface/actor/motion_math.h"
#include "interface/command.h"
#include "interface/motion_params.h"
#include "puppet/look.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace velmora::puppet {
class locater_t;
class puppet_t;
} // namespace velmora::puppet

/// The commands that lunge, hop, step back, exchange and trail an actor. Those that move capture where the actor is
/// on their first step, so one queued behind another starts where the other left the actor.
namespace velmora::Interface {

/// What the steps ask of stage parts that come with their own pieces; unset, each does nothing.
struct step_hooks_t {
    /// The executor of a counted move for the actor, held while a lunge runs; empty for another unit's.
    std::function<std::shared_ptr<const void>(const std::shared_ptr<warp_t>&, actor_t&)> warp_executor;
    /// A tinted puff of dust on the floor.
    std::function<void(math::vec3_t position, float size)> dust_puff;
};

[[nodiscard]] step_hooks_t& step_hooks();

/// Out to a target, waiting there until the hold ends, and back with an eased return.
class step_t final : public sustained_actor_command_t, public advancer::node_t {
public:
    step_t(implement_t* owner, gameid::UNIT_ID unit, const step_params_t& params);

    void advance(const inputter::state_t& state) override;

private:
    /// Takes the target body's point as the lunge's end, when that body is on the stage; false leaves the end as made.
    bool aim_at_body();

    std::optional<step_params_t::return_cell_t> return_cell_;
    std::optional<step_params_t::body_point_t> target_body_;
    math::vec3_t start_;
    math::vec3_t target_;
    math::vec3_t origin_;
    double go_elapsed_ = 0;
    double go_duration_;
    double back_elapsed_ = 0;
    double back_duration_;
    double hold_;
    parabola_t<float> go_hop_;
    parabola_t<float> back_hop_;
    std::shared_ptr<warp_t> warp_;
    std::shared_ptr<const void> warp_executor_;
    std::shared_ptr<std::int32_t> pause_token_;
};

/// A hop backwards to a point, facing away from it, then a turn to the final facing.
class stepback_t final : public sustained_actor_command_t, public advancer::node_t {
public:
    stepback_t(implement_t* owner, gameid::UNIT_ID unit, cell_point_t point, float facing, float lift, double seconds);

    void advance(const inputter::state_t& state) override;

private:
    math::vec3_t start_;
    math::vec3_t destination_;
    float facing_;
    double duration_;
    double elapsed_ = 0;
    parabola_t<float> hop_;
};

/// A straight move to a cell, with a hop or a trail of dust.
class move2_t final : public sustained_actor_command_t, public advancer::node_t {
public:
    move2_t(implement_t* owner, gameid::UNIT_ID unit, cell_t destination, std::int32_t final_direction, double seconds,
            bool dust, float hop_height);

    void advance(const inputter::state_t& state) override;

    static constexpr double dust_interval = 0.025;
    static constexpr float landing_puff = 6.0f;

private:
    void puff(math::vec3_t at, float size) const;

    math::vec3_t start_;
    math::vec3_t destination_;
    double elapsed_ = 0;
    double duration_;
    parabola_t<float> hop_;
    bool hops_;
    bool dust_;
    double dust_timer_ = dust_interval;
    std::int32_t final_direction_;
};

/// Out to a point, a hold there, and back to a cell, all linear.
class recipro_t final : public sustained_actor_command_t, public advancer::node_t {
public:
    recipro_t(implement_t* owner, gameid::UNIT_ID unit, cell_t home, cell_point_t point, double out_seconds,
              double hold_seconds, double back_seconds);

    void advance(const inputter::state_t& state) override;

private:
    math::vec3_t start_;
    math::vec3_t out_point_;
    math::vec3_t back_point_;
    double out_end_;
    double hold_end_;
    double back_end_;
    std::int32_t phase_ = 0;
    double elapsed_ = 0;
};

/// A hop onto a point of another actor's body, so that the actor's own point meets it.
class dynamic_t final : public sustained_actor_command_t, public advancer::node_t {
public:
    dynamic_t(implement_t* owner, gameid::UNIT_ID unit, const dynamic_params_t& params);

    void advance(const inputter::state_t& state) override;

private:
    void begin(actor_t& actor) override;
    void refit();

    std::weak_ptr<actor_t> target_;
    std::shared_ptr<puppet::locater_t> target_locator_;
    std::shared_ptr<puppet::locater_t> own_locator_;
    double elapsed_ = 0;
    double duration_;
    float height_;
    math::vec3_t start_;
    math::vec3_t destination_;
    /// The actor's position less its own point's; zero until a point is read.
    math::vec3_t offset_{0, 0, 0};
    parabola_t<float> hop_;
};

/// Half a circle around a centre to a point, fading in (one side) or out (the other), once the watched object ends.
/// The actor's logical position stays; only its body moves.
class swap_t final : public sustained_command_t, public advancer::node_t {
public:
    swap_t(implement_t* owner, const std::shared_ptr<actor_t>& actor, gameid::UNIT_ID unit, bool side,
           cell_point_t centre, cell_point_t point, std::weak_ptr<const void> watched, double seconds);

    void advance(const inputter::state_t& state) override;

    [[nodiscard]] gameid::UNIT_ID unit() const { return unit_; }

private:
    std::weak_ptr<const void> watched_;
    std::weak_ptr<actor_t> actor_;
    gameid::UNIT_ID unit_;
    float radius_;
    cell_point_t point_;
    cell_point_t centre_;
    double elapsed_ = 0;
    double duration_;
    double fade_from_;
    double fade_to_;
    std::shared_ptr<double> fade_;
    float start_angle_;
    float end_angle_;
    float angle_;
    bool resolve_;
};

/// Keeps the unit's commands waiting while the watched object lives, without moving the actor.
class unit_wait_t final : public sustained_actor_command_t, public advancer::node_t {
public:
    unit_wait_t(implement_t* owner, gameid::UNIT_ID unit, std::weak_ptr<const void> watched);

    void advance(const inputter::state_t& state) override;

private:
    std::weak_ptr<const void> watched_;
};

/// Leaves a fading copy of the actor's body every 0.025 s while the watched object lives.
class blur_t final : public sustained_actor_command_t, public advancer::node_t {
public:
    blur_t(implement_t* owner, gameid::UNIT_ID unit, std::weak_ptr<const void> watched);

    void advance(const inputter::state_t& state) override;

    static constexpr double interval = 0.025;

    /// One afterimage: three quarters opaque and bluish, gone in 0.3 s.
    class fadeout_t final : public advancer::node_t, public suicider::node_t {
    public:
        explicit fadeout_t(std::shared_ptr<puppet::puppet_t> copy);

        void advance(const inputter::state_t& state) override;

        [[nodiscard]] const std::shared_ptr<puppet::puppet_t>& copy() const { return copy_; }
        static constexpr double duration = 0.3;

    private:
        void apply(double p);

        std::shared_ptr<puppet::puppet_t> copy_;
        std::shared_ptr<double> alpha_;
        std::shared_ptr<puppet::color_factor_t> colour_;
        double elapsed_ = 0;
    };

private:
    std::weak_ptr<const void> watched_;
    double countdown_;
};

[[nodiscard]] node_ptr make_step(implement_t* owner, gameid::UNIT_ID unit, const step_params_t& params);
[[nodiscard]] node_ptr make_swap(implement_t* owner, const std::shared_ptr<actor_t>& actor, cell_point_t centre,
                                 cell_point_t point, std::weak_ptr<const void> watched, double seconds);

} // namespace velmora::Interface
