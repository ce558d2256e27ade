/*
 * Polls SDL for attached controllers and turns what it reports into pad states in the XInput shape
 * and joystick states in the DirectInput shape. A lookup by slot or identity refreshes the shared
 * `devices` list, finds the entry, and has `state_of` read the current values through its SDL
 * handle. A controller is opened as a joystick, and as a gamepad too if SDL knows its layout; only
 * then can it hold a slot. `read_gamepad` looks at `injected` first, so an injected slot is
 * answered without asking SDL.
 */
#include "platform/window/pads.h"

#include "platform/os/code_page.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace window {
namespace {

constexpr int no_slot = -1;

constexpr std::pair<SDL_GameControllerButton, std::uint16_t> gamepad_buttons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
    {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
    {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
    {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
    {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
};

struct device_t {
    SDL_JoystickID instance;
    joystick_identity_t identity;
    /// Null when it could not be opened.
    SDL_Joystick* joystick;
    /// Null when its layout is not known.
    SDL_GameController* gamepad;
    // Set only for an entry with a gamepad, which lets `read_gamepad` use that handle without a
    // check.
    int slot = no_slot;
};

/// The attached controllers. Every question brings the list up to date first.
class devices_t {
public:
    // The pointer leads into `devices_`, so it holds only until the next `find` or `all`, where
    // the refresh may erase entries or make the vector grow.
    template <class Value>
    const device_t* find(Value device_t::*field, const Value& value) {
        update();
        return find_now(field, value);
    }

    const std::vector<device_t>& all() {
        update();
        return devices_;
    }

private:
    template <class Value>
    const device_t* find_now(Value device_t::*field, const Value& value) const {
        const auto device = std::ranges::find(devices_, value, field);
        return device == devices_.end() ? nullptr : &*device;
    }

    static bool start() {
        // Left to itself SDL would wake the sleeping message loop every millisecond to look at the pads.
        SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
        // Without this SDL drops controller input while none of its windows has the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Has to be set before SDL starts, or SDL would already have taken over SIGINT and SIGTERM
        // to turn them into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            return false;
        }
        // No controller events are queued; the state is polled after `SDL_JoystickUpdate` instead.
        SDL_JoystickEventState(SDL_IGNORE);
        SDL_GameControllerEventState(SDL_IGNORE);
        return true;
    }

    void update() {
        // Runs once, at the first question. After a failure it is not tried again, and the list
        // stays empty.
        static const bool started = start();
        if (!started) {
            return;
        }
        SDL_JoystickUpdate();
        // Unplugged entries go first, so that their slots and identities are free for the
        // controllers opened below.
        close_unplugged();
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            // Device indexes shift as controllers come and go, so the instance id, which stays
            // with one connection, tells whether this one is already listed.
            if (!find_now(&device_t::instance, SDL_JoystickGetDeviceInstanceID(index))) {
                open(index);
            }
        }
        hand_out_slots();
    }

    void close_unplugged() {
        std::erase_if(devices_, [](const device_t& device) {
            // An entry that could not be opened stays listed, which keeps `update` from opening
            // the same instance again at each call.
            if (!device.joystick || SDL_JoystickGetAttached(device.joystick)) {
                return false;
            }
            // The gamepad handle holds its own reference to the joystick, so both have to be
            // closed.
            if (device.gamepad) {
                SDL_GameControllerClose(device.gamepad);
            }
            SDL_JoystickClose(device.joystick);
            return true;
        });
    }

    void open(int index) {
        joystick_identity_t identity;
        std::memcpy(identity.data(), SDL_JoystickGetDeviceGUID(index).data, identity.size());
        // Two controllers of one model are told apart by the order in which they came.
        while (find_now(&device_t::identity, identity)) {
            // With two alike whose GUID ends in 0, the first keeps 0 and the second gets 1. At 255
            // the byte wraps to 0 and the search goes on.
            ++identity.back();
        }
        SDL_Joystick* const joystick = SDL_JoystickOpen(index);
        devices_.push_back({SDL_JoystickGetDeviceInstanceID(index), identity, joystick,
                            joystick && SDL_IsGameController(index) ? SDL_GameControllerOpen(index) : nullptr});
    }

    void hand_out_slots() {
        for (device_t& device : devices_) {
            // The condition ends the loop once a slot is taken. If pads hold 0, 1 and 2 and the
            // one on 1 leaves, the next pad gets 1 and the others stay. A fifth pad waits at
            // `no_slot` and is considered again at each update.
            for (int slot = 0; device.gamepad && device.slot == no_slot && slot < gamepad_slots; ++slot) {
                if (!find_now(&device_t::slot, slot)) {
                    device.slot = slot;
                }
            }
        }
    }

    std::vector<device_t> devices_;
};

devices_t devices;
std::array<std::optional<gamepad_t>, gamepad_slots> injected;

bool is_slot(int slot) {
    return slot >= 0 && slot < gamepad_slots;
}

gamepad_t state_of(SDL_GameController* pad) {
    const auto axis = [pad](SDL_GameControllerAxis which) { return SDL_GameControllerGetAxis(pad, which); };
    // SDL triggers run from 0 to 32767, so dropping seven bits gives 0 to 255: 16384 becomes 128.
    const auto trigger = [&](SDL_GameControllerAxis which) { return static_cast<std::uint8_t>(axis(which) >> 7); };
    const auto upward = [&](SDL_GameControllerAxis which) {
        // SDL counts down as positive. Negating -32768 gives 32768, one more than an int16 holds,
        // so it is capped at 32767.
        return static_cast<std::int16_t>(std::min(-axis(which), SDL_JOYSTICK_AXIS_MAX));
    };
    gamepad_t state{.left_trigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                    .right_trigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
                    .left_x = axis(SDL_CONTROLLER_AXIS_LEFTX),
                    .left_y = upward(SDL_CONTROLLER_AXIS_LEFTY),
                    .right_x = axis(SDL_CONTROLLER_AXIS_RIGHTX),
                    .right_y = upward(SDL_CONTROLLER_AXIS_RIGHTY)};
    for (const auto& [button, bit] : gamepad_buttons) {
        if (SDL_GameControllerGetButton(pad, button)) {
            state.buttons |= bit;
        }
    }
    return state;
}

joystick_t state_of(SDL_Joystick* joystick) {
    joystick_t state;
    // Axes past the eighth are dropped, and those that the device lacks stay 0.
    for (int axis = 0; axis < std::min<int>(SDL_JoystickNumAxes(joystick), state.axes.size()); ++axis) {
        state.axes[axis] = SDL_JoystickGetAxis(joystick, axis);
    }
    for (int hat = 0; hat < std::min<int>(SDL_JoystickNumHats(joystick), state.hats.size()); ++hat) {
        // Opposite sides cancel out. Right and up together give (1, -1), which `hat_angle` turns
        // into 4500.
        const auto pushed = [&](int side) { return (SDL_JoystickGetHat(joystick, hat) & side) != 0 ? 1 : 0; };
        state.hats[hat] =
            hat_angle(pushed(SDL_HAT_RIGHT) - pushed(SDL_HAT_LEFT), pushed(SDL_HAT_DOWN) - pushed(SDL_HAT_UP));
    }
    for (int button = 0; button < std::min<int>(SDL_JoystickNumButtons(joystick), state.buttons.size()); ++button) {
        state.buttons[button] = SDL_JoystickGetButton(joystick, button) != 0;
    }
    return state;
}

// Kinds without a case of their own, unknown ones included, count as a plain joystick. In 0x216
// the kind is 0x16 and the subtype 2.
std::uint32_t device_type(SDL_Joystick* joystick) {
    constexpr std::uint32_t standard_joystick = 0x214;
    constexpr std::uint32_t standard_gamepad = 0x215;
    constexpr std::uint32_t wheel = 0x216;
    constexpr std::uint32_t flight_stick = 0x217;
    switch (SDL_JoystickGetType(joystick)) {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER: return standard_gamepad;
    case SDL_JOYSTICK_TYPE_WHEEL: return wheel;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK: return flight_stick;
    default: return standard_joystick;
    }
}

} // namespace

std::optional<gamepad_t> read_gamepad(int slot) {
    if (!is_slot(slot)) {
        return std::nullopt;
    }
    if (injected[slot]) {
        return injected[slot];
    }
    const device_t* const device = devices.find(&device_t::slot, slot);
    return device ? std::optional(state_of(device->gamepad)) : std::nullopt;
}

void inject_gamepad(int slot, std::optional<gamepad_t> state) {
    if (is_slot(slot)) {
        injected[slot] = state;
    }
}

// Rows go from up to down and columns from left to right, so a push of (0, 1) reads row 2, column
// 1: 18000. Both arguments must lie in -1 to 1, as they index the table directly.
std::int32_t hat_angle(int right, int down) {
    constexpr std::int32_t angles[3][3] = {{31500, 0, 4500}, {27000, hat_centred, 9000}, {22500, 18000, 13500}};
    return angles[down + 1][right + 1];
}

std::vector<joystick_info_t> list_joysticks() {
    std::vector<joystick_info_t> list;
    for (const device_t& device : devices.all()) {
        // Controllers that could not be opened are left out, since their details come from the
        // open handle.
        if (SDL_Joystick* const joystick = device.joystick) {
            const char* const name = SDL_JoystickName(joystick);
            list.push_back({device.identity, os::from_utf8(name ? name : ""), device_type(joystick),
                            SDL_JoystickGetProductVersion(joystick), SDL_JoystickGetFirmwareVersion(joystick),
                            SDL_JoystickNumAxes(joystick), SDL_JoystickNumButtons(joystick),
                            SDL_JoystickNumHats(joystick)});
        }
    }
    return list;
}

std::optional<joystick_t> read_joystick(const joystick_identity_t& identity) {
    const device_t* const device = devices.find(&device_t::identity, identity);
    return device && device->joystick ? std::optional(state_of(device->joystick)) : std::nullopt;
}

} // namespace window
