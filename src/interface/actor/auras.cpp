/*
 * Creates the auras around an actor and decides when and where each one shows. make_aura picks the
 * class from the id and puts pulse and resident auras among the scene's advancers, whose advance
 * passes the step on to tick. A tick runs a countdown, asks aura_source for a point pulled toward
 * the camera, and sends a burst or starts an effect through the callbacks in aura_effects(). Auras
 * of these two classes whose listed byte is not 0 are also kept weakly in aura_list(), so that
 * prewarm_auras can tick them directly.
 */
#include "interface/actor/auras.h"

#include "core/scene/core.h"
#include "data/tables/presentation.h"
#include "device/d3d/app.h"
#include "interface/actor/actor.h"
#include "interface/actor/conditions.h"
#include "interface/implement.h"

#include <algorithm>
#include <cmath>

namespace velmora::Interface {
namespace {

// A countdown set to infinity stays infinite however many finite steps are taken off it, so such
// an aura no longer acts.
constexpr double never = std::numeric_limits<double>::infinity();
/// A body this faint or fainter skips its auras' bursts.
constexpr double faint_opacity = 0.25;
constexpr std::int32_t twinkle_aura = 4;
constexpr std::int32_t twinkle_record = 38;
constexpr std::int32_t angry_aura = 8;

/// The pulse auras by id; ids 4 (the resident twinkle) and 8 (the emotion mark) are not pulses.
constexpr std::array<std::optional<pulse_aura_t::kind_t>, actor_t::aura_slots> pulse_kinds = [] {
    using enum aura_spawner_t;
    std::array<std::optional<pulse_aura_t::kind_t>, actor_t::aura_slots> kinds{};
    kinds[1] = pulse_aura_t::kind_t{smoke, 33, 0.1, 0};
    kinds[2] = pulse_aura_t::kind_t{watery, 36, 0.1, 0};
    kinds[3] = pulse_aura_t::kind_t{smoke2, 37, 0.1, 0};
    kinds[5] = pulse_aura_t::kind_t{red, 90, 0.075, 0};
    kinds[6] = pulse_aura_t::kind_t{pulse, 91, 0.3, 4};
    kinds[7] = pulse_aura_t::kind_t{pulse, 92, 0.3, 1};
    kinds[9] = pulse_aura_t::kind_t{pulse, 93, 0.3, 3};
    kinds[10] = pulse_aura_t::kind_t{pulse, 94, 0.3, 2};
    kinds[11] = pulse_aura_t::kind_t{pulse, 95, 0.3, 6};
    kinds[12] = pulse_aura_t::kind_t{pulse, 96, 0.3, 7};
    kinds[13] = pulse_aura_t::kind_t{evasion, 97, 0.15, 0};
    constexpr std::int32_t elements[] = {0, 1, 2, 3, 4, 5, 6, 12};
    // Fills ids 14 to 21: i = 7 gives id 21 with variant 12. Ids left unset stay empty, and
    // make_aura returns null for an empty kind.
    for (std::size_t i = 0; i < std::size(elements); ++i) {
        kinds[14 + i] = pulse_aura_t::kind_t{element, 98, 0.1, elements[i]};
    }
    return kinds;
}();

void list_aura(const std::shared_ptr<aura_i>& aura) {
    auto& list = aura_list();
    std::erase_if(list, [](const std::weak_ptr<aura_i>& entry) { return entry.expired(); });
    list.push_back(aura);
}

math::vec3_t camera_eye() {
    return D3D_HasDevice() ? D3D_App().kept.eye : math::vec3_t{};
}

} // namespace

aura_effects_t& aura_effects() {
    static aura_effects_t effects;
    return effects;
}

std::vector<std::weak_ptr<aura_i>>& aura_list() {
    static std::vector<std::weak_ptr<aura_i>> list;
    return list;
}

void prewarm_auras(double seconds) {
    // A tick may add auras to the list; walk a copy.
    const std::vector<std::weak_ptr<aura_i>> list = aura_list();
    for (const std::weak_ptr<aura_i>& entry : list) {
        // The lock keeps the aura alive through its tick. Calling tick directly skips the checks
        // in advance, so an inverted owner does not hold a listed aura back here.
        if (const std::shared_ptr<aura_i> aura = entry.lock()) {
            aura->tick(seconds);
        }
    }
}

bool pull_toward_camera(math::vec3_t& point, float& size, float distance, math::vec3_t eye) {
    const math::vec3_t v = point - eye;
    const float u = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (distance == 0 || u == 0) {
        return false;
    }
    // With u = 12 and distance = 3, n is 9 and the ratio 0.75; with u = 6 and distance = 4 the
    // floor of 5 wins; a point already at u = 3 stays there under a positive distance, since
    // min(u, 5) is 3.
    const float n = std::max(std::min(u, 5.0f), u - distance);
    if (n == 0) {
        return false;
    }
    const float ratio = n / u;
    point = eye + v * ratio;
    size *= ratio;
    return true;
}

float actor_width(const actor_t* actor) {
    return actor ? actor->width() : 5.0f;
}

std::pair<float, float> aura_sizing(const actor_t* actor, std::int32_t record_number) {
    const singlyinf_t* record = find_singlyinf(record_number);
    if (!record) {
        return {actor_width(actor), 0.0f};
    }
    // A NaN factor marks a record whose size does not depend on the actor; otherwise width 5 with
    // factor 1.2 gives a size base of 6.
    if (std::isnan(record->scale_factor)) {
        return {record->fixed_scale, record->aura_height};
    }
    return {actor_width(actor) * record->scale_factor, record->aura_height};
}

aura_point_t aura_source(const actor_aura_t& aura) {
    const std::shared_ptr<actor_t> actor = aura.actor().lock();
    if (!actor) {
        return {};
    }
    const puppet::implement_t& body = actor->body_implementation();
    if (body.opacity() <= faint_opacity) {
        // Position and size keep their defaults here, so a caller must check the state before
        // using them.
        return {aura_point_t::state_t::faint};
    }
    aura_point_t point{aura_point_t::state_t::emit, body.position, body.size * aura.size_base() / 1.75f};
    pull_toward_camera(point.position, point.size, body.elevation() + aura.height_offset(), camera_eye());
    return point;
}

// The sizing reads the parameter because the base is built before kind_. The countdown starts at
// 0, so the first tick already looks for a point to burst at.
pulse_aura_t::pulse_aura_t(const std::shared_ptr<actor_t>& actor, const kind_t& kind, params_t params)
    : actor_aura_t(actor, aura_sizing(actor.get(), kind.record).first, aura_sizing(actor.get(), kind.record).second,
                   params),
      kind_(kind) {}

void pulse_aura_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    if (listed() != 0) {
        // A listed aura freezes with its unit's inverted colours.
        if (const std::shared_ptr<actor_t> owner = actor().lock(); owner && owner->is_inverted()) {
            return;
        }
    }
    tick(state.step);
}

