// The stage facade's commands on actors: making and removing them, their motions and moves, where they stand and
// which way they face, what they show and what they keep. Each command captures its arguments when it is built and
// finds the actor when it runs; a unit without an actor then does nothing.

#include "core/driver/container.h"
#include "core/scene/core.h"
#include "data/random/draws.h"
#include "device/d3d/app.h"
#include "device/sound/game_sound.h"
#include "effect/classes/charm_dust.h"
#include "effect/effect.h"
#include "foundation/util/grid.h"
#include "interface/actor/auras.h"
#include "interface/actor/conditions.h"
#include "interface/actor/footer.h"
#include "interface/actor/holders.h"
#include "interface/actor/motion_math.h"
#include "interface/actor/steps.h"
#include "interface/stage_facade.h"
#include "stratum/stratum.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace velmora::Interface {
namespace {

// Builds nodes that change one unit's actor, mostly by wrapping a lambda through on_actor(). Work
// on the stage as a whole uses a plain callback node, and work on several actors uses a node that
// takes a list of units. Moves that last some time are built by the stage itself, and swap_block()
// and actor_chain() push further nodes onto the stage's driver when they run. Queries such as
// project() and motion_length() answer at once. Motions share one slot for an end object, held by
// the actor until the next motion command replaces it.
constexpr float one_degree = 0.017453292f;

/// One degree, up in the lower-left and upper-right quarters of the window and down in the other two.
float lean_of(const actor_t& actor) {
    // Without an app there is no view to place the actor in, so the lean falls back to the
    // downward one.
    const D3DApp* app = D3DApp::instance();
    if (!app) {
        return -one_degree;
    }
    // The transform gives homogeneous window coordinates, so x and y are divided by w; the
    // viewport's origin is then taken off to measure from its own corner.
    const math::vec4_t at = math::transform(*actor.draw_position(), app->view_data.world_to_screen);
    const math::viewport_t& view = app->kept.viewport;
    const float x = at.x / at.w - static_cast<float>(view.x);
    const float y = at.y / at.w - static_cast<float>(view.y);
    const bool right = x >= static_cast<float>(view.width) * 0.5f;
    const bool lower = y >= static_cast<float>(view.height) * 0.5f;
    // The sign is positive when just one of the two holds. In a 1280 by 720 viewport, (900, 200)
    // is right but not lower and gives plus one degree; (900, 500) is both and gives minus. The
    // exact centre counts as right and lower, so it gives minus too.
    return right != lower ? one_degree : -one_degree;
}

/// Where the actor's body stands, in cells.
cell_point_t floor_cell_of(const actor_t& actor) {
    // Reads the body's position, not the marker's cell, so the result can lie between cells while
    // the actor is on its way.
    const math::vec3_t at = actor.body_implementation().position;
    const floor_grid_size_t& grid = floor_grid_size();
    return {world_to_grid_axis(at.x, grid.width, false), world_to_grid_axis(at.z, grid.height, true)};
}

// Callers still record the start facing when this is false; just the body's own yaw and pitch are
// left as they are.
bool body_follows_facing(const actor_t& actor) {
    return !actor.record()->has(actor_flag_t::fixed_yaw) && !actor.is_clinging();
}

/// Keeps the end object with the actor's current motion, in place of the last one's.
void replace_end_object(actor_t& actor, const held_t& end_object) {
    // Clearing the list destroys the old callbacks and with them their references to the last
    // motion's end object, which also happens when the new end object is null.
    actor.motion_end_callbacks.clear();
    if (end_object) {
        // The lambda does nothing when called. Its capture is the point: the object is held for as
        // long as the callback stays in the list.
        actor.motion_end_callbacks.emplace_back([end_object] {});
    }
}

} // namespace

// The action runs later than this call, so it must own what it uses: capture by value, never by
// reference to the builder's arguments.
node_ptr stage_facade_t::on_actor(gameid::UNIT_ID unit, std::function<void(actor_t&)> action) {
    return std::make_shared<actor_callback_t>(stage_.get(), unit, std::move(action));
}

