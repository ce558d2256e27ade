#pragma once

#include "core/driver/node.h"
#include "core/node/advancer.h"
#include "data/game_id.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

/// Presentation commands: everything that the battle shows or plays reaches the stage as one of these. The facade
/// builds them; a driver container starts them, and what is pushed onto a command starts when it finishes.
namespace velmora::Interface {

class actor_t;
class implement_t;

using node_ptr = std::shared_ptr<driver::node_t>;

/// The base of every command. The owner is the stage that the command acts on; null for a stage-less recorder.
class command_t : public driver::node_t {
public:
    [[nodiscard]] implement_t* owner() const { return owner_; }

protected:
    explicit command_t(implement_t* owner) : owner_(owner) {}

private:
    implement_t* owner_;
};

/// Does its one piece of work when started, and finishes at once.
class moment_command_t : public command_t {
protected:
    using command_t::command_t;

    void on_start() final;
    virtual void action() = 0;
};

/// Lasts over frames: from its start until it finishes it is stepped with the scene's advancers, at priority 0. A
/// command that is dropped before it finishes still gets end(), which a destructor of this base could not dispatch.
class sustained_command_t : public command_t, public advancer::node_t {
public:
    /// Called once: from on_finish, or by whoever drops the command unfinished.
    virtual void end() {}

protected:
    explicit sustained_command_t(implement_t* owner) : command_t(owner), advancer::node_t(0) {}

    void on_start() override;
    void on_finish() override;
};

/// A command about one unit, found by a run-time type test.
class has_actor_t {
public:
    explicit has_actor_t(gameid::UNIT_ID unit) : unit_(unit) {}
    virtual ~has_actor_t() = default;

    [[nodiscard]] gameid::UNIT_ID unit() const { return unit_; }

private:
    gameid::UNIT_ID unit_;
};

/// A command about several units, kept ascending and without repeats.
class has_actors_t {
public:
    explicit has_actors_t(std::vector<gameid::UNIT_ID> units);
    virtual ~has_actors_t() = default;

    [[nodiscard]] const std::vector<gameid::UNIT_ID>& units() const { return units_; }
    [[nodiscard]] bool concerns(gameid::UNIT_ID unit) const;

private:
    std::vector<gameid::UNIT_ID> units_;
};

class callback_t final : public moment_command_t {
public:
    callback_t(implement_t* owner, std::function<void()> action)
        : moment_command_t(owner), action_(std::move(action)) {}

private:
    void action() override;

    std::function<void()> action_;
};

class moment_actor_command_t : public moment_command_t, public has_actor_t {
protected:
    moment_actor_command_t(implement_t* owner, gameid::UNIT_ID unit) : moment_command_t(owner), has_actor_t(unit) {}
};

/// Calls the function with the unit's actor; does nothing when the unit has none.
class actor_callback_t final : public moment_actor_command_t {
public:
    actor_callback_t(implement_t* owner, gameid::UNIT_ID unit, std::function<void(actor_t&)> action)
        : moment_actor_command_t(owner, unit), action_(std::move(action)) {}

private:
    void action() override;

    std::function<void(actor_t&)> action_;
};

/// Calls the function with each unit's actor in ascending order of the units, skipping those without one.
class actors_callback_t final : public moment_command_t, public has_actors_t {
public:
    actors_callback_t(implement_t* owner, std::vector<gameid::UNIT_ID> units, std::function<void(actor_t&)> action)
        : moment_command_t(owner), has_actors_t(std::move(units)), action_(std::move(action)) {}

private:
    void action() override;

    std::function<void(actor_t&)> action_;
};

/// Calls the function once with all the units' actors, an empty pointer standing for a unit without one.
class actor_block_callback_t final : public moment_command_t, public has_actors_t {
public:
    using block_t = std::vector<std::shared_ptr<actor_t>>;

    actor_block_callback_t(implement_t* owner, std::vector<gameid::UNIT_ID> units,
                           std::function<void(const block_t&)> action)
        : moment_command_t(owner), has_actors_t(std::move(units)), action_(std::move(action)) {}

private:
    void action() override;

    std::function<void(const block_t&)> action_;
};

class sustained_actor_command_t : public sustained_command_t, public has_actor_t {
protected:
    sustained_actor_command_t(implement_t* owner, gameid::UNIT_ID unit)
        : sustained_command_t(owner), has_actor_t(unit) {}
};

/// Selects the commands that concern a unit, for the joins of a driver container: a command about the unit, or one
/// that stands for every unit while it runs.
class is_actor_t {
public:
    explicit is_actor_t(gameid::UNIT_ID unit) : unit_(unit) {}
    bool operator()(const driver::node_t& node) const;

private:
    gameid::UNIT_ID unit_;
};

/// The same for any of several units.
class is_actors_t {
public:
    explicit is_actors_t(std::vector<gameid::UNIT_ID> units);
    bool operator()(const driver::node_t& node) const;

private:
    std::vector<gameid::UNIT_ID> units_;
};

/// A mixin of the commands that every unit predicate matches while they run (the facade's odd waits).
class matches_every_unit_t {
public:
    virtual ~matches_every_unit_t() = default;
};

} // namespace velmora::Interface
