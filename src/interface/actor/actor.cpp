/*
 * Implements the figure that shows a unit on the stage: its place, scale, auras, footer and its
 * links to the actors it carries. Scale factors, links and colour inversions are tracked through
 * weak references, so they lapse when their owner lets go and are pruned at a later use. transform
 * puts a new body under a living actor, so what was registered with the old body has to be made
 * again on the new one. When an actor dies, a residuum_t goes on answering for its unit. Optional
 * behaviour comes through actor_hooks, and each hook is tested before it is called.
 */
#include "interface/actor/actor.h"
#include "interface/actor/holders.h"

#include "core/scene/core.h"
#include "data/random/draws.h"
#include "data/random/xorshift.h"
#include "foundation/util/grid.h"
#include "foundation/util/points.h"
#include "interface/actor/auras.h"
#include "interface/actor/conditions.h"
#include "interface/actor/fade_flags.h"
#include "interface/actor/footer.h"
#include "interface/implement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace velmora::Interface {
namespace {

// Stands for a missing coordinate or angle and spreads through the arithmetic that uses it.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
// One of eight directions, 45 degrees in radians.
constexpr float eighth = 6.2831855f * 0.125f;
/// The key of the record's default pose among the body's pose requests.
constexpr std::uint32_t default_pose_key = 0x80007FFF;

Xorshift::xorshift_t<64>& yaw_jitter() {
    static Xorshift::process_engine_t<Xorshift::xorshift_t<64>> engine;
    return engine.get();
}

// Rejects a vector if even one component is NaN, but lets infinities through.
bool is_number(math::vec3_t v) {
    return !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z);
}

// The flag is stored beside its token so that rebind can make the same entry again on another
// body.
std::tuple<std::shared_ptr<const void>, bool> make_invert_entry(puppet::implement_t& body, bool on) {
    auto token = std::make_shared<bool>(on);
    body.add_invert_flag(token);
    return {std::move(token), on};
}

// Null when there is no hook or no such motion. The holder's entry is then still added, but
// freezes nothing.
std::shared_ptr<const void> make_stop_passive(puppet::implement_t& body) {
    const auto& motion_of = actor_hooks().motion_of;
    const std::optional<motion_entry_t> entry = motion_of ? motion_of(freeze_passive) : std::nullopt;
    if (!entry) {
        return nullptr;
    }
    return body.push_pose_request(entry->name, freeze_passive, false, false, entry->priority, entry->keep);
}

/// Finds the actor's live holder of a kind, or makes one.
template <class Holder>
std::shared_ptr<Holder> live_holder(std::weak_ptr<Holder>& slot, implement_t& facade) {
    // The actor only watches the holder. One that is gone or no longer live is replaced, and one
    // that is still in use is pruned before it is handed out.
    std::shared_ptr<Holder> holder = slot.lock();
    if (!holder || !holder->live()) {
        holder = facade.make_holder<Holder>();
        slot = holder;
    } else {
        holder->prune();
    }
    return holder;
}

/// Gives every entry whose anchor lives a new value on the new body, and drops the others wherever they are.
template <class Holder, class Make>
void rebind(const std::weak_ptr<Holder>& slot, Make make) {
    const std::shared_ptr<Holder> holder = slot.lock();
    if (!holder) {
        return;
    }
    // Erased first, so that nothing is made on the new body for an anchor that has already gone.
    std::erase_if(holder->entries, [](const auto& entry) { return entry.first.expired(); });
    for (auto& entry : holder->entries) {
        entry.second = make(entry.second);
    }
}

// One list for all actors, with the newest link at the back.
std::vector<std::weak_ptr<connect_bogey_t>>& bogey_links() {
    static std::vector<std::weak_ptr<connect_bogey_t>> links;
    return links;
}

// Trims only the back, which is enough to make back() a live link. Expired links that lie before a
// live one stay until each_live removes them.
void pop_expired(std::vector<std::weak_ptr<connect_bogey_t>>& links) {
    while (!links.empty() && links.back().expired()) {
        links.pop_back();
    }
}