// Actors on the stage.

node_ptr stage_facade_t::add_actor(std::shared_ptr<const unit_actor_init_t> request) {
    // A plain callback is used because the unit has no actor yet for on_actor() to find. The
    // captured request stays alive until the node is gone.
    return std::make_shared<callback_t>(stage_.get(), [this, request = std::move(request)] {
        const std::shared_ptr<actor_t> actor = stage_->add_actor(request.get());
        // No actor may come back, and then there is nobody to give the stopped time's holder to.
        if (actor) {
            hand_world_holder(*actor);
        }
    });
}

node_ptr stage_facade_t::erase_actor(gameid::UNIT_ID unit) {
    return std::make_shared<callback_t>(stage_.get(), [this, unit] { stage_->erase_actor(unit); });
}

node_ptr stage_facade_t::time_alpha(gameid::UNIT_ID unit, double a, double b, double c, double d) {
    return on_actor(unit, [a, b, c, d](actor_t& actor) { actor.time_alpha(a, b, c, d); });
}

node_ptr stage_facade_t::set_cell(gameid::UNIT_ID unit, cell_t cell) {
    return on_actor(unit, [cell](actor_t& actor) {
        const math::vec3_t at = cell_world(cell);
        // NaN marks a cell without a place in the world. The test comes before both setters, so
        // the marker's cell and the position change together or not at all.
        if (std::isnan(at.x) || std::isnan(at.z)) {
            return;
        }
        actor.set_marker_cell(cell);
        // The actor's height is kept; set_cell_height() is the command that sets it along with the
        // place.
        actor.set_position({at.x, actor.position()->y, at.z});
    });
}

node_ptr stage_facade_t::place_actor(gameid::UNIT_ID unit, bool beside, cell_point_t cell) {
    return on_actor(unit, [beside, cell](actor_t& actor) { actor.place(beside, {cell.x, cell.y}); });
}

node_ptr stage_facade_t::set_cell_height(gameid::UNIT_ID unit, cell_point_t point, float height) {
    return on_actor(unit, [point, height](actor_t& actor) {
        const math::vec3_t at = cell_point_world(point.x, point.y);
        // Here a NaN height means the ground, 0, whereas set_height() takes NaN as leave it alone.
        const float y = std::isnan(height) ? 0.0f : height;
        if (std::isnan(at.x) || std::isnan(at.z)) {
            return;
        }
        // The bookkeeping cell is the point rounded half to even.
        const auto round = [](float v) {
            // Converting NaN to an integer is undefined in C++, hence the separate value. The
            // position keeps the fraction while the marker does not: point (2.5, 3.5) stands
            // between cells but is booked as cell (2, 4).
            return std::isnan(v) ? INT_MIN : static_cast<std::int32_t>(std::nearbyint(v));
        };
        actor.set_marker_cell({round(point.x), round(point.y)});
        actor.set_position({at.x, y, at.z});
    });
}

node_ptr stage_facade_t::displace_actor(gameid::UNIT_ID unit, bool on, cell_point_t cell) {
    return on_actor(unit, [on, cell](actor_t& actor) { actor.displace(on, {cell.x, cell.y}); });
}

node_ptr stage_facade_t::displace_twice(std::vector<gameid::UNIT_ID> units, cell_point_t cell) {
    // The counter is shared so that copies of the lambda count together. It counts the actors the
    // action is run on: the first is displaced, the second has its displacement taken off, and
    // later ones are untouched. It is not reset, so the node is good for one run.
    auto calls = std::make_shared<int>(0);
    return std::make_shared<actors_callback_t>(stage_.get(), std::move(units), [calls, cell](actor_t& actor) {
        switch ((*calls)++) {
        case 0: actor.displace(true, {cell.x, cell.y}); break;
        case 1: actor.displace(false, {}); break;
        default: break;
        }
    });
}

