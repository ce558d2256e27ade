#include "platform/os/close_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <thread>
#include <utility>

namespace os {
namespace {

constexpr std::array watched_signals{SIGINT, SIGTERM};
constexpr char signal_arrived = 's';
constexpr char stop_watching = 'q';

struct watch_t;
void stop(watch_t& state);

/// A signal handler may do little more than write to a pipe; the watcher reads it. A process that leaves without
/// stopping the watcher stops it on its way out, so that the thread is never destroyed running.
struct watch_t {
    watch_t() = default;
    watch_t(const watch_t&) = delete;
    watch_t& operator=(const watch_t&) = delete;
    ~watch_t() { stop(*this); }

    std::array<int, 2> pipe{-1, -1};
    std::thread watcher;
};

watch_t& watch() {
    static watch_t state;
    return state;
}

volatile std::sig_atomic_t write_end = -1;

extern "C" void on_signal(int /*signal*/) {
    const int saved = errno;
    const char byte = signal_arrived;
    std::ignore = ::write(write_end, &byte, 1);
    errno = saved;
}

void watch_for(std::function<void()> request) {
    const int read_end = watch().pipe[0];
    for (char byte = 0; ::read(read_end, &byte, 1) == 1 || errno == EINTR;) {
        if (byte == stop_watching) {
            break;
        }
        if (std::exchange(byte, 0) == signal_arrived) {
            request();
        }
    }
}

void set_handlers(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (const int signal : watched_signals) {
        sigaction(signal, &action, nullptr);
    }
}

void stop(watch_t& state) {
    if (!state.watcher.joinable()) {
        return;
    }
    set_handlers(SIG_DFL, 0);
    write_end = -1;
    const char byte = stop_watching;
    std::ignore = ::write(state.pipe[1], &byte, 1);
    state.watcher.join();
    for (int& end : state.pipe) {
        ::close(std::exchange(end, -1));
    }
}

} // namespace

void on_close_signals(std::function<void()> request) {
    watch_t& state = watch();
    stop(state);
    if (!request || ::pipe2(state.pipe.data(), O_CLOEXEC) != 0) {
        return;
    }
    state.watcher = std::thread(watch_for, std::move(request));
    write_end = state.pipe[1];
    // The handler gives way to the system's after one signal.
    set_handlers(on_signal, SA_RESETHAND | SA_RESTART);
}

} // namespace os