// Gives at most one burst a tick, however long the step: the countdown restarts at a full period
// and the overshoot is dropped. With a period of 0.1, a step of 0.25 gives one burst and leaves
// 0.1.
void pulse_aura_t::tick(double seconds) {
    countdown_ -= seconds;
    if (countdown_ > 0) {
        return;
    }
    const aura_point_t point = aura_source(*this);
    switch (point.state) {
    case aura_point_t::state_t::gone: countdown_ = never; return;
    // A faint body may return, so the aura looks again after a period instead of stopping for
    // good.
    case aura_point_t::state_t::faint: countdown_ = kind_.period; return;
    case aura_point_t::state_t::emit:
        emit(point);
        countdown_ = kind_.period;
        return;
    }
}

void pulse_aura_t::emit(const aura_point_t& point) const {
    const auto& burst = aura_effects().burst;
    if (!burst) {
        return;
    }
    const bool smoke = kind_.spawner == aura_spawner_t::smoke || kind_.spawner == aura_spawner_t::smoke2;
    aura_burst_t request{kind_.spawner, point.position, point.size * params().a, params().b * (smoke ? 0.7f : 1.2f),
                         kind_.variant, listed() == 0};
    if (kind_.spawner == aura_spawner_t::smoke2) {
        request.position.z -= 1;
    }
    burst(request);
}