node_ptr stage_facade_t::set_height(gameid::UNIT_ID unit, float height) {
    return on_actor(unit, [height](actor_t& actor) {
        // NaN leaves the actor where it is.
        if (std::isnan(height)) {
            return;
        }
        const math::vec3_t at = *actor.position();
        actor.set_position({at.x, height, at.z});
    });
}

// The direction becomes a yaw when the command is built, and face_angle() does the rest.
node_ptr stage_facade_t::turn_actor(gameid::UNIT_ID unit, std::int32_t direction, bool lean, bool now) {
    return face_angle(unit, lean, now, yaw_of_direction(direction));
}

node_ptr stage_facade_t::face_angle(gameid::UNIT_ID unit, bool lean, bool now, float facing) {
    return on_actor(unit, [facing, lean, now](actor_t& actor) {
        puppet::implement_t& body = actor.body_implementation();
        // The lean is handled before the NaN test on the facing, so a NaN facing still allows a
        // command that leans alone. The start yaw is passed back unchanged, because the setter
        // takes both angles.
        if (lean) {
            const float pitch = lean_of(actor);
            actor.set_start_facing(actor.start_yaw(), pitch);
            if (body_follows_facing(actor)) {
                body.pitch = pitch;
                if (now) {
                    body.refresh();
                }
            }
        }
        if (std::isnan(facing)) {
            return;
        }
        // start_pitch() already holds the new lean if one was set above, so this call does not
        // undo it.
        actor.set_start_facing(facing, actor.start_pitch());
        if (body_follows_facing(actor)) {
            // The start facing is stored without the base yaw, which is added for the body alone.
            // With a facing of 1.0 and a base yaw of 0.5, the start yaw is 1.0 and the body's is
            // 1.5.
            body.yaw = facing + actor.base_yaw();
            if (now) {
                body.refresh();
            }
        }
    });
}

node_ptr stage_facade_t::raise_dust(gameid::UNIT_ID unit, std::int32_t size) {
    return on_actor(unit, [size](actor_t& actor) {
        constexpr float cell = 5.0f;
        const math::vec3_t p = *actor.position();
        const auto n = static_cast<float>(size);
        // With a cell of 5 units the spread comes to the size itself. Size 2 gives a spread of 2,
        // puffs of 20, and two groups of four raised by 2 and 4; the distances back, 3.3 and 6.65,
        // do not grow with the size.
        const float spread = n * cell * 0.2f;
        const float puff = n * 10.0f;
        // The puffs are stage effects: they stand still while the stage does.
        const bool was = std::exchange(CEffect::StageFlag, true);
        for (const auto& [rise, back] : {std::pair{spread, 3.3f}, std::pair{n * cell * 0.4f, 6.65f}}) {
            for (int i = 0; i < 4; ++i) {
                // The two draws are separate statements because C++ leaves the order of evaluating
                // function arguments open, and swapping them would change which number goes to
                // which axis.
                const float u = random_range(-spread, spread);
                const float v = random_range(-spread, spread);
                efEffect::SpawnDustPuffTinted({p.x + u, p.y + rise + v, p.z - back}, puff);
            }
        }
        static_cast<void>(sound::play(u"sc113", 1.0f, 0.0f));
        // The earlier value is put back, not false, so a caller that had the flag on keeps it. An
        // early return added above would have to restore it as well.
        CEffect::StageFlag = was;
    });
}

node_ptr stage_facade_t::scale_actor(gameid::UNIT_ID unit, float scale, double seconds) {
    return on_actor(unit, [scale, seconds](actor_t& actor) { actor.scale(scale, seconds); });
}

// The command holds its own reference to the object until the node is destroyed, in addition to
// what the actor keeps.
node_ptr stage_facade_t::keep_with_actor(gameid::UNIT_ID unit, held_t object) {
    return on_actor(unit, [object = std::move(object)](actor_t& actor) {
        if (object) {
            actor.keep(object);
        }
    });
}