/// Calls the function on every live link, erasing the expired ones on the way.
template <class Call>
void each_live(std::vector<std::weak_ptr<connect_bogey_t>>& links, Call call) {
    // The predicate also does the work, and the locked pointer keeps the link alive during the
    // call. The call must not add to or remove from the same list.
    std::erase_if(links, [&](const std::weak_ptr<connect_bogey_t>& link) {
        const std::shared_ptr<connect_bogey_t> live = link.lock();
        if (live) {
            call(*live);
        }
        return !live;
    });
}

} // namespace

bogey_link_t latest_bogey_link() {
    auto& links = bogey_links();
    pop_expired(links);
    if (links.empty()) {
        return {};
    }
    // The lock cannot fail here, as pop_expired has just left a live link at the back. Its two
    // actors are looked up separately, so either half of the answer may keep its defaults.
    const std::shared_ptr<connect_bogey_t> link = links.back().lock();
    bogey_link_t answer;
    if (const auto carried = link->carried.lock()) {
        answer.carried_record = carried->record_id();
        answer.carried = carried->unit();
    }
    if (const auto carrier = link->carrier.lock()) {
        answer.carrier = carrier->unit();
    }
    return answer;
}

// Both actors must already be owned by shared pointers. This actor's list and the common list hold
// the link weakly, so neither keeps it alive.
void actor_t::connect_bogey(actor_t& carried) {
    auto link = make_bogey_link(shared_from_this(), carried.shared_from_this());
    carried.bogey_ = link;
    pop_expired(carried_);
    carried_.push_back(link);
    pop_expired(bogey_links());
    bogey_links().push_back(link);
}

// Bit 1 adds the object to the first pauses and bit 2 to the second, so flags of 3 add it to both.
// An object that has already gone is ignored.
void actor_t::notify_bogeys(const std::weak_ptr<const void>& object, std::uint32_t flags) {
    if (object.expired()) {
        return;
    }
    each_live(carried_, [&](connect_bogey_t& link) {
        if (flags & 1) {
            link.first_pauses.push_back(object);
        }
        if (flags & 2) {
            link.second_pauses.push_back(object);
        }
    });
}

// Null only when the list is empty: a list of nothing but expired links still yields a token. The
// caller has to hold on to it for the pause to have an owner.
std::shared_ptr<std::int32_t> actor_t::pause_bogeys() {
    if (carried_.empty()) {
        return nullptr;
    }
    auto token = std::make_shared<std::int32_t>(0);
    each_live(carried_, [&](connect_bogey_t& link) { link.first_pauses.push_back(token); });
    return token;
}

// Yaw 0 points along +z and a quarter turn along +x, while a positive pitch points down. A yaw and
// pitch of 0 with distance 5 give (0, 0, 5).
math::vec3_t polar_to_vector(const polar_t& polar) {
    const float d = polar.distance;
    return {d * std::cos(polar.pitch) * std::sin(polar.yaw), -d * std::sin(polar.pitch),
            d * std::cos(polar.pitch) * std::cos(polar.yaw)};
}

// The inverse of polar_to_vector. A zero vector would divide 0 by 0, so its pitch is set to a
// quarter turn.
polar_t vector_to_polar(math::vec3_t v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const float pitch = length == 0 ? std::numbers::pi_v<float> / 2 : std::asin(-v.y / length);
    return {std::atan2(v.x, v.z), pitch, length};
}

// The two angles are 224 and 136 degrees, which is 44 degrees to either side of straight behind
// the given yaw.
polar_t beside_offset(bool other_side, float yaw) {
    return {yaw + (other_side ? 3.9095376f : 2.3736477f), 0, 3.75f};
}

