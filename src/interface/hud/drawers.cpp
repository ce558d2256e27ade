/*
 * Moves the HUD's numbers and panels a little each frame, faster the further they have to go. A
 * value or position is set once as a target, and step() or advance() then closes the gap using the
 * frame's seconds. Both cap a step at the remaining distance and snap to the target when close.
 * Panels register themselves with the scene while they are constructed, which is how advance()
 * comes to be called.
 */
#include "interface/hud/drawers.h"

#include "core/scene/core.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>

namespace velmora::Interface {
namespace {

// A number rolls by |d|^0.75 a second times this, and a panel slides by sqrt(|d|) times the other.
constexpr double roll_rate = 15;
constexpr double slide_rate = 50;
constexpr double arrival_distance = 1;

// `amount` must not be negative. With equal ends the callers' cap makes it 0, so the value stays
// put.
double step_towards(double from, double to, double amount) {
    return to > from ? from + amount : from - amount;
}

} // namespace

bool rolling_count_t::set(std::int32_t value, bool immediate) {
    target_ = value;
    // NaN marks a count that was never set, so the first value appears at once instead of rolling
    // up from nothing.
    if (std::isnan(shown_)) {
        const std::int32_t before = math::to_int(shown_);
        shown_ = value;
        moving_ = false;
        return before != value;
    }
    // The count stays marked as moving although it has arrived, so the next step() takes its snap
    // branch and reports a change once more. Owners that push widgets on step() rely on that.
    if (immediate) {
        shown_ = value;
        moving_ = true;
        return true;
    }
    moving_ = value != shown_;
    return false;
}

bool rolling_count_t::step(double seconds) {
    if (!moving_) {
        return false;
    }
    const double d = target_ - shown_;
    if (std::abs(d) < 1) {
        shown_ = target_;
        moving_ = false;
        return true;
    }
    const std::int32_t before = math::to_int(shown_);
    // From 16 away the rate is 8 * 15 = 120 a second, or 2 in a frame of 1/60 s. The cap keeps a
    // long frame from overshooting.
    const double amount = std::min(std::abs(d), std::pow(std::abs(d), 0.75) * seconds * roll_rate);
    shown_ = step_towards(shown_, target_, amount);
    return math::to_int(shown_) != before;
}

std::int32_t rolling_count_t::shown() const {
    return math::to_int(shown_);
}

widgets_drawer_t::widgets_drawer_t(core::core_t& core, std::int32_t priority) : has_children_t(priority, 0) {
    core.drawers().insert(shared_from(static_cast<draw::node_t*>(this)));
}

movable_widgets_drawer_t::movable_widgets_drawer_t(core::core_t& core, math::vec2_t start)
    : widgets_drawer_t(core, priority), position_(start) {
    bone = draw::make_translation_matrix(start);
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
}

void movable_widgets_drawer_t::place(float x, float y) {
    bone = draw::make_translation_matrix(x, y);
}

// position_ takes the target at once, while slide_ keeps the point being drawn.
void movable_widgets_drawer_t::move_to(math::vec2_t target, bool immediate, bool remove_on_arrival) {
    if (immediate) {
        position_ = target;
        place(target.x, target.y);
        // A slide of no length leaves the removal to the next running advance(), so the panel does
        // not leave the scene inside this call.
        if (remove_on_arrival) {
            slide_ = slide_t{target.x, target.y, target.x, target.y, true};
        } else {
            slide_.reset();
        }
        return;
    }
    if (position_ == target && !remove_on_arrival) {
        return;
    }
    // A slide under way is redirected from where it is now, so the panel does not jump.
    if (slide_) {
        slide_->target_x = target.x;
        slide_->target_y = target.y;
        slide_->remove_on_arrival = remove_on_arrival;
    } else {
        slide_ = slide_t{position_.x, position_.y, target.x, target.y, remove_on_arrival};
    }
    position_ = target;
}

void movable_widgets_drawer_t::advance(const inputter::state_t& state) {
    if (!state.runs || !slide_) {
        return;
    }
    slide_t& slide = *slide_;
    const double dx = slide.target_x - slide.x;
    const double dy = slide.target_y - slide.y;
    if (std::sqrt(dx * dx + dy * dy) <= arrival_distance) {
        place(static_cast<float>(slide.target_x), static_cast<float>(slide.target_y));
        // `slide` refers into slide_, so the flag must be copied before the reset.
        const bool remove = slide.remove_on_arrival;
        slide_.reset();
        if (remove && adopted()) {
            suicide();
        }
        return;
    }
    const std::int32_t before_x = math::to_int(slide.x);
    const std::int32_t before_y = math::to_int(slide.y);
    // Each axis eases by itself: 100 across and 25 down start at 500 and 250 a second, so the path
    // may curve.
    const auto advance_axis = [&](double& current, double d) {
        current =
            step_towards(current, current + d, std::min(std::abs(d), std::sqrt(std::abs(d)) * state.step * slide_rate));
    };
    advance_axis(slide.x, dx);
    advance_axis(slide.y, dy);
    // The fraction is kept in slide_ even when the matrix is left alone, so slow movement still
    // adds up.
    if (math::to_int(slide.x) != before_x || math::to_int(slide.y) != before_y) {
        place(static_cast<float>(slide.x), static_cast<float>(slide.y));
    }
}

} // namespace velmora::Interface