node_ptr stage_facade_t::watch_with_actor(gameid::UNIT_ID unit, const watched_t& watched) {
    return on_actor(unit, [watched](actor_t& actor) {
        // The watched object may have ended between building and running the command, and then
        // nothing is listed.
        if (watched.expired()) {
            return;
        }
        auto& list = actor.marker().watch_list;
        // Trims expired entries from the tail alone, which is cheap but leaves those in front of a
        // live one. A list of live, expired, expired becomes live, new; a list of expired, live
        // keeps both and gains the new one.
        while (!list.empty() && list.back().expired()) {
            list.pop_back();
        }
        list.push_back(watched);
    });
}

node_ptr stage_facade_t::preload(std::vector<std::int32_t> puppet_ids) {
    return std::make_shared<callback_t>(stage_.get(),
                                        [this, ids = std::move(puppet_ids)] { stage_->preload_all(ids); });
}

// The result shares ownership of the loaders and the bodies' resources, so a caller that holds it
// keeps them loaded even after the stage has gone.
std::vector<std::shared_ptr<const void>> stage_facade_t::resources() const {
    std::vector<std::shared_ptr<const void>> resources = kept_loaders_;
    std::vector<std::shared_ptr<const void>> bodies = stage_->resources();
    resources.insert(resources.end(), std::make_move_iterator(bodies.begin()), std::make_move_iterator(bodies.end()));
    return resources;
}

// Motions of an actor.

node_ptr stage_facade_t::motion(gameid::UNIT_ID unit, const std::string& name, bool play, held_t end_object,
                                std::int32_t priority, double time) {
    return on_actor(unit, [name, play, end_object = std::move(end_object), priority, time](actor_t& actor) {
        // Without a body or a name nothing is played, yet the end object below is still replaced.
        // An empty name thus releases the last motion's object without starting another.
        if (actor.body() && !name.empty()) {
            static_cast<void>(actor.body_implementation().play(name, priority, true, play, time));
        }
        replace_end_object(actor, end_object);
    });
}

node_ptr stage_facade_t::watched_motion(gameid::UNIT_ID unit, std::int32_t index, const watched_t& watched,
                                        held_t end_object, bool allow_duplicates) {
    return on_actor(unit, [this, index, watched, end_object = std::move(end_object), allow_duplicates](actor_t& actor) {
        const auto& motion_of = actor_hooks().motion_of;
        // The hook may be unset or know no such index; both end as an empty row, and no pose is
        // requested.
        const std::optional<motion_entry_t> row = motion_of ? motion_of(index) : std::nullopt;
        // An expired watched object also stops the request, since nothing would be left to tie the
        // pose to. The end object is replaced regardless.
        if (actor.body() && row && !row->name.empty() && !watched.expired()) {
            std::shared_ptr<puppet::pose_request_t> handle = actor.body_implementation().push_pose_request(
                row->name, static_cast<std::uint32_t>(index), false, allow_duplicates, row->priority, row->keep);
            if (handle) {
                // The handle is moved into a watcher on the watched object; the facade keeps no
                // copy of it.
                make_watcher_1(*core_, watched, std::move(handle));
            }
        }
        replace_end_object(actor, end_object);
    });
}

// Leaves the motion's end object in place: this command does not touch motion_end_callbacks, so
// the object waits for the next motion command.
node_ptr stage_facade_t::stop_motion(gameid::UNIT_ID unit) {
    return on_actor(unit, [](actor_t& actor) {
        if (actor.body()) {
            actor.body_implementation().stop_kept_play();
        }
    });
}

// Answers at once and is no command, so it reflects the stage at the time of the call and not when
// a node built beside it runs.
double stage_facade_t::motion_length(gameid::UNIT_ID unit, std::int32_t index) {
    return stage_->motion_length(unit, index);
}

node_ptr stage_facade_t::run(gameid::UNIT_ID unit, cell_t destination, double seconds_per_cell) {
    return stage_->run(unit, destination, seconds_per_cell);
}

