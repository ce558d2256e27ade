#pragma once

#include "platform/math/geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The reader's devices as story scenes see them. Without an input holder, nothing is pressed.
namespace scenario {

/// Indices of GetCustomKey.
enum class custom_key_t { next_page = 1, confirm = 4, cancel = 5, skip = 6 };

// "Pressed" is in this frame and not in the one before.
[[nodiscard]] bool key_held(std::uint32_t key);
[[nodiscard]] bool custom_key_pressed(custom_key_t key);
/// Return, the pad's A button or the custom key.
[[nodiscard]] bool confirm_key_pressed();
/// Escape, Backspace or the custom key.
[[nodiscard]] bool cancel_key_pressed();
[[nodiscard]] bool pad_triggered(std::size_t button);
[[nodiscard]] bool pad_held(std::size_t button);
/// -1, 0 or 1 for each axis, right and down positive. The stick counts from nine tenths of its way.
[[nodiscard]] math::point_t stick_direction();

[[nodiscard]] bool left_button_held();
[[nodiscard]] bool left_button_pressed();
[[nodiscard]] bool right_button_pressed();
/// Nothing while the main window is not the active one.
[[nodiscard]] std::optional<math::point_t> active_pointer();
/// The same, and nothing while the pointer is outside the game's picture.
[[nodiscard]] std::optional<math::point_t> pointer_in_picture();

/// In this frame, by more than half a notch.
[[nodiscard]] bool wheel_rolled_down();

/// Sums the wheel's movement until it comes to a step.
class wheel_t {
public:
    void add(std::int32_t motion) { moved_ += motion; }
    void reset() { moved_ = 0; }

    /// Towards the reader.
    [[nodiscard]] bool stepped_down() const;
    [[nodiscard]] bool stepped_up() const;

private:
    std::int64_t moved_ = 0;
};

/// Keeps one press from acting twice.
struct input_guard_t {
    /// While above 0, the page takes no input.
    double wait_timer = 0;
    /// While above 0, the wheel does not turn pages.
    double link_guard_timer = 0;
    /// Another scene has been on top, and its keys are not let go yet.
    bool blocked = false;
    /// The stick has turned a page, and is not back in the middle yet.
    bool stick_down = false;
    /// The stick has completed a page's text, and turns the page in the next frame.
    bool advance_held = false;
};

[[nodiscard]] wheel_t& wheel();
[[nodiscard]] input_guard_t& input_guard();

/// Forgets the wheel's movement, and whatever was pressed in this frame.
void discard_input();

inline constexpr std::u16string_view decide_sound = u"se001";
inline constexpr std::u16string_view cancel_sound = u"se002";
inline constexpr std::u16string_view refuse_sound = u"se003";
inline constexpr std::u16string_view cursor_sound = u"se004";

/// Once, at the faded sound-effect volume.
void play_system_sound(std::u16string_view name);

} // namespace scenario