// Rounds to the nearest eighth of a turn and wraps negatives: -45 degrees is -1 turns, and (-1 +
// 8) % 8 gives 7. A yaw that is not finite gives 8, which beside_cell takes as no direction.
std::int32_t yaw_to_direction(float yaw) {
    if (!std::isfinite(yaw)) {
        return 8;
    }
    const auto turns = static_cast<std::int64_t>(std::lround(yaw / eighth));
    return static_cast<std::int32_t>(((turns % 8) + 8) % 8);
}

// INT_MIN in a coordinate or a direction outside 0 to 7 becomes NaN instead of a wrong cell.
// Direction 0 shifts the world point by about +2.6 in x and -2.7 in z before it is turned back
// into grid units.
math::vec2_t beside_cell(math::point_t cell, std::int32_t direction) {
    const floor_grid_size_t& grid = floor_grid_size();
    const float yaw = direction >= 0 && direction < 8 ? static_cast<float>(direction) * eighth : nan;
    const float wx = cell.x == INT_MIN ? nan : grid_axis_to_world(static_cast<float>(cell.x), grid.width, false);
    const float wz = cell.y == INT_MIN ? nan : grid_axis_to_world(static_cast<float>(cell.y), grid.height, true);
    const math::vec3_t o = polar_to_vector(beside_offset(false, yaw));
    return {world_to_grid_axis(wx + o.x, grid.width, false), world_to_grid_axis(wz + o.z, grid.height, true)};
}

// Copies the values behind the actor's pointers, which end with the actor. It therefore has to be
// built while the actor still has its body.
residuum_t::residuum_t(const action_informer_t& from)
    : record_(from.record()), draw_position_(*from.draw_position()),
      position_(*from.position()), body_scale_{from.body_scale()[0], from.body_scale()[1]}, width_(from.width()),
      height_(from.height()), unit_scale_(from.unit_scale()), elevation_(from.elevation()) {}

actor_hooks_t& actor_hooks() {
    static actor_hooks_t hooks;
    return hooks;
}

// The constructor already calls weak_from_this and, when it starts an aura, shared_from_this.
// Ordinary make_shared sets these up only after construction, so actors have to be made this way.
std::shared_ptr<actor_t> make_actor(const unit_actor_init_t& request, const actor_placement_t& placement) {
    return pre_shared::make<actor_t>(request, placement);
}

// Another unit's actor gets null. The record remembers its target weakly, so repeated calls share
// one target while somebody holds it, and a later call makes a new one.
std::shared_ptr<const void> actor_chain_target(actor_chain_record_t& record, actor_t& actor) {
    if (actor.unit() != record.unit) {
        return nullptr;
    }
    if (std::shared_ptr<const void> made = record.made.lock()) {
        return made;
    }
    std::shared_ptr<const void> made = record.make ? record.make(actor) : nullptr;
    record.made = made;
    return made;
}

