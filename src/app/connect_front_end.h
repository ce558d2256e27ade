#pragma once

namespace app {

/// Ties the front end to the main window, the frame and the story scenes.
void connect_front_end();

} // namespace app
