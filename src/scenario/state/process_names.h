#pragma once

#include "process/process.h"
#include "script/hooks.h"

#include <string_view>

namespace scenario {

inline constexpr std::string_view system_menu_process_name = "SystemMenu";
inline constexpr std::string_view camp_process_name = "Camp";

[[nodiscard]] inline bool script_on_top() {
    return IsTopProcess(script_process_name);
}

/// A scene of its own, such as the camp or a battle, which a story may be told over.
[[nodiscard]] inline bool is_other_scene(const CProcess& process) {
    return !process.IsNamed(script_process_name) && !process.IsNamed(system_menu_process_name);
}

} // namespace scenario
