#pragma once

#include <string>
#include <string_view>

/// A crash by a signal leaves its cause at the end of the log, where the next start's crash box finds it.
namespace os {

/// Every line of a fatal signal begins so.
inline constexpr std::u16string_view fatal_signal_line_start = u"The game ended on signal ";

/// From now on a bad memory access, an abort, a bus error, an arithmetic fault or an illegal instruction appends its
/// line in UTF-16 to the file, which must exist, and the process then ends as that signal ends it: the crash stays a
/// crash to whoever waits for the process. An empty path gives the signals back to the handlers they had before.
void log_fatal_signals_to(std::u16string_view path);

/// The line that the signal leaves, without its line end; empty for a signal that is not taken.
[[nodiscard]] std::u16string fatal_signal_line(int signal);

/// The last line in the text that a fatal signal left; empty when there is none.
[[nodiscard]] std::u16string last_fatal_signal_line(std::u16string_view text);

} // namespace os
