/*
 * Derives one step's view of the input from what DIApplication holds after its poll. update takes
 * a single clock reading for all directions, runs the XInput, direction and wheel parts, and then
 * moves version_ on. The cursor is not read there: the changed version only tells refresh_cursor
 * that its cached position is out of date.
 */
#include "device/input/input_info.h"

#include "device/input/di_application.h"
#include "foundation/system/elapsed.h"
#include "platform/window/input.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <cmath>
#include <utility>

namespace velmora::input_info {
namespace {

constexpr float thumb_range = 32767;
constexpr float trigger_range = 255;
constexpr float trigger_dead_zone = 0.1f;

math::vec2_t right_stick_of(const xinput_state_t& state) {
    return {state.gamepad.right_x / thumb_range, state.gamepad.right_y / thumb_range};
}

// Pad states count down as positive and follow_stick wants up, hence the minus sign: (0, -1000)
// becomes (0, 1).
math::vec2_t direction_of(const pad_state_t& state) {
    return {static_cast<float>(state.direction.x) / pad_axis_maximum,
            static_cast<float>(-state.direction.y) / pad_axis_maximum};
}

} // namespace

std::uint32_t input_inf_t::update() {
    // Used whenever there is no application instance, so the three parts below can rely on a valid
    // reference.
    static const DIApplication no_devices;
    const DIApplication& input = DIApplication::get() ? *DIApplication::get() : no_devices;
    const double now = ElapsedSeconds();
    update_xinput(input, now);
    update_directions(input, now);
    update_wheel(input);
    return version_ = next_count(version_);
}

void input_inf_t::update_xinput(const DIApplication& input, double now) {
    const pad_t& pad = input.pad();
    // Without an XInput pad the stick is reset completely, so unlike a let-go stick it does not
    // remember its last heading.
    if (!pad.xinput_index()) {
        right_stick_ = {};
        trigger_ = {};
        return;
    }
    right_stick_.follow_stick(right_stick_of(pad.xinput_now()), right_stick_of(pad.xinput_before()), now,
                              input.repeat());
    const window::gamepad_t& gamepad = pad.xinput_now().gamepad;
    // The triggers pull against each other: left alone at 255 gives 1, right alone gives -1, and
    // both pulled equally give 0 and stay inactive.
    trigger_.value = static_cast<float>(gamepad.left_trigger - gamepad.right_trigger) / trigger_range;
    trigger_.active = std::abs(trigger_.value) > trigger_dead_zone;
}

void input_inf_t::update_directions(const DIApplication& input, double now) {
    const auto follow_pad = [&](direction_t& direction) {
        return direction.follow_stick(direction_of(input.pad().now()), direction_of(input.pad().before()), now,
                                      input.repeat());
    };
    const auto follow_keys = [&](direction_t& direction) {
        return direction.follow_keys(input.keys().now(), input.keys().before(), now, input.repeat());
    };
    follow_pad(pad_direction_);
    follow_keys(keyboard_);
    // The source left by the previous update decides who is asked first, so a held device is not
    // interrupted by the other. Only when it lets go does the second one get a chance in the same
    // update. If neither is held the source becomes none, and the pad is asked first next time.
    if (combined_.source == direction_t::source_t::keys) {
        if (!follow_keys(combined_)) {
            follow_pad(combined_);
        }
    } else if (!follow_pad(combined_)) {
        follow_keys(combined_);
    }
}

void input_inf_t::update_wheel(const DIApplication& input) {
    const std::int32_t motion = input.mouse_motion().wheel;
    // While the wheel is disabled its motion is dropped altogether and does not reach wheel_total_
    // either.
    if (!settings::input().wheel_enable || motion == 0) {
        return;
    }
    const std::int32_t rest = input.wheel_rest();
    wheel_total_ += motion;
    // The first motion starts from the rest point on the opposite side, the same place a step in
    // that direction leaves behind. If rest were 30 and the half notch 60, a motion of 120 would
    // give -30 + 120 = 90, count one step up and return to -30. The remainder beyond the threshold
    // is discarded, not carried over.
    wheel_accumulator_ = wheel_accumulator_.value_or(motion > 0 ? -rest : rest) + motion;
    if (*wheel_accumulator_ < -input.wheel_half_notch()) {
        --wheel_steps_;
        wheel_accumulator_ = rest;
    } else if (*wheel_accumulator_ > input.wheel_half_notch()) {
        ++wheel_steps_;
        wheel_accumulator_ = -rest;
    }
}

void input_inf_t::refresh_cursor() const {
    // Stores the version and compares the old one in one go, so the pointer is read at most once
    // per update however often the getters are called. Both versions start at 1, so nothing is
    // read before the first update.
    if (std::exchange(cursor_version_, version_) == version_) {
        return;
    }
    const math::point_t pixel = window::pointer_position();
    const math::vec2_t position{static_cast<float>(pixel.x) + 0.5f, static_cast<float>(pixel.y) + 0.5f};
    if (position != cursor_.position) {
        cursor_ = {position, settings::screen().view.contains(pixel)};
        cursor_moves_ = next_count(cursor_moves_);
    }
}

const input_inf_t::cursor_t& input_inf_t::cursor() const {
    refresh_cursor();
    return cursor_;
}

std::uint32_t input_inf_t::cursor_moves() const {
    refresh_cursor();
    return cursor_moves_;
}

} // namespace velmora::input_info
