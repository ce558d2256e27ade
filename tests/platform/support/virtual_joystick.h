/*
 * Plugs a virtual SDL device in for the lifetime of an object, so that tests can drive axes,
 * buttons and a hat which the pad code then reads like those of a real controller.
 */
#pragma once

#include "platform/window/pads.h"

#include <SDL.h>

namespace test {

/// A controller that is plugged in while it lives.
class virtual_joystick_t {
public:
    explicit virtual_joystick_t(SDL_JoystickType type) {
        // Starts the platform's pad support, with its settings.
        (void)window::list_joysticks();
        const bool pad = type == SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Attaching gives a device index, which is opened at once to get a lasting handle.
        joystick_ = SDL_JoystickOpen(SDL_JoystickAttachVirtual(type, pad ? 6 : 2, pad ? 15 : 12, pad ? 0 : 1));
    }

    virtual_joystick_t(const virtual_joystick_t&) = delete;
    virtual_joystick_t& operator=(const virtual_joystick_t&) = delete;

    ~virtual_joystick_t() {
        // Detaching takes a device index, and those shift as devices come and go, so it is looked
        // up afresh by instance id.
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == SDL_JoystickInstanceID(joystick_)) {
                SDL_JoystickDetachVirtual(index);
            }
        }
        SDL_JoystickClose(joystick_);
    }

    void axis(int index, std::int16_t value) { SDL_JoystickSetVirtualAxis(joystick_, index, value); }
    void button(int index, bool down) { SDL_JoystickSetVirtualButton(joystick_, index, down); }
    void hat(std::uint8_t sides) { SDL_JoystickSetVirtualHat(joystick_, 0, sides); }

private:
    SDL_Joystick* joystick_;
};

} // namespace test