actor_t::actor_t(const unit_actor_init_t& request, const actor_placement_t& placement)
    : option_(placement.option), shadow_strength_(request.shadow_strength), fade_flag_(request.fade_flag),
      aura_a_(request.aura_a), aura_b_(request.aura_b), record_id_(request.record_id), record_(placement.record),
      unit_scale_(request.unit_scale), current_scale_(request.unit_scale), facade_(placement.facade),
      unit_(request.unit), footer_layer_(request.footer_layer), size_(request.size), listed_(placement.listed) {
    // Shifts a larger unit by 2.5 in x and -2.5 in z for each step of size: size 1 gives no shift,
    // size 3 gives (5, 0, -5).
    const float n = static_cast<float>(size_ - 1);
    size_offset_ = {n * 2.5f, 0, -n * 2.5f};
    draw_position_ = size_offset_;
    // Has to come before make_body, which is given listed_.
    if (record_->has(actor_flag_t::never_listed)) {
        listed_ = 0;
    }
    residua_ = facade_->residua();
    marker_.base_kind = request.kind;
    marker_.kind = record_->has(actor_flag_t::text_footer) ? 3 : request.kind;
    marker_.remembered = request.kind == 13;
    marker_.unit = unit_;
    marker_.actor = weak_from_this();

    made_body_t made = make_body(facade_->layer(), *record_, listed_, unit_scale_, request.alpha, option_, true);
    body_ = std::move(made.body);
    initial_alpha_ = std::move(made.alpha);
    puppet::implement_t& body = body_->implementation();
    if (fade_flag_ == fade_flag::starts_hidden) {
        fade_factor_ = add_alpha(0.0);
    }

    if (record_->has(actor_flag_t::fixed_yaw)) {
        const auto r = static_cast<float>(random_below(yaw_jitter(), 13));
        // Steps of 10 degrees around 270: a draw of 0 gives 210 degrees, 6 gives 270 and 12 gives
        // 330.
        base_yaw_ = (r - 6) * 0.17453292f + 4.712389f;
    }
    if (!record_->pose.empty()) {
        kept_.push_back(body.push_pose_request(record_->pose, default_pose_key, true, false, -1, false));
    }
    // NaN means that no place was given. The drawn position then stays at the bare size offset.
    if (is_number(placement.world)) {
        position_ = placement.world;
        draw_position_ = position_ + size_offset_;
        body.position = draw_position_;
    }
    // A given yaw is added to the base yaw. Without one, the body keeps its own yaw unless the
    // record has fixed a base.
    if (!std::isnan(placement.yaw)) {
        body.yaw = base_yaw_ + placement.yaw;
    } else if (base_yaw_ != 0) {
        body.yaw = base_yaw_;
    }
    body.offset = {0, record_->lift * unit_scale_, record_->depth};
    body.tilt_pivot = 0.01f;
    body.set_elevation(record_->default_elevation, 1.0f);
    if (body.kind() == 'M' || body.kind() == 'm') {
        install_light_override();
    }
    body.set_shadow(record_->shadow_size, static_cast<float>(shadow_strength_), {0, 0, -record_->depth});
    // Taken after the yaw has been settled above, as place falls back on it for actors that cling
    // or have a fixed yaw.
    start_yaw_ = body.yaw;
    start_pitch_ = body.pitch;
    apply_auras_on_start(request.aura, request.aura_a, request.aura_b);
    set_floating(record_->has(actor_flag_t::floats));
    set_marker_cell({placement.cell_x, placement.cell_y});
}

// The hook runs first, while the actor is still whole. The residuum reads the body, so it is made
// before anything is taken apart, and an entry that the unit already has is kept. The pose
// requests and the callback go last.
actor_t::~actor_t() {
    if (const auto& end_hug = actor_hooks().end_hug) {
        end_hug(*this);
    }
    if (const std::shared_ptr<residua_t> residua = residua_.lock(); residua && !residua->contains(unit_)) {
        residua->emplace(unit_, residuum_t(*this));
    }
    kept_.clear();
    body_->implementation().set_render_callback({});
}

// The callback captures a bare this, so it must be removed before the actor dies or its body is
// replaced. The destructor and transform both do so.
void actor_t::install_light_override() {
    body_->implementation().set_render_callback([this](bool before) { return override_lights(lights_, before); });
}

// The flagged auras use the strengths in aura_a_ and aura_b_. A flag that names the same aura as
// the request makes it a second time in the same slot.
void actor_t::apply_auras_on_start(std::int32_t aura, float a, float b) {
    if (aura != 0) {
        apply_aura(aura, a, b, true);
    }
    const std::pair<actor_flag_t, std::int32_t> starts[] = {
        {actor_flag_t::starts_aura_1, 1}, {actor_flag_t::starts_aura_3, 3}, {actor_flag_t::starts_aura_4, 4}};
    for (const auto& [flag, id] : starts) {
        if (record_->has(flag)) {
            apply_aura(id, aura_a_, aura_b_, true);
        }
    }
}

