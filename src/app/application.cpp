/*
 * Carries the game from its start to its exit code. WinMain makes one application_t, starts it,
 * runs the main loop and marks the clean end, and the destructor shuts everything down on each way
 * out.
 */
#include "app/application.h"

#include "app/hooks.h"
#include "app/main_loop.h"
#include "app/shut_down.h"
#include "app/start_up.h"
#include "foundation/system/log.h"
#include "settings/options.h"
#include "settings/settings.h"

#include <cstdlib>
#include <exception>

namespace app {

application_t::application_t(sound_output_t sound) : sound_(sound) {
    connect_subsystems();
}

application_t::~application_t() {
    // Members are destroyed after this body, so the instance lock is still held during the
    // shut-down.
    shut_down();
}

bool application_t::start() {
    // First of all: the other instance's log and its mark of a run under way are not ours to touch.
    if (instance_lock_.emplace().another_instance_runs()) {
        DebugPrintW(u"%s is running already.", product_id);
        return false;
    }
    return start_up(sound_);
}

void application_t::mark_clean_end() {
    settings::safety().quit = false;
    settings::store(settings::option_t::SafetyQuit);
}

int WinMain() {
    // Declared outside the try, so the application is still alive while an error is being
    // reported.
    application_t application;
    try {
        if (application.start()) {
            run_main_loop();
            // Reached only when the main loop returns normally; an exception skips it, and the
            // mark of a clean end is not stored.
            application.mark_clean_end();
        }
    } catch (const std::exception& error) {
        set_debug_output_flag(true);
        DebugPrintUtf8("error: the game has to stop. %s", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace app
