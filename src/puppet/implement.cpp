/*
 * Runs one character body on a layer: where it stands, how it looks, which animation plays, and
 * the accessories and shadow that go with it. A puppet_t constructor makes the implement_t and
 * then calls enter(), which puts a node into the layer's advancers and render list. Each advance
 * cuts its time into sub-steps; in them evaluate() chooses between a one-off play and the winning
 * pose request, step_player() moves the clock and tells the keys, and the holder and carried nodes
 * step along. refresh() then pushes placement and look to the holder and the accessories, and the
 * render passes lay the shadow and draw. Elevation offsets, level overrides and carried nodes are
 * held by weak pointers, so they stop counting once their owners let go.
 */
#include "puppet/implement.h"

#include "core/scene/core.h"
#include "device/d3d/presets.h"
#include "device/d3d/texture.h"
#include "device/model/model.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log_stream.h"
#include "platform/os/format.h"
#include "platform/os/path.h"

#include <algorithm>
#include <cmath>

namespace velmora::puppet {
namespace {

constexpr float not_a_number = std::numeric_limits<float>::quiet_NaN();
// A shadow lies this far above its ground, so that it does not flicker with it.
constexpr float shadow_lift = 0.01f;

// One static entry serves every body, so the reference that animation() gives out for an unknown
// name stays valid however long a caller keeps it.
const animation_t& missing_animation() {
    static const animation_t missing;
    return missing;
}

/// Turns an offset in the body's space into the world's.
math::vec3_t turned(math::vec3_t offset, float yaw, float scale) {
    // The turn is about the y axis alone: a body's pitch and flip do not enter here.
    return math::transform_normal(offset * scale, math::matrix_t::rotation_y(yaw));
}

} // namespace

/// The body's place in the layer's steps and passes.
class implement_t::node_t final : public render::node_t, public advancer::node_t {
public:
    explicit node_t(implement_t& body) : body_(body) {}

