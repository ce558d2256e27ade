/*
 * Advances the input clock by the frame's seconds before it polls the devices, then turns a press
 * of one pad button into a command.
 */
#include "process/frame_input.h"

#include "device/input/di_application.h"
#include "process/commands.h"

#include <cstddef>

void poll_frame_input(double seconds) {
    constexpr std::size_t system_menu_button = 9;
    DIApplication* const input = DIApplication::get();
    if (!input) {
        return;
    }
    input->advance_clock(seconds);
    DIApplication::Poll();
    if (input->pad().buttons().pressed(system_menu_button)) {
        post_command(command::system_menu);
    }
}
