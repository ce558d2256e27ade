/*
 * Gathers debug output under a lock by standing in as the debug listener, and hands the previous
 * listener back at the end.
 */
#include "foundation/support/log_capture.h"

#include <utility>

namespace test {

log_capture_t::log_capture_t()
    : previous_(os::set_debug_listener([this](std::string_view text) {
          const std::lock_guard lock(mutex_);
          text_ += text;
      })) {}

log_capture_t::~log_capture_t() {
    os::set_debug_listener(std::move(previous_));
}

std::string log_capture_t::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(text_, {});
}

} // namespace test