    void prepare(const render::render_param_t& /*param*/) override { body_.lay_shadow(); }
    void render(const render::render_param_t& param) override {
        // A parked or fully faded body skips its draw call, but advance() below still steps it
        // while its node is in the lists.
        if (body_.shown()) {
            body_.holder_->render(param);
        }
    }
    void advance(const inputter::state_t& state) override {
        if (state.runs) {
            body_.advance(state.step);
        } else {
            // It does not move, but shows where the stage puts it and how, as its shadow does.
            body_.refresh();
        }
    }

private:
    // The body owns the node through node_, so the way back is a plain reference; a shared_ptr
    // here would make a cycle that keeps both alive.
    implement_t& body_;
};

// The locator is an index into entry_->locators, taken from the catalogue when the accessory is
// attached; refresh() uses it to find where the holder goes.
struct implement_t::accessory_t {
    std::string name;
    std::size_t locator = 0;
    std::unique_ptr<model_holder_t> holder;
};

struct implement_t::shadow_t {
    // Already multiplied by the catalogue's shadow size, but not by the body's scale, which
    // shadow_corners() applies.
    float size = 0;
    float strength = 0;
    math::vec3_t offset;
    std::shared_ptr<core::ROUND_SHADOW::shadow_t> batch;
};

implement_t::implement_t(layer_t& layer, char kind, std::u16string_view name, float scale, bool lit, bool parked)
    : layer_(&layer), kind_(kind == 'M' ? 'M' : 'S'), name_(name), parked_(parked) {
    // A name that the catalogue lacks leaves entry_ null; load() then takes the name itself as the
    // file, and the body has no locators, accessories or shadow.
    entry_ = catalogue().find(name);
    load(scale, lit);
}

implement_t::implement_t(layer_t& layer, const effect_body_request_t& request, bool parked)
    : layer_(&layer), kind_('E'), name_(request.name), parked_(parked) {
    // An effect may come without a name; then nothing is looked up and its scale counts as
    // requested. With an entry the two multiply: a request of 2 and an entry scale of 0.5 make 1.
    entry_ = request.name.empty() ? nullptr : catalogue().find(request.name);
    made_scale_ = request.scale * (entry_ ? entry_->scale : 1.0f);
    holder_ = std::make_unique<effect_holder_t>(request);
}

// The source's resolved elevation and level become the copy's own base values, because the offsets
// and overrides behind them are not taken over. With factor 1 and no offsets, update_elevation()
// gives the same number again. Pose requests, player and carried nodes are left behind too; still_
// keeps evaluate() and advance() from moving the copied holder.
implement_t::implement_t(const implement_t& source)
    : std::enable_shared_from_this<implement_t>(), position(source.position), offset(source.offset), size(source.size),
      yaw(source.yaw), pitch(source.pitch), tilt_pivot(source.tilt_pivot), layer_(source.layer_), kind_(source.kind_),
      name_(source.name_), entry_(source.entry_), parked_(source.parked_), still_(true),
      made_scale_(source.made_scale_), scale_x_(source.scale_x_), scale_y_(source.scale_y_), flip_(source.flip_),
      own_flip_(source.own_flip_), elevation_base_(source.elevation_), elevation_factor_(1),
      elevation_(source.elevation_), level_(source.level_) {
    // update_level() starts from ground_level, so without this line the copy's first advance would
    // put level_ back to NaN and lose the source's level.
    ground_level = source.level_;
    if (source.holder_) {
        holder_ = source.holder_->copy();
    }
    looks_.colors.copy_from(source.looks_.colors);
    looks_.values.copy_from(source.looks_.values);
    looks_.alphas.copy_from(source.looks_.alphas);
    looks_.inverts.copy_from(source.looks_.inverts);
    // Accessories are loaded anew by name, each with a holder of its own. This comes after holder_
    // and the looks are set, since attach_accessory() ends in refresh(), which uses both.
    for (const accessory_t& accessory : source.accessories_) {
        attach_accessory(accessory.name);
    }
}

implement_t::~implement_t() = default;

// Leaves holder_ set whatever happens: a file that cannot be loaded gives an empty effect holder.
// The other methods rely on this and use holder_ without a null test.
void implement_t::load(float scale, bool lit) {
    const std::u16string file = entry_ ? entry_->file : name_;
    made_scale_ = scale * (entry_ ? entry_->scale : 1.0f);
    own_flip_ = entry_ && entry_->flip;
    // The catalogue's kind wins over the one the caller asked for, so a body asked for as 'S' but
    // listed as 'M' is loaded as a model. This has to be settled before the branch below picks a
    // loader.
    if (entry_ && entry_->kind != 'E') {
        kind_ = entry_->kind;
    }
    if (kind_ == 'M') {
        holder_ = model_holder_t::load(file);
        if (!holder_) {
            // It keeps its catalogue timing, but shows nothing.
            kind_ = 'm';
            holder_ = std::make_unique<effect_holder_t>(effect_body_request_t{});
        }
    } else {
        holder_ = sprite_holder_t::load(file, lit);
        if (!holder_) {
            holder_ = std::make_unique<effect_holder_t>(effect_body_request_t{});
        }
    }
}

void implement_t::enter() {
    // A second call only sets visibility, so the node cannot get into the layer's lists twice. A
    // parked body never gets a node, and so the layer neither steps nor draws it.
    if (parked_ || node_) {
        holder_->show(!parked_);
        return;
    }
    node_ = std::make_shared<node_t>(*this);
    // Both lists get the same node object through its two base classes, under one shared count.
    layer_->world.renders().insert(std::static_pointer_cast<render::node_t>(node_));
    layer_->core.advancers().insert(std::static_pointer_cast<advancer::node_t>(node_));
    // Places the body at once, so that it does not wait for its first advance to get a position
    // and look.
    refresh();
}

// Placement

void implement_t::set_scale(float x, float y) {
    scale_x_ = x;
    scale_y_ = y;
}

void implement_t::set_flip(bool flip) {
    flip_ = flip;
}

// Adds up the offsets that still have an owner. Being const, it passes over the dead ones and
// leaves their removal to update_elevation() and add_elevation_offset().
float implement_t::lift() const {
    float lift = 0;
    for (const auto& weak : elevation_offsets_) {
        if (const auto offset = weak.lock()) {
            lift += *offset;
        }
    }
    return lift;
}

placement_t implement_t::placement() const {
    // The scale from loading and the stage's size multiply, then each axis adds its own factor:
    // made_scale_ 0.5, size 2 and scale_x_ 3 give a drawn x scale of 3.
    const float scale = made_scale_ * size;
    return {.position = position + offset + math::vec3_t{0, lift(), 0},
            .yaw = yaw,
            .pitch = pitch,
            .tilt_pivot = tilt_pivot,
            .scale_x = scale * scale_x_,
            .scale_y = scale * scale_y_,
            .flip = flip_ != own_flip_};
}

bool implement_t::shown() const {
    return !parked_ && looks_.opacity() > 0;
}

// Recomputes everything from the present fields, so it can be called at any time and as often as
// needed. The holder is placed before the accessories because locator_position() asks it where its
// frames are.
void implement_t::refresh() {
    const placement_t placed = placement();
    holder_->place(placed);
    const look_t look{looks_.color(), looks_.value(), looks_.opacity(), looks_.inverted()};
    holder_->apply_look(look);
    holder_->show(shown());
    for (accessory_t& accessory : accessories_) {
        // An accessory takes the body's yaw, pitch, scale and flip, and only its position comes
        // from the locator.
        placement_t at = placed;
        at.position = locator_position(accessory.locator);
        accessory.holder->place(at);
        // What the body carries fades and tints with it.
        accessory.holder->apply_look(look);
        accessory.holder->show(shown());
    }
}

// Height

void implement_t::set_elevation(float base, float factor) {
    // NaN stands for "not given". For example, base 2 and factor 0.5 with one live offset of 0.3
    // make an elevation of 1.3; a later call with a NaN base and factor 1 makes it 2.3.
    if (!std::isnan(base)) {
        elevation_base_ = base;
    }
    elevation_factor_ = std::isnan(factor) ? 0 : factor;
    update_elevation();
}

void implement_t::add_elevation_offset(const std::shared_ptr<float>& offset) {
    std::erase_if(elevation_offsets_, [](const auto& weak) { return weak.expired(); });
    elevation_offsets_.push_back(offset);
    update_elevation();
}

void implement_t::update_elevation() {
    std::erase_if(elevation_offsets_, [](const auto& weak) { return weak.expired(); });
    elevation_ = elevation_base_ * elevation_factor_ + lift();
}

// The list keeps only a weak pointer, so the override ends when the caller drops the result. The
// caller may also write a new value through it, which the next update_level() picks up.
std::shared_ptr<float> implement_t::add_level_override(float level) {
    auto override_ = std::make_shared<float>(level);
    std::erase_if(level_overrides_, [](const auto& weak) { return weak.expired(); });
    level_overrides_.push_back(override_);
    update_level();
    return override_;
}

void implement_t::update_level() {
    level_ = ground_level;
    // Walks from the newest to the oldest. A dead, negative or NaN override is passed over, not
    // taken as "no level": live overrides 1, 2 and -1, in that order of adding, give 2.
    for (auto weak = level_overrides_.rbegin(); weak != level_overrides_.rend(); ++weak) {
        if (const auto level = weak->lock(); level && *level >= 0) {
            level_ = *level;
            break;
        }
    }
}

// Looks

std::shared_ptr<color_factor_t> implement_t::add_color(const color_factor_t& color) {
    return looks_.colors.add(color);
}

std::shared_ptr<float> implement_t::add_value(float value) {
    return looks_.values.add(value);
}

std::shared_ptr<double> implement_t::add_factor(double value) {
    return looks_.alphas.add(value);
}

void implement_t::add_invert_flag(const std::shared_ptr<bool>& token) {
    looks_.inverts.add_shared(token);
}

// With immediate false the new list shows at the next advance; with true the holder and
// accessories get it before the call returns. The overloads below work alike.
void implement_t::copy_look_list(const factor_list_t<color_factor_t>& source, bool immediate) {
    looks_.colors.copy_from(source);
    if (immediate) {
        refresh();
    }
}

void implement_t::copy_look_list(const factor_list_t<float>& source, bool immediate) {
    looks_.values.copy_from(source);
    if (immediate) {
        refresh();
    }
}

void implement_t::copy_look_list(const factor_list_t<double>& source, bool immediate) {
    looks_.alphas.copy_from(source);
    if (immediate) {
        refresh();
    }
}

void implement_t::copy_invert_list(const implement_t& source, bool immediate) {
    looks_.inverts.copy_from(source.looks_.inverts);
    if (immediate) {
        refresh();
    }
}

// Animation

const animation_t& implement_t::animation(std::string_view name) const {
    if (const auto found = entries_.find(name); found != entries_.end()) {
        return found->second;
    }
    const std::optional<double> length = holder_->animation_length(name);
    animation_t made;
    if (entry_) {
        if (const auto listed = entry_->animations.find(name); listed != entry_->animations.end()) {
            made = listed->second;
            // Keys that end at 0 would time every part of an action at one instant: the file's length ends it.
            if (made.length() <= 0 && length && *length > 0) {
                // try_emplace leaves a key that already stands at that time as it is.
                made.keys.try_emplace(*length, "end");
                if (made.timing.all_zero()) {
                    made.timing = timing_t::from_length(*length);
                }
            }
            return entries_.emplace(std::string(name), std::move(made)).first->second;
        }
    }
    if (!length) {
        return missing_animation();
    }
    // The holder has this animation though the catalogue does not list it, so its keys are made
    // from the file: a length of 1.5 gives "begin" at 0 and "end" at 1.5.
    made.real = true;
    made.keys = {{0.0, "begin"}, {*length, "end"}};
    made.timing = timing_t::from_length(*length);
    return entries_.emplace(std::string(name), std::move(made)).first->second;
}

// Refused when a more urgent request is winning or the holder cannot start the name; in both cases
// the present player goes on untouched. The entry is returned either way, so the caller can still
// read its timing.
play_result_t implement_t::play(std::string_view name, std::int32_t priority, bool keep, bool play_flag,
                                double seconds) {
    const animation_t& entry = animation(name);
    // A more urgent pose goes on where it is, rather than starting again.
    if (const std::shared_ptr<pose_request_t> winner = poses_.winner();
        winner && more_urgent(winner->priority, priority)) {
        return {false, &entry};
    }
    if (!holder_->start(name, false)) {
        return {false, &entry};
    }
    const double length = entry.length();
    player_ = player_t{.name = std::string(name),
                       .priority = priority,
                       .keep = static_cast<std::uint8_t>(keep ? 1 : 0),
                       .play = static_cast<std::int8_t>(play_flag ? 1 : -1),
                       .rate = seconds > 0 && length > 0 ? length / seconds : 1,
                       .length = length,
                       .newest_serial = poses_.newest_serial()};
    step_player(0);
    evaluate();
    // Looks at the player again after evaluate(), since a request may have taken over in the
    // meantime.
    const bool started = player_ && !player_->requested && player_->name == name;
    return {started, &entry};
}

std::shared_ptr<pose_request_t> implement_t::push_pose_request(std::string_view name,
                                                               pose_request_t::callback_t callback, std::uint32_t key,
                                                               bool loop, bool allow_duplicates, std::int32_t priority,
                                                               bool keep) {
    auto request = poses_.push(name, std::move(callback), key, loop, allow_duplicates, priority, keep);
    // A request that wins starts inside this call, so its callback can hear the keys at 0 before
    // the caller has received the handle.
    evaluate();
    return request;
}

std::shared_ptr<pose_request_t> implement_t::clone_pose_request(const pose_request_t& request) {
    // A copy of its own, which the other body's callback does not hear.
    return push_pose_request(request.name, {}, request.key, request.loop, true, request.priority, request.keep);
}

std::shared_ptr<pose_request_t> implement_t::start_state_motion(std::string_view name, std::uint32_t state,
                                                                std::uint32_t flags, std::int32_t priority) {
    // The state goes in as the request's key, and only bit 0 of the flags is read: flags 3 keep
    // the pose, flags 2 do not.
    return push_pose_request(name, {}, state, true, true, priority, (flags & 1) != 0);
}

// During a one-off play the player has no request, so the answer is the winner waiting behind it,
// or null if none waits.
std::shared_ptr<pose_request_t> implement_t::current_pose_request() const {
    if (player_) {
        if (auto request = player_->request.lock()) {
            return request;
        }
    }
    return poses_.winner();
}

void implement_t::start_request(const std::shared_ptr<pose_request_t>& request) {
    if (!request) {
        // The last request has gone: the body holds its pose.
        player_.reset();
        return;
    }
    const animation_t& entry = animation(request->name);
    // The result is not looked at: the player runs through the entry's length and keys even when
    // the holder has nothing to show for the name.
    holder_->start(request->name, request->loop);
    player_ = player_t{.name = request->name,
                       .request = request,
                       .requested = true,
                       .priority = request->priority,
                       .keep = static_cast<std::uint8_t>(request->keep ? 1 : 0),
                       .loop = request->loop,
                       .length = entry.length()};
    // A step of 0 tells the keys at 0 now; the first real step looks only at later ones.
    step_player(0);
}

void implement_t::stop_kept_play() {
    if (!player_ || player_->done || !player_->keep) {
        return;
    }
    // Marking it done sends evaluate() into its first branch, where the waiting winner may start
    // whatever its priority or serial.
    player_->done = true;
    player_->keep = 0;
    evaluate();
}

// Decides who holds the player, in three cases: none or a finished one, one started by a request,
// and a one-off play. It changes nothing when the right one is already playing, so it can be
// called after every change and in each sub-step.
void implement_t::evaluate() {
    if (still_) {
        return;
    }
    const std::shared_ptr<pose_request_t> winner = poses_.winner();
    if (!player_ || player_->done) {
        // Without a request the body holds its last pose.
        if (winner && !(player_ && player_->request.lock() == winner)) {
            start_request(winner);
        }
        return;
    }
    if (player_->requested) {
        const std::shared_ptr<pose_request_t> shown = player_->request.lock();
        // Compares the request objects, not their names, so another request for the same animation
        // starts it from the beginning.
        if (shown != winner) {
            if (!winner) {
                player_.reset();
                return;
            }
            start_request(winner);
        }
        return;
    }
    if (!winner) {
        return;
    }
    const bool urgent = more_urgent(winner->priority, player_->priority);
    // Say a play began when the newest serial was 7. Unkept, it gives way to request 8 but not to
    // 7; kept, it lets 8 wait until it is done. A more urgent request breaks in on both.
    if (urgent || (!player_->keep && winner->serial > player_->newest_serial)) {
        start_request(winner);
    }
}

// Moves the player's clock and tells the keys it passes, but leaves the holder to advance(). The
// time given is real time; the rate turns it into the animation's own.
void implement_t::step_player(double seconds) {
    if (!player_ || player_->done) {
        return;
    }
    player_t& player = *player_;
    // Holding the request here keeps it and its callback alive while the callback runs, even if
    // that drops the last handle.
    const std::shared_ptr<pose_request_t> request = player.request.lock();
    const double from = player.time;
    double to = from + seconds * player.rate;
    // The range is open at the low end and closed at the high end, so a key on the border of two
    // steps is told once: going from 0 to 0.5 to 1, a key at 0.5 belongs to the first step. Starts
    // and new laps include the low end, for the keys at 0.
    const auto fire = [&](double low, double high, bool include_low) {
        if (!request || !request->callback) {
            return;
        }
        const animation_t& entry = animation(player.name);
        for (auto key = include_low ? entry.keys.lower_bound(low) : entry.keys.upper_bound(low);
             key != entry.keys.end() && key->first <= high; ++key) {
            request->callback(key->second);
        }
    };
    if (seconds == 0) {
        // A player hears its keys at 0 once, when it starts.
        if (!player.started) {
            player.started = true;
            fire(0, 0, true);
        }
        return;
    }
    // Without a length there is no end to reach: a single play is done at its first real step, and
    // a loop just counts time.
    if (player.length <= 0) {
        player.time = to;
        player.done = !player.loop;
        return;
    }
    if (player.loop) {
        // Tells the rest of the present lap, then each new lap from 0. With length 1, a step from
        // 0.9 to 1.2 tells the keys after 0.9 up to 1, then those from 0 to 0.2, and leaves the
        // time at 0.2.
        fire(from, std::min(to, player.length), false);
        std::size_t laps = 0;
        while (to >= player.length) {
            to -= player.length;
            if (++laps == most_told_laps) {
                // Drops the remaining whole laps but keeps the place in the lap. With length 1 and
                // a target of 250.5, a hundred subtractions leave 150.5, this makes 0.5, and the
                // loop ends after telling the keys up to there.
                to = std::fmod(to, player.length);
            }
            fire(0, std::min(to, player.length), true);
        }
        player.time = to;
        return;
    }
    fire(from, std::min(to, player.length), false);
    // Stops exactly at the length, so a key at the end is told even when the step reaches beyond
    // it.
    player.time = std::min(to, player.length);
    player.done = to >= player.length;
}

// Needs a body held by a shared_ptr, since shared_from_this() throws otherwise. Zero, negative and
// non-finite times count as 0 and still make one pass, so requests are evaluated and carried nodes
// called.
void implement_t::advance(double seconds) {
    // A callback or a node may let go of the body on the way.
    const std::shared_ptr<implement_t> kept = shared_from_this();
    double rest = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    std::size_t steps = 0;
    do {
        // Time beyond the last sub-step that is allowed goes in that one.
        const double step = ++steps == most_sub_steps ? rest : std::min(rest, longest_sub_step);
        rest -= step;
        if (!still_) {
            evaluate();
            // Read before step_player(), whose callbacks may replace the player; the holder then
            // steps at the rate this sub-step began with.
            const double rate = player_ ? player_->rate : 1;
            step_player(step);
            holder_->step(step * rate);
            if (player_ && player_->done) {
                // Lets the next pose start in the same sub-step in which the old one ended.
                evaluate();
            }
        }
        const inputter::state_t state{.seconds = step, .step = step, .runs = true};
        std::erase_if(advancers_, [](const auto& weak) { return weak.expired(); });
        // Iterates over a copy because a node may call add_advancer() while it runs, which could
        // move the original's storage. A node added that way is first advanced in the next
        // sub-step.
        const std::vector<std::weak_ptr<advancer::node_t>> nodes = advancers_;
        for (const auto& weak : nodes) {
            if (const auto node = weak.lock()) {
                node->advance(state);
            }
        }
    } while (rest > 0);
    // Done after the sub-steps, so that offsets and overrides which nodes changed or dropped on
    // the way count in this refresh.
    update_elevation();
    update_level();
    refresh();
}

void implement_t::add_advancer(const std::shared_ptr<advancer::node_t>& node) {
    advancers_.push_back(node);
}

// Parts

math::vec3_t locater_t::position() const {
    const std::shared_ptr<const implement_t> body = body_.lock();
    if (!body) {
        return {not_a_number, not_a_number, not_a_number};
    }
    return body->locator_position(index_);
}

std::shared_ptr<locater_t> implement_t::make_locater(std::size_t index) const {
    // Passes a weak pointer, so a locater does not keep its body alive.
    return std::make_shared<locater_t>(weak_from_this(), index);
}

std::optional<std::size_t> implement_t::locator_index(std::string_view name) const {
    if (!entry_ || name.empty()) {
        return std::nullopt;
    }
    const name_less_t less;
    for (std::size_t index = 0; index < entry_->locators.size(); ++index) {
        const std::string& own = entry_->locators[index].name;
        // Two names are equal when neither sorts before the other, the same rule the name-ordered
        // maps follow. If a name is listed twice, the first one counts.
        if (!less(own, name) && !less(name, own)) {
            return index;
        }
    }
    return std::nullopt;
}

// Tries the holder's named frame first, then the locator's offset from the body. Without an entry,
// or with an index out of range, it gives the body's own position, so callers get a usable point
// in each case.
math::vec3_t implement_t::locator_position(std::size_t index) const {
    const placement_t placed = placement();
    if (!entry_ || index >= entry_->locators.size()) {
        return placed.position;
    }
    const locator_entry_t& locator = entry_->locators[index];
    if (const auto at = holder_->frame_position(locator.frame, locator.offset)) {
        return *at;
    }
    // The offset follows yaw and the x scale only: at yaw 0 and scale 2, an offset of 1 along x
    // lies 2 from the body.
    return placed.position + turned(locator.offset, yaw, placed.scale_x);
}

// True means that the body carries the accessory after the call, also when it already did; a
// second holder is not loaded then.
bool implement_t::attach_accessory(std::string_view name) {
    if (!entry_) {
        return false;
    }
    const auto found = entry_->accessories.find(name);
    if (found == entry_->accessories.end()) {
        log_warning(os::format(u"puppet: the body \"%s\" has no accessory \"%S\"", name_, name));
        return false;
    }
    if (std::ranges::any_of(accessories_, [&](const accessory_t& held) {
            return !name_less_t{}(held.name, name) && !name_less_t{}(name, held.name);
        })) {
        return true;
    }
    std::unique_ptr<model_holder_t> holder = model_holder_t::load(found->second.file);
    if (!holder) {
        return false;
    }
    holder->set_render_callback(render_callback_);
    accessories_.push_back({std::string(name), found->second.locator, std::move(holder)});
    // Puts the new holder on its locator with the body's look at once, instead of at the next
    // advance.
    refresh();
    return true;
}

std::vector<std::string> implement_t::accessories() const {
    std::vector<std::string> names;
    for (const accessory_t& accessory : accessories_) {
        names.push_back(accessory.name);
    }
    return names;
}

void implement_t::set_render_callback(render_callback_t callback) {
    render_callback_ = callback;
    // What the body carries is drawn as part of it, under the same settings.
    for (accessory_t& accessory : accessories_) {
        accessory.holder->set_render_callback(callback);
    }
    // The callback is moved only here, after the accessories have taken their copies; moved
    // earlier, they would get an emptied one.
    holder_->set_render_callback(std::move(callback));
}

void implement_t::set_shadow(float size, float strength, math::vec3_t offset) {
    // Written as a negation so that a NaN size also removes the shadow.
    if (!(size > 0) || !entry_ || !entry_->shadow) {
        shadow_.reset();
        return;
    }
    // The texture and batch are made once. Later calls change only the size, strength and offset,
    // until a removal makes the next call start anew.
    if (!shadow_) {
        shadow_ = std::make_unique<shadow_t>();
        std::shared_ptr<D3DTexture> texture;
        if (!entry_->shadow->texture.empty()) {
            texture = D3D_LoadTexture(CreateFileName(FILE_KIND::image, entry_->shadow->texture)).object;
            if (!texture) {
                log_warning(os::format(u"puppet: the shadow \"%s\" cannot be loaded", entry_->shadow->texture));
            }
        }
        shadow_->batch = std::make_shared<core::ROUND_SHADOW::shadow_t>(std::move(texture));
        layer_->world.add_shadow(shadow_->batch);
    }
    shadow_->size = size * entry_->shadow->size;
    shadow_->strength = strength;
    shadow_->offset = offset;
}

std::optional<std::array<implement_t::vertex_t, 4>> implement_t::shadow_corners() const {
    if (!shadow_) {
        return std::nullopt;
    }
    const placement_t placed = placement();
    const float side = shadow_->size * placed.scale_x;
    // Without a level the ground is position.y, not placed.position.y, so a body raised by its
    // offset or lift leaves its shadow below.
    const float ground = std::isnan(level_) ? position.y : level_;
    const math::vec3_t centre{placed.position.x + shadow_->offset.x, ground + shadow_lift + shadow_->offset.y,
                              placed.position.z + shadow_->offset.z};
    // The shadow fades with the body: strength 0.5 at opacity 0.5 gives 0.25, which becomes an
    // alpha of 64. The clamp keeps the value within a byte when the factors multiply to more than
    // 1.
    const double alpha = std::clamp(static_cast<double>(shadow_->strength) * looks_.opacity(), 0.0, 1.0);
    const gfx::color_t color = gfx::argb(static_cast<std::uint32_t>(std::lround(alpha * 255)), 0, 0, 0);
    // The batch takes corners as they are seen from above with +z up the screen: the template's far pair first.
    constexpr std::size_t template_corner[] = {2, 3, 0, 1};
    std::array<vertex_t, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const graphic::textured_vertex_t& model = graphic::round_shadow_quad[template_corner[i]];
        corners[i] = {centre + model.position * side, color, model.uv};
    }
    return corners;
}

