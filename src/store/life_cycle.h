#pragma once

namespace velmora::data {

/// Readies the save folder, before any script runs.
void start_store();

/// Forgets the game, the saves and the import, so that the program can start again in the same process.
void shut_down_store();

} // namespace velmora::data