void actor_t::set_marker_cell(math::point_t cell) {
    if (cell.x == marker_.cell.x && cell.y == marker_.cell.y) {
        return;
    }
    marker_.cell = cell;
    const auto& index = actor_hooks().floor_cell_index;
    // Without a hook the index is -1.
    marker_.cell_index = index ? index(cell.x, cell.y) : -1;
}

// The pointer leads to a buffer inside the actor that is refreshed only by this call, so a kept
// pointer shows old values after the scale has changed.
const float* actor_t::body_scale() const {
    const puppet::implement_t& body = body_->implementation();
    body_scale_[0] = body.scale_x();
    body_scale_[1] = body.scale_y();
    return body_scale_;
}

// A record without a width counts as 5 wide. Otherwise a width of 1.2 at body scale 1 and ratio
// 1.5 gives 1.2 * 5 * 1.5 = 9.
float actor_t::width() const {
    if (std::isnan(record_->width)) {
        return 5.0f;
    }
    return record_->width * 5.0f * body_->implementation().scale_x() * scale_ratio_;
}

float actor_t::height() const {
    if (std::isnan(record_->height)) {
        return 1.0f;
    }
    return record_->height * body_->implementation().scale_y() * scale_ratio_;
}

float actor_t::elevation() const {
    return body_->implementation().elevation();
}

void actor_t::set_position(math::vec3_t p) {
    if (p.x == position_.x && p.y == position_.y && p.z == position_.z) {
        return;
    }
    if (p.y != position_.y) {
        // Fades the body out with height: y = 10 gives 1, 20 gives 0.5, and 30 or more gives 0. At
        // 10 or below the factor is dropped altogether.
        const double k = 1.0 - (static_cast<double>(p.y) - 10.0) / 20.0;
        if (k >= 1.0) {
            height_fade_.reset();
        } else if (height_fade_) {
            *height_fade_ = std::max(0.0, k);
        } else {
            height_fade_ = body_->implementation().add_factor(std::max(0.0, k));
        }
    }
    position_ = p;
    update_position();
}

// While the actor clings, its drawn position still follows but the body is left where it is.
void actor_t::update_position() {
    draw_position_ = position_ + size_offset_;
    if (!is_clinging()) {
        body_->implementation().position = draw_position_;
    }
}

bool actor_t::is_clinging() const {
    const auto& clinging = actor_hooks().is_clinging;
    return clinging && clinging(*this);
}

void actor_t::set_start_facing(float yaw, float pitch) {
    start_yaw_ = yaw;
    start_pitch_ = pitch;
}

// Moves only the body: position_ keeps its value, so update_position can bring the body back.
void actor_t::place(bool beside, math::vec2_t cell) {
    puppet::implement_t& body = body_->implementation();
    if (!beside) {
        body.position = grid_point_to_world(cell);
        return;
    }
    // The base yaw is taken off, so that the direction is the one the actor was given and not the
    // one its picture is turned by.
    const float facing = record_->has(actor_flag_t::fixed_yaw) || is_clinging() ? start_yaw_ : body.yaw - base_yaw_;
    const auto round = [](float v) { return std::isnan(v) ? INT_MIN : static_cast<std::int32_t>(std::lround(v)); };
    body.position = grid_point_to_world(beside_cell({round(cell.x), round(cell.y)}, yaw_to_direction(facing)));
}

// Switching on also moves the marker to the nearest cell, while the body goes to the exact point.
// Switching off sends the body to the marker's cell, or to position_ if the marker has none.
void actor_t::displace(bool on, math::vec2_t cell) {
    if (!on) {
        if (marker_.cell.x == INT_MIN || marker_.cell.y == INT_MIN) {
            update_position();
        } else {
            place(false, point_to_float(marker_.cell));
        }
        return;
    }
    const auto round = [](float v) { return std::isnan(v) ? INT_MIN : static_cast<std::int32_t>(std::nearbyint(v)); };
    set_marker_cell({round(cell.x), round(cell.y)});
    place(false, cell);
}

