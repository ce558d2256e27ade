/*
 * Puts short-lived markers over floor cells and fades a character in and out, all driven by
 * accumulated step time. pop_any_t, pop_exclamation_t and fader_t register with the core's
 * advancers and suiciders in their constructors; advance then adds up the elapsed time, derives
 * the look from it and calls suicide once the time is up. Marker positions go from grid cell to
 * world point to logical screen through project_to_logical, with the camera asked again on each
 * update. pop_any_t shows its picture through shape_t, and shape_ex turns logical positions back
 * into back-buffer pixels.
 */
#include "interface/hud/popups.h"

#include "core/driver/container.h"
#include "core/scene/core.h"
#include "data/config.h"
#include "data/tables/presentation.h"
#include "device/sound/game_sound.h"
#include "foundation/util/grid.h"
#include "interface/actor/shapes.h"
#include "interface/hud/overlays.h"
#include "interface/interface.h"
#include "puppet/implement.h"
#include "ui/widget/image_box.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace velmora::Interface {
namespace {

// An exponent below 1 makes motion fast at first and slow at the end: after a tenth of the time,
// 0.1 to the power 0.2 is already about 0.63.
constexpr float ease_power = 0.2F;
// opacity_at reaches 0 at exactly this time, so the two have to change together.
constexpr double exclamation_seconds = 1.0;
constexpr float exclamation_lift = 100;
// The float values of 0.95 and 0.05 as the squash uses them; the last step ends at 0.35 s.
constexpr double squash_dip = 0.050000011920928955;
constexpr double squash_floor = 0.949999988079071;
constexpr double tenth = 0.09999999999999998;
/// The btConfig cell that scales figure pop-ups.
constexpr std::int32_t figure_scale_cell = 82;
constexpr float default_figure_scale = 0.5F;

// Kind 0 fades in until 0.5 s, starts to fade out at 2.17 s and ends at 2.5 s, while its vertical
// offset goes from -75 to -150. Kind 2 has equal scales, which keeps its size constant.
constexpr std::array<POP_ANY::pop_preset_t, 5> presets{{
    {0.5, 2.17, 2.5, 1.4, -75, -75, 0.6, 0.25F, 1.0F},
    {0.5, 1.25 - 0.33, 1.25, 0.9, -75, -75, 0.6, 0.25F, 1.0F},
    {0.0, 0.7 - 0.33, 0.7, 0.4, -75, -75, 0.6, 0.66F, 0.66F},
    {0.5, 2.17, 2.5, 1.4, -75, -100, 0.6, 0.25F, 1.0F},
    {0.5, 2.17, 2.5, 1.4, -40, -100, 0.6, 0.25F, 1.0F},
}};

} // namespace

// Takes the display's offset off the back-buffer pixel and divides by its scale: with left 160 and
// scale 1.5, pixel 460 becomes 200.
math::vec2_t project_to_logical(math::vec3_t world, const std::optional<stage_camera_t>& camera) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // The callers add their offsets without a check, so the NaN travels on into the position they
    // set.
    if (!camera) {
        return {nan, nan};
    }
    const math::vec3_t pixel = math::project(world, camera->viewport, camera->view_projection);
    const display_t display = current_display();
    return {(pixel.x - display.rect.left) / display.scale, (pixel.y - display.rect.top) / display.scale};
}

