// The stage facade's commands on how actors look: shows and fades by anchor, new shapes, a trap's ignition, hugs,
// carried links, effects on a leaving actor, and the supporting characters shown beside the stage.

#include "core/scene/core.h"
#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "interface/actor/body.h"
#include "interface/actor/holders.h"
#include "interface/stage_facade.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velmora::Interface {
namespace {

/// A key's time is the seconds a full change takes; 0 is the fader's default pace and below 0 at once.
fade_when_t when_of(const fade_key_t& key) {
    // The type of the value returned carries the choice: a double is a duration, a bool is one of
    // the two special paces. The cast keeps a positive time, such as 0.5, on the double side.
    if (key.time > 0) {
        return static_cast<double>(key.time);
    }
    // Only 0 and below get here: -1 gives true, at once, and 0 gives false, the default pace.
    return key.time < 0;
}

/// Starts the effect as a stage effect, so that the stage's stops and fast-forwards apply to it.
void stage_effect_at(std::int32_t number, math::vec3_t point, stage_effects_t& kept) {
    // The flag is global, so its old value is put back afterwards instead of plain false; a caller
    // that had already set it keeps it set. It must be true before CreateEffectAt is called.
    const bool was = CEffect::StageFlag;
    CEffect::StageFlag = true;
    kept.keep(CreateEffectAt(number, point));
    CEffect::StageFlag = was;
}

} // namespace

// The anchor and both keys are copied into the node, since the references may be gone by the time
// it runs.
node_ptr stage_facade_t::show_actor(gameid::UNIT_ID unit, const watched_t& anchor, const fade_key_t& from,
                                    const fade_key_t& to, std::int32_t priority) {
    return on_actor(unit, [anchor, from, to, priority](actor_t& actor) {
        actor.show(anchor, when_of(from), when_of(to), priority);
    });
}

node_ptr stage_facade_t::fade_actor(gameid::UNIT_ID unit, const watched_t& anchor, const fade_key_t& from,
                                    const fade_key_t& to, std::int32_t priority, double alpha) {
    return on_actor(unit, [anchor, from, to, priority, alpha](actor_t& actor) {
        // The anchor may expire between building the node and running it. Leaving before
        // ensure_fader means a dead anchor starts no fade.
        if (anchor.expired()) {
            return;
        }
        actor.ensure_fader().start(anchor, priority, true, when_of(from), when_of(to), alpha);
    });
}

node_ptr stage_facade_t::modify_actor(gameid::UNIT_ID unit, const actor_shape_t& shape) {
    return on_actor(unit, [shape](actor_t& actor) {
        actor.transform(shape.record_id, shape.scale, shape.alpha, shape.marker_kind);
    });
}

node_ptr stage_facade_t::ignite_actor(gameid::UNIT_ID unit, bool on, bool reset_marker) {
    return on_actor(unit, [this, on, reset_marker](actor_t& actor) {
        // The marker is reset before the fade begins, and only on request; the fade follows either
        // way.
        if (reset_marker) {
            actor.marker().reset(*stage_);
        }
        actor.fade(on, false);
    });
}

node_ptr stage_facade_t::begin_hug(gameid::UNIT_ID unit, gameid::UNIT_ID partner, bool now) {
    return on_actor(unit, [this, partner, now](actor_t& actor) {
        // on_actor supplies only the first of the pair, so the partner is looked up here, when the
        // node runs. If the partner or the hook is missing, nothing happens.
        const std::shared_ptr<actor_t> other = stage_->find_actor(partner);
        if (other && actor_hooks().begin_hug) {
            actor_hooks().begin_hug(actor, *other, now);
        }
    });
}

node_ptr stage_facade_t::link_actors(std::vector<gameid::UNIT_ID> units) {
    // This copy must come before the move below, which empties the parameter. The callback needs
    // it because the block it receives no longer shows the order in which the units were named.
    const std::vector<gameid::UNIT_ID> named = units;
    return std::make_shared<actor_block_callback_t>(
        stage_.get(), std::move(units), [named](const actor_block_callback_t::block_t& block) {
            // A link needs a leader and a follower. This also keeps front() below from being
            // called on an empty list.
            if (named.size() < 2) {
                return;
            }
            // The block lists the actors by ascending unit; the leader is the first unit named.
            const auto actor_of = [&block](gameid::UNIT_ID unit) -> std::shared_ptr<actor_t> {
                // Entries of the block may be null, so each is tested before its unit is read.
                for (const std::shared_ptr<actor_t>& actor : block) {
                    if (actor && actor->unit() == unit) {
                        return actor;
                    }
                }
                return nullptr;
            };
            // For units named 7, 3, 5 the block lists 3, 5, 7; the search still makes 7 the
            // leader, which then links 3 and 5 in that order. If the leader is absent nobody takes
            // its place and no link is made.
            const std::shared_ptr<actor_t> leader = actor_of(named.front());
            if (!leader) {
                return;
            }
            for (auto unit = std::next(named.begin()); unit != named.end(); ++unit) {
                // An absent follower is passed over and the rest are still linked. The second test
                // keeps a leader named again, as in 7, 3, 7, from being linked to itself.
                if (const std::shared_ptr<actor_t> follower = actor_of(*unit); follower && follower != leader) {
                    leader->connect_bogey(*follower);
                }
            }
        });
}

