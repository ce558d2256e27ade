/*
 * Counts the open menus and tells the hooks, which are held weakly, so a caller unregisters by
 * dropping its handle.
 */
#include "process/system_menus.h"

#include <utility>
#include <vector>

namespace {

std::size_t open_menus = 0;
std::vector<message_hook_t::weak_type> hooks;

} // namespace

std::size_t open_menu_count() {
    return open_menus;
}

void set_open_menu_count(std::size_t count) {
    const std::size_t before = std::exchange(open_menus, count);
    const bool opening = count > before;
    // A fall from 3 to 2 is silent, and so is 0 to 0.
    if (!opening && (count != 0 || before == 0)) {
        return;
    }
    // Runs over a copy, as a hook that adds another may reallocate the vector.
    for (const auto& entry : std::vector(hooks)) {
        if (const message_hook_t hook = entry.lock()) {
            (*hook)(opening);
        }
    }
}

message_hook_t add_message_hook(message_hook_fn hook) {
    std::erase_if(hooks, [](const auto& entry) { return entry.expired(); });
    auto added = std::make_shared<const message_hook_fn>(std::move(hook));
    hooks.push_back(added);
    return added;
}
