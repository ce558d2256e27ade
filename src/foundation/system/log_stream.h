#pragma once

#include "platform/os/format.h"

#include <mutex>
#include <source_location>
#include <string>
#include <string_view>

namespace velmora::LOG {

/// The log, for code that writes with stream operators. Text waits in it until the next flush.
class logstream {
public:
    ~logstream() { flush(); }

    /// Takes whatever os::format() takes. NULs are dropped.
    logstream& operator<<(const os::format_arg_t& value);
    logstream& operator<<(char16_t character) { return *this << std::u16string_view(&character, 1); }
    logstream& operator<<(logstream& (*manipulator)(logstream&)) { return manipulator(*this); }

    template <class T>
    requires std::is_arithmetic_v<T> logstream& operator<<(T number) { return *this << os::format_arg_t(number); }

    /// Writes what is pending, or drops it when the debug-output flag is off.
    logstream& flush();

private:
    std::mutex mutex_;
    std::u16string pending_;
};

} // namespace velmora::LOG

[[nodiscard]] velmora::LOG::logstream& GetLogStream();

/// Ends the line and flushes.
velmora::LOG::logstream& log_endl(velmora::LOG::logstream& stream);

// How readers of data files report: "FILE(LINE): error: MESSAGE", as one whole line whatever other threads write.
// A narrow message is in the thread code page.
void log_error(const os::format_arg_t& message, std::source_location where = std::source_location::current());
void log_warning(const os::format_arg_t& message, std::source_location where = std::source_location::current());
