/*
 * Flies one figure from a stage effect's position to its target, either one way along an arc or
 * straight out and back along an arc. Each flight joins the layer's core while it is being
 * constructed, so the play functions can discard the pointer they get. Running ticks add to the
 * elapsed time and place the figure by its share of the duration. When the time is up, the node
 * drops the figure and leaves the scene.
 */
#include "interface/hud/stage_flights.h"

#include "core/scene/core.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"

#include <limits>

namespace velmora::Interface {
namespace {

constexpr std::u16string_view item_figure = u"BATTLE\\ITEM";
constexpr std::u16string_view weapon_figure = u"..\\MESH\\ENEMY\\CH490ZASHIKIW_WEAPON";
constexpr std::string_view item_animation = "ITEM005";

math::vec3_t lerp(const math::vec3_t& a, const math::vec3_t& b, float t) {
    return a + (b - a) * t;
}

float share(double elapsed, double duration) {
    return duration == 0 ? 1.0f : static_cast<float>(elapsed / duration);
}

void place_figure(const std::shared_ptr<puppet::puppet_t>& figure, const math::vec3_t& at,
                  std::optional<float> scale = std::nullopt) {
    if (!figure) {
        return;
    }
    puppet::implement_t& body = figure->implementation();
    body.position = at;
    if (scale) {
        body.set_scale(*scale, *scale);
    }
    body.refresh();
}

// The height half way, which need not be the peak: start 0, end 10 and rise 20 give 25 at t = 0.5,
// while the arc's top lies at t = 0.5625.
float mid_height(float start, float end, float rise) {
    return (start == end ? start : (start + end) / 2) + rise;
}

// Called from the constructors, where shared pointers to the node are already needed; that is why
// the flights are made with pre_shared::make.
template <class Node>
void join(core::core_t& core, Node& node) {
    core.advancers().insert(node.shared_from(static_cast<advancer::node_t*>(&node)));
    core.suiciders().adopt(node.shared_from(static_cast<suicider::node_t*>(&node)));
}

template <class Node>
void leave(Node& node, std::shared_ptr<puppet::puppet_t>& figure) {
    if (node.adopted()) {
        // Holds the node to the end of the block, as `figure` is its member and suicide() may drop
        // another reference to it.
        const auto self = node.shared_from_this();
        figure.reset();
        node.suicide();
    }
}

} // namespace

// Each term is its own value at one of the three points and 0 at the other two. With 1, 1.25, 1 at
// t = 0.25 the terms are 0.375 + 0.9375 - 0.125 = 1.1875.
float arc_curve_t::at(float t) const {
    return a * 2 * (t - 0.5f) * (t - 1) - b * 4 * t * (t - 1) + c * 2 * t * (t - 0.5f);
}

double flight_time_of(float value) {
    constexpr float smallest = std::numeric_limits<float>::min();
    // NaN as well: the flight divides by it.
    return value >= smallest ? value : smallest;
}

// height_ is computed from start_ and end_, so both must stay declared before it in the class.
fly_appearance_t::fly_appearance_t(puppet::layer_t& layer, const EffectParam& param, std::string_view animation)
    : start_(param.position), end_(param.target), duration_(flight_time_of(param.first())),
      height_{start_.y, mid_height(start_.y, end_.y, param.second()), end_.y}, scale_{1.0f, 1.25f, 1.0f},
      size_(param.scale.x), figure_(puppet::make_puppet_by_name(layer, 'S', item_figure, param.scale.x, false, false)) {
    if (figure_) {
        (void)figure_->implementation().play(animation);
    }
    place(0);
    join(layer.core, *this);
}

fly_appearance_t::~fly_appearance_t() = default;

math::vec3_t fly_appearance_t::position_at(float t) const {
    math::vec3_t at = lerp(start_, end_, t);
    at.y = height_.at(t);
    return at;
}

void fly_appearance_t::place(float t) {
    place_figure(figure_, position_at(t), scale_.at(t));
}

void fly_appearance_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    elapsed_ += state.step;
    if (elapsed_ < duration_) {
        place(share(elapsed_, duration_));
        return;
    }
    // The tick that reaches the duration drops the figure without placing it at the target.
    leave(*this, figure_);
}

// height_ runs from the target's height to the start's because only the way back uses it.
fly_temari_t::fly_temari_t(puppet::layer_t& layer, const EffectParam& param, float size_factor)
    : start_(param.position), end_(param.target),
      duration_(flight_time_of(param.first())), height_{end_.y, mid_height(start_.y, end_.y, param.second()), start_.y},
      figure_(puppet::make_puppet_by_name(layer, 'M', weapon_figure, param.scale.x * size_factor, false, false)) {
    place_figure(figure_, start_);
    join(layer.core, *this);
}

fly_temari_t::~fly_temari_t() = default;

math::vec3_t fly_temari_t::position_now() const {
    const float t = std::min(1.0f, share(elapsed_, duration_));
    if (outward_) {
        return lerp(start_, end_, t);
    }
    math::vec3_t at = lerp(end_, start_, t);
    at.y = height_.at(t);
    return at;
}

void fly_temari_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    elapsed_ += state.step;
    if (outward_) {
        if (elapsed_ < duration_) {
            place_figure(figure_, position_now());
            return;
        }
        // The overshoot carries into the way back.
        elapsed_ -= duration_;
        outward_ = false;
        // Must follow the subtraction, which needs the outward time. With 2 s out, a tick reaching
        // 2.3 s leaves 0.3 s of a 3 s return, so the figure is placed a tenth of the way back at
        // once; a step covering both ways ends the flight in the same tick.
        duration_ *= back_factor;
    }
    if (elapsed_ < duration_) {
        place_figure(figure_, position_now());
        return;
    }
    leave(*this, figure_);
}

float thrown_weapon_size_factor(std::uint32_t source_flags,
                                const std::function<std::optional<float>(std::int32_t)>& config) {
    const auto wide = [](std::uint32_t byte) { return (byte & 0x0Cu) != 0; };
    // The low byte wins: 0x0404 picks 117, 0x0400 picks 118, and 0x0010 picks neither, which
    // leaves the factor at 1.
    const std::int32_t cell = wide(source_flags & 0xFFu) ? 117 : wide((source_flags >> 8) & 0xFFu) ? 118 : 0;
    if (cell == 0 || !config) {
        return 1.0f;
    }
    return config(cell).value_or(1.0f);
}

void play_item_flight(puppet::layer_t& layer, const EffectParam& param) {
    (void)pre_shared::make<fly_appearance_t>(layer, param, item_animation);
}

void play_thrown_weapon(puppet::layer_t& layer, const EffectParam& param, float size_factor) {
    (void)pre_shared::make<fly_temari_t>(layer, param, size_factor);
}

} // namespace velmora::Interface
