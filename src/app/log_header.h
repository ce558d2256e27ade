#pragma once

namespace app {

/// Empties the log file, to which every later line is appended.
void create_log_file();
/// The computer, the program, its folders and its language.
void write_log_header();

} // namespace app
