/*
 * Gathers streamed text under a mutex until a flush passes it on in one piece; errors and warnings
 * go past that buffer and are printed at once.
 */
#include "foundation/system/log_stream.h"

#include "foundation/system/log.h"

namespace velmora::LOG {

logstream& logstream::operator<<(const os::format_arg_t& value) {
    std::u16string text = os::format(u"%s", value);
    std::erase(text, u'\0');
    const std::lock_guard lock(mutex_);
    pending_ += text;
    return *this;
}

logstream& logstream::flush() {
    // Held during the write too, so that text which another thread adds meanwhile is not cleared
    // unwritten.
    const std::lock_guard lock(mutex_);
    if (!pending_.empty() && debug_output_flag()) {
        WriteLogLine(pending_, false);
    }
    pending_.clear();
    return *this;
}

} // namespace velmora::LOG

namespace {

void report(std::u16string_view severity, const os::format_arg_t& message, const std::source_location& where) {
    // Where the checkout lay on the build machine is of no use to a reader of the log.
    std::string_view file = where.file_name();
    // The path is kept from its last "/src/" on: "/a/src/b/c.cpp" becomes "src/b/c.cpp", and a
    // path without that part stays whole.
    if (const std::size_t root = file.rfind("/src/"); root != file.npos) {
        file.remove_prefix(root + 1);
    }
    DebugPrintW(u"%S(%u): %s: %s", file, where.line(), severity, message);
}

} // namespace

velmora::LOG::logstream& GetLogStream() {
    static velmora::LOG::logstream stream;
    return stream;
}

velmora::LOG::logstream& log_endl(velmora::LOG::logstream& stream) {
    return (stream << u"\r\n").flush();
}

void log_error(const os::format_arg_t& message, std::source_location where) {
    report(u"error", message, where);
}

void log_warning(const os::format_arg_t& message, std::source_location where) {
    report(u"warning", message, where);
}
