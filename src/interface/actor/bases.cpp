/*
 * Holds an aura's actor weakly and keeps a copy of its listed byte, taken at construction and
 * again on a rebind, which leaves sizes and parameters alone.
 */
#include "interface/actor/bases.h"

#include "interface/actor/actor.h"

namespace velmora::Interface {

actor_aura_t::actor_aura_t(const std::shared_ptr<actor_t>& actor, float size_base, float height_offset, params_t params)
    : actor_(actor), size_base_(size_base), height_offset_(height_offset), listed_(actor ? actor->listed() : 0),
      params_(params) {}

void actor_aura_t::rebind_actor(const std::shared_ptr<actor_t>& actor) {
    actor_ = actor;
    listed_ = actor ? actor->listed() : 0;
}

} // namespace velmora::Interface