resident_aura_t::resident_aura_t(const std::shared_ptr<actor_t>& actor, std::int32_t record, params_t params)
    : actor_aura_t(actor, aura_sizing(actor.get(), record).first, aura_sizing(actor.get(), record).second, params) {
    // Without a record, or with effect number 0, there is nothing to start, so the aura is parked
    // from the outset and rebind keeps it so.
    const singlyinf_t* source = find_singlyinf(record);
    effect_number_ = source ? source->effect_number : 0;
    if (effect_number_ == 0) {
        countdown_ = never;
    }
}

resident_aura_t::~resident_aura_t() {
    if (effect_) {
        effect_->end();
    }
}

void resident_aura_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    if (listed() != 0) {
        if (const std::shared_ptr<actor_t> owner = actor().lock(); owner && owner->is_inverted()) {
            return;
        }
    }
    tick(state.step);
}

void resident_aura_t::follow_actor() {
    const std::shared_ptr<actor_t> owner = actor().lock();
    if (!owner) {
        effect_->end();
        effect_.reset();
        return;
    }
    const puppet::implement_t& body = owner->body_implementation();
    const aura_point_t point = aura_source(*this);
    if (point.state == aura_point_t::state_t::emit) {
        effect_->place(point.position, point.size * params().a, body.opacity());
    } else {
        // A faint body gets no point from aura_source, so the body's own place is used without the
        // camera pull, and the effect is still given its opacity.
        effect_->place(body.position, body.size * size_base() / 1.75f * params().a, body.opacity());
    }
}

void resident_aura_t::tick(double seconds) {
    if (effect_ && effect_->ended()) {
        // Its effect has run its course: the aura shows nothing more until a new body starts it again.
        effect_.reset();
        countdown_ = never;
        return;
    }
    if (running()) {
        follow_actor();
    }
    countdown_ -= seconds;
    if (countdown_ > 0) {
        return;
    }
    // Checked again because follow_actor drops the effect when the actor is gone; aura_source then
    // reports that and the countdown stops.
    if (running()) {
        countdown_ = period;
        return;
    }
    const aura_point_t point = aura_source(*this);
    if (point.state == aura_point_t::state_t::gone) {
        countdown_ = never;
        return;
    }
    // Set before the start, so a faint body or a start that gives no effect is tried again after
    // 0.1 seconds.
    countdown_ = period;
    const auto& start = aura_effects().start;
    if (point.state == aura_point_t::state_t::emit && start) {
        // A listed aura is free of the stage, as its bursts are.
        effect_ = start(effect_number_, point.position, point.size * params().a, listed() == 0);
    }
}

// The old effect is ended so that a later tick can start one at the new body. The size base and
// height offset stay as the constructor took them.
void resident_aura_t::rebind(const std::shared_ptr<actor_t>& actor) {
    rebind_actor(actor);
    if (effect_) {
        effect_->end();
        effect_.reset();
    }
    // A parked countdown comes back to 0.1 and one at 0.04 stays; without an effect number it
    // stays parked.
    countdown_ = effect_number_ != 0 ? std::min(countdown_, period) : never;
}

std::shared_ptr<actor_aura_t> make_aura(const std::shared_ptr<actor_t>& actor, std::int32_t id,
                                        actor_aura_t::params_t params) {
    if (id <= 0 || id >= static_cast<std::int32_t>(actor_t::aura_slots)) {
        return nullptr;
    }
    // For an id in range the actor and its facade must not be null, as both are dereferenced here.
    core::core_t& core = actor->facade()->core();
    if (id == angry_aura) {
        return std::make_shared<angry_aura_t>(core, actor, params);
    }
    if (id == twinkle_aura) {
        auto aura = std::make_shared<resident_aura_t>(actor, twinkle_record, params);
        core.advancers().insert(aura);
        if (aura->listed() != 0) {
            list_aura(aura);
        }
        return aura;
    }
    const std::optional<pulse_aura_t::kind_t>& kind = pulse_kinds[static_cast<std::size_t>(id)];
    if (!kind) {
        return nullptr;
    }
    auto aura = std::make_shared<pulse_aura_t>(actor, *kind, params);
    core.advancers().insert(aura);
    if (aura->listed() != 0) {
        list_aura(aura);
    }
    return aura;
}

} // namespace velmora::Interface
