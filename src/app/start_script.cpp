#include "app/start_script.h"

#include "app/hooks.h"
#include "process/process.h"
#include "script/host.h"

#include <utility>

namespace app {
namespace {

/// A run that ended before its scripts began has no scene to reset: that would load the scripts only to drop them.
bool script_layer_started = false;

} // namespace

void start_script_layer() {
    script_layer_started = true;
    hooks().scenario.reset();
}

void run_start_script() {
    hooks().scenario.run_start_script();
}

void restart_scripts() {
    hooks().scenario.restart();
}

void stop_script_layer() {
    if (std::exchange(script_layer_started, false)) {
        hooks().scenario.reset();
    }
    ReleaseAllProcesses();
    CloseScriptHost();
}

} // namespace app
