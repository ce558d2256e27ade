#pragma once

#include <cstdint>
#include <memory>

/// The small bases of the stage's figures and auras.
namespace velmora::Interface {

class actor_t;

/// A figure that the stage shows outside the battle's actors, as the camp does.
class puppet_t {
public:
    virtual ~puppet_t() = default;
    /// Opacity from 0 to 1.
    virtual void set_alpha(double alpha) = 0;
};

/// What an aura does each frame.
class aura_i {
public:
    virtual ~aura_i() = default;
    virtual void tick(double seconds) = 0;
};

class base_aura_t {};

/// An aura shown around an actor. The facade's argument of that name (`aura_t`) says which aura to show; this is what
/// shows it.
class actor_aura_t : public base_aura_t {
public:
    struct params_t {
        float a = 1;
        float b = 1;
    };

    /// Takes the actor's listed byte, 0 without an actor.
    actor_aura_t(const std::shared_ptr<actor_t>& actor, float size_base, float height_offset, params_t params);
    virtual ~actor_aura_t() = default;

    virtual void set_params(params_t params) { params_ = params; }

    [[nodiscard]] const std::weak_ptr<actor_t>& actor() const { return actor_; }
    [[nodiscard]] float size_base() const { return size_base_; }
    [[nodiscard]] float height_offset() const { return height_offset_; }
    [[nodiscard]] std::uint8_t listed() const { return listed_; }
    [[nodiscard]] params_t params() const { return params_; }

protected:
    /// Follows the actor to a new body: takes its listed byte again.
    void rebind_actor(const std::shared_ptr<actor_t>& actor);

private:
    std::weak_ptr<actor_t> actor_;
    float size_base_ = 0;
    float height_offset_ = 0;
    std::uint8_t listed_ = 0;
    params_t params_;
};

} // namespace velmora::Interface