// The caller owns the factor and the actor only watches it. Letting go of the token does not
// rescale the body by itself; the next apply_scale leaves the factor out. A factor of 1 changes no
// product, so nothing is applied for it.
std::shared_ptr<float> actor_t::add_scale(float factor) {
    auto token = std::make_shared<float>(factor);
    scale_tokens_.push_back(token);
    if (factor != 1.0f) {
        apply_scale();
    }
    return token;
}

void actor_t::apply_scale() {
    float product = base_scale_;
    std::erase_if(scale_tokens_, [](const std::weak_ptr<float>& token) { return token.expired(); });
    for (const std::weak_ptr<float>& token : scale_tokens_) {
        if (const auto value = token.lock()) {
            product *= *value;
        }
    }
    body_->implementation().set_scale(product, product);
}

void actor_t::set_base_scale(float scale) {
    base_scale_ = scale;
    apply_scale();
}

// Looks only at the back of the list, so expired tokens before a living one remain. True means
// that at least one token lives.
bool actor_t::prune_moving_tokens() {
    while (!moving_tokens.empty() && moving_tokens.back().expired()) {
        moving_tokens.pop_back();
    }
    return !moving_tokens.empty();
}

alpha_token_t actor_t::add_alpha(double factor) {
    return body_->implementation().add_factor(factor);
}

void actor_t::set_passive(std::int32_t kind, bool on, bool restart) {
    if (!passives_) {
        passives_ = std::make_unique<std::unordered_map<std::int32_t, passive_t>>(8);
        passives_->max_load_factor(1.0f);
    }
    if (!on) {
        passives_->erase(kind);
        return;
    }
    passive_t& entry = (*passives_)[kind];
    if (restart) {
        // Lets go of the running request before a new one is pushed. Without restart, a passive
        // that already runs is left alone.
        entry.handle.reset();
    }
    if (entry.handle) {
        return;
    }
    // Reached only when a motion is about to be looked up, so a repeated call for a running
    // passive keeps the callbacks. If no motion is found the handle stays empty, and the next call
    // tries again.
    motion_end_callbacks.clear();
    const auto& motion_of = actor_hooks().motion_of;
    if (const std::optional<motion_entry_t> motion = motion_of ? motion_of(kind) : std::nullopt) {
        entry.handle = body_->implementation().push_pose_request(motion->name, static_cast<std::uint32_t>(kind), true,
                                                                 false, motion->priority, motion->keep);
    }
}

actor_fader_t& actor_t::ensure_fader() {
    if (!fader_) {
        // The fader gets a weak reference, as a shared one would make it and the actor keep each
        // other alive. Its factor starts at 1, which is fully shown.
        fader_ = std::make_shared<actor_fader_t>(weak_from_this(), body_->implementation().add_factor(1.0));
        facade_->core().advancers().insert(fader_);
    }
    return *fader_;
}

void actor_t::show(const std::weak_ptr<const void>& anchor, const std::variant<bool, double>& when,
                   const std::variant<bool, double>& next_when, std::int32_t priority) {
    if (anchor.expired()) {
        return;
    }
    ensure_fader().start(anchor, priority, false, when, next_when, 1.0);
}

// The latest entry whose anchor lives decides: on followed by off is not inverted, until the
// anchor of the off entry goes.
bool actor_t::is_inverted() {
    const std::shared_ptr<invert_color_t> holder = invert_.lock();
    if (!holder || !holder->live()) {
        return false;
    }
    holder->prune();
    return !holder->entries.empty() && std::get<1>(holder->entries.back().second);
}

// Switching on also freezes the passive motion under the same anchor, so both lapse together.
// Switching off adds an entry on top and removes none.
void actor_t::invert_color(const std::weak_ptr<const void>& anchor, bool on) {
    if (anchor.expired()) {
        return;
    }
    const std::shared_ptr<invert_color_t> inverts = live_holder(invert_, *facade_);
    inverts->entries.emplace_back(anchor, make_invert_entry(body_->implementation(), on));
    if (on) {
        const std::shared_ptr<stop_passive_t> freezes = live_holder(stop_passive_, *facade_);
        freezes->entries.emplace_back(anchor, make_stop_passive(body_->implementation()));
    }
}

