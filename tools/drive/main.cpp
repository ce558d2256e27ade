/*
 * Starts the game and obeys standard input, one step a line, until it ends. The first exception
 * stops the run with a message and a failing exit code.
 */
#include "drive/drive.h"
#include "drive/steps.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

int main() {
    // Has to come before drive_t, as SDL reads it when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    int line_number = 0;
    try {
        drive_t drive;
        if (!drive.running()) {
            std::cerr << "folgrin_drive: the game did not start\n";
            return EXIT_FAILURE;
        }
        for (std::string line; std::getline(std::cin, line);) {
            ++line_number;
            run_step(drive, line);
        }
    } catch (const std::exception& error) {
        std::cerr << "folgrin_drive: line " << line_number << ": " << error.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