node_ptr stage_facade_t::fly(gameid::UNIT_ID unit, cell_t destination, double seconds) {
    return stage_->fly(unit, destination, seconds);
}

node_ptr stage_facade_t::toss(gameid::UNIT_ID unit, float height, double seconds, double span) {
    return stage_->toss(unit, height, seconds, span);
}

node_ptr stage_facade_t::launch(gameid::UNIT_ID unit, double rate) {
    return stage_->launch(unit, rate);
}

node_ptr stage_facade_t::subside(gameid::UNIT_ID unit, double rate) {
    return stage_->subside(unit, rate);
}

node_ptr stage_facade_t::drop(gameid::UNIT_ID unit, double rate) {
    return stage_->drop(unit, rate);
}

node_ptr stage_facade_t::stepback(gameid::UNIT_ID unit, cell_point_t point, std::int32_t direction, float lift,
                                  double seconds) {
    return stage_->stepback(unit, point, direction, lift, seconds);
}

node_ptr stage_facade_t::step(gameid::UNIT_ID unit, const step_params_t& params) {
    return stage_->step(unit, params);
}

node_ptr stage_facade_t::move2(gameid::UNIT_ID unit, cell_t destination, std::int32_t final_direction, double seconds,
                               bool dust, float hop_height) {
    return stage_->move2(unit, destination, final_direction, seconds, dust, hop_height);
}

node_ptr stage_facade_t::recipro(gameid::UNIT_ID unit, cell_t home, cell_point_t point, double out_seconds,
                                 double hold_seconds, double back_seconds) {
    return stage_->recipro(unit, home, point, out_seconds, hold_seconds, back_seconds);
}

node_ptr stage_facade_t::dynamic(gameid::UNIT_ID unit, const dynamic_params_t& params) {
    return stage_->dynamic(unit, params);
}

node_ptr stage_facade_t::blur(gameid::UNIT_ID unit, const watched_t& watched) {
    return stage_->blur(unit, watched);
}

node_ptr stage_facade_t::hiscale(gameid::UNIT_ID unit, const watched_t& watched, float top_height, float top_scale) {
    return stage_->hiscale(unit, watched, top_height, top_scale);
}

node_ptr stage_facade_t::swap(gameid::UNIT_ID unit, bool side, cell_point_t destination, const watched_t& watched,
                              double seconds) {
    return stage_->swap(unit, side, destination, watched, seconds);
}

