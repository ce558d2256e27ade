// The one-shot commands on actors: each finds its actors when it runs, so that a command built before an actor came,
// or after it went, acts on what the stage holds then.

#include "interface/command.h"
#include "interface/implement.h"

namespace velmora::Interface {

void actor_callback_t::action() {
    if (!owner() || !action_) {
        return;
    }
    if (const std::shared_ptr<actor_t> actor = owner()->find_actor(unit())) {
        action_(*actor);
    }
}

void actors_callback_t::action() {
    if (!owner() || !action_) {
        return;
    }
    for (const gameid::UNIT_ID unit : units()) {
        if (const std::shared_ptr<actor_t> actor = owner()->find_actor(unit)) {
            action_(*actor);
        }
    }
}

void actor_block_callback_t::action() {
    if (!owner() || !action_) {
        return;
    }
    block_t actors;
    actors.reserve(units().size());
    for (const gameid::UNIT_ID unit : units()) {
        actors.push_back(owner()->find_actor(unit));
    }
    action_(actors);
}

} // namespace velmora::Interface