void implement_t::lay_shadow() {
    if (shadow_ && shown()) {
        if (const auto corners = shadow_corners()) {
            shadow_->batch->add_quad(*corners);
        }
    }
}

std::shared_ptr<face_parts_t> implement_t::setup_parts(std::u16string_view folder, std::u16string_view second_folder,
                                                       const body_entry_t* entry, const CModel* model,
                                                       const std::shared_ptr<const face_fallbacks_t>& fallbacks) {
    auto parts = std::make_shared<face_parts_t>();
    // The answer is an empty set, not null, so callers can look into it without a test.
    if (!entry || !model) {
        return parts;
    }
    const auto find = [&](const face_entry_t& face) -> std::optional<std::u16string> {
        // The first folder wins when both have the picture, and an empty folder name is skipped.
        for (const std::u16string_view base : {folder, second_folder}) {
            if (base.empty()) {
                continue;
            }
            const std::u16string path = os::combine_path(base, face.texture);
            if (ResolveFilePath(CreateFileName(FILE_KIND::mesh, path))) {
                return path;
            }
        }
        return std::nullopt;
    };
    for (const auto& [id, face] : entry->faces) {
        std::optional<std::u16string> texture = find(face);
        // Fallbacks are tried in their listed order, and only when the face has no picture of its
        // own. If a face falls back to two others and only the second has a file, it gets that
        // picture.
        if (!texture && fallbacks) {
            if (const auto others = fallbacks->find(id); others != fallbacks->end()) {
                for (const face_id other : others->second) {
                    if (const auto listed = entry->faces.find(other); listed != entry->faces.end()) {
                        if ((texture = find(listed->second))) {
                            break;
                        }
                    }
                }
            }
        }
        if (texture) {
            // The part keeps the id and material of the face asked for even when the picture comes
            // from a fallback.
            parts->parts.emplace(id, face_parts_t::part_t{face.material, *texture});
        }
    }
    return parts;
}

