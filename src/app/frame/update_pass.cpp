#include "app/frame/update_pass.h"

#include "process/process.h"
#include "process/run_state.h"

#include <string>
#include <utility>

namespace app {
namespace {

constexpr std::string_view system_menu_name = "SystemMenu";

std::string top_name() {
    const auto top = TopProcess();
    return top ? top->name() : std::string();
}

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
        if (const auto below = top ? ProcessBelow(*top) : nullptr; below != system_menu) {
            update_if_active(below, seconds);
        }
    }
}

} // namespace

void update_processes(double seconds) {
    std::string before;
    std::string after = top_name();
    do {
        ++frame_counters().updates;
        update_once(std::exchange(seconds, 0));
        before = std::exchange(after, top_name());
    } while (after != before);
}

} // namespace app
