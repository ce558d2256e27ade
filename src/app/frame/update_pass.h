#pragma once

namespace app {

/// Updates the top process; while the system menu is open, that first, and the process below the top if it allows.
/// Whenever a process of another name has come to the top, the pass is repeated without time.
void update_processes(double seconds);

} // namespace app
