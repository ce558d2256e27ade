#pragma once

// A window for script authors, which lists the variables of "_variable.esc" with their values.
namespace scenario {

/// Does nothing while it is open.
void open_variable_list();
[[nodiscard]] bool variable_list_open();
/// Shows the current values, if it is open.
void refresh_variable_list();
void close_variable_list();

} // namespace scenario
