#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dialog {
class table_window_t;
}

// A window for script authors, which lists the variables of "_variable.esc" with their values.
namespace scenario {

struct declared_variable_t {
    std::u16string name;
    std::u16string comment;

    friend bool operator==(const declared_variable_t&, const declared_variable_t&) = default;
};

/// The declarations between the line `header` and the name "end".
[[nodiscard]] std::vector<declared_variable_t> parse_variable_declarations(std::u16string_view text,
                                                                           std::u16string_view header);

/// Does nothing while it is open.
void open_variable_list();
/// Null while it is closed.
[[nodiscard]] const dialog::table_window_t* variable_list();
/// Shows the current values, if it is open.
void refresh_variable_list();
void close_variable_list();

} // namespace scenario
