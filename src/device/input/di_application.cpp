/*
 * Collects keyboard and mouse messages between polls and turns them into the state of one frame.
 * One holder, made by Initialize, owns it all, and a device counts only once its Set function has
 * made a record for it. Messages change the held bits and the motion in these records; poll then
 * passes them to the button banks, which compare them with the poll before. Losing the foreground
 * lets go of everything at the next poll.
 */
#include "device/input/di_application.h"

#include "foundation/system/error_names.h"
#include "foundation/system/log.h"
#include "platform/window/input.h"
#include "platform/window/keyboard.h"
#include "platform/window/main_window.h"
#include "platform/window/raw_input.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

/// In the order of DIApplication::mouse_button_t.
constexpr std::uint8_t mouse_button_keys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};
constexpr std::uint32_t first_pad_key = 0xC3;
constexpr std::uint32_t last_pad_key = 0xDA;
// Must stay below 255: take_held counts up to it in a std::uint8_t, which would wrap to 0 and
// never end the loop.
constexpr std::uint32_t last_key = 254;

std::unique_ptr<DIApplication> holder;

HRESULT logged(const char* operation, HRESULT result) {
    if (FAILED(result)) {
        DebugPrint("%s: %s", operation, HResultName(result));
    }
    return result;
}

// The result becomes the record's `raw` flag, so a failed registration still leaves a working
// device that is fed by window messages.
bool try_raw_input(const char* operation, window::raw_device_t device) {
    const HRESULT result = window::register_raw_input(device);
    if (FAILED(result)) {
        DebugPrint("%s: raw events of the desktop cannot be read, so window events are. 0x%08x", operation, result);
    }
    return SUCCEEDED(result);
}

template <class Record>
void log_source(const char* format, const std::optional<Record>& record) {
    DebugPrint(format, !record ? "Uninitialized." : record->raw ? "raw events of the desktop" : "window events");
}

// A code outside the table gives 5, the table's size, which set_mouse_button ignores.
std::size_t mouse_button_of(std::uint32_t key) {
    return static_cast<std::size_t>(std::ranges::find(mouse_button_keys, key) - std::begin(mouse_button_keys));
}

bool is_mouse_button(std::uint32_t key) {
    return mouse_button_of(key) < std::size(mouse_button_keys);
}

bool is_unsided_modifier(std::uint32_t key) {
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
}

void add_motion(mouse_motion_t& motion, math::point_t by) {
    motion.x = math::wrapping_add(motion.x, by.x);
    motion.y = math::wrapping_add(motion.y, by.y);
}

} // namespace

DIApplication* DIApplication::get() {
    return holder.get();
}

HRESULT DIApplication::Initialize() {
    // The old holder goes first, with its raw input registrations. Its devices go with it, so they
    // have to be set again after each Initialize.
    Release();
    holder = std::make_unique<DIApplication>();
    holder->window_ = window::main_window();
    return S_OK;
}

void DIApplication::Release() {
    if (holder) {
        window::register_raw_input(window::raw_device_t::keyboard, false);
        window::register_raw_input(window::raw_device_t::mouse, false);
        holder.reset();
    }
}

void DIApplication::SetMouseDevice() {
    if (holder) {
        // A fresh record replaces the old one, so held buttons and motion not yet polled are
        // dropped.
        holder->mouse_ = mouse_record_t{try_raw_input("DIApplication::SetMouseDevice", window::raw_device_t::mouse)};
    }
}

void DIApplication::SetKeyboardDevice() {
    if (holder) {
        holder->keyboard_ =
            keyboard_record_t{try_raw_input("DIApplication::SetKeyboardDevice", window::raw_device_t::keyboard)};
    }
}

HRESULT DIApplication::SetPadDevice(const std::optional<window::joystick_identity_t>& identity, int xinput_index) {
    return logged("DIApplication::SetPadDevice", holder ? holder->pad_.choose(identity, xinput_index) : E_FAIL);
}