node_ptr stage_facade_t::swap_block(gameid::UNIT_ID first, gameid::UNIT_ID second, cell_point_t destination,
                                    const watched_t& watched, double seconds) {
    const std::vector<gameid::UNIT_ID> units{first, second};
    // Both actors are needed in the same call, which on_actor() cannot give, so the block callback
    // hands them over together.
    return std::make_shared<actor_block_callback_t>(
        stage_.get(), units,
        [this, first, second, destination, watched, seconds](const actor_block_callback_t::block_t& block) {
            // If either actor is missing neither moves, so one is never sent into a place the
            // other has not left.
            if (block.size() != 2 || !block[0] || !block[1]) {
                return;
            }
            // The block lists the actors by unit; the first unit given is the one that goes to the destination.
            const std::shared_ptr<actor_t>& a = block[first < second ? 0 : 1];
            // With first 7 and second 4 the block holds the actor of 4 and then that of 7, so a is
            // block[1] and b is block[0].
            const std::shared_ptr<actor_t>& b = block[first < second ? 1 : 0];
            // Both starting points are read before either swap is pushed, as the second swap ends
            // where the first actor stood.
            const cell_point_t from = floor_cell_of(*a);
            const cell_point_t to = floor_cell_of(*b);
            const auto midpoint = [](cell_point_t p, cell_point_t q) {
                return cell_point_t{(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f};
            };
            // With a at (2, 3), b at (4, 3) and destination (4, 3), a gets midpoint (3, 3) and end
            // (4, 3), and b gets midpoint (3, 3) and end (2, 3). The end of a is the given
            // destination, which need not be where b stands.
            stage_->driver()->push(
                make_swap(stage_.get(), a, midpoint(from, destination), destination, watched, seconds));
            stage_->driver()->push(make_swap(stage_.get(), b, midpoint(from, to), from, watched, seconds));
        });
}

// What an actor shows.

node_ptr stage_facade_t::footer_hp(gameid::UNIT_ID unit, double current, double maximum, std::int32_t mode) {
    return on_actor(unit, [current, maximum, mode](actor_t& actor) { actor.footer_hp(current, maximum, mode); });
}

node_ptr stage_facade_t::footer_text(gameid::UNIT_ID unit, const std::u16string& text) {
    return on_actor(unit, [text](actor_t& actor) { actor.footer_text(text); });
}

node_ptr stage_facade_t::footer_text_hp(gameid::UNIT_ID unit, const std::u16string& text, std::int32_t mode,
                                        double current, double maximum) {
    return on_actor(unit,
                    [text, mode, current, maximum](actor_t& actor) { actor.footer(text, mode, current, maximum); });
}

node_ptr stage_facade_t::actor_condition(gameid::UNIT_ID unit, const std::vector<std::int32_t>& icons,
                                         const std::vector<aura_t>& auras) {
    // The auras are flattened to kind, a and b in their given order while the command is built, so
    // the caller's vector need not outlive this call.
    std::vector<std::tuple<std::int32_t, float, float>> listed;
    listed.reserve(auras.size());
    for (const aura_t& aura : auras) {
        listed.emplace_back(aura.kind, aura.a, aura.b);
    }
    return on_actor(unit, [icons, listed = std::move(listed)](actor_t& actor) { actor.set_conditions(icons, listed); });
}

node_ptr stage_facade_t::set_passive(gameid::UNIT_ID unit, std::int32_t passive, bool on, bool restart) {
    return on_actor(unit, [passive, on, restart](actor_t& actor) { actor.set_passive(passive, on, restart); });
}

node_ptr stage_facade_t::actor_marks(gameid::UNIT_ID unit, std::vector<std::int32_t> icons) {
    return on_actor(unit, [icons = std::move(icons)](actor_t& actor) { actor.set_marks(icons); });
}

node_ptr stage_facade_t::actor_chain(gameid::UNIT_ID unit, node_ptr node,
                                     std::shared_ptr<actor_chain_record_t> record) {
    // A dummy stands in for a missing node, so callers can chain the result without testing it.
    if (!node) {
        return std::make_shared<driver::dummy_t>();
    }
    return on_actor(unit, [this, node = std::move(node), record = std::move(record)](actor_t& actor) mutable {
        // Without a record, or when the record yields no target for this actor, nothing is pushed
        // and the node stays with this command.
        const std::shared_ptr<const void> target = record ? actor_chain_target(*record, actor) : nullptr;
        if (!target) {
            return;
        }
        // The wait comes first and the release is chained behind it. The wait takes a weak
        // reference, so the local target does not prolong what is waited for. The node is moved
        // out, which is why the lambda is mutable and meant to run once.
        stage_->driver()->push(stage_->wait_watch(target))->push(stage_->release(std::move(node)));
    });
}

node_ptr stage_facade_t::change_aura(gameid::UNIT_ID unit, const aura_t& aura, bool on) {
    return on_actor(unit, [aura, on](actor_t& actor) { actor.apply_aura(aura.kind, aura.a, aura.b, on); });
}

node_ptr stage_facade_t::marker(std::shared_ptr<const unit_set_t> marked) {
    // A null set is treated as an empty one, so it marks no unit.
    return std::make_shared<callback_t>(
        stage_.get(), [this, marked = std::move(marked)] { stage_->mark(marked ? *marked : unit_set_t{}); });
}

node_ptr stage_facade_t::reset_marker(const unit_set_t& units) {
    // The set is copied now, because the reference may be gone by the time the command runs.
    return std::make_shared<callback_t>(
        stage_.get(), [this, units = make_unit_set(unit_set_t(units))] { stage_->reset_markers(*units); });
}

node_ptr stage_facade_t::reveal_floor(bool force) {
    return std::make_shared<callback_t>(stage_.get(), [this, force] { reveal_floor_and_redraw(force); });
}

void stage_facade_t::reveal_floor_and_redraw(bool force) {
    // The markers decide again on every call, even when the floor's own state turns out unchanged
    // below.
    for (const auto& [unit, actor] : stage_->actors()) {
        actor->marker().update(*stage_);
    }
    // Bit 0 alone counts for the floor: a mask of 3 reveals it, a mask of 2 does not.
    const bool bit = (stage_->reveal_mask & 1) != 0;
    // An unchanged bit ends the call even with force set. Force matters when the bit has just gone
    // off: the floor is then revealed instead of hidden.
    if (bit == floor_revealed_) {
        return;
    }
    // The new state is recorded before the floor is looked up, so a change met without a floor
    // counts as handled and is not repeated later.
    floor_revealed_ = bit;
    stratum::stratum_t* floor = sources_.floor ? sources_.floor() : nullptr;
    if (!floor) {
        return;
    }
    if (bit || force) {
        floor->reveal_floor_map();
        return;
    }
    floor->hide_floor_map();
}

bool stage_facade_t::is_actor_fading(gameid::UNIT_ID unit) {
    const std::shared_ptr<actor_t> actor = stage_->find_actor(unit);
    // A unit without an actor, or an actor without a fader, counts as not fading.
    return actor && actor->fader() && actor->fader()->is_fading();
}

bool stage_facade_t::is_actor_flagged(gameid::UNIT_ID unit) {
    const std::shared_ptr<actor_t> actor = stage_->find_actor(unit);
    return actor && actor->record()->has(actor_flag_t::takes_stage_effects);
}

const action_informer_t* stage_facade_t::informer(gameid::UNIT_ID unit) {
    return stage_->informer_of(unit);
}

bool stage_facade_t::project(math::vec3_t world, math::vec2_t& screen) {
    const D3DApp* app = D3DApp::instance();
    if (!app) {
        return false;
    }
    const math::vec4_t at = math::transform(world, app->view_data.world_to_screen);
    // Rejects points behind the camera, avoids dividing by zero and, written as a negation,
    // catches NaN as well. The output is left untouched here.
    if (!(at.w > 0)) {
        return false;
    }
    // Written before the bounds test, so a point in front of the camera but outside the viewport
    // still returns its coordinates together with false.
    screen = {at.x / at.w, at.y / at.w};
    const math::viewport_t& view = app->kept.viewport;
    // The left and top edges belong to the viewport and the right and bottom ones do not: with x 0
    // and width 1280, 0 passes and 1280 fails.
    return screen.x >= static_cast<float>(view.x) && screen.y >= static_cast<float>(view.y) &&
           screen.x < static_cast<float>(view.x + view.width) && screen.y < static_cast<float>(view.y + view.height);
}

std::pair<float, float> stage_facade_t::actor_extent(gameid::UNIT_ID unit, float extra) {
    return stage_->actor_extent(unit, extra);
}

double stage_facade_t::animation_length(gameid::UNIT_ID unit, const std::string& name) {
    return stage_->animation_length(unit, name);
}

puppet::timing_t stage_facade_t::animation_timing(gameid::UNIT_ID unit, const std::string& name) {
    return stage_->animation_timing(unit, name);
}

// Looks the timing up by record id and takes no unit, unlike animation_timing().
puppet::timing_t stage_facade_t::record_animation_timing(std::int32_t record_id, const std::string& name) {
    return stage_->record_animation_timing(record_id, name);
}

} // namespace velmora::Interface