namespace POP_ANY {

image_shape_t::image_shape_t(core::core_t& core, std::int32_t image_id)
    : box_(std::make_shared<widget::image_box_t>(image_id, math::vec2_t{0, 0}, 1.0, 1.0F)) {
    box_->set_order(draw_priority, 1);
    box_->set_round(false);
    core.drawers().insert(box_);
}

image_shape_t::~image_shape_t() = default;

void image_shape_t::set_position(float x, float y) {
    box_->set_position({x, y});
}

void image_shape_t::set_scale(float scale) {
    box_->set_scale(scale);
}

void image_shape_t::set_opacity(double opacity) {
    box_->set_alpha(opacity);
}

// The inverse of project_to_logical. The display is read on each call, so a changed offset or
// scale takes effect at the next update.
void shape_ex::set_position(float x, float y) {
    if (wrapped_) {
        const display_t display = current_display();
        wrapped_->set_position(x * display.scale + display.rect.left, y * display.scale + display.rect.top);
    }
}

void shape_ex::set_scale(float scale) {
    if (wrapped_) {
        wrapped_->set_scale(scale * factor_);
    }
}

void shape_ex::set_opacity(double opacity) {
    if (wrapped_) {
        wrapped_->set_opacity(opacity);
    }
}

// Kinds outside 0 to 4, such as -1 or 5, get preset 1. The reference points into a static table,
// which matters because pop_any_t keeps only its address.
const pop_preset_t& pop_preset(std::int32_t kind) {
    return kind >= 0 && kind < static_cast<std::int32_t>(presets.size()) ? presets[static_cast<std::size_t>(kind)]
                                                                         : presets[1];
}

// Registers itself while still under construction, which the pre_shared base has to allow: the
// standard shared_from_this throws at this point. The preset is kept by address and has to outlive
// the marker.
pop_any_t::pop_any_t(core::core_t& core, std::function<std::optional<stage_camera_t>()> camera, math::point_t cell,
                     const pop_preset_t& preset, std::optional<pop_follow_t> follow, std::shared_ptr<shape_t> shape)
    : camera_(std::move(camera)), world_(grid_cell_world(cell)), preset_(&preset), shape_(std::move(shape)),
      follow_(follow) {
    // update skips scaling when both ends are equal, so the constant size is set once here,
    // without the easing power: 0.66 stays 0.66.
    if (preset.scale_from == preset.scale_to && shape_) {
        shape_->set_scale(preset.scale_to);
    }
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
    // Gives the shape its position and opacity for time 0, before the first advance.
    update();
}

pop_any_t::~pop_any_t() = default;

void pop_any_t::advance(const inputter::state_t& state) {
    if (!state.runs || state.step <= 0) {
        return;
    }
    elapsed_ += state.step;
    if (elapsed_ < preset_->total) {
        update();
    } else if (adopted()) {
        // Keeps the object alive until this method returns, even if suicide releases the other
        // references.
        const std::shared_ptr<pop_any_t> self = shared_from_this();
        suicide();
    }
}

void pop_any_t::update() {
    if (!shape_) {
        return;
    }
    const pop_preset_t& p = *preset_;
    const math::vec2_t at = project_to_logical(world_, camera_ ? camera_() : std::nullopt);

    // A rise time of 0 means fully risen at once; the clamp holds the marker at the top after the
    // rise.
    const double rise = std::clamp(p.rise_time == 0 ? 1.0 : elapsed_ / p.rise_time, 0.0, 1.0);
    shape_->set_position(at.x, at.y + p.y_offset + static_cast<float>(std::pow(rise, ease_power)) * p.rise);

    if (p.scale_from != p.scale_to) {
        const double fraction = p.scale_time == 0 ? 1.0 : elapsed_ / p.scale_time;
        // std::clamp needs its bounds in order, and sorting them also lets a preset shrink.
        const double low = std::min(p.scale_from, p.scale_to);
        const double high = std::max(p.scale_from, p.scale_to);
        const double s = std::clamp(p.scale_from + (p.scale_to - p.scale_from) * fraction, low, high);
        // The power applies to the scale itself, not to the time fraction: a preset from 0.25 to 1
        // starts at about 0.76.
        shape_->set_scale(static_cast<float>(std::pow(s, ease_power)));
    }

    double opacity = 1;
    // The fade-in is eased and the fade-out is linear: kind 0 at 2.335 s has opacity 0.5. With
    // fade_in_end at 0 this branch is not taken and the marker starts opaque.
    if (elapsed_ < p.fade_in_end) {
        opacity = p.fade_in_end == 0 ? 1.0 : std::pow(elapsed_ / p.fade_in_end, ease_power);
    } else if (elapsed_ >= p.fade_out_start) {
        opacity = p.total == p.fade_out_start ? 0.0 : 1 - (elapsed_ - p.fade_out_start) / (p.total - p.fade_out_start);
    }
    shape_->set_opacity(opacity);

    // update runs only while elapsed_ is below total, so the delay has to be negative to take
    // effect: total 2.5 with delay -0.1 is due from 2.4 s on. Resetting follow_ keeps the effect
    // from being pushed twice.
    if (follow_ && p.total + follow_->delay <= elapsed_) {
        if (follow_->facade) {
            interface_t& facade = *follow_->facade;
            const singly_source_t source{follow_->area};
            facade.driver()->push(facade.rs_volume(follow_->effect, source, follow_->unit, &follow_->area));
        }
        follow_.reset();
    }
}

} // namespace POP_ANY

std::shared_ptr<POP_ANY::shape_ex> make_shape_ex(core::core_t& core, core::has_3d_t& world, const actorinf_t& record) {
    // Fixed at creation: record scales of 1, a screen scale of 1.5 and the default 0.5 give 0.75.
    const float factor = record.scale * record.figure_scale * current_display().scale *
                         config_float_or(figure_scale_cell, default_figure_scale);
    return std::make_shared<POP_ANY::shape_ex>(make_shape(core, world, record), factor);
}

