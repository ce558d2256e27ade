#pragma once

#include <string>

namespace app {

/// The name of the process on top, empty when there is none.
[[nodiscard]] std::string top_process_name();

/// Updates the top process; while the system menu is open, that first, and the process below the top if it allows.
/// Whenever a process of another name has come to the top since `top_before` was taken (at the start of the frame),
/// the pass is repeated without time.
void update_processes(double seconds, std::string top_before);

} // namespace app
