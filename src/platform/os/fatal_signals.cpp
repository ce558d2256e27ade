#include "platform/os/fatal_signals.h"

#include "platform/os/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <string>
#include <utility>

namespace os {
namespace {

struct fatal_signal_t {
    int number;
    std::u16string_view name;
    std::u16string_view cause;
};

constexpr std::array fatal_signals{
    fatal_signal_t{SIGSEGV, u"SIGSEGV", u"a bad memory access"},
    fatal_signal_t{SIGABRT, u"SIGABRT", u"an abort"},
    fatal_signal_t{SIGBUS, u"SIGBUS", u"a bus error"},
    fatal_signal_t{SIGFPE, u"SIGFPE", u"an arithmetic fault"},
    fatal_signal_t{SIGILL, u"SIGILL", u"an illegal instruction"},
};

/// A handler may call almost nothing: its lines are ready before any signal comes, and the log is open.
struct taken_t {
    std::array<std::string, fatal_signals.size()> lines;
    std::array<struct sigaction, fatal_signals.size()> before{};
    bool taken = false;
};

taken_t& taken() {
    static taken_t state;
    return state;
}

std::atomic<int> log_descriptor{-1};
static_assert(std::atomic<int>::is_always_lock_free);

/// UTF-16LE, as the log is written.
std::string log_bytes(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xff);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

void write_whole(int descriptor, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t part = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (part > 0) {
            written += static_cast<std::size_t>(part);
        } else if (part < 0 && errno != EINTR) {
            return;
        }
    }
}

extern "C" void on_fatal_signal(int signal, siginfo_t* /*info*/, void* /*context*/) {
    const int saved = errno;
    taken_t& state = taken();
    for (std::size_t at = 0; at < fatal_signals.size(); ++at) {
        if (fatal_signals[at].number != signal) {
            continue;
        }
        if (const int log = log_descriptor.load(); log >= 0) {
            write_whole(log, state.lines[at]);
        }
        // The handler before ours (the system's, in a plain run) ends the process. Ignoring the signal would let a
        // crash go on as if nothing had happened.
        struct sigaction before = state.before[at];
        if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN) {
            before.sa_handler = SIG_DFL;
        }
        sigaction(signal, &before, nullptr);
    }
    errno = saved;
    // The signal stays blocked until the handler returns, and is then taken as the handler before ours takes it. A
    // fault would come again by itself, but a signal sent by another process would not.
    raise(signal);
}

/// A stack overflow leaves no room on the stack for the handler.
void give_handler_a_stack() {
    static std::array<char, std::size_t{1} << 16> room;
    static bool given = false;
    stack_t current{};
    if (given || sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) {
        return;
    }
    stack_t ours{};
    ours.ss_sp = room.data();
    ours.ss_size = room.size();
    given = sigaltstack(&ours, nullptr) == 0;
}

void give_signals_back() {
    taken_t& state = taken();
    if (!std::exchange(state.taken, false)) {
        return;
    }
    for (std::size_t at = 0; at < fatal_signals.size(); ++at) {
        sigaction(fatal_signals[at].number, &state.before[at], nullptr);
    }
    if (const int log = log_descriptor.exchange(-1); log >= 0) {
        ::close(log);
    }
}

} // namespace

void log_fatal_signals_to(std::u16string_view path) {
    give_signals_back();
    if (path.empty()) {
        return;
    }
    const std::string native = resolve_path(path);
    const int log = native.empty() ? -1 : ::open(native.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    taken_t& state = taken();
    for (std::size_t at = 0; at < fatal_signals.size(); ++at) {
        state.lines[at] = log_bytes(fatal_signal_line(fatal_signals[at].number) + u"\r\n");
    }
    log_descriptor = log;
    give_handler_a_stack();
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t at = 0; at < fatal_signals.size(); ++at) {
        sigaction(fatal_signals[at].number, &action, &state.before[at]);
    }
    state.taken = true;
}

std::u16string fatal_signal_line(int signal) {
    for (const fatal_signal_t& fatal : fatal_signals) {
        if (fatal.number == signal) {
            return std::u16string(fatal_signal_line_start) + std::u16string(fatal.name) + u": " +
                   std::u16string(fatal.cause) + u".";
        }
    }
    return {};
}

std::u16string last_fatal_signal_line(std::u16string_view text) {
    for (std::size_t at = text.rfind(fatal_signal_line_start); at != std::u16string_view::npos;
         at = at == 0 ? std::u16string_view::npos : text.rfind(fatal_signal_line_start, at - 1)) {
        if (at == 0 || text[at - 1] == u'\n') {
            const std::u16string_view line = text.substr(at);
            return std::u16string(line.substr(0, line.find_first_of(u"\r\n")));
        }
    }
    return {};
}

} // namespace os
