/*
 * Turns the raw device state into yes-or-no answers for story scenes. The device holder is looked
 * up and tested anew in each query that uses it, so these can be asked before it exists. The
 * wheel's sum and the input guard are single shared objects, which the scenes update and clear
 * themselves.
 */
#include "scenario/state/reader_input.h"

#include "device/input/di_application.h"
#include "device/sound/direct_sound.h"
#include "device/sound/game_sound.h"
#include "foundation/files/file_kinds.h"
#include "foundation/system/registry.h"
#include "platform/window/input.h"
#include "platform/window/main_window.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <bit>

namespace scenario {
namespace {

// Multiplied before it is divided: a maximum of 1000 gives 900, whereas 9 / 10 on its own would be
// 0 in integers.
constexpr std::int32_t dead_zone = pad_axis_maximum * 9 / 10;

const DIApplication* input() {
    return DIApplication::get();
}

// Both limits belong to the outer side: an axis at exactly dead_zone gives 1, one unit less gives
// 0.
std::int32_t side_of(std::int32_t axis) {
    return axis >= dead_zone ? 1 : axis <= -dead_zone ? -1 : 0;
}

} // namespace

bool key_held(std::uint32_t key) {
    return input() && input()->keys().down(key);
}

bool custom_key_pressed(custom_key_t key) {
    return key_triggered(static_cast<std::uint32_t>(GetCustomKey(static_cast<int>(key))));
}

bool confirm_key_pressed() {
    // The button set is asked by index, not by mask. The A mask is 0x1000, so counting its
    // trailing zeros gives 12.
    constexpr std::size_t a_button = std::countr_zero(XINPUT_GAMEPAD_A);
    return key_triggered(VK_RETURN) || key_triggered(VK_NUMPADENTER) || custom_key_pressed(custom_key_t::confirm) ||
           (input() && input()->pad().xinput_buttons().pressed(a_button));
}

bool cancel_key_pressed() {
    return key_triggered(VK_ESCAPE) || key_triggered(VK_BACK) || custom_key_pressed(custom_key_t::cancel);
}

bool pad_triggered(std::size_t button) {
    return input() && input()->pad().buttons().pressed(button);
}

bool pad_held(std::size_t button) {
    return input() && input()->pad().buttons().down(button);
}

// The axes are judged apart, so a diagonal such as {1, -1} is possible.
math::point_t stick_direction() {
    const math::point_t stick = input() ? input()->pad().now().direction : math::point_t{};
    return {side_of(stick.x), side_of(stick.y)};
}

bool left_button_held() {
    return input() && input()->mouse_buttons().down(DIApplication::left_button);
}

bool left_button_pressed() {
    return input() && input()->mouse_buttons().pressed(DIApplication::left_button);
}

bool right_button_pressed() {
    return input() && input()->mouse_buttons().pressed(DIApplication::right_button);
}

std::optional<math::point_t> active_pointer() {
    return window::is_active() ? std::optional(window::pointer_position()) : std::nullopt;
}

std::optional<math::point_t> pointer_in_picture() {
    const std::optional<math::point_t> pointer = active_pointer();
    // The pointer is compared with a rectangle that starts at 0, 0 and has the size of the game's
    // screen.
    return pointer && math::rect_t::at({}, settings::screen().size).contains(*pointer) ? pointer : std::nullopt;
}

bool wheel_rolled_down() {
    return input() && input()->mouse_motion().wheel < -input()->wheel_half_notch();
}

// Adds the device's own rest to the sum. With a half notch of 60, a rest of -20 and -50 moved, -70
// is a step, while exactly -60 is not. Asking does not use up the step: it stays true until the
// sum changes or reset() is called.
bool wheel_t::stepped_down() const {
    return input() && input()->wheel_notch() > 0 && input()->wheel_rest() + moved_ < -input()->wheel_half_notch();
}

bool wheel_t::stepped_up() const {
    return input() && input()->wheel_notch() > 0 && input()->wheel_rest() + moved_ > input()->wheel_half_notch();
}

wheel_t& wheel() {
    static wheel_t state;
    return state;
}

input_guard_t& input_guard() {
    static input_guard_t state;
    return state;
}

void discard_input() {
    // The sum lives here and not in the device, so clearing the device state alone would leave a
    // half-made step behind.
    wheel().reset();
    DIApplication::ClearState(false);
}

void play_system_sound(std::u16string_view name) {
    // The volume is given as a distance from full: 0 at the full level, negative below it.
    DirectSound::PlayWave(CreateFileName(FILE_KIND::sound, name),
                          velmora::sound::faded_sound_level() - settings::sound_levels_t::full);
}

} // namespace scenario
