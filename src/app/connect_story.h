#pragma once

namespace app {

/// Ties the story scenes to start-up, the frame and the main window. One step of connect_subsystems().
void connect_story();

} // namespace app
