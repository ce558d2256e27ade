#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Starting other programs. No shell is involved, so nothing in a path, an address or an argument is a command.
namespace os {

/// A program that was started. It runs on when this object ends.
class child_process_t {
public:
    explicit child_process_t(int id) : id_(id) {}
    child_process_t(child_process_t&& other) noexcept;
    child_process_t& operator=(child_process_t&& other) noexcept;
    ~child_process_t();

    /// Does not wait.
    [[nodiscard]] bool has_ended();

private:
    int id_; ///< 0 once it has ended
};

/// Starts the program file at a game path, in this program's current folder; nothing when it cannot be started.
std::optional<child_process_t> start_program(std::u16string_view path,
                                             const std::vector<std::u16string>& arguments = {});

// These hand the target to the desktop's default program for it, and tell whether the handing over began.

/// Only http, https and mailto addresses.
bool open_url(std::u16string_view url);
/// A file or folder that exists.
bool open_path(std::u16string_view path);

} // namespace os
