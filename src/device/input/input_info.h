#pragma once

#include "device/input/direction.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <limits>
#include <optional>

class DIApplication;

namespace velmora::input_info {

/// What a scene makes of the polled devices, one update for each of its steps.
class input_inf_t {
public:
    struct cursor_t {
        /// The centre of the pixel under the pointer; NaN until the first update.
        math::vec2_t position{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
        /// Whether that lies in the game's view.
        bool inside = false;
    };

    /// The two triggers of an XInput pad as one axis.
    struct trigger_axis_t {
        bool active = false;
        /// 1 for the left trigger, -1 for the right one.
        float value = 0;
    };

    /// Call it after the poll. Returns the new version.
    std::uint32_t update();
    /// Grows with every update, and is never 0.
    [[nodiscard]] std::uint32_t version() const { return version_; }

    /// Read at its first use after an update, so that it includes a move that the step has just made.
    [[nodiscard]] const cursor_t& cursor() const;
    /// Grows whenever `cursor` finds the pointer somewhere else.
    [[nodiscard]] std::uint32_t cursor_moves() const;

    /// The keyboard or the pad; whichever is in use keeps its turn.
    [[nodiscard]] const direction_t& combined() const { return combined_; }
    [[nodiscard]] const direction_t& keyboard() const { return keyboard_; }
    [[nodiscard]] const direction_t& pad_direction() const { return pad_direction_; }
    [[nodiscard]] const direction_t& right_stick() const { return right_stick_; }
    [[nodiscard]] trigger_axis_t trigger() const { return trigger_; }

    // Both add up over all updates, upward positive; an update counts one step at most.
    [[nodiscard]] std::int64_t wheel_total() const { return wheel_total_; }
    [[nodiscard]] std::int32_t wheel_steps() const { return wheel_steps_; }

private:
    void update_xinput(const DIApplication& input, double now);
    void update_directions(const DIApplication& input, double now);
    void update_wheel(const DIApplication& input);
    void refresh_cursor() const;

    direction_t combined_;
    direction_t keyboard_;
    direction_t pad_direction_;
    direction_t right_stick_;
    trigger_axis_t trigger_;
    std::int64_t wheel_total_ = 0;
    std::optional<std::int64_t> wheel_accumulator_;
    std::int32_t wheel_steps_ = 0;
    std::uint32_t version_ = 1;

    mutable cursor_t cursor_;
    mutable std::uint32_t cursor_version_ = 1;
    mutable std::uint32_t cursor_moves_ = 1;
};

} // namespace velmora::input_info
