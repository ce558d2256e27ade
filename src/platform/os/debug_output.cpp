/*
 * Turns UTF-16 text into UTF-8, drops its carriage returns and hands it, under one lock, to the
 * installed listener or else to standard error.
 */
#include "platform/os/debug_output.h"

#include "platform/os/code_page.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace os {
namespace {

struct channel_t {
    std::mutex mutex;
    debug_listener_t listener;
};

/// Never destroyed: the destructors of other statics still write here.
channel_t& channel() {
    static auto& instance = *new channel_t;
    return instance;
}

} // namespace

void debug_output(std::u16string_view text) {
    std::string utf8 = to_utf8(text);
    std::erase(utf8, '\r');
    // The listener runs while this lock is held, so it must not call debug_output or
    // set_debug_listener itself.
    const std::lock_guard lock(channel().mutex);
    if (channel().listener) {
        channel().listener(utf8);
    } else {
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    }
}

debug_listener_t set_debug_listener(debug_listener_t listener) {
    const std::lock_guard lock(channel().mutex);
    return std::exchange(channel().listener, std::move(listener));
}

} // namespace os