bool implement_t::show_face(face_id face) {
    // Only a model holder has materials to change; sprite and effect bodies answer false, as does
    // a face for which setup_parts() found no picture.
    auto* model = dynamic_cast<model_holder_t*>(holder_.get());
    if (!model || !face_parts_) {
        return false;
    }
    const auto part = face_parts_->parts.find(face);
    if (part == face_parts_->parts.end()) {
        return false;
    }
    return model->set_material_texture(part->second.material, os::file_name(part->second.texture));
}

void implement_t::register_user(std::weak_ptr<puppet_t> user) {
    // The qualified name is needed: inside the class the plain one would find this member and not
    // the free function.
    puppet::register_user(*holder_, std::move(user));
}

std::vector<std::shared_ptr<const void>> implement_t::resources() const {
    std::vector<std::shared_ptr<const void>> resources;
    if (auto resource = holder_->resource()) {
        resources.push_back(std::move(resource));
    }
    for (const accessory_t& accessory : accessories_) {
        resources.push_back(accessory.holder->resource());
    }
    return resources;
}

// The handle

puppet_t::puppet_t(layer_t& layer, char kind, std::u16string_view name, float scale, bool lit, bool parked)
    : implement_(std::make_shared<implement_t>(layer, kind, name, scale, lit, parked)) {
    // Follows once the shared_ptr exists, because the node lets the layer call advance(), which
    // needs an owner.
    implement_->enter();
}

