#pragma once

/// What the last run may have left behind when it did not end cleanly.
namespace app {

/// Keeps the log of a run that ended badly beside the new one, as "folgrin_3.crash.log", for the player to mail. Call
/// it before the new log is begun.
void keep_log_of_crashed_run();

/// Temporary files that writes stopped on the way have left in the game's documents folder, its screenshots and the
/// settings folder.
/// The save folder is the store's to tidy.
void remove_left_temporaries();

} // namespace app
