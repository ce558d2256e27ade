/*
 * Runs the updates of one frame and repeats the pass until the name on top settles, so that a
 * process which has just come to the top gets its first update in the same frame.
 */
#include "app/frame/update_pass.h"

#include "process/process.h"
#include "process/run_state.h"

#include <string>
#include <utility>

namespace app {
namespace {

constexpr std::string_view system_menu_name = "SystemMenu";

void update_if_active(const std::shared_ptr<CProcess>& process, double seconds) {
    if (process && process->active()) {
        process->update(seconds);
    }
}

void update_once(double seconds) {
    const auto system_menu = FindProcess(system_menu_name);
    if (!system_menu) {
        update_if_active(TopProcess(), seconds);
    } else if (system_menu->update(seconds)) {
        const auto top = TopProcess();
        // With the menu on top, the process below it is updated too; with something above the
        // menu, the one below is the menu itself, which has had its update.
        if (const auto below = top ? ProcessBelow(*top) : nullptr; below != system_menu) {
            update_if_active(below, seconds);
        }
    }
}

} // namespace

std::string top_process_name() {
    const auto top = TopProcess();
    return top ? top->name() : std::string();
}

void update_processes(double seconds, std::string top_before) {
    std::string top_after;
    while (true) {
        ++frame_counters().updates;
        // Only the first pass gets the time: when the top goes from A to B, B is updated with 0
        // seconds.
        update_once(std::exchange(seconds, 0));
        top_after = top_process_name();
        if (top_after == top_before) {
            return;
        }
        top_before = std::move(top_after);
    }
}

} // namespace app
