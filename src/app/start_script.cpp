#include "app/start_script.h"

#include "app/hooks.h"
#include "process/process.h"
#include "script/host.h"

namespace app {

void start_script_layer() {
    hooks().scenario.reset();
}

void run_start_script() {
    hooks().scenario.run_start_script();
}

void restart_scripts() {
    hooks().scenario.restart();
}

void stop_script_layer() {
    hooks().scenario.reset();
    ReleaseAllProcesses();
    CloseScriptHost();
}

} // namespace app