pop_exclamation_t::pop_exclamation_t(core::core_t& core, std::function<std::optional<stage_camera_t>()> camera,
                                     math::point_t cell)
    : camera_(std::move(camera)), box_(std::make_shared<widget::image_box_t>(image_id)), cell_(cell) {
    box_->set_order(draw_priority, 1);
    core.drawers().insert(box_);
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
    update();
    static_cast<void>(sound::play(u"sc701", 1));
}

pop_exclamation_t::~pop_exclamation_t() = default;

// Linear up to 0.1 s and down from 0.9 s, so 0.05 and 0.95 both give about 0.5. The divisor tenth
// is 1 - 0.9 as doubles compute it, which brings the result to exactly 0 at 1 s.
double pop_exclamation_t::opacity_at(double t) {
    const double opacity = t < 0.1 ? t / 0.1 : t <= 0.9 ? 1.0 : 1 - (t - 0.9) / tenth;
    return std::clamp(opacity, 0.0, 1.0);
}

// Three linear pieces: 0.05 to 1 by 0.15 s, down to 0.95 by 0.25 s and back to 1 by 0.35 s, where
// the clamp holds it. At 0.075 s the result is 0.525.
double pop_exclamation_t::squash_at(double t) {
    if (t < 0.15) {
        return std::clamp(0.05 + 0.95 * t / 0.15, 0.05, 1.0);
    }
    if (t < 0.25) {
        return std::clamp(1 - squash_dip * (t - 0.15) / 0.1, 0.95, 1.0);
    }
    return std::clamp(squash_floor + squash_dip * (t - 0.25) / tenth, 0.95, 1.0);
}

void pop_exclamation_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    elapsed_ += state.step;
    if (elapsed_ < exclamation_seconds) {
        update();
    } else if (adopted()) {
        const std::shared_ptr<pop_exclamation_t> self = shared_from_this();
        box_.reset();
        suicide();
    }
}

void pop_exclamation_t::update() {
    if (!box_) {
        return;
    }
    const math::vec2_t at = project_to_logical(grid_cell_world(cell_), camera_ ? camera_() : std::nullopt);
    box_->set_position({at.x, at.y - exclamation_lift});
    box_->set_alpha(opacity_at(elapsed_));
    // Only the height is squashed: at time 0 its scale is 0.0125 against 0.25 for the width.
    box_->set_scale(math::vec2_t{base_scale, static_cast<float>(base_scale * squash_at(elapsed_))});
}

// puppet_ has to stay declared before factor_, because the initialiser of factor_ reads the member
// after the parameter has been moved from.
fader_t::fader_t(core::core_t& core, std::shared_ptr<puppet::implement_t> puppet, double total, double fade_in,
                 double fade_out)
    : puppet_(std::move(puppet)), factor_(puppet_ ? puppet_->add_factor(0.0) : nullptr), total_(total),
      fade_in_(fade_in), fade_out_start_(total - fade_out) {
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
}

fader_t::~fader_t() = default;

void fader_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    elapsed_ += state.step;
    // Without a puppet there is no factor, and the fader merely runs out its time.
    if (factor_) {
        // State 0 fades in, 1 holds, 2 fades out and 3 is done. The checks run in sequence, so one
        // long step can pass through several states, and the fade-out cannot start before the
        // fade-in is over. With total 3 and fade_out 0.5, the factor at 2.75 s is 0.5.
        if (state_ == 0) {
            if (elapsed_ < fade_in_) {
                *factor_ = fade_in_ == 0 ? 1.0 : elapsed_ / fade_in_;
            } else {
                *factor_ = 1;
                state_ = 1;
            }
        }
        if (state_ == 1 && elapsed_ >= fade_out_start_) {
            state_ = 2;
        }
        if (state_ == 2) {
            if (elapsed_ >= total_) {
                *factor_ = 0;
                state_ = 3;
            } else {
                *factor_ =
                    total_ == fade_out_start_ ? 0.0 : 1 - (elapsed_ - fade_out_start_) / (total_ - fade_out_start_);
            }
        }
    }
    if (elapsed_ >= total_ && adopted()) {
        const std::shared_ptr<fader_t> self = shared_from_this();
        suicide();
    }
}

// Releases the character on removal; factor_ is kept, so factor() still answers the last value.
void fader_t::on_suicide(bool /*with_core*/) {
    puppet_.reset();
}

} // namespace velmora::Interface
