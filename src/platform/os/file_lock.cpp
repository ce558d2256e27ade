/*
 * Takes an flock on a file that is made when missing, and sorts the outcome into three states. The
 * constructor does all the work; the destructor closes the descriptor, which lets the lock go. The
 * file itself stays on the disk.
 */
#include "platform/os/file_lock.h"

#include "platform/os/file.h"
#include "platform/os/path.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace os {

file_lock_t::file_lock_t(std::u16string_view path, wait_t wait) {
    make_folders(folder_of(path));
    // A program that this one starts must not inherit the lock.
    descriptor_ = ::open(resolve_path(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // The state is still unavailable here, its initial value.
    if (descriptor_ < 0) {
        return;
    }
    int result = 0;
    do {
        result = flock(descriptor_, wait == wait_t::yes ? LOCK_EX : LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    // Only a call with LOCK_NB can end in EWOULDBLOCK, so a waiting lock is never busy.
    state_ = result == 0 ? state_t::held : errno == EWOULDBLOCK ? state_t::busy : state_t::unavailable;
}

file_lock_t::~file_lock_t() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

} // namespace os
