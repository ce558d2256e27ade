#include "app/start_script.h"

#include "app/hooks.h"
#include "process/process.h"
#include "script/host.h"

namespace app {
namespace {

constexpr std::u16string_view start_script = u"start";

} // namespace

void start_script_layer() {
    ReloadScript();
    hooks().scenario.reset();
}

void run_start_script() {
    if (hooks().scenario.run_start_script) {
        hooks().scenario.run_start_script();
    } else {
        ExecScript(script_path(start_script), "top");
    }
}

void restart_scripts() {
    if (hooks().scenario.restart) {
        hooks().scenario.restart();
    } else {
        stop_script_layer();
        start_script_layer();
        ExecScript(script_path(start_script), "restart");
    }
}

void stop_script_layer() {
    hooks().scenario.reset();
    ReleaseAllProcesses();
    CloseScriptHost();
}

} // namespace app