footer_t& actor_t::ensure_footer() {
    // transform may change the marker's kind, and a footer made for the old kind is then replaced
    // at the next use.
    if (footer_ && footer_->kind() != marker_.kind) {
        footer_.reset();
    }
    if (!footer_) {
        footer_ = std::make_shared<footer_t>(facade_->core(), shared_from_this(), &facade_->reveal_mask, marker_.kind);
        facade_->core().drawers().insert(footer_);
    }
    return *footer_;
}

void actor_t::footer_text(const std::u16string& text) {
    ensure_footer().set_text(wstring_t(text));
}

void actor_t::footer_hp(double current, double maximum, std::int32_t mode) {
    ensure_footer().set_hp(*record_, mode, current, maximum);
}

void actor_t::footer(const std::u16string& text, std::int32_t mode, double current, double maximum) {
    footer_t& made = ensure_footer();
    if (record_->has(actor_flag_t::text_footer)) {
        made.set_text(wstring_t(text));
    } else {
        made.set_hp(*record_, mode, current, maximum);
    }
}

const actor_aura_t* actor_t::aura(std::int32_t id) const {
    return id >= 0 && id < static_cast<std::int32_t>(aura_slots) ? auras_[static_cast<std::size_t>(id)].get() : nullptr;
}

// Making an aura again always starts it afresh, as the slot is emptied first. Id 0 has no aura of
// its own: it stores the strengths and leaves its slot empty. Ids outside the slots are ignored.
void actor_t::apply_aura(std::int32_t id, float a, float b, bool on) {
    if (id < 0 || id >= static_cast<std::int32_t>(aura_slots)) {
        return;
    }
    if (on) {
        aura_a_ = a;
        aura_b_ = b;
    }
    std::shared_ptr<actor_aura_t>& slot = auras_[static_cast<std::size_t>(id)];
    slot.reset();
    if (!on || id == 0) {
        return;
    }
    slot = make_aura(shared_from_this(), id, {a, b});
    if (auto resident = std::dynamic_pointer_cast<resident_aura_t>(slot)) {
        // Resident auras are also listed weakly, so that rebind_resident_auras can reach them
        // after the body has changed.
        std::erase_if(resident_auras_, [](const std::weak_ptr<resident_aura_t>& entry) { return entry.expired(); });
        resident_auras_.push_back(resident);
    }
}

void actor_t::set_aura_list(const std::vector<std::tuple<std::int32_t, float, float>>& auras) {
    std::map<std::int32_t, std::pair<float, float>> next;
    for (const auto& [id, a, b] : auras) {
        const auto [entry, added] = next.try_emplace(id, a, b);
        if (!added) {
            // Duplicates merge by the greater of each strength: (3, 0.5, 2) and (3, 1, 1) give
            // aura 3 with 1 and 2.
            entry->second = {std::max(entry->second.first, a), std::max(entry->second.second, b)};
        }
    }
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(aura_slots); ++id) {
        if (const auto found = next.find(id); found != next.end()) {
            apply_aura(id, found->second.first, found->second.second, true);
        } else if (aura_params_.contains(id)) {
            apply_aura(id, 1, 1, false);
        }
    }
    aura_params_ = std::move(next);
}

void actor_t::set_conditions(const std::vector<std::int32_t>& icons,
                             const std::vector<std::tuple<std::int32_t, float, float>>& auras) {
    set_marks(icons);
    set_aura_list(auras);
}

// An empty list drops the marks. Otherwise the existing object is updated in place, so it is
// inserted into the core's two lists once, when it is made.
void actor_t::set_marks(const std::vector<std::int32_t>& icons) {
    if (icons.empty()) {
        conditions_.reset();
    } else if (conditions_) {
        conditions_->set_ids(icons);
    } else {
        core::core_t& core = facade_->core();
        conditions_ = std::make_shared<conditions_t>(core, shared_from_this(), icons);
        core.advancers().insert(conditions_);
        core.drawers().insert(conditions_);
    }
}

