#pragma once

#include "core/driver/node.h"
#include "core/node/advancer.h"
#include "core/node/state.h"
#include "data/game_id.h"

#include <functional>
#include <memory>
#include <set>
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

/// Lasts over frames, from its start until it finishes itself. A concrete command adds the node kinds through which
/// it is stepped (an advancer::node_t as its last base, at priority 0) and is entered into those containers of the
/// scene when it starts. Make one with make_command, so that a command dropped before it finishes still gets end():
/// a destructor of this base could not dispatch it.
class sustained_command_t : public command_t {
public:
    /// Runs end() now unless it has run: for whoever drops the command unfinished.
    void discard();
    [[nodiscard]] bool ended() const { return ended_; }

protected:
    explicit sustained_command_t(implement_t* owner);

    /// Enters the scene's containers of the kinds the command is.
    void on_start() override;
    /// Leaves them, then ends.
    void on_finish() override;
    /// Called exactly once: when the command finishes, or when it is dropped unfinished.
    virtual void end() {}
    /// Whether the stage that the command acts on is still there.
    [[nodiscard]] bool stage_alive() const { return owner() && !stage_life_.expired(); }

private:
    std::weak_ptr<const void> stage_life_;
    bool ended_ = false;
};

/// Makes a sustained command whose end() runs however it goes.
template <class Command, class... Args>
[[nodiscard]] std::shared_ptr<Command> make_command(Args&&... args) {
    return std::shared_ptr<Command>(new Command(std::forward<Args>(args)...), [](Command* command) {
        command->discard();
        delete command;
    });
}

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

/// A lasting command for one unit. It finds the unit's actor when it starts and keeps it weakly: without an actor it
/// finishes at once, and once the actor is gone it stops where it is. Its step runs with the scene's advancers, or,
/// attached to the body, inside each of the body's sub-steps so that it moves with the body's animation.
class sustained_actor_command_t : public sustained_command_t, public has_actor_t {
protected:
    sustained_actor_command_t(implement_t* owner, gameid::UNIT_ID unit, bool attach_to_body)
        : sustained_command_t(owner), has_actor_t(unit), attach_to_body_(attach_to_body) {}

    void on_start() final;
    void end() final;
    /// When the command starts with its actor.
    virtual void begin(actor_t& /*actor*/) {}
    /// When it ends: with its actor, or null when that is gone.
    virtual void end_with(actor_t* /*actor*/) {}

    /// The opening of every step: the actor, or null when nothing may move (the scene stands still, or the command
    /// has finished). Without an actor the command finishes. `any_frame` also steps while the scene stands still.
    [[nodiscard]] std::shared_ptr<actor_t> step_actor(const inputter::state_t& state, bool any_frame = false);
    /// The actor it started with; looked up by unit before the start.
    [[nodiscard]] std::shared_ptr<actor_t> current_actor();

private:
    std::weak_ptr<actor_t> actor_;
    bool attach_to_body_;
    bool started_ = false;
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

/// An empty driver node, which finishes at its first drive.
[[nodiscard]] std::shared_ptr<driver::dummy_t> make_dummy_node();
/// A set of units in one allocation, shared by the commands that read it.
[[nodiscard]] std::shared_ptr<const std::set<gameid::UNIT_ID>> make_unit_set(std::set<gameid::UNIT_ID>&& units);

/// A mixin of the commands that every unit predicate matches while they run (the facade's odd waits).
class matches_every_unit_t {
public:
    virtual ~matches_every_unit_t() = default;
};

} // namespace velmora::Interface