HRESULT DIApplication::SetAcquire(std::uint32_t devices, bool acquire) {
    if (!holder) {
        return E_FAIL;
    }
    const auto& joystick = holder->pad_.joystick();
    // The joystick is read only when acquiring, with the pad's bit in the mask and a joystick
    // chosen: 7 holds bit 4 and asks, 3 does not.
    const bool gone = acquire && (devices & pad_device) != 0 && joystick && !window::read_joystick(joystick->identity);
    return logged("DIApplication::SetAcquire", gone ? DIERR_UNPLUGGED : S_OK);
}

void DIApplication::LogMouseAndKeyboard() {
    if (holder) {
        log_source("Mouse: %s", holder->mouse_);
        log_source("Keyboard: %s", holder->keyboard_);
    }
}

void DIApplication::LogControllers() {
    if (holder) {
        holder->pad_.log();
    }
}

bool DIApplication::OnRawInput(const window::message_t& message) {
    if (!holder) {
        return false;
    }
    // Both handlers see each message, since a WM_INPUT may come from either device and each picks
    // out its own packets.
    if (holder->keyboard_) {
        holder->on_keyboard_message(message);
    }
    if (holder->mouse_) {
        holder->on_mouse_message(message);
    }
    return message.id == WM_INPUT;
}

void DIApplication::on_keyboard_message(const window::message_t& message) {
    // Only one source is heard. With raw events on, the window's key messages are passed over, so
    // a key is not taken twice.
    if (keyboard_->raw) {
        if (const auto packet = window::raw_key_of(message)) {
            SetKey(packet->key, packet->released, packet->scan);
        }
    } else if (message.id == WM_KEYDOWN || message.id == WM_KEYUP || message.id == WM_SYSKEYUP) {
        // A key that is let go while Alt is held would stay down without the last of these.
        SetKey(static_cast<std::uint32_t>(message.wparam), message.id != WM_KEYDOWN,
               window::key_info_t::of(message.lparam).scan);
    }
}

void DIApplication::on_mouse_message(const window::message_t& message) {
    // The wheel is taken from the window message in raw mode too; the raw branch below adds only
    // movement and buttons.
    if (message.id == WM_MOUSEWHEEL) {
        mouse_->motion.wheel = math::wrapping_add(mouse_->motion.wheel, window::wheel_of(message.wparam));
    } else if (!mouse_->raw) {
        on_plain_mouse_message(message);
    } else if (const auto packet = window::raw_mouse_of(message)) {
        add_motion(mouse_->motion, {packet->dx, packet->dy});
        set_mouse_button(mouse_button_of(packet->button), !packet->released);
    }
}

void DIApplication::on_plain_mouse_message(const window::message_t& message) {
    switch (message.id) {
    case WM_MOUSEMOVE: {
        const math::point_t position = window::point_of(message.lparam);
        // The exchange stores the new position and yields the old one: going from (100, 50) to
        // (103, 48) adds (3, -2).
        add_motion(mouse_->motion, position - std::exchange(mouse_->last_position, position));
        break;
    }
    // In a window class that asks for double clicks, the second press arrives as DBLCLK instead of
    // DOWN, so it must count as a press.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: set_mouse_button(left_button, message.id != WM_LBUTTONUP); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP: set_mouse_button(right_button, message.id != WM_RBUTTONUP); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP: set_mouse_button(middle_button, message.id != WM_MBUTTONUP); break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_XBUTTONUP:
        // The high word is 1 or 2 for the two X buttons, which after middle_button (2) gives the
        // indices 3 and 4.
        set_mouse_button(middle_button + window::high_word(message.wparam), message.id != WM_XBUTTONUP);
        break;
    default: break;
    }
}

void DIApplication::set_mouse_button(std::size_t button, bool down) {
    // Repeated reports of the same state change nothing and do not count as input.
    if (button < std::size(mouse_button_keys) && mouse_->held[button] != down) {
        mouse_->held[button] = down;
        input_arrived_ = true;
    }
}

bool DIApplication::IsMouseOrPadKey(std::uint32_t key) {
    return is_mouse_button(key) || (key >= first_pad_key && key <= last_pad_key);
}

