#pragma once

#include "platform/os/debug_output.h"

#include <mutex>
#include <string>

namespace test {

/// Collects what any thread logs while it lives, and keeps that off the console.
class log_capture_t {
public:
    log_capture_t();
    ~log_capture_t();
    log_capture_t(const log_capture_t&) = delete;
    log_capture_t& operator=(const log_capture_t&) = delete;

    /// What was logged since the last call, in UTF-8, each line ended by "\n".
    std::string take();

private:
    std::mutex mutex_;
    std::string text_;
    os::debug_listener_t previous_;
};

} // namespace test
