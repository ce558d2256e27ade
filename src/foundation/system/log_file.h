#pragma once

#include <string>
#include <string_view>

/// The log's file. It is opened for each write, so that nothing is lost when the program ends abruptly.
namespace log_file {

/// Empty while there is no file to write to.
[[nodiscard]] std::u16string path();
/// An empty path forgets what was kept for the next log.
void set_path(std::u16string path);

/// From now until a file is named, text is kept, and the new file begins with it.
void keep_until_named();

/// In UTF-16, after a byte-order mark when the file is empty. A failure is ignored.
void append(std::u16string_view text);

} // namespace log_file