puppet_t::puppet_t(layer_t& layer, int number, std::uint8_t listed, std::u16string_view name, float scale, float a,
                   float b, bool parked)
    : implement_(std::make_shared<implement_t>(
          layer, effect_body_request_t{number, listed, std::u16string(name), scale, a, b}, parked)) {
    implement_->enter();
}

puppet_t::puppet_t(const puppet_t& source) : implement_(std::make_shared<implement_t>(*source.implement_)) {
    // A copy of a parked body is parked as well, so this joins the layer only when the source was
    // not parked.
    implement_->enter();
}

puppet_t::~puppet_t() = default;

std::weak_ptr<const pose_request_t> puppet_t::current_pose_request() const {
    return implement_->current_pose_request();
}

void puppet_t::set_flip(bool flip) {
    if (implement_->flip() != flip) {
        implement_->set_flip(flip);
    }
}

std::shared_ptr<puppet_t> make_puppet_by_name(layer_t& layer, char kind, std::u16string_view name, float size, bool lit,
                                              bool parked) {
    // The size goes in as the loading scale and ends up in made_scale_; the body's own size field
    // stays 1 for the stage to change.
    return std::make_shared<puppet_t>(layer, kind, name, size, lit, parked);
}

void register_user(holder_t& holder, std::weak_ptr<puppet_t> user) {
    if (auto* model = dynamic_cast<model_holder_t*>(&holder)) {
        model->register_user(std::move(user));
    }
}

} // namespace velmora::puppet
