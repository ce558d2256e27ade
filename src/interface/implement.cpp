/*
 * Keeps the stage's actors by unit id and answers questions about their size, animations, markers
 * and gauges. Lookups try two remembered actors before the map; size queries go on to the residua
 * of departed actors and then to the battle's own data. Unit id 0 means no unit throughout. Bodies
 * can also be made ahead by record id and are kept apart from the actors.
 */
#include "interface/implement.h"

#include "core/driver/container.h"
#include "core/scene/core.h"
#include "foundation/util/grid.h"
#include "interface/actor/footer.h"
#include "klib/kdl_value.h"
#include "klib/kdl_writer.h"

#include <cmath>
#include <limits>

namespace velmora::Interface {

namespace {

/// Steps the camera follow once a frame, near the end of the scene's advancers.
class camera_follower_t final : public advancer::node_t {
public:
    explicit camera_follower_t(implement_t& stage) : advancer::node_t(priority), stage_(&stage) {}

    void advance(const inputter::state_t& /*state*/) override { stage_->follow_tracked(); }

    // Two below the largest 32-bit value, which leaves two priorities free above it.
    static constexpr std::int32_t priority = 0x7ffffffd;

private:
    implement_t* stage_;
};

} // namespace

implement_t::implement_t(puppet::layer_t& layer)
    : layer_(&layer), front_driver_(std::make_shared<driver::container_t>(layer.core.advancers(), front_priority)),
      back_driver_(std::make_shared<driver::container_t>(layer.core.advancers(), back_priority)),
      follower_(layer.core.advancers().insert(std::make_shared<camera_follower_t>(*this))) {}

implement_t::~implement_t() {
    // Commands that outlive the stage must not reach it.
    life_.reset();
    // The follower holds a bare pointer to this stage, so it is let go before the members it could
    // reach are torn down.
    follower_.reset();
    front_driver_.reset();
    back_driver_.reset();
    // Actors that go with the stage leave nothing behind them.
    residua_.reset();
    actors_.clear();
}

void implement_t::remember(gameid::UNIT_ID unit, const std::shared_ptr<actor_t>& actor) {
    // An erased slot has unit 0 and is overwritten without displacing `previous_`. After units 5
    // and 7 are looked up, `recent_` is 7 and `previous_` is 5.
    if (recent_.unit != 0) {
        previous_ = std::move(recent_);
    }
    recent_ = {unit, actor};
}

std::shared_ptr<actor_t> implement_t::add_actor(const actor_init_t* request) {
    if (!request || request->unit == 0) {
        return nullptr;
    }
    const actorinf_t* record = find_actorinf(request->record_id);
    if (!record) {
        return nullptr;
    }
    const auto* unit = dynamic_cast<const unit_actor_init_t*>(request);
    if (!unit) {
        return nullptr;
    }
    // The unsigned cast turns a negative direction into a huge number, so one comparison rejects
    // both sides. Direction 2 gives 2 * 2 pi / 8 = pi / 2; a direction outside 0 to 7 gives NaN.
    const float yaw = static_cast<std::uint32_t>(unit->direction) < 8
                          ? static_cast<float>(unit->direction) * 6.2831855f * 0.125f
                          : std::numeric_limits<float>::quiet_NaN();
    const actor_placement_t placement{
        this, record,       unit->cell_x, unit->cell_y, grid_cell_world(math::point_t{unit->cell_x, unit->cell_y}),
        yaw,  unit->option, unit->listed};
    // The HUD's map learns of the new actor from the count of actors made.
    std::shared_ptr<actor_t> actor = make_actor(*unit, placement);
    if (actor) {
        // Counts successful makes, including one that replaces the unit's actor in the map below,
        // so it can exceed the number of actors present.
        ++actors_made_;
        actors_[unit->unit] = actor;
        remember(unit->unit, actor);
    }
    return actor;
}

void implement_t::erase_actor(gameid::UNIT_ID unit) {
    if (unit == 0) {
        return;
    }
    if (const auto found = actors_.find(unit); found != actors_.end()) {
        if (found->second) {
            found->second->keep(found->second->add_alpha(0.0));
        }
        actors_.erase(found);
    }
    // Other owners may keep the actor alive after it leaves the map, and its weak pointer would
    // then still lock. Zeroing the id stops find_actor from returning it.
    for (recent_t* entry : {&recent_, &previous_}) {
        if (entry->unit == unit) {
            entry->unit = 0;
        }
    }
    if (hooks.hud_relocate) {
        hooks.hud_relocate(unit, 0);
    }
}

std::vector<std::shared_ptr<const void>> implement_t::resources() const {
    std::vector<std::shared_ptr<const void>> resources;
    for (const auto& [unit, actor] : actors_) {
        if (!actor || !actor->body()) {
            continue;
        }
        // Nothing is merged here: a resource that two bodies report appears twice in the result.
        for (std::shared_ptr<const void>& resource : actor->body_implementation().resources()) {
            if (resource) {
                resources.push_back(std::move(resource));
            }
        }
    }
    return resources;
}

std::shared_ptr<actor_t> implement_t::find_actor(gameid::UNIT_ID unit) {
    if (unit == 0) {
        return nullptr;
    }
    if (recent_.unit == unit) {
        if (auto actor = recent_.actor.lock()) {
            return actor;
        }
    }
    if (previous_.unit == unit) {
        if (auto actor = previous_.actor.lock()) {
            // The swap makes this actor the recent one and keeps the other, so lookups that
            // alternate between two units stay out of the map.
            std::swap(recent_, previous_);
            return actor;
        }
    }
    const auto found = actors_.find(unit);
    if (found == actors_.end()) {
        return nullptr;
    }
    remember(unit, found->second);
    return found->second;
}

void implement_t::age_residua() {
    constexpr std::int32_t last_age = 3;
    // Ages whose residuum is already gone are dropped first, so a later one for the same unit
    // starts again from 0.
    std::erase_if(residua_ages_, [this](const auto& entry) { return !residua_->contains(entry.first); });
    for (auto it = residua_->begin(); it != residua_->end();) {
        std::int32_t& age = residua_ages_[it->first];
        // A new entry starts at 0, so a residuum goes on the third call that sees it: 1, 2, then
        // 3.
        if (++age >= last_age) {
            // The age goes first because its key is read through `it`, which the next line
            // invalidates.
            residua_ages_.erase(it->first);
            it = residua_->erase(it);
        } else {
            ++it;
        }
    }
}

// The pointer is borrowed: it holds until the actor is erased or the residuum ages out, so callers
// should use it at once.
const action_informer_t* implement_t::informer_of(gameid::UNIT_ID unit) {
    if (unit == 0) {
        return nullptr;
    }
    if (const std::shared_ptr<actor_t> actor = find_actor(unit)) {
        // The map keeps the actor after the lock is dropped.
        return actor.get();
    }
    if (const auto found = residua_->find(unit); found != residua_->end()) {
        return &found->second;
    }
    return nullptr;
}

std::optional<unit_metrics_t> implement_t::unit_metrics(gameid::UNIT_ID unit) {
    if (const action_informer_t* informer = informer_of(unit)) {
        return unit_metrics_t{informer->unit_scale(), informer->width(), informer->height()};
    }
    const auto battle_unit = hooks.battle_unit ? hooks.battle_unit(unit) : std::nullopt;
    if (!battle_unit) {
        return std::nullopt;
    }
    const actorinf_t* record = find_actorinf(battle_unit->first);
    if (!record) {
        return std::nullopt;
    }
    // NaN marks an unset size in the record, and 5 wide by 1 high stands in for it.
    unit_metrics_t metrics{1, std::isnan(record->width) ? 5.0f : record->width,
                           std::isnan(record->height) ? 1.0f : record->height};
    const std::uint32_t flags = battle_unit->second;
    // 0x0400 takes precedence, and either bit of 0x000C is enough for 117: flags 0x0408 read cell
    // 118, 0x0008 reads 117. With neither, the scale stays 1.
    const std::int32_t cell = flags & 0x0400 ? 118 : flags & 0x000C ? 117 : 0;
    if (cell != 0 && hooks.config_float) {
        metrics.unit_scale = hooks.config_float(cell).value_or(1.0f);
    }
    return metrics;
}

void implement_t::track_markers(const std::set<gameid::UNIT_ID>& in_view) {
    remembered_markers_.edit().clear();
    mark(in_view);
}

void implement_t::save_markers(kdl_writer_t& writer) {
    writer.key("marker").put_binary(remembered_markers_.blob());
}

std::set<gameid::UNIT_ID> implement_t::take_saved_markers(const kdl_value_t& saved) {
    const kdl_value_t* block = saved.find("marker");
    if (!block) {
        return {};
    }
    // The marker store serves as the decoder here, so whatever it remembered before is replaced.
    remembered_markers_.set_blob(block->to_binary());
    std::set<gameid::UNIT_ID> markers = std::move(remembered_markers_.edit());
    // A moved-from set has no specified content, so the store is reset to a known state.
    remembered_markers_.reset();
    return markers;
}

void implement_t::mark(const std::set<gameid::UNIT_ID>& in_view) {
    for (const auto& [unit, actor] : actors_) {
        // `tracked` has to be set before the update, which follows on the same marker.
        actor->marker().tracked = in_view.contains(unit);
        actor->marker().update(*this);
    }
}

void implement_t::reset_markers(const std::set<gameid::UNIT_ID>& units) {
    for (const auto& [unit, actor] : actors_) {
        if (units.contains(unit)) {
            actor->marker().reset(*this);
        }
    }
}

void implement_t::hide_hp_gauges(const std::shared_ptr<const void>& token) {
    if (!token) {
        return;
    }
    auto& tokens = footer_t::hide_hp_tokens();
    // The list does not own its tokens; the caller keeps one alive for as long as it should count.
    // Expired tokens are trimmed from the back, up to the first living one.
    while (!tokens.empty() && tokens.back().expired()) {
        tokens.pop_back();
    }
    tokens.push_back(token);
    for (const auto& [unit, actor] : actors_) {
        if (actor->footer()) {
            actor->footer()->hide_hp();
        }
    }
}

std::pair<float, float> implement_t::actor_extent(gameid::UNIT_ID unit, float extra) {
    const std::shared_ptr<actor_t> actor = find_actor(unit);
    if (!actor) {
        return {0, 0};
    }
    // `extra` raises the height alone, and a unit without an actor gets 0 for both, without
    // `extra`.
    return {actor->width(), actor->height() + extra};
}

double implement_t::animation_length(gameid::UNIT_ID unit, std::string_view name) {
    const std::shared_ptr<actor_t> actor = find_actor(unit);
    return actor ? actor->body_implementation().animation_length(name) : 0.0;
}

double implement_t::motion_length(gameid::UNIT_ID unit, std::int32_t state) {
    const auto& motion_of = actor_hooks().motion_of;
    const std::optional<motion_entry_t> motion = motion_of ? motion_of(state) : std::nullopt;
    // The view points into `motion`, which lives until the call returns. Without a hook or an
    // entry the lookup runs with an empty name.
    return animation_length(unit, motion ? std::string_view(motion->name) : std::string_view{});
}

const puppet::timing_t& implement_t::animation_timing(gameid::UNIT_ID unit, std::string_view name) {
    // Static because the function returns a reference. In the other case the reference leads into
    // the actor's body and lasts no longer than that body.
    static const puppet::timing_t zeros{};
    const std::shared_ptr<actor_t> actor = find_actor(unit);
    return actor ? actor->body_implementation().animation(name).timing : zeros;
}

puppet::timing_t implement_t::record_animation_timing(std::int32_t record_id, std::string_view name) {
    const std::optional<made_body_t> parked = make_parked_body(*layer_, record_id);
    // The timing is copied out, since the parked body is destroyed on return.
    return parked ? parked->body->implementation().animation(name).timing : puppet::timing_t{};
}

void implement_t::preload(std::int32_t record_id) {
    if (!preloads_) {
        preloads_ = std::make_unique<std::map<std::int32_t, std::optional<made_body_t>>>();
    }
    // The lookup creates an empty entry for a new id. If making the body fails, the entry stays
    // empty and the next preload tries again; a body already made is left alone.
    std::optional<made_body_t>& entry = (*preloads_)[record_id];
    if (!entry) {
        entry = make_parked_body(*layer_, record_id);
    }
}

void implement_t::preload_all(const std::vector<std::int32_t>& record_ids) {
    for (const std::int32_t id : record_ids) {
        preload(id);
    }
}

const made_body_t* implement_t::preloaded(std::int32_t record_id) const {
    if (!preloads_) {
        return nullptr;
    }
    const auto found = preloads_->find(record_id);
    // An entry left empty by a failed preload counts as absent. The pointer stays valid while
    // other ids are added, because map nodes do not move.
    return found != preloads_->end() && found->second ? &*found->second : nullptr;
}

} // namespace velmora::Interface