node_ptr stage_facade_t::end_hug(gameid::UNIT_ID unit) {
    return on_actor(unit, [](actor_t& actor) {
        // An actor that is not clinging is left alone, so the command does no harm when no hug is
        // under way.
        if (actor.is_clinging() && actor_hooks().release_hug) {
            actor_hooks().release_hug(actor);
        }
    });
}

node_ptr stage_facade_t::hold_attachments(gameid::UNIT_ID unit, const watched_t& token, std::int32_t lists) {
    return on_actor(
        unit, [token, lists](actor_t& actor) { actor.notify_bogeys(token, static_cast<std::uint32_t>(lists) & 3u); });
}

node_ptr stage_facade_t::erase_effect(gameid::UNIT_ID unit, std::int32_t effect) {
    return on_actor(unit, [this, effect](actor_t& actor) {
        // The position is read when the node runs and passed as a plain point, so the effect does
        // not depend on the actor staying on the stage.
        stage_effect_at(effect, *actor.draw_position(), stage_->stage_effects());
    });
}

// Supporting characters.

node_ptr stage_facade_t::satellite(gameid::RACE_ID race, math::vec3_t position, float heading,
                                   const std::string& animation, std::int32_t face, double t1, double t2, double t3) {
    return std::make_shared<callback_t>(stage_.get(), [this, race, position, heading, animation, face, t1, t2, t3] {
        const actorinf_t* record = find_actorinf(static_cast<std::int32_t>(race));
        // Both are tested before the body is made, so none is built without a cockpit to show it.
        if (!record || !cockpit_) {
            return;
        }
        const body_ptr body = make_body(layer_, *record, 1, 1.0f, 1.0f, 0, true).body;
        if (!body) {
            return;
        }
        puppet::implement_t& shown = body->implementation();
        // Place and heading are set before the animation starts and before the cockpit is given
        // the body to fade in.
        shown.position = position;
        shown.yaw = heading;
        static_cast<void>(shown.play(animation, face, false, t1 != 0, 0));
        // Entries only watch their bodies and do not keep them alive. The ones whose body is gone
        // are cleared here, when the next character is shown, so other readers of the list must
        // expect expired entries.
        std::erase_if(satellites_, [](const satellite_t& entry) { return entry.body.expired(); });
        satellites_.push_back({race, body->shared_implementation()});
        cockpit_->fade_satellite(body->shared_implementation(), t1, t2, t3);
    });
}

// Searches from the newest entry back, so when a race was shown twice the later body wins. If that
// one is gone, an older living one is still found. The shared pointer returned keeps the body
// alive while the caller works on it.
std::shared_ptr<puppet::implement_t> stage_facade_t::shown_satellite(gameid::RACE_ID race) {
    for (auto entry = satellites_.rbegin(); entry != satellites_.rend(); ++entry) {
        if (entry->race == race) {
            if (std::shared_ptr<puppet::implement_t> body = entry->body.lock()) {
                return body;
            }
        }
    }
    return nullptr;
}

node_ptr stage_facade_t::face_satellite(gameid::RACE_ID race, float heading) {
    return std::make_shared<callback_t>(stage_.get(), [this, race, heading] {
        if (const std::shared_ptr<puppet::implement_t> body = shown_satellite(race)) {
            body->yaw = heading;
            // Must follow the change of yaw, so that the refresh works with the new heading.
            body->refresh();
        }
    });
}

node_ptr stage_facade_t::satellite_motion(gameid::RACE_ID race, const std::string& name, std::int32_t priority,
                                          const watched_t& token) {
    return std::make_shared<callback_t>(stage_.get(), [this, race, name, priority, token] {
        const std::shared_ptr<puppet::implement_t> body = shown_satellite(race);
        // An expired token is refused before the pose is requested, because the watcher below ties
        // the request to that token.
        if (!body || name.empty() || token.expired()) {
            return;
        }
        std::shared_ptr<puppet::pose_request_t> pose = body->push_pose_request(name, 0, true, true, priority, false);
        if (pose) {
            make_watcher_1(*core_, token, std::move(pose));
        }
    });
}

std::vector<gameid::RACE_ID> stage_facade_t::shown_satellites() {
    std::vector<gameid::RACE_ID> races;
    for (const satellite_t& entry : satellites_) {
        // Gives each race once, in the order of its oldest living entry: living entries of 4, 9, 4
        // give 4, 9.
        if (!entry.body.expired() && std::ranges::find(races, entry.race) == races.end()) {
            races.push_back(entry.race);
        }
    }
    return races;
}

} // namespace velmora::Interface