void DIApplication::SetKey(std::uint32_t key, bool up, window::scan_code_t scan) {
    if (!keyboard_ || key == 0 || key > last_key || IsMouseOrPadKey(key)) {
        return;
    }
    // These codes do not say which of two keys was meant, so the scan code decides. If it yields
    // 0, the plain code is kept. This comes before the shortcut test and the held bits, so that
    // both see the sided code.
    if (key == VK_RETURN || is_unsided_modifier(key)) {
        const std::uint8_t sided = window::key_at(scan);
        key = sided != 0 ? sided : key;
    }
    // Only presses are withheld. A release always goes through, or a key that was held before the
    // shortcut applied would stay down.
    if (!up && taken_by_window && taken_by_window(key)) {
        return;
    }
    // Equal means a change: a key not held (0) that goes down (up is 0) flips, while the
    // auto-repeat of a held key does not.
    if (keyboard_->held[key] == up) {
        keyboard_->held[key] = !up;
        input_arrived_ = true;
    }
}

HRESULT DIApplication::Poll() {
    return holder ? holder->poll() : E_FAIL;
}

HRESULT DIApplication::poll() {
    poll_count_ = velmora::input_info::next_count(poll_count_);
    const bool active = window_ == window::handle_t::none || window::is_active();
    if (keyboard_) {
        // The release may go to another window and never be seen here, so the keys are let go
        // before advance, which then reports them as released.
        if (!active) {
            keyboard_->held.reset();
        }
        keys_.advance(keyboard_->held, clock_, repeat_);
    }
    if (mouse_) {
        if (!active) {
            mouse_ = mouse_record_t{mouse_->raw};
        }
        // The motion gathered since the last poll becomes the frame's, the frame's becomes the
        // previous one, and gathering restarts from zero.
        previous_motion_ = std::exchange(motion_, std::exchange(mouse_->motion, {}));
        mouse_buttons_.advance(mouse_->held, clock_, repeat_);
    }
    if (!active) {
        pad_.rest(clock_, repeat_);
        return S_OK;
    }
    return pad_.poll(clock_, repeat_);
}

void DIApplication::ClearState(bool clear) {
    if (holder) {
        holder->take_held(clear);
        // Polling at once brings the new held bits into the banks, so callers need not wait for
        // the next frame. It also raises poll_count.
        holder->poll();
    }
}

void DIApplication::take_held(bool clear) {
    if (mouse_) {
        for (std::size_t button = 0; button < std::size(mouse_button_keys); ++button) {
            set_mouse_button(button, !clear && window::key_is_down(mouse_button_keys[button]));
        }
        mouse_->motion = {};
    }
    if (keyboard_) {
        // Starts with every key up, and `clear` leaves it so by skipping the loop. A key that a
        // shortcut would take is kept if it was already held, but not newly picked up.
        std::bitset<256> held;
        for (std::uint8_t key = 1; !clear && key <= last_key; ++key) {
            // No release ever comes under these codes, so they would stay down for good.
            held[key] = !is_mouse_button(key) && !is_unsided_modifier(key) && window::key_is_down(key) &&
                        (keyboard_->held[key] || !taken_by_window || !taken_by_window(key));
        }
        // Compares the old bits with the new ones; |= keeps a change that the mouse buttons or an
        // earlier message already noted.
        input_arrived_ |= std::exchange(keyboard_->held, held) != held;
    }
}

bool DIApplication::take_input_arrived() {
    return std::exchange(input_arrived_, false);
}

bool key_triggered(std::uint32_t key) {
    return holder && holder->keys().pressed(key);
}

std::uint32_t GetMouseKeyFlags() {
    return window::held_flags();
}

namespace velmora::input_info {

std::uint32_t trigger_state() {
    // The division shifts the left trigger's bit down to bit 0 and drops all the bits below it.
    return holder ? holder->pad().xinput_now().button_word / xinput_state_t::left_trigger_bit : 0;
}

std::uint32_t paired_key(std::uint32_t key) {
    // Each right-hand code is one above its left-hand code, so VK_LSHIFT gives VK_RSHIFT and the
    // reverse.
    for (const std::uint32_t left : {VK_LWIN, VK_LSHIFT, VK_LCONTROL, VK_LMENU}) {
        if (key == left || key == left + 1) {
            return key == left ? left + 1 : left;
        }
    }
    return 0;
}

} // namespace velmora::input_info
