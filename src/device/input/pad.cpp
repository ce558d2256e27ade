/*
 * Selects one pad, an XInput slot or a joystick, and keeps its latest two samples in step with the
 * button banks. choose sets at most one of xinput_index_ and joystick_, and poll, button_count and
 * log branch on that pair. Each poll ends in advance, with the state read or, if reading fails,
 * with a blank one through rest, so the buttons of an unplugged pad are let go and do not stay
 * stuck.
 */
#include "device/input/pad.h"

#include "foundation/system/log.h"

#include <cstdlib>
#include <utility>

namespace {

// Fixed figures for any XInput pad. The type splits into kind 0x15, logged as "game pad", and
// subtype 0x02; the ten buttons match those that pad_state_of numbers.
const window::joystick_info_t xinput_capabilities{.type = 0x215, .axes = 5, .buttons = 10, .hats = 1};

const char* type_text(std::uint32_t kind) {
    switch (kind) {
    case 0x12: return "mouse";
    case 0x13: return "keyboard";
    case 0x14: return "joystick";
    case 0x15: return "game pad";
    case 0x16: return "steering type";
    case 0x17: return "for Flight Simulator";
    case 0x18: return "for 1st person";
    case 0x1A: return "screen pointer";
    case 0x1B: return "remote control device";
    case 0x1C: return "supplemental";
    default: return "unknown";
    }
}

void log_capabilities(const window::joystick_info_t& info) {
    const std::uint32_t kind = info.type & 0xFF;
    DebugPrint("  Device Type: %s (0x%02x, sub:0x%02x)", type_text(kind), kind, info.type >> 8 & 0xFF);
    DebugPrint("  Axes: %d", info.axes);
    DebugPrint("  Buttons: %d", info.buttons);
    DebugPrint("  POVs: %d", info.hats);
}

// The lowest connected slot wins.
std::optional<int> first_connected_slot() {
    for (int slot = 0; slot < window::gamepad_slots; ++slot) {
        if (window::read_gamepad(slot)) {
            return slot;
        }
    }
    return std::nullopt;
}

} // namespace

// Starting from a blank object drops the old pad's samples and button history, so nothing held on
// it carries over to the new one.
HRESULT pad_t::choose(const std::optional<window::joystick_identity_t>& identity, int xinput_index) {
    *this = {};
    if (!identity) {
        // A slot from the valid range is taken without reading it, so it may be empty. Any other
        // index, such as -1, starts the search instead.
        const bool named = xinput_index >= 0 && xinput_index < window::gamepad_slots;
        xinput_index_ = named ? xinput_index : first_connected_slot();
        if (xinput_index_) {
            return S_OK;
        }
    }
    // Reached with an identity, or when no slot was found. Without an identity the first joystick
    // listed is taken.
    for (window::joystick_info_t& info : window::list_joysticks()) {
        if (!identity || info.identity == *identity) {
            joystick_ = std::move(info);
            return S_OK;
        }
    }
    // A joystick asked for by identity is not replaced by another pad when it is missing.
    return identity ? DIERR_DEVICENOTREG : S_FALSE;
}

// For an XInput slot this is the fixed count, even while no pad is plugged in.
int pad_t::button_count() const {
    return xinput_index_ ? xinput_capabilities.buttons : joystick_ ? joystick_->buttons : 0;
}

HRESULT pad_t::poll(double clock, key_repeat_t repeat) {
    if (const auto gamepad = xinput_index_ ? window::read_gamepad(*xinput_index_) : std::nullopt) {
        advance(pad_state_of(*gamepad), xinput_state_of(*gamepad), clock, repeat);
        return S_OK;
    }
    if (const auto joystick = joystick_ ? window::read_joystick(joystick_->identity) : std::nullopt) {
        advance(pad_state_of(*joystick), {}, clock, repeat);
        return S_OK;
    }
    // Also runs when no pad was chosen, which is no failure and returns S_OK.
    rest(clock, repeat);
    return xinput_index_ ? S_FALSE : joystick_ ? DIERR_UNPLUGGED : S_OK;
}

void pad_t::rest(double clock, key_repeat_t repeat) {
    advance({}, {}, clock, repeat);
}

void pad_t::advance(const pad_state_t& state, const xinput_state_t& xinput, double clock, key_repeat_t repeat) {
    // The old sample must move to before_ here, since the freshness test below compares against
    // it.
    before_ = std::exchange(now_, state);
    xinput_before_ = std::exchange(xinput_now_, xinput);
    buttons_.advance(now_.buttons, clock, repeat);
    xinput_buttons_.advance(xinput_now_.button_word, clock, repeat);

    // The threshold itself counts as pressed: 500 holds right, 499 holds nothing. Up is the
    // negative side of y.
    std::bitset<4> held;
    held[left] = now_.direction.x <= -pad_direction_threshold;
    held[right] = now_.direction.x >= pad_direction_threshold;
    held[up] = now_.direction.y <= -pad_direction_threshold;
    held[down] = now_.direction.y >= pad_direction_threshold;
    // A stick that springs across the centre within one poll has not been pressed the other way.
    std::bitset<4> not_fresh;
    // Both sides of an axis are marked if either was pressed in the previous sample. Going from x
    // = 900 straight to -700 holds left but marks it as not fresh; with a sample near 0 in
    // between, left would be fresh.
    not_fresh[left] = not_fresh[right] = std::abs(before_.direction.x) >= pad_direction_threshold;
    not_fresh[up] = not_fresh[down] = std::abs(before_.direction.y) >= pad_direction_threshold;
    directions_.advance(held, not_fresh, clock, repeat);
}

void pad_t::log() const {
    if (xinput_index_) {
        DebugWriteLine("Game Controller: a game pad slot");
        DebugPrint("  User index: %d", *xinput_index_);
        // The slot waits for a pad that may be plugged in later.
        if (window::read_gamepad(*xinput_index_)) {
            log_capabilities(xinput_capabilities);
        } else {
            DebugWriteLine("  No pad is plugged in.");
        }
    } else if (joystick_) {
        DebugWriteLine("Game Controller: a joystick");
        // A controller has one name here, and its driver no version of its own.
        DebugPrintW(u"  Device name: %s(%s)", joystick_->name, joystick_->name);
        DebugPrint("  Firmware Revision: %d", joystick_->firmware_revision);
        DebugPrint("  Hardware Revision: %d", joystick_->hardware_revision);
        DebugPrint("  Driver Version: %d", 0);
        log_capabilities(*joystick_);
    } else {
        DebugWriteLine("Game Controller: No devices.");
    }
}
