/*
 * Swaps Xlib's error handler for one that turns each error into text, gives it to the reporter
 * held in an atomic, and returns so that the process runs on.
 */
#include "platform/window/x_errors.h"

#include "platform/os/code_page.h"
#include "platform/os/debug_output.h"
#include "platform/os/format.h"

#include <X11/Xlib.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace window {
namespace {

std::atomic<x_error_reporter_t> reporter{nullptr};

int pass_over(Display* display, XErrorEvent* error) {
    std::array<char, 256> name{};
    XGetErrorText(display, error->error_code, name.data(), static_cast<int>(name.size()));
    const std::u16string text =
        os::format(u"An error of the X server was passed over: %S (request %d.%d, resource 0x%llx, serial %llu).",
                   name.data(), static_cast<int>(error->request_code), static_cast<int>(error->minor_code),
                   std::uint64_t{error->resourceid}, std::uint64_t{error->serial});
    // The pointer is loaded once, so a reporter that another thread clears after the test cannot
    // make this a call through null.
    if (const x_error_reporter_t report = reporter.load()) {
        report(text);
    } else {
        os::debug_output(text + u"\n");
    }
    return 0;
}

} // namespace

void report_x_errors_to(x_error_reporter_t new_reporter) {
    reporter = new_reporter;
}

void pass_over_x_errors() {
    XSetErrorHandler(pass_over);
}

} // namespace window
