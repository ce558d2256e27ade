#pragma once

#include "platform/os/code_page.h"
#include "platform/os/format.h"

#include <string>
#include <string_view>

// The one diagnostic channel. Every text goes to the debugger output and, once LogFilePath() has named the log file,
// is appended to that file in UTF-16. Any thread may write.

/// The log file's path. Empty while it cannot be built.
std::u16string LogFilePath();
/// The same path, without naming the file: texts go on waiting for it.
[[nodiscard]] std::u16string LogFilePathUnnamed();
/// Forgets the path: texts reach the debugger output alone, until LogFilePath() is called again.
void DetachLogFile();
/// Keeps every text from now until the log file is named and made anew, and begins it with them: so that what a
/// start-up says before its log exists reaches the log too.
void KeepLogUntilNamed();

// These two write whatever the debug-output flag says.
void WriteLogLine(std::u16string_view text, bool line_end = true);
void WriteLog(os::code_page_t code_page, std::string_view text, bool line_end = true);

/// The debug-output flag gates everything below. It is on at start, and scripts can switch it.
[[nodiscard]] bool debug_output_flag();
void set_debug_output_flag(bool on);

/// Switches the flag off for this thread while it lives: for an attempt whose failure is expected.
class quiet_debug_scope_t {
public:
    quiet_debug_scope_t();
    ~quiet_debug_scope_t();
    quiet_debug_scope_t(const quiet_debug_scope_t&) = delete;
    quiet_debug_scope_t& operator=(const quiet_debug_scope_t&) = delete;
};

/// Leaves the line open, for the next write to continue.
void DebugWrite(std::string_view text);
void DebugWriteLine(std::string_view text = {});

// Each of the prints ends its line. The formats are those of os::format().
void DebugVPrint(std::string_view format, os::format_args_t args);
void DebugVPrintW(std::u16string_view format, os::format_args_t args);
void DebugVPrintUtf8(std::string_view format, os::format_args_t args);

template <class... Args>
void DebugPrint(std::string_view format, const Args&... args) {
    DebugVPrint(format, os::make_format_args(args...));
}

template <class... Args>
void DebugPrintW(std::u16string_view format, const Args&... args) {
    DebugVPrintW(format, os::make_format_args(args...));
}

template <class... Args>
void DebugPrintUtf8(std::string_view format, const Args&... args) {
    DebugVPrintUtf8(format, os::make_format_args(args...));
}
