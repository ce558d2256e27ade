#pragma once

namespace scenario {

/// Fills the hooks by which the script host, the scene core and the store reach the story scenes.
void connect();

} // namespace scenario
