#include "foundation/system/log.h"

#include "foundation/strings/conversions.h"
#include "foundation/system/log_file.h"
#include "platform/os/debug_output.h"

#include <atomic>

namespace {

constexpr std::size_t max_line_length = 262143;

std::atomic<bool> debug_output_on = true;
/// Per thread, so that one thread's probing neither hides another's errors nor leaves the flag off.
thread_local int quiet_scopes = 0;

template <class Char>
std::basic_string<Char> cut_to_line_length(std::basic_string<Char> text) {
    if (text.size() > max_line_length) {
        text.resize(max_line_length);
    }
    return text;
}

void print_narrow(os::code_page_t code_page, std::string_view format, os::format_args_t args) {
    if (debug_output_flag()) {
        WriteLog(code_page, cut_to_line_length(os::vformat(format, args, code_page)));
    }
}

} // namespace

void WriteLogLine(std::u16string_view text, bool line_end) {
    std::u16string whole(text);
    if (line_end) {
        whole += u"\r\n";
    }
    os::debug_output(whole);
    log_file::append(whole);
}

void WriteLog(os::code_page_t code_page, std::string_view text, bool line_end) {
    // The wide copy is needed only until it is written.
    std::u16string_view wide = cp_to_wide_work(code_page, text).view();
    if (wide.size() > max_line_length) {
        wide = {};
    }
    if (!wide.empty() || line_end) {
        WriteLogLine(wide, line_end);
    }
}

bool debug_output_flag() {
    return debug_output_on && quiet_scopes == 0;
}

void set_debug_output_flag(bool on) {
    debug_output_on = on;
}

quiet_debug_scope_t::quiet_debug_scope_t() {
    ++quiet_scopes;
}

quiet_debug_scope_t::~quiet_debug_scope_t() {
    --quiet_scopes;
}

void DebugWrite(std::string_view text) {
    if (debug_output_flag()) {
        WriteLog(CP_THREAD_ACP, text, false);
    }
}

void DebugWriteLine(std::string_view text) {
    if (debug_output_flag()) {
        WriteLog(CP_THREAD_ACP, text);
    }
}

void DebugVPrint(std::string_view format, os::format_args_t args) {
    print_narrow(CP_THREAD_ACP, format, args);
}

void DebugVPrintUtf8(std::string_view format, os::format_args_t args) {
    print_narrow(CP_UTF8, format, args);
}

void DebugVPrintW(std::u16string_view format, os::format_args_t args) {
    if (debug_output_flag()) {
        WriteLogLine(cut_to_line_length(os::vformat(format, args)));
    }
}
