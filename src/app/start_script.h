#pragma once

namespace app {

/// Opens the script host, which runs "_global".
void start_script_layer();
/// Runs the script "start" at its label "top".
void run_start_script();
/// Drops every scene and all that scripts hold, and runs that script at its label "restart".
void restart_scripts();
/// Drops every scene, and closes the script host.
void stop_script_layer();

} // namespace app
