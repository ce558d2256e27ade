#pragma once

#include <string_view>

namespace os {

/// A lock that holds across processes and threads. It ends with the object, or with the process however that ends.
/// A lock on a name of the program's own keeps a second instance from running.
class file_lock_t {
public:
    enum class wait_t { no, yes };
    enum class state_t { held, busy, unavailable };

    /// Makes the lock's file, and its folders, when they are missing.
    explicit file_lock_t(std::u16string_view path, wait_t wait = wait_t::no);
    ~file_lock_t();
    file_lock_t(const file_lock_t&) = delete;
    file_lock_t& operator=(const file_lock_t&) = delete;

    /// Busy: someone else holds it. Unavailable: the file cannot be made or locked, so nobody can tell.
    [[nodiscard]] state_t state() const { return state_; }

private:
    int descriptor_ = -1;
    state_t state_ = state_t::unavailable;
};

} // namespace os