void actor_t::rebind_resident_auras() {
    std::erase_if(resident_auras_, [](const std::weak_ptr<resident_aura_t>& entry) { return entry.expired(); });
    for (const std::weak_ptr<resident_aura_t>& entry : resident_auras_) {
        // The lock cannot fail, as the expired entries have just been erased.
        entry.lock()->rebind(shared_from_this());
    }
}

// With the same record and scale only the alpha changes. Otherwise a new body is built beside the
// old one, takes over its state and then replaces it. Both ways end by setting the floating state
// and the marker.
void actor_t::transform(std::int32_t record_id, float scale, float alpha, std::int32_t kind) {
    if (record_ && record_id_ == record_id && current_scale_ == scale) {
        if (alpha == 1.0f) {
            initial_alpha_.reset();
        } else {
            initial_alpha_ = add_alpha(alpha);
        }
    } else {
        // Noted before the swap, so that the same auras can be made again on the new body.
        std::array<bool, aura_slots> occupied{};
        for (std::size_t i = 0; i < aura_slots; ++i) {
            occupied[i] = auras_[i] != nullptr;
        }
        const actorinf_t* record = find_actorinf(record_id);
        if (!record) {
            // An unknown record leaves the actor as it was, since nothing has been changed yet.
            return;
        }
        made_body_t made = make_body(facade_->layer(), *record, listed_, scale, alpha, option_, true);
        puppet::implement_t& next = made.body->implementation();
        puppet::implement_t& old = body_->implementation();
        // Done while both bodies exist: each entry keeps its anchor and gets a new token on the
        // next body.
        rebind(invert_,
               [&](const invert_color_t::value_type& value) { return make_invert_entry(next, std::get<1>(value)); });
        rebind(stop_passive_, [&](const stop_passive_t::value_type&) { return make_stop_passive(next); });
        next.position = old.position;
        next.offset = old.offset;
        next.yaw = old.yaw;
        next.pitch = old.pitch;
        next.refresh();
        next.tilt_pivot = old.tilt_pivot;
        next.set_elevation(old.elevation(), 1.0f);
        for (const std::string& accessory : old.accessories()) {
            next.attach_accessory(accessory);
        }
        next.copy_look_list(old.looks().colors, true);
        next.copy_look_list(old.looks().values, true);
        next.copy_look_list(old.looks().alphas, true);

        initial_alpha_ = std::move(made.alpha);
        next.set_shadow(record->shadow_size, static_cast<float>(shadow_strength_), {0, 0, -record->depth});
        old.set_render_callback({});
        current_scale_ = scale;
        record_id_ = record_id;
        record_ = record;
        // The old body may end here, so old must not be used below. next stays valid, as only the
        // pointer to it moves.
        body_ = std::move(made.body);
        if (next.kind() == 'M' || next.kind() == 'm') {
            install_light_override();
        }
        // Measured against the scale the actor was made with: 3 over 2 gives 1.5, which width and
        // height multiply in.
        scale_ratio_ = scale / unit_scale_;
        next.advance(0);
        for (std::size_t i = 0; i < aura_slots; ++i) {
            apply_aura(static_cast<std::int32_t>(i), aura_a_, aura_b_, occupied[i]);
        }
        rebind_resident_auras();
    }
    set_floating(record_->has(actor_flag_t::floats));
    // Kind 0 restores the kind the actor was made with. The test below looks at the argument, so 0
    // also makes the facade forget the unit's marker.
    marker_.kind = kind == 0 ? marker_.base_kind : kind;
    if (kind < 1 || kind > 6) {
        marker_.remembered = false;
        facade_->forget_marker(unit_);
    }
}

} // namespace velmora::Interface
