/*
 * Flashes the whole logical screen white and removes itself. advance adds up time and run steps
 * through the phases: 0 not started, 1 fading in, 2 holding, 3 fading out, 4 over. The box starts
 * transparent and changes only through run.
 */
#include "interface/hud/screen_flash.h"

#include "core/scene/core.h"
#include "ui/widget/solid_box.h"

#include <algorithm>
#include <array>

namespace velmora::Interface {
namespace {

struct timing_t {
    double fade_in;
    double hold;
};

constexpr std::array<timing_t, 3> timings{{{0.1, 0.3}, {0.1, 0.1}, {0.0, 0.0}}};

const timing_t& timing(ScreenFlashSpeed speed) {
    // Speeds outside the table take the nearest entry.
    return timings[static_cast<std::size_t>(std::clamp(static_cast<std::int32_t>(speed), 0, 2))];
}

} // namespace

double screen_flash_t::fade_in_of(ScreenFlashSpeed speed) {
    return timing(speed).fade_in;
}

double screen_flash_t::hold_of(ScreenFlashSpeed speed) {
    return timing(speed).hold;
}

screen_flash_t::screen_flash_t(core::core_t& core, ScreenFlashSpeed speed, double fade_out)
    : speed_(speed), fade_out_(fade_out),
      box_(std::make_shared<widget::solid_box_t>(math::rectf_t{0, 0, 1280, 720}, 0xFFFFFFFF, 0.0)) {
    box_->set_order(draw_priority, 1);
    core.drawers().insert(box_);
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
}

screen_flash_t::~screen_flash_t() = default;

void screen_flash_t::enter(std::int32_t phase, double length) {
    phase_ = phase;
    length_ = length;
    elapsed_ = 0;
}

void screen_flash_t::advance(const inputter::state_t& state) {
    if (!state.runs || phase_ == 4) {
        return;
    }
    elapsed_ += state.step;
    run();
}

// A phase that is over hands on to the next in the same frame, which starts from 0: the excess time is dropped.
void screen_flash_t::run() {
    if (phase_ == 0) {
        enter(1, timing(speed_).fade_in);
    }
    if (phase_ == 1) {
        // A length of 0 gives full white without dividing, and the phase ends in the same call.
        // With the last timing the first run therefore already reaches the fade-out, still at
        // alpha 1.
        box_->set_alpha(length_ == 0 ? 1.0 : std::clamp(elapsed_ / length_, 0.0, 1.0));
        if (elapsed_ < length_) {
            return;
        }
        enter(2, timing(speed_).hold);
    }
    if (phase_ == 2) {
        if (elapsed_ < length_) {
            return;
        }
        enter(3, fade_out_);
    }
    if (phase_ == 3) {
        box_->set_alpha(length_ == 0 ? 0.0 : std::clamp(1 - elapsed_ / length_, 0.0, 1.0));
        if (elapsed_ < length_) {
            return;
        }
        // Set before the box is released, because advance stops at phase 4 and run would otherwise
        // use a null box.
        phase_ = 4;
        if (adopted()) {
            const std::shared_ptr<screen_flash_t> self = shared_from_this();
            box_.reset();
            suicide();
        }
    }
}

// The returned pointer is dropped; the flash relies on the registration with the core in its
// constructor.
void playScreenFlash(core::core_t& core, ScreenFlashSpeed speed, double fade_out) {
    (void)pre_shared::make<screen_flash_t>(core, speed, fade_out);
}

// Values from -0.01 to 0.01 count as zero and give quick. NaN fails both comparisons and ends up
// as instant.
ScreenFlashSpeed flash_speed_of(float value) {
    if (value < -0.01f) {
        return ScreenFlashSpeed::slow;
    }
    return value <= 0.01f ? ScreenFlashSpeed::quick : ScreenFlashSpeed::instant;
}

} // namespace velmora::Interface
