/*
 * Switches a scene between running on top and lying stopped beneath its scripts. run() raises it
 * and starts the core; sink() lifts the scripts over it and stops the core. Both exchange running_
 * first, so a repeated call neither starts nor stops the core twice.
 */
#include "core/process/stepping.h"

#include "script/hooks.h"

#include <ranges>
#include <vector>

namespace velmora::process::stepping::detail {
namespace {

void lift_scripts_over(const CProcess& process) {
    std::vector<std::shared_ptr<CProcess>> scripts;
    for (auto below = ProcessBelow(process); below && below->IsNamed(script_process_name);
         below = ProcessBelow(*below)) {
        scripts.push_back(below);
    }
    // Raising the deepest first keeps the scripts' order: from the top, scene, A, B becomes A, B,
    // scene.
    for (const auto& script : scripts | std::views::reverse) {
        RaiseProcess(script.get());
    }
}

} // namespace

start_result_t process_t::start_sunk(const std::function<std::shared_ptr<core::stepping::core_t>()>& factory) {
    const start_result_t result = start_body(factory);
    if (result == start_result_t::started) {
        // An earlier instance released while running leaves this true; cleared, it keeps sink()
        // below from calling stop() on a core that was never started.
        running_ = false;
        body()->set_run_mode(run_mode_t::stopped);
        body()->set_visible(false);
        sink();
    }
    return result;
}

bool process_t::run() {
    const auto process = body();
    if (!process) {
        return false;
    }
    RaiseProcess(process.get());
    if (!std::exchange(running_, true)) {
        process->set_run_mode(run_mode_t::running);
        core_as<core::stepping::core_t>()->start();
    }
    return true;
}

void process_t::sink() {
    const auto process = body();
    if (!process) {
        return;
    }
    if (TopProcess() == process) {
        lift_scripts_over(*process);
    }
    if (std::exchange(running_, false)) {
        process->set_run_mode(run_mode_t::stopped);
        core_as<core::stepping::core_t>()->stop();
    }
}

} // namespace velmora::process::stepping::detail
