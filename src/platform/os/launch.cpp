#include "platform/os/launch.h"

#include "platform/os/code_page.h"
#include "platform/os/file.h"
#include "platform/os/unicode.h"

#include <algorithm>
#include <csignal>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace os {
namespace {

constexpr char desktop_opener[] = "xdg-open";
constexpr std::u16string_view url_schemes[] = {u"http://", u"https://", u"mailto:"};

bool reap(pid_t id) {
    return waitpid(id, nullptr, WNOHANG) != 0;
}

/// Takes over a child that nobody asks about any more, and clears away the earlier ones that have ended.
void abandon(pid_t id) {
    static std::mutex mutex;
    static auto& children = *new std::vector<pid_t>;
    const std::lock_guard lock(mutex);
    children.push_back(id);
    std::erase_if(children, reap);
}

/// The first word is the program: a path, or a bare name to look for along $PATH.
std::optional<child_process_t> spawn(std::vector<std::string> words) {
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);

    // In a session of its own, a browser outlives the terminal that the game was started from.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
    sigset_t ignored_here;
    sigemptyset(&ignored_here);
    sigaddset(&ignored_here, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &ignored_here);

    pid_t id = 0;
    const int error = posix_spawnp(&id, arguments.front(), nullptr, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? std::optional(child_process_t(id)) : std::nullopt;
}

/// Never taken for an option, nor for a name to search for.
std::string explicit_path(std::u16string_view path) {
    const std::string native = resolve_path(path);
    return native.starts_with('/') ? native : "./" + native;
}

} // namespace

child_process_t::child_process_t(child_process_t&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

child_process_t& child_process_t::operator=(child_process_t&& other) noexcept {
    std::swap(id_, other.id_);
    return *this;
}

child_process_t::~child_process_t() {
    if (id_ != 0) {
        abandon(id_);
    }
}

bool child_process_t::has_ended() {
    if (id_ != 0 && reap(id_)) {
        id_ = 0;
    }
    return id_ == 0;
}

std::optional<child_process_t> start_program(std::u16string_view path, const std::vector<std::u16string>& arguments) {
    std::vector<std::string> words{explicit_path(path)};
    for (const std::u16string& argument : arguments) {
        words.push_back(to_utf8(argument));
    }
    return spawn(std::move(words));
}

bool open_url(std::u16string_view url) {
    const bool known = std::ranges::any_of(url_schemes, [url](std::u16string_view scheme) {
        return equal_ignoring_case(url.substr(0, scheme.size()), scheme);
    });
    return known && spawn({desktop_opener, to_utf8(url)});
}

bool open_path(std::u16string_view path) {
    return file_info(path) && spawn({desktop_opener, explicit_path(path)});
}

} // namespace os
